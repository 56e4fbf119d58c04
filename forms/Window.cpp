#include "forms/Window.h"

#include <cmath>
#include <string>

#include "forms/Application.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/Text.h"

namespace forms {

namespace {

// A window that could not be made (or its class not registered) is recorded
// as the old forms package reported it, "out of memory", with the
// platform's code as LastDllError.
bool RecordWindowFailure() {
  rt::CaptureLastDllError(::GetLastError());
  rt::RaiseError(rt::err::OutOfMemory);
  return false;
}

}  // namespace

double TwipsPerPixelX() { return 1440.0 / Application::Current().DpiX(); }
double TwipsPerPixelY() { return 1440.0 / Application::Current().DpiY(); }
int PixelsX(int twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelX())); }
int PixelsY(int twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelY())); }
int TwipsX(int pixels) { return static_cast<int>(std::lround(pixels * TwipsPerPixelX())); }
int TwipsY(int pixels) { return static_cast<int>(std::lround(pixels * TwipsPerPixelY())); }

HFONT DefaultFont() { return Application::Current().MessageFont(); }

SIZE MeasureText(HFONT font, const std::wstring& text, UINT flags, int width) {
  rt::window_dc dc(nullptr);
  const rt::unique_selection selected = rt::SelectInto(dc.get(), font);
  RECT r{0, 0, width, 0};
  std::string ansi = rt::ToAnsi(text);
  if (ansi.empty()) ansi.push_back(' ');  // an empty text is one line high and nothing wide
  ::DrawTextA(dc.get(), ansi.c_str(), static_cast<int>(ansi.size()), &r, flags | DT_CALCRECT);
  if (text.empty()) r.right = r.left;
  return SIZE{r.right - r.left, r.bottom - r.top};
}

COLORREF ResolveColor(OleColor color) {
  if (color & 0x80000000u) return ::GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

OleColor TextColorFor(OleColor ground) {
  if (ground & 0x80000000u) {
    switch (ground & 0xFF) {
      case COLOR_WINDOW: return SystemColor(COLOR_WINDOWTEXT);
      case COLOR_INFOBK: return SystemColor(COLOR_INFOTEXT);
      case COLOR_HIGHLIGHT: return SystemColor(COLOR_HIGHLIGHTTEXT);
      case COLOR_MENU: return SystemColor(COLOR_MENUTEXT);
      case COLOR_BTNFACE: return SystemColor(COLOR_BTNTEXT);
      default: break;  // a system colour without a pair: by its lightness below
    }
  }
  const COLORREF rgb = ResolveColor(ground);
  const int lightness = 299 * GetRValue(rgb) + 587 * GetGValue(rgb) + 114 * GetBValue(rgb);
  return lightness >= 128 * 1000 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

HBRUSH BrushOf(OleColor color) {
  if (color & 0x80000000u) return ::GetSysColorBrush(static_cast<int>(color & 0xFF));
  return Application::Current().SolidBrush(static_cast<COLORREF>(color & 0xFFFFFF));
}

// The application is made before the first window object, so that it ends
// after the last.
Window::Window() { Application::Current(); }

Window::~Window() { DestroyHandle(); }

Window* Window::FromHandle(HWND hwnd) {
  return hwnd ? Application::Current().Lookup(hwnd) : nullptr;
}

void Window::SetMessageHook(const void* key, MessageHook hook) {
  for (auto& [k, h] : hooks_) {
    if (k == key) {
      h = std::move(hook);
      return;
    }
  }
  hooks_.emplace_back(key, std::move(hook));
}

void Window::RemoveMessageHook(const void* key) {
  for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
    if (it->first == key) {
      hooks_.erase(it);
      return;
    }
  }
}

bool Window::CreateOwnWindow(const char* className, bool dialogExtra, UINT classStyle,
                             DWORD exStyle, DWORD style, const std::wstring& text, RECT px,
                             HWND parent, UINT_PTR id) {
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = classStyle;
  wc.lpfnWndProc = &Window::WndProc;
  wc.cbWndExtra = dialogExtra ? DLGWINDOWEXTRA : 0;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;  // each class paints its own background
  wc.lpszClassName = className;
  if (!Application::Current().RegisterOnce(wc)) return RecordWindowFailure();
  dialogProc_ = dialogExtra;
  ownClass_ = true;
  systemProc_ = nullptr;
  HWND hwnd = ::CreateWindowExA(exStyle, className, rt::ToAnsi(text).c_str(), style, px.left,
                                px.top, px.right - px.left, px.bottom - px.top, parent,
                                reinterpret_cast<HMENU>(id), instance, this);
  if (!hwnd) return RecordWindowFailure();
  return true;  // hwnd_ was set at WM_NCCREATE
}

bool Window::CreateSystemWindow(const char* className, DWORD exStyle, DWORD style,
                                const std::wstring& text, RECT px, HWND parent, UINT_PTR id) {
  ownClass_ = false;
  systemProc_ = nullptr;
  Application& app = Application::Current();
  // A window of the platform's class that went with its parent leaves its
  // handle behind: it is forgotten before the new one is taken.
  if (hwnd_) app.RemoveWindow(hwnd_);
  hwnd_ = ::CreateWindowExA(exStyle, className, rt::ToAnsi(text).c_str(), style, px.left, px.top,
                            px.right - px.left, px.bottom - px.top, parent,
                            reinterpret_cast<HMENU>(id), ::GetModuleHandleA(nullptr), nullptr);
  if (!hwnd_) return RecordWindowFailure();
  app.AddWindow(hwnd_, this);
  return true;
}

void Window::SubclassSystemWindow() {
  if (!hwnd_ || ownClass_ || systemProc_) return;
  systemProc_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::WndProc)));
}

void Window::DestroyHandle() {
  HWND hwnd = hwnd_;
  if (!hwnd) return;
  if (ownClass_) {
    ::DestroyWindow(hwnd);  // WM_NCDESTROY forgets the handle
  } else {
    // A subclassed control gets its own procedure back: its last messages
    // go to it alone, the object letting go.
    if (systemProc_)
      ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(std::exchange(systemProc_, nullptr)));
    Application::Current().RemoveWindow(hwnd);
    hwnd_ = nullptr;
    ::DestroyWindow(hwnd);
  }
  hwnd_ = nullptr;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(msg, wParam, lParam);
}

LRESULT Window::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The handle may already be gone when a handler destroyed its own window.
  if (!hwnd_) return 0;
  if (systemProc_) return ::CallWindowProcA(systemProc_, hwnd_, msg, wParam, lParam);
  return dialogProc_ ? ::DefDlgProcA(hwnd_, msg, wParam, lParam)
                     : ::DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Window::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Application& app = Application::Current();
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    app.AddWindow(hwnd, self);
  }
  Window* self = app.Lookup(hwnd);
  if (!self) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    LRESULT result = self->DefaultProc(msg, wParam, lParam);
    app.RemoveWindow(hwnd);
    self->hwnd_ = nullptr;
    self->systemProc_ = nullptr;
    return result;
  }
  if (!self->hooks_.empty()) {
    LRESULT result = 0;
    // A copy: a hook may remove itself (or another) as it runs.
    for (const auto& hook : std::vector<std::pair<const void*, MessageHook>>(self->hooks_))
      if (hook.second(msg, wParam, lParam, result)) return result;
  }
  return self->HandleMessage(msg, wParam, lParam);
}

}  // namespace forms
