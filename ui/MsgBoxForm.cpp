#include "ui/MsgBoxForm.h"

#include <algorithm>
#include <limits>

#include "lib/mdlStringUtils.h"
#include "rt/App.h"
#include "rt/MousePointer.h"
#include "rt/MsgBox.h"
#include "ui/mdlGraphics.h"

namespace {

constexpr int kButtonWidth = 1170, kButtonHeight = 375;

// Captions of cmdButton(1) to cmdButton(7): the index is the result code.
const wchar_t* const kButtonCaptions[] = {L"ОК",     L"Отмена", L"С&топ", L"По&втор",
                                          L"&Пропустить", L"&Да", L"&Нет"};

// One button set: the buttons in row order, whether the box may be closed
// without an answer, and the result such a close gives.
struct ButtonSet {
  int Buttons[3];
  int16_t Count;
  bool CanClose;
  int32_t Preset;
};

// Sets 6 and 7 do not exist; they are shown as OK only, so that such a box
// still has an answer and can be closed.
const ButtonSet kButtonSets[8] = {
    {{1, 0, 0}, 1, true, 1},  {{1, 2, 0}, 2, true, 2},  {{3, 4, 5}, 3, false, 0},
    {{6, 7, 2}, 3, true, 2},  {{6, 7, 0}, 2, false, 0}, {{4, 2, 0}, 2, true, 2},
    {{1, 0, 0}, 1, true, 1},  {{1, 0, 0}, 1, true, 1},
};

}  // namespace

MsgBoxForm::MsgBoxForm() : Form("MsgBoxForm", {0, 0, 5130, 2955}) {
  SetBorderStyle(forms::BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(forms::StartUpPosition::CenterOwner);
  SetEscapeCloses(true);  // Esc without a Cancel button is a close request

  pctMain.SetBorderStyle(0);
  pctMain.SetBackColor(forms::SystemColor(COLOR_WINDOW));
  pctMain.SetAlignTop(true);
  pctStyle.SetBorderStyle(0);
  pctStyle.SetBackColor(forms::SystemColor(COLOR_WINDOW));
  pctStyle.SetAutoRedraw(true);
  lblMainInfo.SetAutoSize(true);
  lblMainInfo.SetTransparent(true);
  lblMainInfo.SetUseMnemonic(false);  // the message is shown as it stands, "&" too

  for (int i = 1; i <= 7; ++i) {
    forms::Button& button = cmdButton.Add(i, {0, 0, kButtonWidth, kButtonHeight});
    button.SetCaption(kButtonCaptions[i - 1]);
    button.Click = [this, i] { StandardButtonClick(i); };
  }
  cmdButton(2).SetCancel(true);
  const wchar_t* const addInfoCaptions[] = {L"Сведения", L"Сведения 2"};
  for (int i = 0; i <= 1; ++i) {
    forms::Button& button = cmdAddInfo.Add(i, {0, 0, kButtonWidth, kButtonHeight});
    button.SetCaption(addInfoCaptions[i]);
    button.Click = [this, i] { AddInfoClick(i); };
  }
  chkNoMsgInFuture.SetCaption(L"Не показывать это предупреждение в дальнейшем");
  tmrAutoHide.Tick = [this] { AutoHideTick(); };
}

MsgBoxForm::~MsgBoxForm() = default;

void MsgBoxForm::Form_Load() {
  SetCaption(rt::AppTitle());

  if (!sAddInfoCaption.empty())
    lAddInfoExtraWidth = SetAddInfoCaption(0, sAddInfoCaption, sAddInfoToolTip);
  else if (lAddInfoHelpTopicId > 0)
    cmdAddInfo(0).SetCaption(L"Помощь");
  if (!sAddInfo2Caption.empty())
    lAddInfo2ExtraWidth = SetAddInfoCaption(1, sAddInfo2Caption, sAddInfo2ToolTip);

  SetButtonSet();
  SetMainText();
  ArrangeControls();

  if (!sDlgCaption.empty()) SetCaption(sDlgCaption);
  if (bCheckBoxVisible && bCheckBoxChecked) chkNoMsgInFuture.SetValue(1);

  if (lAutoHideSeconds != 0 && bAutoHide) {
    oAutoHideTimer = std::make_unique<clsTimer>();
    // A period that does not fit in 32 bits leaves the timer uninitialised;
    // starting it then says so.
    int64_t ms = int64_t{lAutoHideSeconds} * 1000;
    if (ms >= std::numeric_limits<int32_t>::min() && ms <= std::numeric_limits<int32_t>::max())
      oAutoHideTimer->Init(hWnd(), 1, static_cast<int32_t>(ms));
  }

  lSavedMousePointer = rt::GetScreenMousePointer();
  rt::SetScreenMousePointer(rt::pointer::Default);
}

int32_t MsgBoxForm::SetAddInfoCaption(int index, const std::wstring& caption,
                                      const std::wstring& toolTip) {
  forms::Button& button = cmdAddInfo(index);
  // Longer than the default caption ("Сведения", "Сведения 2"): as wide as
  // the text, and how much wider than the standard button beside it.
  const size_t defaultLength = button.Caption().size();
  button.SetCaption(caption);
  button.SetToolTipText(toolTip);
  if (caption.size() <= defaultLength) return 0;
  button.SetWidth(TextWidth(caption) + 225);
  return button.Width() - cmdButton(index + 1).Width();
}

void MsgBoxForm::SetButtonSet() {
  const ButtonSet& set = kButtonSets[iStyle & 7];
  int defaultPosition = 1;
  if (iStyle & 256)
    defaultPosition = set.Count >= 2 ? 2 : 1;
  else if ((iStyle & 512) && set.Count == 3)
    defaultPosition = 3;
  for (int p = 1; p <= set.Count; ++p) {
    cmdButton(set.Buttons[p - 1])
        .SetTag(std::wstring(L"+") + (p == defaultPosition ? L"d" : L"") + std::to_wstring(p));
  }
  iButtonsCount = set.Count;
  bCanClose = set.CanClose;
  // While closing is refused the close item is grey, as in the platform's box.
  SetCloseEnabled(bCanClose);
  if (set.Preset != 0) mbResult = set.Preset;
  cmdButton.ForEach([](forms::Button& button) {
    if (button.Tag().find(L'+') == std::wstring::npos) button.SetVisible(false);
  });
  lIconId = mdlGraphics::GetSystemIconId(iStyle);
}

void MsgBoxForm::SetMainText() {
  int16_t width = 0;
  if (sMainInfo.size() > 255 || (iButtonsCount >= 1 && iButtonsCount <= 4)) width = 110;
  std::wstring rest;
  int16_t firstLineWidth = 0;
  lblMainInfo.SetCaption(mdlStringUtils::WrapText(sMainInfo, 100, width, 0, true, true, rest,
                                                   false, false, firstLineWidth, false));
  lblMainInfo.Refresh();
}

void MsgBoxForm::ArrangeControls() {
  const int W = cmdButton(1).Width();
  const int E0 = lAddInfoExtraWidth, E1 = lAddInfo2ExtraWidth;

  mdlGraphics::DrawSystemIcon(pctStyle.hDC(), 0, 0, lIconId);
  pctStyle.Refresh();

  if (bNoAddInfo) {
    cmdAddInfo(0).SetVisible(false);
    cmdAddInfo(1).SetVisible(false);
  } else {
    ++iButtonsCount;
    if (sAddInfo2Caption.empty())
      cmdAddInfo(1).SetVisible(false);
    else
      ++iButtonsCount;
  }
  const int n = iButtonsCount;

  int A;
  if (sMainInfo.size() > 255)
    A = 3100 + 3 * (W + 75);
  else
    A = n < 2 ? 3100 : 3100 + (n - 1) * (W + 75) + E0 + E1;
  A = std::max(A, lblMainInfo.Left() + lblMainInfo.Width() + pctStyle.Left());
  if (bCheckBoxVisible) {
    // The design width holds the default caption in the font it was drawn
    // in; the box is as wide as the caption it shows needs in this font.
    FitCheckBoxToCaption(sCheckBoxCaption.empty() ? chkNoMsgInFuture.Caption() : sCheckBoxCaption);
    A = std::max(A, chkNoMsgInFuture.Width() + 2 * chkNoMsgInFuture.Left());
  }

  int L = A - (n * (W + 75) + E0 + E1 + 150);
  for (int p = 1; p <= n; ++p) {
    const wchar_t digit = static_cast<wchar_t>(L'0' + p);
    for (int i = 1; i <= 7; ++i) {
      const std::wstring& tag = cmdButton(i).Tag();
      if (tag.find(L'+') != std::wstring::npos && tag.find(digit) != std::wstring::npos) {
        cmdButton(i).SetLeft(L);
        L += cmdButton(i).Width() + 75;
        break;
      }
    }
  }
  if (!bNoAddInfo) {
    cmdAddInfo(0).SetLeft(L);
    cmdAddInfo(1).SetLeft(L + cmdAddInfo(0).Width() + 75);
  }

  if (!bCheckBoxVisible)
    chkNoMsgInFuture.SetVisible(false);
  else if (!sCheckBoxCaption.empty())
    chkNoMsgInFuture.SetCaption(sCheckBoxCaption);

  pctMain.SetHeight(2 * lblMainInfo.Top() + lblMainInfo.Height());
  const int T = pctMain.Height() + 120;
  cmdButton.ForEach([T](forms::Button& button) { button.SetTop(T); });
  cmdAddInfo(0).SetTop(cmdButton(1).Top());
  cmdAddInfo(1).SetTop(cmdButton(2).Top());
  chkNoMsgInFuture.SetTop(cmdAddInfo(0).Top() + cmdAddInfo(0).Height() + 120);

  SetWidth(A + (Width() - ScaleWidth()));
  chkNoMsgInFuture.SetWidth(ScaleWidth() - chkNoMsgInFuture.Left());
  const int D = bCheckBoxVisible ? chkNoMsgInFuture.Top() + chkNoMsgInFuture.Height()
                                 : cmdAddInfo(0).Top() + cmdAddInfo(0).Height();
  SetHeight(D + 120 + (Height() - ScaleHeight()));
  FitIntoWorkArea();
}

void MsgBoxForm::FitCheckBoxToCaption(const std::wstring& caption) {
  // The check mark, a gap of one digit's width, the text, and a pixel's
  // room on either side for the focus rectangle.
  const int px = forms::MeasureText(Font(), caption, DT_SINGLELINE).cx + ::GetSystemMetrics(SM_CXMENUCHECK) +
                 forms::MeasureText(Font(), L"0", DT_SINGLELINE).cx + 2;
  const int needed = forms::TwipsX(px);
  if (needed > chkNoMsgInFuture.Width()) chkNoMsgInFuture.SetWidth(needed);
}

void MsgBoxForm::FitIntoWorkArea() {
  // A box taller than the work area of its monitor gives up the lower part
  // of its text, never its buttons: the text area is cut and the row and
  // the check box move up with the bottom edge.
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  HWND beside = ::GetActiveWindow() ? ::GetActiveWindow() : hWnd();
  if (!::GetMonitorInfoA(::MonitorFromWindow(beside, MONITOR_DEFAULTTOPRIMARY), &mi)) return;
  const int workHeight = forms::TwipsY(mi.rcWork.bottom - mi.rcWork.top);
  const int excess = Height() - workHeight;
  if (excess <= 0) return;
  // The text area keeps at least the icon with its margins.
  const int cut = std::min(excess, pctMain.Height() - (2 * pctStyle.Top() + pctStyle.Height()));
  if (cut <= 0) return;
  pctMain.SetHeight(pctMain.Height() - cut);
  cmdButton.ForEach([cut](forms::Button& button) { button.SetTop(button.Top() - cut); });
  cmdAddInfo.ForEach([cut](forms::Button& button) { button.SetTop(button.Top() - cut); });
  chkNoMsgInFuture.SetTop(chkNoMsgInFuture.Top() - cut);
  SetHeight(Height() - cut);
}

void MsgBoxForm::Form_Activate() {
  for (int i = 1; i <= 7; ++i) {
    if (cmdButton(i).Tag().find(L'd') != std::wstring::npos) {
      cmdButton(i).SetDefault(true);
      cmdButton(i).SetFocus();
      break;
    }
  }
  if (oAutoHideTimer && !oAutoHideTimer->TimerIsOn()) oAutoHideTimer->StartTimer();
}

void MsgBoxForm::StandardButtonClick(int index) {
  bCanClose = true;
  bCheckBoxChecked = chkNoMsgInFuture.Value() == 1;
  mbResult = index;
  Unload();
}

void MsgBoxForm::AddInfoClick(int index) {
  if (index == 0) {
    if (lAddInfoHelpTopicId > 0) return;  // no help system is attached
    if (mbAddInfoModalResult != 0) {
      mbResult = mbAddInfoModalResult;
      Unload();
    } else {
      rt::MsgBox(sAddInfo.empty() ? L"Нет данных." : sAddInfo, MB_ICONINFORMATION | MB_OK);
    }
  } else if (mbAddInfo2ModalResult != 0) {
    mbResult = mbAddInfo2ModalResult;
    Unload();
  }
}

void MsgBoxForm::OnTimer(int32_t& TimerId) {
  if (TimerId == 1) tmrAutoHide.SetEnabled(true);
}

void MsgBoxForm::AutoHideTick() {
  if (oAutoHideTimer) {
    oAutoHideTimer->StopTimer();
    oAutoHideTimer.reset();
  }
  mbResult = 2;  // Cancel
  Unload();
}

void MsgBoxForm::Form_QueryUnload(bool& Cancel, forms::UnloadMode mode) {
  if (!bCanClose) Cancel = true;
}

void MsgBoxForm::Form_Unload(bool& Cancel) { rt::SetScreenMousePointer(lSavedMousePointer); }
