/*
 * Implements the controls of a form. Each Control registers with its form when constructed and
 * unregisters when destroyed. Its window exists only after CreateHandle, which converts the twip
 * bounds to pixels, has the subclass make the window through CreateControlWindow, and then applies
 * the form's font and tooltip. Until then the setters only store their values, and creation puts
 * the stored state into the new window. Container windows call the static Reflect to route
 * WM_COMMAND, WM_NOTIFY, colour and cursor messages to the control that owns the child window.
 * PictureBox can keep its drawing in a memory bitmap, and Timer drives a platform timer on the
 * form's window.
 */
#include "forms/Controls.h"

#include <commctrl.h>

#include "forms/Form.h"
#include "rt/MousePointer.h"
#include "rt/Text.h"

namespace forms {

// ---- Control --------------------------------------------------------------

Control::Control(Form& form, std::string name, Bounds design, Control* container, int index)
    : form_(form), name_(std::move(name)), container_(container), index_(index), bounds_(design) {
  // Registers with the form before any window exists. The destructor removes it again.
  form_.AddControl(this);
}

Control::~Control() {
  form_.RemoveControl(this);
  DestroyHandle();
}

DWORD Control::CommonStyle() const {
  // Hidden or disabled state set before creation goes into the window's style, so a new window
  // starts in that state.
  return WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
}

// A control inside another control is a child of that control's window, otherwise of the form's.
// The result is null until that window exists.
HWND Control::ContainerHandle() const { return container_ ? container_->hWnd() : form_.hWnd(); }

bool Control::CreateHandle() {
  // Calling this again keeps the existing window.
  if (hWnd()) return true;
  HWND parent = ContainerHandle();
  // Fails while the container or form has no window yet. The stored state stays, so the control
  // can be made later.
  if (!parent) return false;
  RECT px{PixelsX(bounds_.Left), PixelsY(bounds_.Top), 0, 0};
  // Right and bottom are built from the converted width and height, each converted on its own
  // axis.
  px.right = px.left + PixelsX(bounds_.Width);
  px.bottom = px.top + PixelsY(bounds_.Height);
  if (!CreateControlWindow(parent, px, form_.NextControlId())) return false;
  ::SendMessageA(hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(form_.Font()), FALSE);
  // A tooltip set before the window existed was only stored, so it is registered now.
  if (!toolTip_.empty()) SetToolTipText(toolTip_);
  // Subclasses see the first size the same way they see a later Move.
  OnResized();
  return true;
}

void Control::ApplyBounds() {
  if (hWnd()) {
    ::SetWindowPos(hWnd(), nullptr, PixelsX(bounds_.Left), PixelsY(bounds_.Top),
                   PixelsX(bounds_.Width), PixelsY(bounds_.Height),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Runs even without a window, so subclasses see the new bounds either way.
  OnResized();
}

void Control::Move(int left, int top, int width, int height) {
  // All four single-edge setters come through here, each passing the other three values unchanged.
  bounds_ = {left, top, width, height};
  ApplyBounds();
}
void Control::SetLeft(int twips) { Move(twips, bounds_.Top, bounds_.Width, bounds_.Height); }
void Control::SetTop(int twips) { Move(bounds_.Left, twips, bounds_.Width, bounds_.Height); }
void Control::SetWidth(int twips) { Move(bounds_.Left, bounds_.Top, twips, bounds_.Height); }
void Control::SetHeight(int twips) { Move(bounds_.Left, bounds_.Top, bounds_.Width, twips); }

void Control::SetVisible(bool visible) {
  visible_ = visible;
  // SW_SHOWNA shows the window without activating it.
  if (hWnd()) ::ShowWindow(hWnd(), visible ? SW_SHOWNA : SW_HIDE);
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (hWnd()) ::EnableWindow(hWnd(), enabled);
}

void Control::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  // The window text goes through the ANSI API, so the wide caption is converted. caption_ keeps
  // the wide text.
  if (hWnd()) ::SetWindowTextA(hWnd(), rt::ToAnsi(caption).c_str());
  // Runs with or without a window, so a label's AutoSize follows caption changes made before
  // creation.
  OnCaptionChanged();
}

void Control::SetToolTipText(const std::wstring& text) {
  // Stored even without a window; CreateHandle registers it later.
  toolTip_ = text;
  if (!hWnd()) return;
  HWND tip = form_.ToolTipWindow();
  if (!tip) return;
  std::string ansi = rt::ToAnsi(text);
  TTTOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  // The tool is the control's own window, named by its handle in uId. TTF_SUBCLASS lets the
  // tooltip see that window's mouse messages.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = form_.hWnd();
  ti.uId = reinterpret_cast<UINT_PTR>(hWnd());
  // ansi must outlive both messages below, which read the text through this pointer.
  ti.lpszText = ansi.data();
  ::SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  if (!ansi.empty()) ::SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void Control::SetFocus() {
  if (!hWnd()) return;
  // Through the dialog manager, so that a focused push button also shows as
  // the one Enter presses.
  if (form_.hWnd())
    ::SendMessageA(form_.hWnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWnd()), TRUE);
  else
    ::SetFocus(hWnd());
}

void Control::Refresh() {
  if (!hWnd()) return;
  ::InvalidateRect(hWnd(), nullptr, TRUE);
  ::UpdateWindow(hWnd());
}

OleColor Control::BackColor() const {
  // Each control defers to its container, up the chain to the form, unless a subclass answers for
  // itself.
  return container_ ? container_->BackColor() : form_.BackColor();
}

HBRUSH Control::OnCtlColor(HDC dc) {
  // Picks the text colour that TextColorFor matches to the ground, so the text stays readable on
  // it.
  const OleColor ground = BackColor();
  ::SetTextColor(dc, ResolveColor(TextColorFor(ground)));
  ::SetBkColor(dc, ResolveColor(ground));
  return BrushOf(ground);
}

bool Control::Reflect(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND:
      // The child window that sent the command is in lParam, and the notification code is the high
      // word of wParam.
      if (auto* control = dynamic_cast<Control*>(Window::FromHandle(reinterpret_cast<HWND>(lParam)))) {
        control->OnCommand(HIWORD(wParam));
        result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      // For WM_NOTIFY the sending window comes from the header, not from lParam itself.
      auto* control = dynamic_cast<Control*>(Window::FromHandle(hdr->hwndFrom));
      return control && control->OnNotify(*hdr, result);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (auto* control = dynamic_cast<Control*>(Window::FromHandle(reinterpret_cast<HWND>(lParam)))) {
        // A control that answers no brush leaves the message to default handling.
        if (HBRUSH brush = control->OnCtlColor(reinterpret_cast<HDC>(wParam))) {
          result = reinterpret_cast<LRESULT>(brush);
          return true;
        }
      }
      return false;
    case WM_SETCURSOR: {
      // The screen-wide pointer first, then that of the control under the mouse.
      HCURSOR cursor = rt::ScreenCursor();
      // A control's pointer is asked for only over a client area. Over borders and captions the
      // system cursor stays.
      if (!cursor && LOWORD(lParam) == HTCLIENT) cursor = CursorOver(reinterpret_cast<HWND>(wParam));
      if (!cursor) return false;
      ::SetCursor(cursor);
      // TRUE tells the system the cursor is set, so it does not reset it.
      result = TRUE;
      return true;
    }
    default: return false;
  }
}

HCURSOR Control::Cursor() const {
  // Custom shows MouseIcon only when one was given. Without one, Custom goes to PointerCursor like
  // any other value.
  if (mousePointer_ == rt::pointer::Custom && mouseIcon_) return mouseIcon_;
  return rt::PointerCursor(mousePointer_);
}

HCURSOR Control::CursorOver(HWND hwnd) {
  // The window the mouse is over: down from the one that asks, through the
  // windows that let the mouse pass (labels) to the innermost visible one.
  POINT pt{};
  ::GetCursorPos(&pt);
  // Each step converts the screen point into the current window's client coordinates.
  // ChildWindowFromPointEx returns the window itself when no visible child is under the point,
  // which ends the descent. Hidden children are skipped.
  for (;;) {
    POINT local = pt;
    ::ScreenToClient(hwnd, &local);
    HWND child = ::ChildWindowFromPointEx(hwnd, local, CWP_SKIPINVISIBLE);
    if (!child || child == hwnd) break;
    hwnd = child;
  }
  auto* control = dynamic_cast<Control*>(Window::FromHandle(hwnd));
  // A window that is not a Control gives nullptr, so the default handling applies.
  return control ? control->Cursor() : nullptr;
}

// ---- Button ---------------------------------------------------------------

bool Button::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  if (!CreateSystemWindow("BUTTON", 0, CommonStyle() | WS_TABSTOP | BS_PUSHBUTTON, Caption(), px,
                          parent, id))
    return false;
  // A picture set before creation is sent to the new window.
  if (picture_) SetPicture(picture_);
  return true;
}

void Button::OnCommand(UINT code) {
  if (code == BN_CLICKED && Click) Click();
}

bool Button::Default() const { return ParentForm().DefaultButton() == this; }

void Button::SetDefault(bool value) {
  // The form holds one default button. true takes it over from any other button, while false
  // clears it only when this button holds it.
  if (value)
    ParentForm().SetDefaultButton(this);
  else if (Default())
    ParentForm().SetDefaultButton(nullptr);
}

bool Button::Cancel() const { return ParentForm().CancelButton() == this; }

void Button::SetCancel(bool value) {
  // Works like SetDefault, but for the form's cancel button.
  if (value)
    ParentForm().SetCancelButton(this);
  else if (Cancel())
    ParentForm().SetCancelButton(nullptr);
}

void Button::SetPicture(HBITMAP picture) {
  picture_ = picture;
  // The button gets only the handle, so the caller keeps the bitmap alive while it is shown.
  if (hWnd()) ::SendMessageA(hWnd(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
}

// ---- CheckBox -------------------------------------------------------------

bool CheckBox::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  // BS_AUTOCHECKBOX makes the window toggle itself on a click. The stored value is then sent to
  // the new window.
  if (!CreateSystemWindow("BUTTON", 0, CommonStyle() | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE, Caption(), px,
                          parent, id))
    return false;
  ::SendMessageA(hWnd(), BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0);
  return true;
}

int CheckBox::Value() const {
  // Before creation value_ is the state. Afterwards the window's check is the state, since clicks
  // change only the window.
  if (!hWnd()) return value_;
  return ::SendMessageA(hWnd(), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void CheckBox::SetValue(int value) {
  // Any nonzero value counts as checked: SetValue(5) stores 1.
  value_ = value ? 1 : 0;
  if (hWnd()) ::SendMessageA(hWnd(), BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::OnCommand(UINT code) {
  if (code == BN_CLICKED && Click) Click();
}

// ---- Label ----------------------------------------------------------------

DWORD Label::LabelStyle() const {
  // SS_LEFTNOWORDWRAP keeps each line unbroken. SS_NOPREFIX draws & literally instead of as an
  // access key.
  return (wordWrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP) | (useMnemonic_ ? 0 : SS_NOPREFIX);
}

UINT Label::DrawFlags() const {
  // Mirrors LabelStyle so that FitToText measures the text the way the window draws it.
  return DT_LEFT | DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | (useMnemonic_ ? 0 : DT_NOPREFIX);
}

bool Label::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  return CreateSystemWindow("STATIC", 0, CommonStyle() | LabelStyle(), Caption(), px, parent, id);
}

void Label::SetAutoSize(bool value) {
  autoSize_ = value;
  FitToText();
}

void Label::SetWordWrap(bool value) {
  wordWrap_ = value;
  if (hWnd()) {
    // SS_TYPEMASK clears the whole static-type field, because SS_LEFT and SS_LEFTNOWORDWRAP are
    // values in it, not separate bits. SS_NOPREFIX is cleared along with it before LabelStyle's
    // bits go back in.
    LONG_PTR style = ::GetWindowLongPtrA(hWnd(), GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK | SS_NOPREFIX);
    ::SetWindowLongPtrA(hWnd(), GWL_STYLE, style | LabelStyle());
  }
  FitToText();
}

void Label::SetUseMnemonic(bool value) {
  useMnemonic_ = value;
  SetWordWrap(wordWrap_);  // rewrites the style bits
}

void Label::FitToText() {
  // With WordWrap the width is kept, the text is measured at that width, and only the height
  // follows. Without WordWrap, 0 is passed as the width and both width and height are fitted.
  if (!autoSize_) return;
  SIZE size = MeasureText(ParentForm().Font(), Caption(), DrawFlags(),
                          wordWrap_ ? PixelsX(Width()) : 0);
  if (wordWrap_)
    SetHeight(TwipsY(size.cy));
  else
    Move(Left(), Top(), TwipsX(size.cx), TwipsY(size.cy));
}

void Label::SetForeColor(OleColor color) {
  foreColor_ = color;
  // A repaint is enough because OnCtlColor applies the colour each time the label draws.
  if (hWnd()) ::InvalidateRect(hWnd(), nullptr, TRUE);
}

HBRUSH Label::OnCtlColor(HDC dc) {
  HBRUSH brush = Control::OnCtlColor(dc);
  // A ForeColor left at the default keeps the base class's readable choice. Any other colour
  // replaces it.
  if (foreColor_ != SystemColor(COLOR_BTNTEXT)) ::SetTextColor(dc, ResolveColor(foreColor_));
  // Draws the text without filling behind it. The returned brush still paints the control's
  // ground.
  if (transparent_) ::SetBkMode(dc, TRANSPARENT);
  return brush;
}

// ---- PictureBox -----------------------------------------------------------

PictureBox::~PictureBox() { DestroyHandle(); }

bool PictureBox::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  // CS_OWNDC gives the window a DC of its own, which hDC hands out. WS_EX_CONTROLPARENT lets
  // dialog navigation move into controls placed inside the box. Border style 1 adds a sunken edge.
  if (!CreateOwnWindow("TavForms.PictureBox", false, CS_OWNDC | CS_DBLCLKS,
                       WS_EX_CONTROLPARENT | (borderStyle_ == 1 ? WS_EX_CLIENTEDGE : 0),
                       CommonStyle() | WS_CLIPCHILDREN, L"", px, parent, id))
    return false;
  if (autoRedraw_) EnsureImage();
  return true;
}

void PictureBox::SetBackColor(OleColor color) {
  backColor_ = color;
  // With AutoRedraw the kept image is cleared to the new colour, so anything drawn is lost.
  // Otherwise the next erase uses the new brush.
  if (autoRedraw_ && hWnd()) Cls();
  else if (hWnd()) ::InvalidateRect(hWnd(), nullptr, TRUE);
}

HBRUSH PictureBox::BackBrush() const { return BrushOf(backColor_); }

void PictureBox::SetAutoRedraw(bool value) {
  autoRedraw_ = value;
  // Turning AutoRedraw off keeps the image, but hDC and painting stop using it.
  if (value && hWnd()) EnsureImage();
}

void PictureBox::SetPicture(HBITMAP picture) {
  picture_ = picture;
  // Setting a picture clears the drawing.
  Cls();
}

SIZE PictureBox::ClientPixels() const {
  RECT r{};
  if (hWnd()) ::GetClientRect(hWnd(), &r);
  // Returns 0 by 0 while there is no window.
  return SIZE{r.right, r.bottom};
}

int PictureBox::ScaleWidth() const {
  int px = hWnd() ? ClientPixels().cx : PixelsX(Width());
  // Any ScaleMode other than 3 counts as twips. Without a window the design size is used,
  // converted to pixels and back.
  return scaleMode_ == 3 ? px : TwipsX(px);
}

int PictureBox::ScaleHeight() const {
  int px = hWnd() ? ClientPixels().cy : PixelsY(Height());
  return scaleMode_ == 3 ? px : TwipsY(px);
}

namespace {
void DrawBitmapAt(HDC dc, HBITMAP picture) {
  BITMAP bm{};
  // Draws nothing when there is no picture or GetObject cannot read the handle.
  if (!picture || !::GetObjectA(picture, sizeof bm, &bm)) return;
  const rt::unique_hdc src(::CreateCompatibleDC(dc));
  // The locals are destroyed in reverse order, so the bitmap is deselected before the memory DC is
  // deleted.
  const rt::unique_selection shown = rt::SelectInto(src.get(), picture);
  ::BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, src.get(), 0, 0, SRCCOPY);
}
}  // namespace

void PictureBox::EnsureImage() {
  SIZE size = ClientPixels();
  // The image is kept while the client size is unchanged. Any resize makes a new one.
  if (imageDc_ && size.cx == imageSize_.cx && size.cy == imageSize_.cy) return;
  rt::window_dc screen(nullptr);
  // The bitmap is at least 1 by 1 pixel and compatible with the screen, since one compatible with
  // a fresh memory DC would be monochrome.
  rt::unique_hbitmap bitmap(::CreateCompatibleBitmap(screen.get(), std::max<LONG>(size.cx, 1),
                                                    std::max<LONG>(size.cy, 1)));
  rt::unique_hdc dc(::CreateCompatibleDC(screen.get()));
  // If either fails, the old image stays.
  if (!dc || !bitmap) return;
  rt::unique_selection selection = rt::SelectInto(dc.get(), bitmap.get());
  RECT all{0, 0, size.cx, size.cy};
  ::FillRect(dc.get(), &all, BackBrush());
  // The old image is copied at its old size to the top-left corner. A larger window shows the back
  // colour in the new area; a smaller one crops the old drawing.
  if (imageDc_)  // what was drawn stays
    ::BitBlt(dc.get(), 0, 0, imageSize_.cx, imageSize_.cy, imageDc_.get(), 0, 0, SRCCOPY);
  else
    DrawBitmapAt(dc.get(), picture_);
  // The old image goes in reverse: its selection, its DC, its bitmap.
  imageSelection_ = std::move(selection);
  imageDc_ = std::move(dc);
  image_ = std::move(bitmap);
  imageSize_ = size;
}

HDC PictureBox::hDC() {
  if (!hWnd()) return nullptr;
  if (autoRedraw_) {
    EnsureImage();
    return imageDc_.get();
  }
  return ::GetDC(hWnd());  // the class's own DC: the same one every time, never released
}

void PictureBox::Cls() {
  if (!hWnd()) return;
  if (autoRedraw_) {
    EnsureImage();
    // Clears the whole kept image, then draws the picture back at 0,0.
    RECT all{0, 0, imageSize_.cx, imageSize_.cy};
    ::FillRect(imageDc_.get(), &all, BackBrush());
    DrawBitmapAt(imageDc_.get(), picture_);
  }
  ::InvalidateRect(hWnd(), nullptr, TRUE);
}

void PictureBox::SetAlignTop(bool value) {
  alignTop_ = value;
  OnFormResized();
}

void PictureBox::OnFormResized() {
  // Docks only a picture box placed on the form itself, and only once the form has a window. The
  // height is kept.
  if (alignTop_ && !Container() && ParentForm().hWnd())
    Move(0, 0, ParentForm().ScaleWidth(), Height());
}

void PictureBox::OnResized() {
  // A resize rebuilds the kept image at the new size, keeping what was drawn.
  if (autoRedraw_ && hWnd()) EnsureImage();
}

LRESULT PictureBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Erases with the back colour's brush. Returning 1 tells the system the background is done.
    case WM_ERASEBKGND: {
      RECT r{};
      ::GetClientRect(hWnd(), &r);
      ::FillRect(reinterpret_cast<HDC>(wParam), &r, BackBrush());
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const rt::unique_painting painting = rt::BeginPainting(hWnd(), ps);
      // With a kept image only that image is copied, since it already holds the picture. Otherwise
      // only the picture is drawn.
      if (painting && autoRedraw_ && imageDc_)
        ::BitBlt(ps.hdc, 0, 0, imageSize_.cx, imageSize_.cy, imageDc_.get(), 0, 0, SRCCOPY);
      else if (painting)
        DrawBitmapAt(ps.hdc, picture_);
      return 0;
    }
    default: {
      LRESULT result = 0;
      // Other messages go to Reflect first, so controls inside the picture box get their
      // notifications.
      if (Reflect(msg, wParam, lParam, result)) return result;
      return DefaultProc(msg, wParam, lParam);
    }
  }
}

// ---- Timer ----------------------------------------------------------------

Timer::Timer(Form& form, int interval) : form_(form), id_(form.NextTimerId()), interval_(interval) {
  // The timer id comes from the form once and is used for every SetTimer and KillTimer on the
  // form's window.
  form_.AddTimer(this);
}

Timer::~Timer() {
  // The timer is killed only while the form's window still exists.
  if (form_.hWnd()) ::KillTimer(form_.hWnd(), id_);
  form_.RemoveTimer(this);
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  // Calling SetTimer again with the same id restarts the count at the new interval.
  Apply();
}

void Timer::SetEnabled(bool enabled) {
  // An unchanged state does nothing.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Apply();
}

void Timer::Apply() {
  // Nothing happens before the form has a window. Otherwise an interval of 0 or less stops the
  // timer, the same as being disabled.
  if (!form_.hWnd()) return;
  if (enabled_ && interval_ > 0)
    ::SetTimer(form_.hWnd(), id_, static_cast<UINT>(interval_), nullptr);
  else
    ::KillTimer(form_.hWnd(), id_);
}

}  // namespace forms
