// The options dialog: one choice among several options, shown as option
// buttons in a frame, with an optional text above (beside the question icon)
// and below, an optional Cancel button and an optional check box "Не
// предлагать выбор в дальнейшем". One call, GetOptionFromOptionsDialog,
// sets it up, shows it modally and gives the index or the tag chosen.
//
// The form is thin: its controller clsOptDialogsSrv (made with the form, and
// living as long as it) serves its load, key, close-request and unload
// events; the form keeps what needs its controls.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/OptionButton.h"
#include "rt/Handles.h"
#include "rt/Variant.h"
#include "ui/clsOptDialogsSrv.h"
#include "ui/mdlGraphics.h"

class OptionsDialog : public forms::Form, public mdlGraphics::FormWithIconId {
 public:
  OptionsDialog();
  ~OptionsDialog() override;

  // Shows the dialog and gives the tag of the chosen option (bReturnTag) or
  // its index; a cancel gives iCancelMode and an empty tag. vInitVar, when
  // given, is the option to preselect (an index, or with bInitByTag a tag);
  // vNoDlgInFuture, when given, shows the check box in that state and
  // receives its state after an accepted choice. sDisabledOptions: indexes
  // separated by commas ("1,3").
  //   dlg.GetOptionFromOptionsDialog({.iOptionCount = 2, .sOptionCaptions = L"Да\tНет"});
  OptionsDialogAnswer GetOptionFromOptionsDialog(const OptionsDialogCall& call);
  // The positional form of the same call (the OK button keeps "OK").
  rt::Variant GetOptionFromOptionsDialog(
      bool bReturnTag, int16_t iOptionCount, const std::wstring& sOptionCaptions,
      const std::wstring& sDialogCaption = L"Сделайте выбор", const std::wstring& sFrameCaption = {},
      int16_t iCancelMode = 0, const std::wstring& sOptionTags = {}, bool bInitByTag = false,
      const std::optional<rt::Variant>& vInitVar = std::nullopt, const std::wstring& sProlog = {},
      bool* vNoDlgInFuture = nullptr, const std::wstring& sNoDlgInFutureCaption = {},
      const std::wstring& sEpilog = {}, const std::wstring& sDisabledOptions = {},
      int32_t lHelpContextId = 0);

  // Prepares the option list: each caption is broken into lines no wider
  // than the work area leaves room for (a word longer than a line is broken
  // too), each row is as tall as its lines in the form's font, and the frame
  // widens to the widest caption and grows to hold every row
  // (wOptionSymbol: the width of one character, twips).
  void FillOptList(const std::vector<std::wstring>& cOptions, int16_t wOptionSymbol);
  // Gives the option list at most lHeight (twips, the frame's height): the
  // rows that fit are shown, from the first option or as scrolled, with a
  // scroll bar beside them when not all of them fit.
  void LimitOptList(int lHeight);
  // The frame's height that shows every option.
  int FullOptListHeight() const;
  // The option shown in the first row, and the scroll bar (nullptr while
  // every option is shown).
  int FirstShownOption() const { return first_; }
  HWND OptionScrollBar() const { return scrollBar_.get(); }
  // Shows the options from iFirst on (kept inside the list).
  void ScrollOptList(int iFirst);
  // The arrow keys: the check goes to the next (previous) enabled option,
  // round from the last to the first, scrolled into view, with the focus.
  void MoveCheck(bool bForward);
  // The index of the checked option, -1 when none; setting checks one and
  // scrolls it into view.
  int16_t SelectedOption() const;
  void SetSelectedOption(int16_t iNewValue);
  // The room an option button or a check box takes before its text, twips.
  int GlyphRoom() const;
  // The height of one line of text in the form's font, twips.
  int LineHeight() const;
  // text broken into lines of at most lWidth twips in the form's font: at
  // the blanks where it can, inside a word longer than a line where it must.
  std::wstring WrapText(const std::wstring& text, int lWidth) const;
  // The number of lines of a text that WrapText has broken.
  static int LineCount(const std::wstring& lines);
  // The result tag.
  const std::wstring& SelectedTag() const;
  // The window icon's name in the icon image list.
  std::wstring IconId() const override { return L"Help"; }

  clsOptDialogsSrv& Srv() { return *srv_; }

  // The controls, in tab order (made in this order; containers first).
  forms::Frame Frame1{*this, "Frame1", {}};
  forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
  forms::Label lblProlog{*this, "lblProlog", {}};
  forms::PictureBox pctStyle{*this, "pctStyle", {}};
  forms::Label lblEpilog{*this, "lblEpilog", {}};
  forms::Frame FrameDelim{*this, "FrameDelim", {}};
  forms::CheckBox chkNoDlgInFuture{*this, "chkNoDlgInFuture", {}};
  forms::Button cmdOK{*this, "cmdOK", {}};
  forms::Button cmdCancel{*this, "cmdCancel", {}};
  forms::Label lblOptionTest{*this, "lblOptionTest", {}};

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_QueryUnload(bool& Cancel, forms::UnloadMode mode) override;
  void Form_Unload(bool& Cancel) override;

 private:
  // The design places, sizes and settings; again at every load, so that
  // every call starts from them.
  void ApplyDesign();
  // Places, captions, enables and checks the rows for the options from first_.
  void ShowOptions();
  // The width the option buttons' text has, twips (the scroll bar's room
  // taken off while it is shown).
  int OptionTextWidth() const;
  // Breaks the captions for the present width and sizes the rows to them.
  void WrapOptions();
  // The largest first_ that still fills the list.
  int LastFirstOption() const;
  // The frame's hook while the scroll bar is shown: its scrolling and the wheel.
  bool FrameProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool designApplied_ = false;
  std::vector<std::wstring> options_;  // the captions as given
  std::vector<std::wstring> lines_;    // broken into lines
  std::vector<int> heights_;           // of each option's row, twips
  int first_ = 0;                      // the option in the first row
  int checked_ = -1;                   // the checked option
  int rowsTop_ = 270;                  // the first row's top in the frame
  int rowWidth_ = 4725;                // of every row, twips
  int glyph_ = 0;                      // an option button's room before its text
  int rowsShown_ = 0;                  // rows in use (0: the list is not laid out yet)
  rt::unique_hwnd scrollBar_;          // in Frame1; let go when the frame takes it
  std::unique_ptr<clsOptDialogsSrv> srv_;
};
