// The controller of the options dialog: keeps the settings of one call,
// builds the options at load, lays the dialog out, and turns OK, Cancel,
// Esc, the close box and a double-click into the result. One object per
// OptionsDialog object; the result of a call (the selected option and tag)
// stays until the next call on the same form replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "rt/Variant.h"

class OptionsDialog;

class clsOptDialogsSrv {
 public:
  explicit clsOptDialogsSrv(OptionsDialog& frm) : frmClient(frm) {}
  clsOptDialogsSrv(const clsOptDialogsSrv&) = delete;
  clsOptDialogsSrv& operator=(const clsOptDialogsSrv&) = delete;

  // The form's call, with the OK button's caption (empty keeps "OK").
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

  std::wstring sDialogCaption = L"Сделайте выбор";
  std::wstring sFrameCaption;
  std::wstring sProlog, sEpilog;
  std::wstring sDisabledOptions;
  std::wstring sOKCaption;
  int16_t iOptionCount = 1;
  std::wstring sOptionCaptions, sOptionTags;
  bool bInitByTag = false;
  bool bCheckBoxVisible = false, bCheckBoxState = false;
  std::wstring sCheckBoxCaption;
  int16_t iCancelMode = 0;
  int32_t lHelpContextId = 0;
  int32_t lSavedMousePointer = 0;
  // The heights the option list, the prolog and the epilog may take (twips),
  // so that the dialog fits the work area.
  int lListMax = 0, lPrologMax = 0, lEpilogMax = 0;
  std::vector<std::wstring> cOptions;
};
