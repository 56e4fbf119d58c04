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
#include "rt/Variant.h"
#include "ui/mdlGraphics.h"

class clsOptDialogsSrv;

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
  rt::Variant GetOptionFromOptionsDialog(
      bool bReturnTag, int16_t iOptionCount, const std::wstring& sOptionCaptions,
      const std::wstring& sDialogCaption = L"Сделайте выбор", const std::wstring& sFrameCaption = {},
      int16_t iCancelMode = 0, const std::wstring& sOptionTags = {}, bool bInitByTag = false,
      const std::optional<rt::Variant>& vInitVar = std::nullopt, const std::wstring& sProlog = {},
      bool* vNoDlgInFuture = nullptr, const std::wstring& sNoDlgInFutureCaption = {},
      const std::wstring& sEpilog = {}, const std::wstring& sDisabledOptions = {},
      int32_t lHelpContextId = 0);

  // Creates and captions the option buttons (wOptionSymbol: the width of one
  // character, twips) and sizes the frame to them.
  void FillOptList(const std::vector<std::wstring>& cOptions, int16_t wOptionSymbol);
  // The index of the checked option, -1 when none; setting checks one.
  int16_t SelectedOption() const;
  void SetSelectedOption(int16_t iNewValue);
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
  bool designApplied_ = false;
  std::unique_ptr<clsOptDialogsSrv> srv_;
};
