/*
 * Implements the form's life cycle. Load or Show calls MakeWindows to create the top-level window
 * and every control's window, then fires Form_Load; Unload asks Form_QueryUnload and Form_Unload,
 * then Teardown takes down what MakeWindows built. Modal showing records the thread windows it
 * disables in disabledByModal_ and runs its own message loop while loaded_ stays true; Teardown
 * clears loaded_ and enables those windows again. PreTranslateMessage, installed as the message
 * filter hook by MakeWindows, hands keys to the root form for access keys, key preview and the
 * dialog manager. Geometry accessors read the live window in twips, or design_ before load.
 */
#include "forms/Form.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "forms/Application.h"
#include "forms/Menu.h"
#include "rt/Error.h"
#include "rt/MessagePump.h"
#include "rt/Text.h"

namespace forms {

namespace {

// The old package's "object was unloaded": a form its Form_Load unloaded
// cannot be shown.
constexpr int32_t kObjectUnloaded = 364;

// Any value outside the four listed falls to the sizable style; every style carries
// WS_CLIPCHILDREN so the form's painting leaves its child controls alone.
DWORD StyleOf(BorderStyle border) {
  switch (border) {
    case BorderStyle::None: return WS_POPUP | WS_CLIPCHILDREN;
    case BorderStyle::FixedSingle:
      return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    case BorderStyle::FixedDialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    case BorderStyle::Sizable:
    default: return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  }
}

// Every form gets WS_EX_CONTROLPARENT so the dialog manager's Tab walk goes into its containers;
// only a fixed dialog adds the modal dialog frame.
DWORD ExStyleOf(BorderStyle border) {
  DWORD ex = WS_EX_CONTROLPARENT;
  if (border == BorderStyle::FixedDialog) ex |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  return ex;
}

// The outer rectangle in screen pixels; it stays all zero if the call fails.
RECT WindowPixels(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

}  // namespace

const std::vector<Form*>& LoadedForms() { return Application::Current().LoadedForms(); }

Form* Form::FromHandle(HWND hwnd) { return dynamic_cast<Form*>(Window::FromHandle(hwnd)); }

// True means the message was consumed and the caller must not translate or dispatch it. Thread
// messages without a window, and windows whose root is not a loaded form, pass through untouched.
bool PreTranslateMessage(MSG& msg) {
  if (!msg.hwnd) return false;
  HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
  Form* form = Form::FromHandle(root);
  if (!form || !form->IsLoaded()) return false;
  // WM_SYSCHAR carries the character of Alt+key; a matching access key presses its control and the
  // message ends here.
  if (msg.message == WM_SYSCHAR && form->PressAccessKey(static_cast<char>(msg.wParam))) return true;
  if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && form->keyPreview_) {
    int keyCode = static_cast<int>(msg.wParam);
    // Bits as Form_KeyDown expects them, e.g. Ctrl+Alt held gives 2 | 4 = 6.
    const int shift = (::GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (::GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                      (::GetKeyState(VK_MENU) < 0 ? 4 : 0);
    form->Form_KeyDown(keyCode, shift);
    // A handler that set keyCode to 0 swallows the key before the dialog manager can see it.
    if (keyCode == 0) return true;
  }
  return ::IsDialogMessageA(root, &msg);
}

// Only buttons and check boxes with a window that is visible and enabled take part.
bool Form::PressAccessKey(char key) {
  // Letter case does not count, for any letter of the code page (the
  // dialog manager of some platforms compares Cyrillic letters by case).
  const std::wstring wanted = rt::UCase(rt::FromAnsi(std::string(1, key)));
  for (Control* control : controls_) {
    if (!dynamic_cast<Button*>(control) && !dynamic_cast<CheckBox*>(control)) continue;
    if (!control->hWnd() || !::IsWindowVisible(control->hWnd()) || !::IsWindowEnabled(control->hWnd()))
      continue;
    const std::wstring& caption = control->Caption();
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
      if (caption[i] != L'&') continue;
      if (caption[i + 1] == L'&') {  // "&&" is an ampersand
        ++i;
        continue;
      }
      // The first single '&' of a caption decides: if its letter is not the key, the control is
      // skipped, so "&Save &As" answers only to S. A '&' that ends the caption is never looked at.
      if (rt::UCase(caption.substr(i + 1, 1)) != wanted) break;
      ::SendMessageA(control->hWnd(), BM_CLICK, 0, 0);
      return true;
    }
  }
  return false;
}

// Each byte of the name becomes one wide character, so the default caption is not converted
// through the code page.
Form::Form(std::string name, Bounds design) : name_(std::move(name)), design_(design) {
  caption_.assign(name_.begin(), name_.end());  // as the old package did: the name
}

Form::~Form() {
  // A form that is still loaded goes without asking: its object is ending.
  if (loaded_) Teardown();
}

// loaded_ goes false first, which also ends a running RunModalLoop once the current message
// returns. Controls' windows are destroyed in reverse order of creation, then the tool tip, then
// the form's window; windowState_ goes back to normal for a later load.
void Form::Teardown() {
  loaded_ = false;
  for (Timer* t : timers_) ::KillTimer(hWnd(), t->id_);
  // The windows are enabled before the form goes, so that activation returns
  // to its owner.
  EnableThreadWindows();
  Application& app = Application::Current();
  auto& list = app.LoadedForms();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (app.ActiveForm() == this) app.SetActiveForm(nullptr);
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) (*it)->DestroyHandle();
  toolTip_.reset();
  DestroyHandle();
  windowState_ = 0;
}

// E.g. with 0x8000 and 0x8001 in use and the counter at 0x8000, the item gets 0x8002 and the
// counter moves to 0x8003; past 0xFFFF the counter starts over at 0x8000.
UINT Form::AddMenuItem(MenuItem* item) {
  // Command identifiers above those of the dialog manager's buttons (IDOK
  // ...) and below the 16 bits a command carries.
  if (nextMenuCommand_ > 0xFFFF) nextMenuCommand_ = 0x8000;
  while (menuItems_.count(nextMenuCommand_)) ++nextMenuCommand_;
  menuItems_[nextMenuCommand_] = item;
  return nextMenuCommand_++;
}

// True whenever the id belongs to one of this form's menu items, with or without a Click handler,
// so the caller stops routing the command.
bool Form::DispatchMenuCommand(UINT id) {
  auto it = menuItems_.find(id);
  if (it == menuItems_.end()) return false;
  if (it->second->Click) it->second->Click();
  return true;
}

void Form::AddControl(Control* control) { controls_.push_back(control); }

// The default and cancel pointers are cleared too, so a control that goes before the form leaves
// neither pointing at it.
void Form::RemoveControl(Control* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (defaultButton_ == control) defaultButton_ = nullptr;
  if (cancelButton_ == control) cancelButton_ = nullptr;
}

void Form::RemoveTimer(Timer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

// The button is recorded even before the window exists; MakeWindows calls this again once the
// controls have windows, so DM_SETDEFID then gets the button's control id. A null button, or one
// without a window, sends 0.
void Form::SetDefaultButton(Button* button) {
  defaultButton_ = button;
  if (hWnd()) {
    ::SendMessageA(hWnd(), DM_SETDEFID, button && button->hWnd() ? ::GetDlgCtrlID(button->hWnd()) : 0,
                   0);
  }
}

// A loaded form returns true without firing Form_Load again. The result is loaded_ after
// Form_Load, so a handler that unloads the form makes it false.
bool Form::Load() {
  if (loaded_) return true;
  if (!MakeWindows()) return false;
  Form_Load();
  return loaded_;
}

// The form's window is made before the controls, which take it as parent. loaded_ and the
// loaded-forms entry are set before the controls are created. Creation walks a copy of controls_,
// so the loop is unaffected if a control changes the list. Resizing runs once all the controls
// exist, then the settings stored before load are applied.
bool Form::MakeWindows() {
  rt::MessageFilterHook() = &PreTranslateMessage;
  Application& app = Application::Current();
  // A form kept out of the task bar is owned by the application's parking window; an owned
  // top-level window gets no task bar button.
  HWND owner = showInTaskbar_ ? nullptr : app.ParkingWindow();
  // Each edge is converted on its own, so right is PixelsX(Left + Width), not PixelsX(Left) +
  // PixelsX(Width).
  RECT px{PixelsX(design_.Left), PixelsY(design_.Top), PixelsX(design_.Left + design_.Width),
          PixelsY(design_.Top + design_.Height)};
  if (!CreateOwnWindow("TavForms.Form", true, CS_DBLCLKS, ExStyleOf(borderStyle_),
                       StyleOf(borderStyle_), caption_, px, owner, 0))
    return false;
  ::SendMessageA(hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  if (helpContextId_) ::SetWindowContextHelpId(hWnd(), static_cast<DWORD>(helpContextId_));
  loaded_ = true;
  placed_ = false;
  app.LoadedForms().push_back(this);
  for (Control* control : std::vector<Control*>(controls_)) control->CreateHandle();
  for (Control* control : controls_) control->OnFormResized();
  if (defaultButton_) SetDefaultButton(defaultButton_);
  for (Timer* t : timers_) t->Apply();
  if (!closeEnabled_) ApplyCloseEnabled();
  return true;
}

// Runs once per load, since MakeWindows resets placed_. CenterOwner uses a visible, non-minimised
// owner, else the primary work area; e.g. a 400-pixel-wide window over a 300-wide owner at left
// 100 gets x = 100 + (300 - 400) / 2 = 50, and is then clamped to its monitor.
void Form::PlaceAtStartUp(HWND owner) {
  if (placed_) return;
  placed_ = true;
  if (startUpPosition_ == StartUpPosition::Manual) return;
  RECT area{};
  if (startUpPosition_ == StartUpPosition::CenterOwner && owner && ::IsWindowVisible(owner) &&
      !::IsIconic(owner)) {
    area = WindowPixels(owner);
  } else {
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT self = WindowPixels(hWnd());
  int w = self.right - self.left, h = self.bottom - self.top;
  int x = area.left + ((area.right - area.left) - w) / 2;
  int y = area.top + ((area.bottom - area.top) - h) / 2;
  // Keep the whole window on its monitor.
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (::GetMonitorInfoA(::MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &mi)) {
    const RECT& work = mi.rcWork;
    // The max keeps the clamp's range valid when the window is wider than the work area: x then
    // pins to the left edge.
    x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - w));
    y = std::clamp<int>(y, work.top, std::max<int>(work.top, work.bottom - h));
  }
  ::SetWindowPos(hWnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ArrangeTabOrder() {
  // The dialog manager walks the children of each window in z-order: each
  // container's controls are put into it in reading order. Controls side by
  // side make one row, read from the left: a control joins the row when its
  // top lies above the middle of the row's first (top-most) control.
  std::map<HWND, std::vector<Control*>> containers;
  // Controls are grouped by their real parent window, so each container is ordered on its own;
  // controls without a window are left out.
  for (Control* control : controls_)
    if (control->hWnd()) containers[::GetParent(control->hWnd())].push_back(control);
  for (auto& [container, list] : containers) {
    std::stable_sort(list.begin(), list.end(), [](const Control* a, const Control* b) {
      return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    // E.g. sorted tops 100, 140 and 300, with the first control 100 high: the middle is 150, so
    // the first two make a row sorted by Left, and the third starts the next row.
    for (size_t row = 0; row < list.size();) {
      const int middle = list[row]->Top() + list[row]->Height() / 2;
      size_t end = row + 1;
      while (end < list.size() && list[end]->Top() < middle) ++end;
      std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(row),
                       list.begin() + static_cast<std::ptrdiff_t>(end),
                       [](const Control* a, const Control* b) { return a->Left() < b->Left(); });
      row = end;
    }
    // Sending each control to the bottom in turn leaves the list's first control on top, first in
    // z-order.
    for (Control* control : list)
      ::SetWindowPos(control->hWnd(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
}

// Appends to disabledByModal_ and records only windows that were enabled, so EnableThreadWindows
// later enables none that this form did not disable.
void Form::DisableThreadWindows() {
  // Every enabled top-level window of the thread but this form and what it
  // owns (its tool tips), as the platform's task-modal box does.
  struct Walk {
    HWND self;
    std::vector<HWND>* disabled;
  } walk{hWnd(), &disabledByModal_};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
        auto* w = reinterpret_cast<Walk*>(lp);
        // Only windows whose direct owner is the form are spared.
        if (hwnd != w->self && ::GetWindow(hwnd, GW_OWNER) != w->self && ::IsWindowEnabled(hwnd))
          w->disabled->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
  for (HWND hwnd : disabledByModal_) ::EnableWindow(hwnd, FALSE);
}

// Windows go back in reverse order, and any destroyed meanwhile are skipped; the list is then
// empty, so a second call does nothing.
void Form::EnableThreadWindows() {
  for (auto it = disabledByModal_.rbegin(); it != disabledByModal_.rend(); ++it)
    if (::IsWindow(*it)) ::EnableWindow(*it, TRUE);
  disabledByModal_.clear();
}

// Before load only the flag is stored; MakeWindows applies it once the window exists.
void Form::SetCloseEnabled(bool value) {
  closeEnabled_ = value;
  if (!hWnd()) return;
  ApplyCloseEnabled();
  // The close box of the caption follows the menu item.
  ::RedrawWindow(hWnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// FALSE asks for the window's own copy of the system menu, which is then greyed or enabled.
void Form::ApplyCloseEnabled() {
  if (HMENU menu = ::GetSystemMenu(hWnd(), FALSE))
    ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (closeEnabled_ ? MF_ENABLED : MF_GRAYED));
}

// Tab order is rearranged on every show. Modeless showing returns at once. Modal showing picks an
// owner, disables the thread's windows, shows the form and brings it forward, then blocks until
// the form is unloaded.
void Form::Show(ShowMode mode, HWND owner) {
  if (!loaded_) {
    if (!MakeWindows()) return;  // recorded where the window failed
    Form_Load();
    if (!loaded_) {
      rt::RaiseError(kObjectUnloaded, L"Object was unloaded");
      return;
    }
  }
  ArrangeTabOrder();
  if (mode == ShowMode::Modeless) {
    // Setting GWLP_HWNDPARENT on a top-level window changes its owner.
    if (owner) ::SetWindowLongPtrA(hWnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    PlaceAtStartUp(owner);
    ::ShowWindow(hWnd(), ShowCommand());
    return;
  }
  if (!owner) {
    HWND active = ::GetActiveWindow();
    // Neither the form itself nor a hidden window is taken as owner.
    if (active && active != hWnd() && ::IsWindowVisible(active)) owner = active;
  }
  if (owner) {
    ::SetWindowLongPtrA(hWnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  } else {
    // Nothing of the program is on the screen to answer for it: the form
    // stands alone, with a task bar button, in front of other windows.
    ::SetWindowLongPtrA(hWnd(), GWLP_HWNDPARENT, 0);
    ::SetWindowLongPtrA(hWnd(), GWL_EXSTYLE, ::GetWindowLongPtrA(hWnd(), GWL_EXSTYLE) | WS_EX_APPWINDOW);
  }
  PlaceAtStartUp(owner);
  DisableThreadWindows();
  // An owner of another thread is disabled too, as a modal box's owner is.
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    // It goes onto the same list, so Teardown's EnableThreadWindows enables it again.
    disabledByModal_.push_back(owner);
  }
  ::ShowWindow(hWnd(), ShowCommand());
  if (!owner) ::SetWindowPos(hWnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetForegroundWindow(hWnd());
  // Returns once loaded_ is false, which Teardown sets, or when the loop ends on WM_QUIT or an
  // error.
  RunModalLoop();
  // By now Teardown has enabled the owner again, so it can take activation; IsWindow covers an
  // owner destroyed while the form was up.
  if (owner && ::IsWindow(owner)) ::SetActiveWindow(owner);
}

// Pumps the thread's whole queue, so other forms' messages are dispatched too. A GetMessageA
// result of -1 is an error.
void Form::RunModalLoop() {
  MSG msg;
  while (loaded_) {
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {  // the application is ending: leave that to the outer loop
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) break;
    rt::DispatchThreadMessage(msg);
  }
}

void Form::Hide() {
  windowState_ = WindowState();  // shown again as it was
  if (hWnd()) ::ShowWindow(hWnd(), SW_HIDE);
}

// Either handler can set cancel to keep the form, and Form_Unload is not reached when
// Form_QueryUnload cancels; false means the form stays loaded.
bool Form::Unload(UnloadMode mode) {
  if (!loaded_) return true;
  bool cancel = false;
  Form_QueryUnload(cancel, mode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  if (!loaded_) return true;  // unloaded meanwhile by a handler
  Teardown();
  return true;
}

// A hidden or unloaded form reports the stored state, the one it will be shown in; a visible form
// reports its live state.
int Form::WindowState() const {
  if (!hWnd() || !::IsWindowVisible(hWnd())) return windowState_;
  return ::IsIconic(hWnd()) ? 1 : ::IsZoomed(hWnd()) ? 2 : 0;
}

// Values outside 0 to 2 are ignored; a hidden form keeps the state for its next Show.
void Form::SetWindowState(int state) {
  if (state < 0 || state > 2) return;
  windowState_ = state;
  if (Visible()) ::ShowWindow(hWnd(), ShowCommand());
}

int Form::ShowCommand() const {
  switch (windowState_) {
    case 1: return SW_SHOWMINIMIZED;
    case 2: return SW_SHOWMAXIMIZED;
    // In the normal state a visible form is restored from minimised or maximised, while a hidden
    // one is simply shown.
    default: return Visible() ? SW_RESTORE : SW_SHOW;
  }
}

void Form::SetHelpContextID(int32_t id) {
  helpContextId_ = id;
  if (hWnd()) ::SetWindowContextHelpId(hWnd(), static_cast<DWORD>(id));
}

bool Form::Visible() const { return hWnd() && ::IsWindowVisible(hWnd()); }

std::wstring Form::Caption() const { return caption_; }

void Form::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  // The window takes the caption through the ANSI call, so it shows what rt::ToAnsi makes of the
  // wide text.
  if (hWnd()) ::SetWindowTextA(hWnd(), rt::ToAnsi(caption).c_str());
}

int Form::Left() const { return hWnd() ? TwipsX(WindowPixels(hWnd()).left) : design_.Left; }
int Form::Top() const { return hWnd() ? TwipsY(WindowPixels(hWnd()).top) : design_.Top; }
int Form::Width() const {
  if (!hWnd()) return design_.Width;
  RECT r = WindowPixels(hWnd());
  return TwipsX(r.right - r.left);
}
int Form::Height() const {
  if (!hWnd()) return design_.Height;
  RECT r = WindowPixels(hWnd());
  return TwipsY(r.bottom - r.top);
}

// Before load the design bounds are replaced, and MakeWindows uses them later; after load the
// window moves without activation or a change of z-order.
void Form::Move(int left, int top, int width, int height) {
  if (!hWnd()) {
    design_ = {left, top, width, height};
    return;
  }
  ::SetWindowPos(hWnd(), nullptr, PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
// Each setter passes the other three current values, so only one edge changes.
void Form::SetLeft(int twips) { Move(twips, Top(), Width(), Height()); }
void Form::SetTop(int twips) { Move(Left(), twips, Width(), Height()); }
void Form::SetWidth(int twips) { Move(Left(), Top(), twips, Height()); }
void Form::SetHeight(int twips) { Move(Left(), Top(), Width(), twips); }

// The client rectangle starts at (0, 0), so right and bottom are its width and height; before load
// the outer design size is returned instead.
int Form::ScaleWidth() const {
  if (!hWnd()) return design_.Width;
  RECT r{};
  ::GetClientRect(hWnd(), &r);
  return TwipsX(r.right);
}

int Form::ScaleHeight() const {
  if (!hWnd()) return design_.Height;
  RECT r{};
  ::GetClientRect(hWnd(), &r);
  return TwipsY(r.bottom);
}

int Form::TextWidth(const std::wstring& text) const {
  return TwipsX(MeasureText(Font(), text, DT_NOPREFIX | DT_EXPANDTABS).cx);
}

int Form::TextHeight(const std::wstring& text) const {
  return TwipsY(MeasureText(Font(), text, DT_NOPREFIX | DT_EXPANDTABS).cy);
}

// Made on first use, and only while the form has a window. TTS_NOPREFIX keeps '&' in tip texts; a
// 600-pixel maximum width makes long tips wrap.
HWND Form::ToolTipWindow() {
  if (!toolTip_ && hWnd()) {
    toolTip_.reset(::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                     WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hWnd(), nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr));
    if (toolTip_) ::SendMessageA(toolTip_.get(), TTM_SETMAXTIPWIDTH, 0, 600);
  }
  return toolTip_.get();
}

// Form_Activate fires only when the application's active form changes, so the same form activated
// again does not fire it.
void Form::OnActivated() {
  Application& app = Application::Current();
  if (app.ActiveForm() == this) return;
  app.SetActiveForm(this);
  Form_Activate();
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (msg) {
    case WM_CLOSE:
      Unload(UnloadMode::FormControlMenu);
      return 0;
    case WM_ACTIVATE:
      result = DefaultProc(msg, wParam, lParam);  // the dialog manager puts the focus back first
      // A nonzero HIWORD means the form is minimised; activation while minimised is ignored.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) OnActivated();
      return result;
    case WM_SIZE:
      // Control layouts follow the new size; the message then goes on to default processing.
      for (Control* control : controls_) control->OnFormResized();
      break;
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
      // The default handling sets the close item from the class; a greyed
      // one stays grey.
      result = DefaultProc(msg, wParam, lParam);
      if (!closeEnabled_) ApplyCloseEnabled();
      return result;
    case WM_TIMER:
      // Walks a copy, so a Tick handler may add or remove timers. A tick for a disabled timer, or
      // an id not found, goes on to default processing.
      for (Timer* t : std::vector<Timer*>(timers_)) {
        if (t->id_ == wParam && t->enabled_) {
          if (t->Tick) t->Tick();
          return 0;
        }
      }
      break;
    case WM_COMMAND:
      // Esc from the dialog manager: the cancel button, when it can be pressed.
      if (lParam == 0 && HIWORD(wParam) == 0 && DispatchMenuCommand(LOWORD(wParam))) return 0;
      if (LOWORD(wParam) == IDCANCEL) {
        if (cancelButton_ && cancelButton_->hWnd() && cancelButton_->Visible() &&
            cancelButton_->Enabled()) {
          if (cancelButton_->Click) cancelButton_->Click();
        } else if (escapeCloses_) {
          Unload(UnloadMode::FormControlMenu);
        }
        return 0;
      }
      // Other commands come from child controls and are handed back to them through Reflect; 0 is
      // returned whatever Reflect gives.
      Control::Reflect(msg, wParam, lParam, result);
      return 0;
    default:
      // Any other message a control claims through Reflect returns that control's result.
      if (Control::Reflect(msg, wParam, lParam, result)) return result;
      break;
  }
  return DefaultProc(msg, wParam, lParam);
}

}  // namespace forms
