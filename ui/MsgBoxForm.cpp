#include "ui/MsgBoxForm.h"

#include <algorithm>
#include <limits>

#include "lib/mdlStringUtils.h"
#include "rt/App.h"
#include "rt/MousePointer.h"
#include "rt/MsgBox.h"
#include "ui/mdlGraphics.h"

namespace {

// The box's measures, twips. Every standard and additional button is
// kButtonWidth x kButtonHeight unless a long caption widens an additional
// one; the buttons of the row stand kButtonGap apart.
constexpr int kButtonWidth = 1170, kButtonHeight = 375, kButtonGap = 75;
// The room a widened additional button leaves around its caption.
constexpr int kCaptionPadding = 225;
// The client width of a box whose row is one button; each further button
// widens it by a button and a gap.
constexpr int kOneButtonClientWidth = 3100;
// The row ends this far from the client area's right edge.
constexpr int kRowRightMargin = 225;
// Between the text area and the row, the row and the check box, and the
// last of them and the bottom edge.
constexpr int kVerticalGap = 120;

// A message longer than this is as wide as a row of kLongMessageButtons
// buttons, whatever its row holds.
constexpr size_t kLongMessageLength = 255;
constexpr int kLongMessageButtons = 4;
// The message is broken into lines of at most kLineLength characters, and
// at most kMaxLines of them are shown.
constexpr int16_t kLineLength = 110, kMaxLines = 100;

// Captions of cmdButton(1) to cmdButton(7): the index is the result code.
const wchar_t* const kButtonCaptions[] = {L"ОК",     L"Отмена", L"С&топ", L"По&втор",
                                          L"&Пропустить", L"&Да", L"&Нет"};

// One button set: the buttons in row order (by index), whether the box may
// be closed without an answer, and the result such a close gives.
struct ButtonSet {
  std::array<int, 3> Buttons;
  int16_t Count;
  bool CanClose;
  int32_t Preset;
};

// The button set is iStyle's lowest three bits. Sets 6 and 7 do not exist;
// they are shown as OK only, so that such a box still has an answer and can
// be closed.
constexpr int32_t kButtonSetBits = 7;
using mdlMsgBox::mbOK, mdlMsgBox::mbCancel, mdlMsgBox::mbAbort, mdlMsgBox::mbRetry,
    mdlMsgBox::mbIgnore, mdlMsgBox::mbYes, mdlMsgBox::mbNo;
const ButtonSet kButtonSets[kButtonSetBits + 1] = {
    {{mbOK, 0, 0}, 1, true, mbOK},                    // MB_OK
    {{mbOK, mbCancel, 0}, 2, true, mbCancel},         // MB_OKCANCEL
    {{mbAbort, mbRetry, mbIgnore}, 3, false, 0},      // MB_ABORTRETRYIGNORE
    {{mbYes, mbNo, mbCancel}, 3, true, mbCancel},     // MB_YESNOCANCEL
    {{mbYes, mbNo, 0}, 2, false, 0},                  // MB_YESNO
    {{mbRetry, mbCancel, 0}, 2, true, mbCancel},      // MB_RETRYCANCEL
    {{mbOK, 0, 0}, 1, true, mbOK},
    {{mbOK, 0, 0}, 1, true, mbOK},
};

}  // namespace

MsgBoxForm::MsgBoxForm(const mdlMsgBox::MessageBoxCall& call)
    : Form("MsgBoxForm", {0, 0, 5130, 2955}),
      sMainInfo(call.sMainInfo),
      sAddInfo(call.sAddInfo),
      iStyle(call.iStyle),
      bNoAddInfo(!call.bShowAddInfo),
      sAddInfoCaption(call.sAddInfoCaption),
      sAddInfoToolTip(call.sAddInfoToolTip),
      lAddInfoHelpTopicId(call.lAddInfoHelpTopicId),
      mbAddInfoModalResult(call.mbAddInfoModalResult),
      sAddInfo2Caption(call.sAddInfo2Caption),
      sAddInfo2ToolTip(call.sAddInfo2ToolTip),
      mbAddInfo2ModalResult(call.mbAddInfo2ModalResult),
      bCheckBoxVisible(call.bCheckBoxVisible),
      sCheckBoxCaption(call.bCheckBoxVisible ? call.sCheckBoxCaption : std::wstring()),
      sDlgCaption(call.sDlgCaption),
      bAutoHide(call.bAutoHide),
      lAutoHideSeconds(call.lAutoHideSeconds),
      bCheckBoxChecked(call.bCheckBoxVisible && call.bCheckBoxChecked) {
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
  cmdButton(mbCancel).SetCancel(true);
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
  // the text, and how much wider than the standard button beside it (less
  // wide, when its letters are narrow).
  const size_t defaultLength = button.Caption().size();
  button.SetCaption(caption);
  button.SetToolTipText(toolTip);
  if (caption.size() <= defaultLength) return 0;
  button.SetWidth(TextWidth(caption) + kCaptionPadding);
  return button.Width() - cmdButton(index + 1).Width();
}

void MsgBoxForm::SetButtonSet() {
  const ButtonSet& set = kButtonSets[iStyle & kButtonSetBits];
  // MB_DEFBUTTON2 wins over MB_DEFBUTTON3, which only a row of three knows.
  int defaultPosition = 1;
  if (iStyle & MB_DEFBUTTON2)
    defaultPosition = set.Count >= 2 ? 2 : 1;
  else if ((iStyle & MB_DEFBUTTON3) && set.Count == 3)
    defaultPosition = 3;
  iRowButtons = set.Buttons;
  iDefaultButton = set.Buttons[defaultPosition - 1];
  iButtonsCount = set.Count;
  bCanClose = set.CanClose;
  // While closing is refused the close item is grey, as in the platform's box.
  SetCloseEnabled(bCanClose);
  if (set.Preset != 0) mbResult = set.Preset;
  cmdButton.ForEach([this](forms::Button& button) {
    if (std::find(iRowButtons.begin(), iRowButtons.end(), button.Index()) == iRowButtons.end())
      button.SetVisible(false);
  });
  lIconId = mdlGraphics::GetSystemIconId(iStyle);
}

void MsgBoxForm::SetMainText() {
  // Lines broken after the last blank within the width, a word longer than
  // a line cut at the width, no blanks added, the last allowed line filled
  // and what the lines cannot hold dropped.
  std::wstring rest;
  int16_t firstLineWidth = 0;  // as wide as the others
  lblMainInfo.SetCaption(mdlStringUtils::WrapText(
      sMainInfo, kMaxLines, kLineLength, /*iMaxTotalLen=*/0, /*bNoPadding=*/true,
      /*bFillLastLine=*/true, rest, /*bReflowLongLines=*/false, /*bTotalLenOnLastLine=*/false,
      firstLineWidth, /*bEmptyIfNoBreak=*/false));
  lblMainInfo.Refresh();
}

int MsgBoxForm::RowWidth(int buttonWidth) const {
  return iButtonsCount * (buttonWidth + kButtonGap) - kButtonGap + lAddInfoExtraWidth +
         lAddInfo2ExtraWidth;
}

int MsgBoxForm::NeededClientWidth(int buttonWidth) const {
  int width;
  if (sMainInfo.size() > kLongMessageLength)
    width = kOneButtonClientWidth + (kLongMessageButtons - 1) * (buttonWidth + kButtonGap);
  else if (iButtonsCount < 2)
    width = kOneButtonClientWidth;
  else
    width = kOneButtonClientWidth + (iButtonsCount - 1) * (buttonWidth + kButtonGap) +
            lAddInfoExtraWidth + lAddInfo2ExtraWidth;
  // A row wider than that (a long message's row of more than four buttons
  // or widened ones, or a widened additional button that is hidden) keeps
  // its margin on the left too, never running off the box.
  width = std::max(width, kRowRightMargin + RowWidth(buttonWidth) + kRowRightMargin);
  // The message with a margin on its right as wide as the icon's on its left.
  width = std::max(width, lblMainInfo.Left() + lblMainInfo.Width() + pctStyle.Left());
  if (bCheckBoxVisible)
    width = std::max(width, chkNoMsgInFuture.Width() + 2 * chkNoMsgInFuture.Left());
  return width;
}

void MsgBoxForm::ArrangeControls() {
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

  // The design width holds the default caption in the font it was drawn
  // in; the check box is as wide as the caption it shows needs in this font.
  if (bCheckBoxVisible)
    FitCheckBoxToCaption(sCheckBoxCaption.empty() ? chkNoMsgInFuture.Caption() : sCheckBoxCaption);
  const int buttonWidth = cmdButton(1).Width();
  const int clientWidth = NeededClientWidth(buttonWidth);

  // The row, standard buttons first, ends kRowRightMargin from the right
  // edge. It is reckoned with the extra widths the additional buttons'
  // captions asked for, shown or not.
  int left = clientWidth - kRowRightMargin - RowWidth(buttonWidth);
  for (int index : iRowButtons) {
    if (index == 0) continue;
    cmdButton(index).SetLeft(left);
    left += cmdButton(index).Width() + kButtonGap;
  }
  if (!bNoAddInfo) {
    cmdAddInfo(0).SetLeft(left);
    cmdAddInfo(1).SetLeft(left + cmdAddInfo(0).Width() + kButtonGap);
  }

  if (!bCheckBoxVisible)
    chkNoMsgInFuture.SetVisible(false);
  else if (!sCheckBoxCaption.empty())
    chkNoMsgInFuture.SetCaption(sCheckBoxCaption);

  // The text area: the message with as much room above as below it.
  pctMain.SetHeight(2 * lblMainInfo.Top() + lblMainInfo.Height());
  // The row below it (hidden buttons too), the check box below the row.
  const int rowTop = pctMain.Height() + kVerticalGap;
  cmdButton.ForEach([rowTop](forms::Button& button) { button.SetTop(rowTop); });
  cmdAddInfo.ForEach([rowTop](forms::Button& button) { button.SetTop(rowTop); });
  chkNoMsgInFuture.SetTop(rowTop + cmdAddInfo(0).Height() + kVerticalGap);

  SetWidth(clientWidth + (Width() - ScaleWidth()));
  chkNoMsgInFuture.SetWidth(ScaleWidth() - chkNoMsgInFuture.Left());
  const forms::Control& lowest = bCheckBoxVisible ? static_cast<forms::Control&>(chkNoMsgInFuture)
                                                  : cmdAddInfo(0);
  SetHeight(lowest.Top() + lowest.Height() + kVerticalGap + (Height() - ScaleHeight()));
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
  if (iDefaultButton != 0) {
    cmdButton(iDefaultButton).SetDefault(true);
    cmdButton(iDefaultButton).SetFocus();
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
  mbResult = mbCancel;
  Unload();
}

void MsgBoxForm::Form_QueryUnload(bool& Cancel, forms::UnloadMode mode) {
  if (!bCanClose) Cancel = true;
}

void MsgBoxForm::Form_Unload(bool& Cancel) { rt::SetScreenMousePointer(lSavedMousePointer); }
