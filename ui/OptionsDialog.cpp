#include "ui/OptionsDialog.h"

#include <algorithm>

#include "ui/clsOptDialogsSrv.h"
#include "ui/mdlCommonUtilsUI.h"
#include "ui/mdlFormLayout.h"

OptionsDialog::OptionsDialog()
    : Form("OptionsDialog", {0, 0, 6015, 2505}), srv_(std::make_unique<clsOptDialogsSrv>(*this)) {
  SetBorderStyle(forms::BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(forms::StartUpPosition::Manual);  // the load step centres it
  SetKeyPreview(true);
  Option1.Add(0, {}, &Frame1);
  lblProlog.SetAutoSize(true);
  lblProlog.SetWordWrap(true);
  lblProlog.SetUseMnemonic(false);
  pctStyle.SetBorderStyle(0);
  pctStyle.SetAutoRedraw(true);
  lblEpilog.SetAutoSize(true);
  lblEpilog.SetWordWrap(true);
  lblEpilog.SetUseMnemonic(false);
  cmdOK.SetDefault(true);
  cmdOK.Click = [this] { srv_->OnOKButtonClick(); };
  cmdCancel.SetCancel(true);
  cmdCancel.Click = [this] { srv_->OnCancelButtonClick(); };
  lblOptionTest.SetAutoSize(true);
  lblOptionTest.SetUseMnemonic(false);
  ApplyDesign();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::ApplyDesign() {
  designApplied_ = true;
  Move(Left(), Top(), 6015, 2505);
  Frame1.Move(60, 30, 5850, 615);
  Frame1.SetCaption(L"");
  for (int i = Option1.UBound(); i > 0; --i) Option1.Remove(i);
  forms::OptionButton& first = Option1(0);
  first.Move(135, 270, 4725, 195);
  first.SetValue(false);
  first.SetEnabled(true);
  first.DblClick = [this] { srv_->OnOptionDblClick(0); };
  lblProlog.SetVisible(false);
  lblProlog.SetCaption(L"");
  lblProlog.Move(60, 120, 480, 195);
  pctStyle.Move(90, 1620, 615, 615);
  pctStyle.Cls();
  lblEpilog.SetVisible(false);
  lblEpilog.SetCaption(L"");
  lblEpilog.Move(210, 1200, 585, 195);
  FrameDelim.Move(60, 1050, 5850, 30);
  FrameDelim.SetVisible(false);
  chkNoDlgInFuture.Move(188, 735, 3270, 195);
  chkNoDlgInFuture.SetCaption(L"Не предлагать выбор в дальнейшем");
  chkNoDlgInFuture.SetValue(0);
  cmdOK.Move(3495, 990, 1170, 375);
  cmdOK.SetCaption(L"OK");
  cmdCancel.Move(4725, 990, 1170, 375);
  cmdCancel.SetCaption(L"Отмена");
  cmdCancel.SetVisible(false);
  lblOptionTest.SetVisible(false);
  lblOptionTest.Move(4785, -60, 90, 195);
}

rt::Variant OptionsDialog::GetOptionFromOptionsDialog(
    bool bReturnTag, int16_t iOptionCount, const std::wstring& sOptionCaptions,
    const std::wstring& sDialogCaption, const std::wstring& sFrameCaption, int16_t iCancelMode,
    const std::wstring& sOptionTags, bool bInitByTag, const std::optional<rt::Variant>& vInitVar,
    const std::wstring& sProlog, bool* vNoDlgInFuture, const std::wstring& sNoDlgInFutureCaption,
    const std::wstring& sEpilog, const std::wstring& sDisabledOptions, int32_t lHelpContextId) {
  return srv_->GetOptionFromOptionsDialog(bReturnTag, iOptionCount, sOptionCaptions, sDialogCaption,
                                          sFrameCaption, iCancelMode, sOptionTags, bInitByTag,
                                          vInitVar, sProlog, vNoDlgInFuture, sNoDlgInFutureCaption,
                                          sEpilog, sDisabledOptions, L"", lHelpContextId);
}

void OptionsDialog::FillOptList(const std::vector<std::wstring>& cOptions, int16_t wOptionSymbol) {
  // Room for the button's circle and the gap before its text.
  const int glyph = forms::TwipsX(::GetSystemMetrics(SM_CXMENUCHECK) + 6);
  // No wider than the work area leaves room for (a caption longer than the
  // screen is cut at its edge rather than taking the buttons off the screen).
  const RECT area = mdlFormLayout::GetWorkArea(true, nullptr);
  const int widest = (area.right - area.left) - (Width() - ScaleWidth()) - 2 * Frame1.Left() -
                     2 * Option1(0).Left();
  const int count = static_cast<int>(cOptions.size());
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      const forms::OptionButton& previous = Option1(i - 1);
      const forms::OptionButton& first = Option1(0);
      forms::OptionButton& added =
          Option1.Add(i, {first.Left(), previous.Top() + 300, first.Width(), first.Height()}, &Frame1);
      added.DblClick = [this, i] { srv_->OnOptionDblClick(static_cast<int16_t>(i)); };
    } else if (!Frame1.Caption().empty()) {
      Option1(0).SetTop(Option1(0).Top() + 30);
    }
    forms::OptionButton& option = Option1(i);
    option.SetCaption(cOptions[i]);
    const bool enabled = srv_->OptionEnabled(static_cast<int16_t>(i));
    if (option.Enabled() != enabled) option.SetEnabled(enabled);
    // The character count times the width of "o" falls short for wide
    // letters: the caption's own width counts too.
    const int needed = std::max<int>(static_cast<int>(cOptions[i].size()) * wOptionSymbol + 200,
                                     TextWidth(cOptions[i]) + glyph);
    if (needed > option.Width()) option.SetWidth(std::min(needed, std::max(widest, option.Width())));
    if (2 * option.Left() + option.Width() > Frame1.Width())
      Frame1.SetWidth(2 * option.Left() + option.Width());
    option.SetVisible(true);
  }
  // The frame's caption fits on its top edge too.
  if (!Frame1.Caption().empty())
    Frame1.SetWidth(std::max(Frame1.Width(), std::min(TextWidth(Frame1.Caption()) + 2 * Option1(0).Left(),
                                                      widest + 2 * Option1(0).Left())));
  Frame1.SetHeight(count * 300 + Option1(0).Top());
}

int16_t OptionsDialog::SelectedOption() const {
  return mdlCommonUtilsUI::GetCheckedOptionIndex(Option1);
}

void OptionsDialog::SetSelectedOption(int16_t iNewValue) {
  if (Option1.Contains(iNewValue)) Option1(iNewValue).SetValue(true);
}

const std::wstring& OptionsDialog::SelectedTag() const { return srv_->SelectedTag; }

void OptionsDialog::Form_Load() {
  // A form object shown before starts again from the design.
  if (!designApplied_) ApplyDesign();
  designApplied_ = false;
  mdlGraphics::ApplyFormImages(*this);
  srv_->OnFormLoad();
}

void OptionsDialog::Form_KeyDown(int& KeyCode, int Shift) { srv_->OnFormKeyDown(KeyCode, Shift); }

void OptionsDialog::Form_QueryUnload(bool& Cancel, forms::UnloadMode mode) {
  srv_->OnFormQueryUnload(Cancel, mode);
}

void OptionsDialog::Form_Unload(bool& Cancel) { srv_->OnFormUnload(Cancel); }
