/*
 * Implements the form side of the options dialog: the design layout, the breaking of captions into
 * lines, and an option list that can scroll with its own scroll bar. FillOptList wraps the
 * captions and sizes the frame to show every row. LimitOptList then caps the frame's height,
 * adding or dropping the scroll bar and rewrapping, since the bar narrows the text. ScrollOptList
 * and ShowOptions lay out the visible rows from first_. The parallel vectors options_, lines_ and
 * heights_ are shared by these methods, together with first_, checked_ and rowsShown_. The
 * controller srv_ handles clicks, keys, loading and unloading, and decides which options are
 * enabled.
 */
#include "ui/OptionsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "rt/Handles.h"
#include "rt/Text.h"

#include "ui/clsOptDialogsSrv.h"
#include "ui/mdlFormLayout.h"

namespace {

// The gap below each option's row, twips.
constexpr int kRowGap = 105;
// The smallest row: one line of the design's font.
constexpr int kRowHeight = 195;

// The width of a vertical scroll bar, converted from pixels to twips; OptionTextWidth subtracts it
// while the bar exists.
int ScrollBarWidth() { return forms::TwipsX(::GetSystemMetrics(SM_CXVSCROLL)); }

}  // namespace

OptionsDialog::OptionsDialog()
    : Form("OptionsDialog", {0, 0, 6015, 2505}), srv_(std::make_unique<clsOptDialogsSrv>(*this)) {
  SetBorderStyle(forms::BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(forms::StartUpPosition::Manual);  // the load step centres it
  SetKeyPreview(true);
  // Element 0 always exists inside Frame1, because ApplyDesign removes only the elements above it
  // and then uses Option1(0).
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
  // Runs after srv_ is made, because the handlers it installs call the controller; it leaves
  // designApplied_ set, so the first Form_Load does not apply the design again.
  ApplyDesign();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::ApplyDesign() {
  designApplied_ = true;
  // rowsShown_ returns to 0 here, so until LimitOptList runs, SetSelectedOption only records the
  // index.
  scrollBar_.reset();
  options_.clear();
  lines_.clear();
  heights_.clear();
  first_ = 0;
  checked_ = -1;
  rowsShown_ = 0;
  Move(Left(), Top(), 6015, 2505);
  Frame1.Move(60, 30, 5850, 615);
  Frame1.SetCaption(L"");
  // Removes from the top index down, keeping element 0.
  for (int i = Option1.UBound(); i > 0; --i) Option1.Remove(i);
  forms::OptionButton& first = Option1(0);
  first.Move(135, 270, 4725, 195);
  first.SetValue(false);
  first.SetEnabled(true);
  first.SetCaption(L"");
  // first_ is read when the click happens, so row 0 maps to the right option after scrolling.
  first.Click = [this] { checked_ = first_; };
  first.DblClick = [this] { srv_->OnOptionDblClick(static_cast<int16_t>(first_)); };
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
  // Hidden measuring label: the controller gives it 100 letters "o" and divides its autosized
  // width by 100 to get wOptionSymbol.
  lblOptionTest.Move(4785, -60, 90, 195);
}

OptionsDialogAnswer OptionsDialog::GetOptionFromOptionsDialog(const OptionsDialogCall& call) {
  return srv_->GetOptionFromOptionsDialog(call);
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

int OptionsDialog::GlyphRoom() const {
  // The check mark, then a gap of half a digit of the font before the text
  // (the gap grows with the font, as the platform draws it).
  return forms::TwipsX(::GetSystemMetrics(SM_CXMENUCHECK) + 4 + forms::MeasureText(Font(), L"0", DT_SINGLELINE).cx / 2);
}

int OptionsDialog::LineHeight() const {
  // "Ag" covers the ascender and descender, so the height is a full line.
  return forms::TwipsY(forms::MeasureText(Font(), L"Ag", DT_NOPREFIX).cy);
}

std::wstring OptionsDialog::WrapText(const std::wstring& text, int lWidth) const {
  // At least one pixel; because the search below starts at 1, every pass takes at least one
  // character, so the loop always ends.
  const int width = std::max(1, forms::PixelsX(lWidth));
  rt::window_dc dc(nullptr);
  const rt::unique_selection font = rt::SelectInto(dc.get(), Font());
  auto wide = [&](std::wstring_view part) {
    const std::string ansi = rt::ToAnsi(part);
    SIZE size{};
    ::GetTextExtentPoint32A(dc.get(), ansi.data(), static_cast<int>(ansi.size()), &size);
    return size.cx > width;
  };
  std::wstring out;
  size_t start = 0;
  // The condition uses <= so that a trailing line break gives a final empty line. For "a\n", start
  // reaches 2, equal to the size, and one more empty line is added; an empty text gives one empty
  // line.
  while (start <= text.size()) {
    // One line of the text as given (its own line breaks stay).
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring_view rest(text.data() + start, end - start);
    if (!rest.empty() && rest.back() == L'\r') rest.remove_suffix(1);
    // Line breaks in the input, whether \n or \r\n, always come out as \r\n.
    if (start > 0) out += L"\r\n";
    while (wide(rest)) {
      // The longest run of words that fits; a word longer than a line is
      // cut where the line ends.
      size_t cut = rest.size();
      size_t low = 1, high = rest.size();
      while (low < high) {
        // mid rounds up so that low always moves. The search finds the longest prefix that fits,
        // for example 7 of 12 characters, or 1 when not even one character fits.
        const size_t mid = (low + high + 1) / 2;
        if (wide(rest.substr(0, mid)))
          high = mid - 1;
        else
          low = mid;
      }
      cut = low;
      // Searching up to cut + 1 includes the character just past the fitting part, so a blank
      // right there is still a break point; a blank at position 0 is ignored.
      const size_t blank = rest.substr(0, cut + 1).find_last_of(L' ');
      if (blank != std::wstring_view::npos && blank > 0) cut = blank;
      out.append(rest.substr(0, cut));
      out += L"\r\n";
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == L' ') rest.remove_prefix(1);
    }
    out.append(rest);
    start = end + 1;
  }
  return out;
}

void OptionsDialog::FillOptList(const std::vector<std::wstring>& cOptions, int16_t wOptionSymbol) {
  options_ = cOptions;
  glyph_ = GlyphRoom();
  const int glyph = glyph_;
  // No wider than the work area leaves room for: a longer caption is broken
  // into lines rather than taking the buttons off the screen.
  const RECT area = mdlFormLayout::GetWorkArea(true, nullptr);
  const int left = Option1(0).Left();
  // The work area's width minus the form's border width, the frame's margin on both sides and the
  // row's inset on both sides.
  const int widest = (area.right - area.left) - (Width() - ScaleWidth()) - 2 * Frame1.Left() - 2 * left;
  // Below the frame's caption, which is a line of the font in use.
  rowsTop_ = Option1(0).Top() + (Frame1.Caption().empty() ? 0 : 30 + std::max(0, LineHeight() - kRowHeight));
  rowWidth_ = Option1(0).Width();
  for (const std::wstring& caption : cOptions) {
    // The character count times the width of "o" falls short for wide
    // letters: the caption's own width counts too.
    const int needed = std::max<int>(static_cast<int>(caption.size()) * wOptionSymbol + 200,
                                     TextWidth(caption) + glyph);
    // The row never narrows, and it grows only up to widest, or up to its present width if that is
    // already larger.
    if (needed > rowWidth_) rowWidth_ = std::min(needed, std::max(widest, rowWidth_));
  }
  if (2 * left + rowWidth_ > Frame1.Width()) Frame1.SetWidth(2 * left + rowWidth_);
  // No options: no button without a caption to choose.
  if (cOptions.empty()) Option1(0).SetVisible(false);
  // The frame's caption fits on its top edge too.
  if (!Frame1.Caption().empty())
    Frame1.SetWidth(std::max(Frame1.Width(), std::min(TextWidth(Frame1.Caption()) + 2 * left, widest + 2 * left)));
  WrapOptions();
  // Tall enough to show every row; LimitOptList may cap it later.
  Frame1.SetHeight(FullOptListHeight());
}

int OptionsDialog::OptionTextWidth() const {
  return rowWidth_ - glyph_ - (scrollBar_ ? ScrollBarWidth() : 0);
}

int OptionsDialog::LineCount(const std::wstring& lines) {
  // WrapText separates lines with \r\n, so each \n starts a new line.
  return 1 + static_cast<int>(std::count(lines.begin(), lines.end(), L'\n'));
}

void OptionsDialog::WrapOptions() {
  const int width = OptionTextWidth(), line = LineHeight();
  lines_.resize(options_.size());
  heights_.resize(options_.size());
  for (size_t i = 0; i < options_.size(); ++i) {
    lines_[i] = WrapText(options_[i], width);
    // Every row is at least kRowHeight tall, even with a smaller font.
    heights_[i] = std::max(kRowHeight, LineCount(lines_[i]) * line);
  }
}

int OptionsDialog::FullOptListHeight() const {
  int height = rowsTop_;
  for (int h : heights_) height += h + kRowGap;
  return height;
}

int OptionsDialog::LastFirstOption() const {
  const int room = Frame1.Height() - rowsTop_;
  // Counts back from the last option while the rows still fit in the room. With a room of 900,
  // rows of 195 plus a 105 gap, and 5 options, options 4, 3 and 2 fit, so the result is 2. When
  // not even the last row fits, the result is clamped to the last index.
  int first = static_cast<int>(heights_.size()), used = 0;
  while (first > 0 && used + heights_[first - 1] + kRowGap <= room) used += heights_[--first] + kRowGap;
  return std::max(0, std::min(first, static_cast<int>(heights_.size()) - 1));
}

void OptionsDialog::LimitOptList(int lHeight) {
  // A bar is needed only when options exist and showing all of them would exceed lHeight.
  const bool scroll = lHeight < FullOptListHeight() && !options_.empty();
  if (scroll && !scrollBar_) {
    // A zero-size SCROLLBAR child of the frame; ShowOptions places it. The hook sends the frame's
    // messages to FrameProc.
    scrollBar_.reset(::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0,
                                       0, Frame1.hWnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr));
    Frame1.SetMessageHook(this, [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
      return FrameProc(msg, wParam, lParam, result);
    });
    WrapOptions();  // the bar takes its room from the text
  } else if (!scroll && scrollBar_) {
    scrollBar_.reset();
    WrapOptions();
  }
  // When everything fits, the frame takes the full height rather than lHeight, so it leaves no
  // empty room.
  Frame1.SetHeight(scroll ? lHeight : FullOptListHeight());
  // A nonzero value lets SetSelectedOption scroll and redraw; ShowOptions then sets the real
  // count.
  rowsShown_ = 1;
  SetSelectedOption(static_cast<int16_t>(checked_));
  ScrollOptList(first_);
}

void OptionsDialog::ScrollOptList(int iFirst) {
  first_ = std::max(0, std::min(iFirst, LastFirstOption()));
  ShowOptions();
}

void OptionsDialog::ShowOptions() {
  const int count = static_cast<int>(options_.size());
  const int room = Frame1.Height() - rowsTop_, left = Option1(0).Left();
  const int width = OptionTextWidth() + glyph_;
  int top = rowsTop_, row = 0;
  for (int i = first_; i < count; ++i, ++row) {
    // The first row is always shown, even when it is taller than the room; later rows are shown
    // only if they fit.
    if (row > 0 && top - rowsTop_ + heights_[i] + kRowGap > room) break;
    // Buttons are made on demand, one per row index; their handlers map the row to an option
    // through first_.
    if (!Option1.Contains(row)) {
      forms::OptionButton& added = Option1.Add(row, {left, top, width, heights_[i]}, &Frame1);
      added.Click = [this, row] { checked_ = first_ + row; };
      added.DblClick = [this, row] { srv_->OnOptionDblClick(static_cast<int16_t>(first_ + row)); };
    }
    forms::OptionButton& option = Option1(row);
    option.Move(left, top, width, heights_[i]);
    option.SetCaption(lines_[i]);
    const bool enabled = srv_->OptionEnabled(static_cast<int16_t>(i));
    if (option.Enabled() != enabled) option.SetEnabled(enabled);
    option.SetVisible(true);
    top += heights_[i] + kRowGap;
  }
  // At least 1, so the list counts as laid out even with no options.
  rowsShown_ = std::max(row, 1);
  // Rows left over from a longer view are unchecked and hidden.
  for (int r = row; r <= Option1.UBound(); ++r) {
    Option1(r).SetValue(false);
    Option1(r).SetVisible(false);
  }
  // The check is shown only when the checked option is in view; otherwise no visible row is
  // checked.
  if (checked_ >= first_ && checked_ < first_ + row) {
    Option1(checked_ - first_).SetValue(true);
  } else {
    for (int r = 0; r < row; ++r) Option1(r).SetValue(false);
  }
  if (!scrollBar_) return;
  // The bar sits at the frame's right edge, inset by half the row's left margin, and spans the
  // rows' area with 2 extra pixels at each end.
  const int barLeft = forms::PixelsX(Frame1.Width() - left / 2) - ::GetSystemMetrics(SM_CXVSCROLL);
  ::MoveWindow(scrollBar_.get(), barLeft, forms::PixelsY(rowsTop_) - 2, ::GetSystemMetrics(SM_CXVSCROLL),
               forms::PixelsY(room - kRowGap) + 4, TRUE);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = count - 1;
  // The page is the number of options from LastFirstOption to the end, so the thumb's largest
  // position equals LastFirstOption. With 5 options and a result of 2, the page is 3 and the
  // largest position is 4 - 3 + 1 = 2.
  info.nPage = static_cast<UINT>(count - LastFirstOption());
  info.nPos = first_;
  ::SetScrollInfo(scrollBar_.get(), SB_CTL, &info, TRUE);
}

bool OptionsDialog::FrameProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  // Only messages from this dialog's own bar are handled.
  if (msg == WM_VSCROLL && scrollBar_ && reinterpret_cast<HWND>(lParam) == scrollBar_.get()) {
    int first = first_;
    // Paging keeps one row of the previous view visible, and moves at least one option.
    const int page = std::max(1, rowsShown_ - 1);
    switch (LOWORD(wParam)) {
      case SB_LINEUP: --first; break;
      case SB_LINEDOWN: ++first; break;
      case SB_PAGEUP: first -= page; break;
      case SB_PAGEDOWN: first += page; break;
      case SB_TOP: first = 0; break;
      // ScrollOptList clamps INT_MAX to LastFirstOption.
      case SB_BOTTOM: first = INT_MAX; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(scrollBar_.get(), SB_CTL, &info);
        first = info.nTrackPos;
        break;
      }
      // Other codes, such as the end of scrolling, are consumed without moving the list.
      default: return true;
    }
    ScrollOptList(first);
    return true;
  }
  if (msg == WM_MOUSEWHEEL && scrollBar_) {
    // Three options per notch, and toward the start when the wheel turns up: a delta of 120 gives
    // first_ - 3, and a delta of 40 gives first_ - 1.
    ScrollOptList(first_ - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
    return true;
  }
  return false;
}

void OptionsDialog::MoveCheck(bool bForward) {
  const int count = static_cast<int>(options_.size());
  // With nothing checked, the first step lands on index 0 going forward, or on the last index
  // going back. With no options, or none enabled, nothing changes.
  int at = checked_ < 0 ? (bForward ? -1 : count) : checked_;
  for (int step = 0; step < count; ++step) {
    at = bForward ? (at + 1) % count : (at - 1 + count) % count;
    if (!srv_->OptionEnabled(static_cast<int16_t>(at))) continue;
    SetSelectedOption(static_cast<int16_t>(at));
    if (at >= first_ && at - first_ < rowsShown_) Option1(at - first_).SetFocus();
    return;
  }
}

int16_t OptionsDialog::SelectedOption() const { return static_cast<int16_t>(checked_); }

void OptionsDialog::SetSelectedOption(int16_t iNewValue) {
  // Out-of-range values, -1 included, are ignored, so they cannot clear the check.
  if (iNewValue < 0 || iNewValue >= static_cast<int>(options_.size())) return;
  checked_ = iNewValue;
  if (!rowsShown_) return;  // laid out later
  // Into view: as the first row when above, as the last when below.
  if (checked_ < first_) {
    first_ = checked_;
  } else {
    const int room = Frame1.Height() - rowsTop_;
    int used = 0, first = checked_ + 1;
    while (first > first_ && used + heights_[first - 1] + kRowGap <= room) used += heights_[--first] + kRowGap;
    if (first > first_) first_ = first;
  }
  ShowOptions();
}

const std::wstring& OptionsDialog::SelectedTag() const { return srv_->SelectedTag; }

void OptionsDialog::Form_Load() {
  // A form object shown before starts again from the design.
  if (!designApplied_) ApplyDesign();
  // Cleared so that the next load of the same object applies the design again.
  designApplied_ = false;
  mdlGraphics::ApplyFormImages(*this);
  srv_->OnFormLoad();
}

void OptionsDialog::Form_KeyDown(int& KeyCode, int Shift) { srv_->OnFormKeyDown(KeyCode, Shift); }

void OptionsDialog::Form_QueryUnload(bool& Cancel, forms::UnloadMode mode) {
  srv_->OnFormQueryUnload(Cancel, mode);
}

void OptionsDialog::Form_Unload(bool& Cancel) {
  srv_->OnFormUnload(Cancel);
  if (!Cancel) scrollBar_.release();  // goes with the frame's window
}
