#include "ui/clsOptDialogsSrv.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rt/App.h"
#include "rt/MessagePump.h"
#include "rt/MousePointer.h"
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

OptionsDialogAnswer clsOptDialogsSrv::GetOptionFromOptionsDialog(const OptionsDialogCall& call) {
  oCall = call;
  cOptions.clear();
  cTags.clear();
  bAccepted = false;

  if (oCall.vInitVar) {
    if (oCall.bInitByTag) {
      SelectedTag = rt::CStr(*oCall.vInitVar, SelectedTag);
    } else {
      rt::Variant index;
      if (rt::ChangeType(*oCall.vInitVar, rt::vbInteger, index))
        iSelectedOption = index.As<int16_t>();
    }
  }

  frmClient.Show(forms::ShowMode::Modal);

  return {oCall.bReturnTag ? rt::Variant(SelectedTag) : rt::Variant(iSelectedOption),
          oCall.vNoDlgInFuture};
}

rt::Variant clsOptDialogsSrv::GetOptionFromOptionsDialog(
    bool bReturnTag, int16_t iOptionCount, const std::wstring& sOptionCaptions,
    const std::wstring& sDialogCaption, const std::wstring& sFrameCaption, int16_t iCancelMode,
    const std::wstring& sOptionTags, bool bInitByTag, const std::optional<rt::Variant>& vInitVar,
    const std::wstring& sProlog, bool* vNoDlgInFuture, const std::wstring& sNoDlgInFutureCaption,
    const std::wstring& sEpilog, const std::wstring& sDisabledOptions,
    const std::wstring& sInitOKButtonCaption, int32_t lHelpContextId) {
  const OptionsDialogAnswer answer = GetOptionFromOptionsDialog(OptionsDialogCall{
      bReturnTag, iOptionCount, sOptionCaptions, sDialogCaption, sFrameCaption, iCancelMode,
      sOptionTags, bInitByTag, vInitVar, sProlog,
      vNoDlgInFuture ? std::optional<bool>(*vNoDlgInFuture) : std::nullopt, sNoDlgInFutureCaption,
      sEpilog, sDisabledOptions, sInitOKButtonCaption, lHelpContextId});
  if (vNoDlgInFuture) *vNoDlgInFuture = answer.NoDlgInFuture.value_or(*vNoDlgInFuture);
  return answer.Result;
}

bool clsOptDialogsSrv::OptionEnabled(int16_t iOption) const {
  return (L"," + oCall.sDisabledOptions + L",").find(L"," + std::to_wstring(iOption) + L",") ==
         std::wstring::npos;
}

void clsOptDialogsSrv::OnFormLoad() {
  OptionsDialog& frm = frmClient;
  lSavedMousePointer = rt::GetScreenMousePointer();

  frm.SetCaption(oCall.sDialogCaption.empty() ? rt::AppTitle() : oCall.sDialogCaption);
  frm.Frame1.SetCaption(oCall.sFrameCaption);
  if (!oCall.sInitOKButtonCaption.empty()) frm.cmdOK.SetCaption(oCall.sInitOKButtonCaption);

  frm.lblOptionTest.SetCaption(std::wstring(100, L'o'));
  frm.lblOptionTest.Refresh();
  const int16_t wOptionSymbol = static_cast<int16_t>(frm.lblOptionTest.Width() / 100);

  std::wstring captions = oCall.sOptionCaptions, tags = oCall.sOptionTags;
  for (int i = 0; i < oCall.iOptionCount; ++i) {
    cOptions.push_back(NextItem(captions));
    cTags.push_back(NextItem(tags));
  }
  frm.FillOptList(cOptions, wOptionSymbol);

  for (int i = 0; i < static_cast<int>(cOptions.size()); ++i) {
    if (!OptionEnabled(static_cast<int16_t>(i))) continue;
    const bool wanted = oCall.bInitByTag ? rt::UCase(cTags[i]) == rt::UCase(SelectedTag)
                                         : iSelectedOption == i;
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

  frm.SetHelpContextID(oCall.lHelpContextId);
  if (oCall.sNoDlgInFutureCaption.empty())
    oCall.sNoDlgInFutureCaption = frm.chkNoDlgInFuture.Caption();
  OnFrameResize();
  mdlFormLayout::CenterFormInWorkArea(frm, 0);
  rt::SetScreenMousePointer(rt::pointer::Default);
}

namespace {
// A label's text broken for its width, as tall as its lines but no taller
// than lMax (cut at a whole line).
void ShowText(OptionsDialog& frm, forms::Label& label, const std::wstring& text, int lMax) {
  const std::wstring lines = frm.WrapText(text, label.Width());
  label.SetCaption(lines);
  const int line = frm.LineHeight();
  const int full = line * OptionsDialog::LineCount(lines);
  label.SetHeight(full <= lMax ? full : std::max(line, lMax / line * line));
}

// The width of the widest word of text, twips.
int LongestWord(const OptionsDialog& frm, const std::wstring& text) {
  int widest = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(L" \r\n\t", start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) widest = std::max(widest, frm.TextWidth(text.substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}
}  // namespace

void clsOptDialogsSrv::LayOut() {
  OptionsDialog& frm = frmClient;
  forms::Frame& frame = frm.Frame1;
  const int line = frm.LineHeight();

  if (oCall.sProlog.empty()) {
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
    ShowText(frm, frm.lblProlog, oCall.sProlog, lPrologMax);
    frame.SetTop(frm.lblProlog.Top() + std::max(frm.lblProlog.Height(), frm.pctStyle.Height()) + 60);
  }
  frame.SetHeight(std::min(frm.FullOptListHeight(), lListMax));

  const bool epilog = !oCall.sEpilog.empty();
  if (epilog) {
    // As wide as the frame reaches, so that no line runs past the form's edge.
    frm.lblEpilog.SetWidth(frame.Left() + frame.Width() - frm.lblEpilog.Left());
    frm.lblEpilog.SetVisible(true);
    ShowText(frm, frm.lblEpilog, oCall.sEpilog, lEpilogMax);
    frm.lblEpilog.SetTop(frame.Top() + frame.Height() + 60);
    frm.FrameDelim.SetVisible(true);
    frm.FrameDelim.SetWidth(frame.Width());
    frm.FrameDelim.SetTop(frm.lblEpilog.Top() + frm.lblEpilog.Height() + 60);
  }

  // The buttons hold a line of the font with room around it.
  const int buttonHeight = std::max(375, line + forms::TwipsY(12));
  for (forms::Button* button : {&frm.cmdOK, &frm.cmdCancel})
    button->Move(button->Left(), button->Top(),
                 std::max(1170, frm.TextWidth(button->Caption()) + forms::TwipsX(16)), buttonHeight);
  const int frameRight = frame.Left() + frame.Width();
  if (oCall.iCancelMode != 0) {
    frm.cmdCancel.SetVisible(true);
    frm.cmdCancel.SetLeft(frameRight - frm.cmdCancel.Width());
    frm.cmdOK.SetLeft(frm.cmdCancel.Left() - frm.cmdOK.Width() - 50);
  } else {
    frm.cmdCancel.SetVisible(false);
    frm.cmdOK.SetLeft(frameRight - frm.cmdOK.Width());
  }

  const forms::Control& anchor = epilog ? static_cast<forms::Control&>(frm.FrameDelim) : frame;
  const int anchorBottom = anchor.Top() + anchor.Height();

  forms::CheckBox& chk = frm.chkNoDlgInFuture;
  const bool checkBoxVisible = oCall.vNoDlgInFuture.has_value();
  chk.SetVisible(checkBoxVisible);
  chk.SetValue(oCall.vNoDlgInFuture.value_or(false) ? 1 : 0);
  if (checkBoxVisible) {
    // As wide as its caption, broken into lines where the frame ends.
    const int widest = frameRight - chk.Left();
    const int glyph = std::max(300, frm.GlyphRoom());
    const int width = std::min(frm.TextWidth(oCall.sNoDlgInFutureCaption) + glyph, widest);
    const std::wstring lines = frm.WrapText(oCall.sNoDlgInFutureCaption, width - glyph);
    chk.SetCaption(lines);
    chk.Move(chk.Left(), chk.Top(), width, std::max(195, line * OptionsDialog::LineCount(lines)));
    const int room = (oCall.iCancelMode != 0 ? frm.cmdCancel.Left() : frm.cmdOK.Left()) - chk.Left() - 300;
    if (oCall.iCancelMode != 0 || room < chk.Width() || chk.Height() > frm.cmdOK.Height()) {
      chk.SetTop(anchorBottom + 100);
      frm.cmdOK.SetTop(chk.Top() + chk.Height() + 100);
    } else {
      chk.SetTop(anchorBottom + 160 + ((frm.cmdOK.Height() - 375) - (chk.Height() - 195)) / 2);
      frm.cmdOK.SetTop(anchorBottom + 100);
    }
  } else {
    frm.cmdOK.SetTop(anchorBottom + 100);
  }
  frm.cmdCancel.SetTop(frm.cmdOK.Top());

  const int frameX = frm.Width() - frm.ScaleWidth();
  frm.Move(frm.Left(), frm.Top(), frameX + frameRight + 60, NeededHeight());
}

int clsOptDialogsSrv::NeededHeight() const {
  // From the controls: a window taller than the platform allows is cut
  // short, and its own height would tell less than it needs.
  const OptionsDialog& frm = frmClient;
  return frm.Height() - frm.ScaleHeight() + frm.cmdOK.Top() + frm.cmdOK.Height() + 60;
}

void clsOptDialogsSrv::OnFrameResize() {
  OptionsDialog& frm = frmClient;
  lListMax = lPrologMax = lEpilogMax = std::numeric_limits<int>::max();
  const RECT area = mdlFormLayout::GetWorkArea(true, nullptr);
  const int areaHeight = area.bottom - area.top;
  const int widest = (area.right - area.left) - (frm.Width() - frm.ScaleWidth()) - 2 * frm.Frame1.Left();
  // The frame widens, as far as the work area allows, for the check box's
  // caption on one line and for the longest word of the texts (a text is
  // broken into lines only where the dialog can grow no wider).
  int wanted = frm.Frame1.Width();
  if (oCall.vNoDlgInFuture) {
    wanted = std::max(wanted, frm.chkNoDlgInFuture.Left() +
                                  frm.TextWidth(oCall.sNoDlgInFutureCaption) +
                                  std::max(300, frm.GlyphRoom()));
  }
  if (!oCall.sProlog.empty())
    wanted = std::max(wanted, frm.lblProlog.Left() + frm.pctStyle.Width() + 60 +
                                  LongestWord(frm, oCall.sProlog));
  if (!oCall.sEpilog.empty())
    wanted = std::max(wanted, frm.lblEpilog.Left() + LongestWord(frm, oCall.sEpilog));
  if (wanted > frm.Frame1.Width()) frm.Frame1.SetWidth(std::min(wanted - frm.Frame1.Left(), widest));
  LayOut();
  // Long texts make a tall dialog: the frame (and the texts with it) widens
  // as far as the work area allows.
  if (NeededHeight() > areaHeight && (!oCall.sProlog.empty() || !oCall.sEpilog.empty())) {
    if (widest > frm.Frame1.Width()) {
      frm.Frame1.SetWidth(widest);
      LayOut();
    }
  }
  // Still taller than the work area: the option list scrolls and the texts
  // are cut, so that the options and the buttons stay on the screen. The
  // list keeps at least half of the room there is, the epilog and then the
  // prolog share the rest.
  if (NeededHeight() > areaHeight) {
    const int list = frm.Frame1.Height();
    const int prolog = oCall.sProlog.empty() ? 0 : frm.lblProlog.Height();
    const int epilog = oCall.sEpilog.empty() ? 0 : frm.lblEpilog.Height();
    const int room = std::max(0, areaHeight - (NeededHeight() - list - prolog - epilog));
    lListMax = std::min(list, std::max(room - prolog - epilog, room / 2));
    const int texts = room - lListMax;
    lEpilogMax = std::min(epilog, std::max(texts - prolog, texts / 2));
    lPrologMax = texts - lEpilogMax;
    LayOut();
  }
  frm.LimitOptList(frm.Frame1.Height());
}
void clsOptDialogsSrv::AcceptSelection() {
  bAccepted = true;
  iSelectedOption = frmClient.SelectedOption();
  if (iSelectedOption >= 0 && iSelectedOption < static_cast<int>(cTags.size()))
    SelectedTag = cTags[iSelectedOption];
}

void clsOptDialogsSrv::SetCancelResult() {
  iSelectedOption = oCall.iCancelMode;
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
  // The arrow keys on an option move the check through the whole list,
  // the rows scrolled out of view included.
  const bool arrow = KeyCode == VK_UP || KeyCode == VK_DOWN || KeyCode == VK_LEFT || KeyCode == VK_RIGHT;
  if (arrow && Shift == 0) {
    bool onOption = false;
    frmClient.Option1.ForEach([&](forms::OptionButton& option) { onOption |= option.hWnd() == ::GetFocus(); });
    if (onOption) {
      frmClient.MoveCheck(KeyCode == VK_DOWN || KeyCode == VK_RIGHT);
      KeyCode = 0;
      return;
    }
  }
  if (KeyCode == VK_ESCAPE && Shift == 0) {
    KeyCode = 0;
    if (oCall.iCancelMode != 0)
      OnCancelButtonClick();
    else
      OnOKButtonClick();
  }
}

void clsOptDialogsSrv::OnFormQueryUnload(bool& Cancel, forms::UnloadMode mode) {
  if (mode != forms::UnloadMode::FormControlMenu) return;
  if (oCall.iCancelMode != 0)
    SetCancelResult();
  else
    AcceptSelection();
}

void clsOptDialogsSrv::OnFormUnload(bool& Cancel) {
  if (bAccepted && oCall.vNoDlgInFuture)
    oCall.vNoDlgInFuture = frmClient.chkNoDlgInFuture.Value() == 1;
  rt::SetScreenMousePointer(lSavedMousePointer);
}
