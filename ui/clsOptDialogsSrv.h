// The controller of the options dialog: keeps the settings of one call,
// builds the options at load, lays the dialog out, and turns OK, Cancel,
// Esc, the close box and a double-click into the result. One object per
// OptionsDialog object; the result of a call (the selected option and tag)
// stays until the next call on the same form replaces it.
//
// A call is one OptionsDialogCall, its fields named at the call site, and
// gives back one OptionsDialogAnswer; the controller keeps the call's record
// as its settings. The positional forms stay for the callers that use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "rt/Variant.h"

class OptionsDialog;

// Everything one options dialog call is given, in the order of the
// positional parameters (designated initialisers must keep it); what a call
// leaves out keeps the default below. Every field has an initialiser, so
// that a call may leave out any of them.
struct OptionsDialogCall {
  bool bReturnTag = false;                          // the result: the chosen tag, else the index
  int16_t iOptionCount = 1;                         // options, numbered from 0
  std::wstring sOptionCaptions{};                   // tab-separated; missing ones repeat the last
  std::wstring sDialogCaption = L"Сделайте выбор";  // empty: the application title
  std::wstring sFrameCaption{};                     // of the frame round the options
  int16_t iCancelMode = 0;                          // 0: no Cancel; else a cancel gives this index
  std::wstring sOptionTags{};                       // tab-separated, as the captions
  bool bInitByTag = false;                          // vInitVar is a tag, else an index
  std::optional<rt::Variant> vInitVar{};            // the option to preselect; none: no wish
  std::wstring sProlog{};                           // above the options, beside the question icon
  std::optional<bool> vNoDlgInFuture{};             // the check box's state; none: no check box
  std::wstring sNoDlgInFutureCaption{};             // empty keeps the design caption
  std::wstring sEpilog{};                           // below the options
  std::wstring sDisabledOptions{};                  // indexes separated by commas ("1,3")
  std::wstring sInitOKButtonCaption{};              // empty keeps "OK"
  int32_t lHelpContextId = 0;
};

// What the user chose: the tag (bReturnTag) or the index of the option, and
// the check box's state after an accepted choice (as passed in otherwise).
struct OptionsDialogAnswer {
  rt::Variant Result;
  std::optional<bool> NoDlgInFuture;
};

class clsOptDialogsSrv {
 public:
  explicit clsOptDialogsSrv(OptionsDialog& frm) : frmClient(frm) {}
  clsOptDialogsSrv(const clsOptDialogsSrv&) = delete;
  clsOptDialogsSrv& operator=(const clsOptDialogsSrv&) = delete;

  // Keeps the call's record, shows the form modally, answers.
  OptionsDialogAnswer GetOptionFromOptionsDialog(const OptionsDialogCall& call);
  // The positional form: the form's call with the OK button's caption;
  // vNoDlgInFuture receives the answer's check box state.
  rt::Variant GetOptionFromOptionsDialog(
      bool bReturnTag, int16_t iOptionCount, const std::wstring& sOptionCaptions,
      const std::wstring& sDialogCaption, const std::wstring& sFrameCaption, int16_t iCancelMode,
      const std::wstring& sOptionTags, bool bInitByTag, const std::optional<rt::Variant>& vInitVar,
      const std::wstring& sProlog, bool* vNoDlgInFuture, const std::wstring& sNoDlgInFutureCaption,
      const std::wstring& sEpilog, const std::wstring& sDisabledOptions,
      const std::wstring& sInitOKButtonCaption, int32_t lHelpContextId);

  // False when the option's index is listed among the disabled ones.
  bool OptionEnabled(int16_t iOption) const;
  void OnOKButtonClick();
  void OnCancelButtonClick();
  // Lays the dialog out for the prolog, epilog, buttons and check box.
  void OnFrameResize();
  // Double-click on option iOption: checked, then OK.
  void OnOptionDblClick(int16_t iOption);

  // The form's events.
  void OnFormLoad();
  void OnFormKeyDown(int& KeyCode, int Shift);
  void OnFormQueryUnload(bool& Cancel, forms::UnloadMode mode);
  void OnFormUnload(bool& Cancel);

  OptionsDialog& frmClient;
  std::wstring SelectedTag;
  int16_t iSelectedOption = 0;
  bool bAccepted = false;
  std::vector<std::wstring> cTags;

 private:
  // The layout steps for the frame's present size.
  void LayOut();
  // The form's height that shows all its controls as laid out, twips.
  int NeededHeight() const;
  void AcceptSelection();
  void SetCancelResult();
  // Unloads the form (no close-request step) and lets pending events run.
  void CloseForm();

  // The settings of the current call. The check box is shown when
  // vNoDlgInFuture holds a state, which takes the box's state after an
  // accepted choice; an empty check box caption becomes the design one at load.
  OptionsDialogCall oCall;
  int32_t lSavedMousePointer = 0;
  // The heights the option list, the prolog and the epilog may take (twips),
  // so that the dialog fits the work area.
  int lListMax = 0, lPrologMax = 0, lEpilogMax = 0;
  std::vector<std::wstring> cOptions;
};
