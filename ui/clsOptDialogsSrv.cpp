#include "ui/clsOptDialogsSrv.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rt/App.h"
#include "rt/Text.h"
#include "ui/OptionsDialog.h"
#include "ui/mdlFormLayout.h"
#include "ui/mdlGraphics.h"

namespace {

constexpr int32_t kQuestionIcon = 32514;

// The text before the first tab of rest, which keeps what follows the tab;
// without a tab the whole of rest, which stays (missing items repeat the last).
std::wstring NextItem(std::wstring& rest) {
  const size_t tab = rest.find(L'\t');
  if (tab == std::wstring::npos) return rest;
  std::wstring item = rest.substr(0, tab);
  rest.erase(0, tab + 1);
  return item;
}

}  // namespace

rt::Variant clsOptDialogsSrv::GetOptionFromOptionsDialog(
    bool bReturnTag, int16_t iOptionCount_, const std::wstring& sOptionCaptions_,
    const std::wstring& sDialogCaption_, const std::wstring& sFrameCaption_, int16_t iCancelMode_,
    const std::wstring& sOptionTags_, bool bInitByTag_, const std::optional<rt::Variant>& vInitVar,
    const std::wstring& sProlog_, bool* vNoDlgInFuture, const std::wstring& sNoDlgInFutureCaption,
    const std::wstring& sEpilog_, const std::wstring& sDisabledOptions_,
    const std::wstring& sInitOKButtonCaption, int32_t lHelpContextId_) {
  iOptionCount = iOptionCount_;
  sOptionCaptions = sOptionCaptions_;
  sDialogCaption = sDialogCaption_;
  sFrameCaption = sFrameCaption_;
  iCancelMode = iCancelMode_;
  sOptionTags = sOptionTags_;
  bInitByTag = bInitByTag_;
  sProlog = sProlog_;
  sEpilog = sEpilog_;
  sDisabledOptions = sDisabledOptions_;
  sOKCaption = sInitOKButtonCaption;
  lHelpContextId = lHelpContextId_;
  cOptions.clear();
  cTags.clear();
  bAccepted = false;

  if (vInitVar) {
    if (bInitByTag) {
      SelectedTag = rt::CStr(*vInitVar, SelectedTag);
    } else {
      rt::Variant index;
      if (rt::ChangeType(*vInitVar, rt::vbInteger, index))
        iSelectedOption = index.As<int16_t>();
    }
  }
  bCheckBoxVisible = vNoDlgInFuture != nullptr;
  bCheckBoxState = vNoDlgInFuture ? *vNoDlgInFuture : false;
  sCheckBoxCaption = sNoDlgInFutureCaption;

  frmClient.Show(forms::ShowMode::Modal);

  rt::Variant result = bReturnTag ? rt::Variant(SelectedTag) : rt::Variant(iSelectedOption);
  if (vNoDlgInFuture) *vNoDlgInFuture = bCheckBoxState;
  return result;
}

bool clsOptDialogsSrv::OptionEnabled(int16_t iOption) const {
  return (L"," + sDisabledOptions + L",").find(L"," + std::to_wstring(iOption) + L",") ==
         std::wstring::npos;
}

void clsOptDialogsSrv::OnFormLoad() {
  OptionsDialog& frm = frmClient;
  lSavedMousePointer = rt::GetScreenMousePointer();

  frm.SetCaption(sDialogCaption.empty() ? rt::AppTitle() : sDialogCaption);
  frm.Frame1.SetCaption(sFrameCaption);
  if (!sOKCaption.empty()) frm.cmdOK.SetCaption(sOKCaption);

  frm.lblOptionTest.SetCaption(std::wstring(100, L'o'));
  frm.lblOptionTest.Refresh();
  const int16_t wOptionSymbol = static_cast<int16_t>(frm.lblOptionTest.Width() / 100);

  std::wstring captions = sOptionCaptions, tags = sOptionTags;
  for (int i = 0; i < iOptionCount; ++i) {
    cOptions.push_back(NextItem(captions));
    cTags.push_back(NextItem(tags));
  }
  frm.FillOptList(cOptions, wOptionSymbol);

  for (int i = 0; i < static_cast<int>(cOptions.size()); ++i) {
    if (!OptionEnabled(static_cast<int16_t>(i))) continue;
    const bool wanted = bInitByTag ? rt::UCase(cTags[i]) == rt::UCase(SelectedTag) : iSelectedOption == i;
    if (wanted) {
      frm.SetSelectedOption(static_cast<int16_t>(i));
      break;
    }
  }
  if (frm.SelectedOption() < 0) {
    for (int i = 0; i < static_cast<int>(cOptions.size()); ++i) {
      if (OptionEnabled(static_cast<int16_t>(i))) {
        frm.SetSelectedOption(static_cast<int16_t>(i));
        break;
      }
    }
  }

  frm.SetHelpContextID(lHelpContextId);
  OnFrameResize();
  mdlFormLayout::CenterFormInWorkArea(frm, 0);
  rt::SetScreenMousePointer(rt::pointer::Default);
}

void clsOptDialogsSrv::LayOut() {
  OptionsDialog& frm = frmClient;
  forms::Frame& frame = frm.Frame1;

  if (sProlog.empty()) {
    frm.pctStyle.SetVisible(false);
  } else {
    frm.pctStyle.SetVisible(true);
    frm.pctStyle.Cls();
    mdlGraphics::DrawSystemIcon(frm.pctStyle.hDC(), 0, 0, kQuestionIcon);
    frm.pctStyle.Refresh();
    frm.pctStyle.Move(frm.lblProlog.Left(), frm.lblProlog.Top(), frm.pctStyle.Width(),
                      frm.pctStyle.Height());
    const int left = frm.pctStyle.Left() + frm.pctStyle.Width() + 60;
    frm.lblProlog.Move(left, frm.lblProlog.Top(), frame.Left() + frame.Width() - left,
                       frm.lblProlog.Height());
    frm.lblProlog.SetVisible(true);
    frm.lblProlog.SetCaption(sProlog);
    frame.SetTop(frm.lblProlog.Top() + std::max(frm.lblProlog.Height(), frm.pctStyle.Height()) + 60);
  }

  const bool epilog = !sEpilog.empty();
  if (epilog) {
    // As wide as the frame reaches, so that no line runs past the form's edge.
    frm.lblEpilog.SetWidth(frame.Left() + frame.Width() - frm.lblEpilog.Left());
    frm.lblEpilog.SetVisible(true);
    frm.lblEpilog.SetCaption(sEpilog);
    frm.lblEpilog.SetTop(frame.Top() + frame.Height() + 60);
    frm.FrameDelim.SetVisible(true);
    frm.FrameDelim.SetTop(frm.lblEpilog.Top() + frm.lblEpilog.Height() + 60);
  }

  const int frameRight = frame.Left() + frame.Width();
  if (iCancelMode != 0) {
    frm.cmdCancel.SetVisible(true);
    frm.cmdCancel.SetLeft(frameRight - frm.cmdOK.Width());
    frm.cmdOK.SetLeft(frm.cmdCancel.Left() - frm.cmdOK.Width() - 50);
  } else {
    frm.cmdCancel.SetVisible(false);
    frm.cmdOK.SetLeft(frameRight - frm.cmdOK.Width());
  }

  const forms::Control& anchor = epilog ? static_cast<forms::Control&>(frm.FrameDelim) : frame;
  const int anchorBottom = anchor.Top() + anchor.Height();

  forms::CheckBox& chk = frm.chkNoDlgInFuture;
  chk.SetVisible(bCheckBoxVisible);
  chk.SetValue(bCheckBoxState ? 1 : 0);
  if (!sCheckBoxCaption.empty()) chk.SetCaption(sCheckBoxCaption);
  if (bCheckBoxVisible) {
    chk.SetWidth(frm.TextWidth(chk.Caption()) + 300);
    const int room = (iCancelMode != 0 ? frm.cmdCancel.Left() : frm.cmdOK.Left()) - chk.Left() - 300;
    if (iCancelMode != 0 || room < chk.Width()) {
      chk.SetTop(anchorBottom + 100);
      frm.cmdOK.SetTop(chk.Top() + chk.Height() + 100);
    } else {
      chk.SetTop(anchorBottom + 160);
      frm.cmdOK.SetTop(anchorBottom + 100);
    }
  } else {
    frm.cmdOK.SetTop(anchorBottom + 100);
  }
  frm.cmdCancel.SetTop(frm.cmdOK.Top());

  const int frameX = frm.Width() - frm.ScaleWidth(), frameY = frm.Height() - frm.ScaleHeight();
  frm.Move(frm.Left(), frm.Top(), frameX + frameRight + 60,
           frameY + frm.cmdOK.Top() + frm.cmdOK.Height() + 60);
}

void clsOptDialogsSrv::OnFrameResize() {
  LayOut();
  // Long texts make a tall dialog: the frame (and the texts with it) widens
  // as far as the work area allows, so that the whole dialog stays on it.
  OptionsDialog& frm = frmClient;
  const RECT area = mdlFormLayout::GetWorkArea(true, nullptr);
  if (frm.Height() > area.bottom - area.top && (!sProlog.empty() || !sEpilog.empty())) {
    const int widest = (area.right - area.left) - (frm.Width() - frm.ScaleWidth()) - 2 * frm.Frame1.Left();
    if (widest > frm.Frame1.Width()) {
      frm.Frame1.SetWidth(widest);
      LayOut();
    }
  }
}

void clsOptDialogsSrv::AcceptSelection() {
  bAccepted = true;
  iSelectedOption = frmClient.SelectedOption();
  if (iSelectedOption >= 0 && iSelectedOption < static_cast<int>(cTags.size()))
    SelectedTag = cTags[iSelectedOption];
}

void clsOptDialogsSrv::SetCancelResult() {
  iSelectedOption = iCancelMode;
  SelectedTag.clear();
}

void clsOptDialogsSrv::CloseForm() {
  frmClient.Unload();
  rt::DoEvents();
}

void clsOptDialogsSrv::OnOKButtonClick() {
  AcceptSelection();
  CloseForm();
}

void clsOptDialogsSrv::OnCancelButtonClick() {
  SetCancelResult();
  CloseForm();
}

void clsOptDialogsSrv::OnOptionDblClick(int16_t iOption) {
  frmClient.SetSelectedOption(iOption);
  OnOKButtonClick();
}

void clsOptDialogsSrv::OnFormKeyDown(int& KeyCode, int Shift) {
  // Esc is the close box: Cancel where it is shown, else the checked option
  // is taken (the caller offered no way out). F1 goes on to the platform,
  // which asks for help on the form's help context; no help file is named.
  if (KeyCode == VK_ESCAPE && Shift == 0) {
    KeyCode = 0;
    if (iCancelMode != 0)
      OnCancelButtonClick();
    else
      OnOKButtonClick();
  }
}

void clsOptDialogsSrv::OnFormQueryUnload(bool& Cancel, forms::UnloadMode mode) {
  if (mode != forms::UnloadMode::FormControlMenu) return;
  if (iCancelMode != 0)
    SetCancelResult();
  else
    AcceptSelection();
}

void clsOptDialogsSrv::OnFormUnload(bool& Cancel) {
  if (bAccepted && bCheckBoxVisible) bCheckBoxState = frmClient.chkNoDlgInFuture.Value() == 1;
  rt::SetScreenMousePointer(lSavedMousePointer);
}
