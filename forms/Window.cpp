#include "forms/Window.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "rt/Handles.h"
#include "rt/Text.h"

namespace forms {

namespace {

struct ScreenDpi {
  int x = 96, y = 96;
  ScreenDpi() {
    rt::window_dc dc(nullptr);
    if (dc.get()) {
      x = ::GetDeviceCaps(dc.get(), LOGPIXELSX);
      y = ::GetDeviceCaps(dc.get(), LOGPIXELSY);
    }
    if (x <= 0) x = 96;
    if (y <= 0) y = 96;
  }
};

const ScreenDpi& Dpi() {
  static const ScreenDpi dpi;
  return dpi;
}

// The object of every window the forms layer made. A table in the process,
// not a window property: the platform keeps properties in its window server,
// and every message to one of our windows looks its object up.
class WindowTable {
 public:
  WindowTable() { ::InitializeCriticalSection(&lock_); }
  WindowTable(const WindowTable&) = delete;
  WindowTable& operator=(const WindowTable&) = delete;
  void Set(HWND hwnd, Window* window) {
    Locked([&] { windows_[hwnd] = window; });
  }
  void Remove(HWND hwnd) {
    Locked([&] { windows_.erase(hwnd); });
  }
  Window* Find(HWND hwnd) {
    Window* window = nullptr;
    Locked([&] {
      auto it = windows_.find(hwnd);
      if (it != windows_.end()) window = it->second;
    });
    return window;
  }

 private:
  template <class F>
  void Locked(F f) {
    ::EnterCriticalSection(&lock_);
    f();
    ::LeaveCriticalSection(&lock_);
  }
  CRITICAL_SECTION lock_;
  std::unordered_map<HWND, Window*> windows_;
};

// Never deleted: windows may still be looked up while the process ends.
WindowTable& Windows() {
  static WindowTable* table = new WindowTable;
  return *table;
}

}  // namespace

double TwipsPerPixelX() { return 1440.0 / Dpi().x; }
double TwipsPerPixelY() { return 1440.0 / Dpi().y; }
int PixelsX(int twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelX())); }
int PixelsY(int twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelY())); }
int TwipsX(int pixels) { return static_cast<int>(std::lround(pixels * TwipsPerPixelX())); }
int TwipsY(int pixels) { return static_cast<int>(std::lround(pixels * TwipsPerPixelY())); }

HFONT DefaultFont() {
  static const HFONT font = [] {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      if (HFONT f = ::CreateFontIndirectA(&metrics.lfMessageFont)) return f;
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  }();
  return font;
}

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
  static std::map<OleColor, HBRUSH> brushes;
  HBRUSH& brush = brushes[color & 0xFFFFFF];
  if (!brush) brush = ::CreateSolidBrush(static_cast<COLORREF>(color & 0xFFFFFF));
  return brush;
}

Window::~Window() { DestroyHandle(); }

Window* Window::FromHandle(HWND hwnd) {
  return hwnd ? Windows().Find(hwnd) : nullptr;
}

bool Window::CreateOwnWindow(const char* className, bool dialogExtra, UINT classStyle,
                             DWORD exStyle, DWORD style, const std::wstring& text, RECT px,
                             HWND parent, UINT_PTR id) {
  static std::set<std::string> registered;
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  if (!registered.count(className)) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &Window::WndProc;
    wc.cbWndExtra = dialogExtra ? DLGWINDOWEXTRA : 0;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // each class paints its own background
    wc.lpszClassName = className;
    if (!::RegisterClassExA(&wc)) return false;
    registered.insert(className);
  }
  dialogProc_ = dialogExtra;
  ownClass_ = true;
  HWND hwnd = ::CreateWindowExA(exStyle, className, rt::ToAnsi(text).c_str(), style, px.left,
                                px.top, px.right - px.left, px.bottom - px.top, parent,
                                reinterpret_cast<HMENU>(id), instance, this);
  return hwnd != nullptr;  // hwnd_ was set at WM_NCCREATE
}

bool Window::CreateSystemWindow(const char* className, DWORD exStyle, DWORD style,
                                const std::wstring& text, RECT px, HWND parent, UINT_PTR id) {
  ownClass_ = false;
  // A window of the platform's class that went with its parent leaves its
  // handle behind: it is forgotten before the new one is taken.
  if (hwnd_) Windows().Remove(hwnd_);
  hwnd_ = ::CreateWindowExA(exStyle, className, rt::ToAnsi(text).c_str(), style, px.left, px.top,
                            px.right - px.left, px.bottom - px.top, parent,
                            reinterpret_cast<HMENU>(id), ::GetModuleHandleA(nullptr), nullptr);
  if (hwnd_) Windows().Set(hwnd_, this);
  return hwnd_ != nullptr;
}

void Window::DestroyHandle() {
  HWND hwnd = hwnd_;
  if (!hwnd) return;
  if (ownClass_) {
    ::DestroyWindow(hwnd);  // WM_NCDESTROY forgets the handle
  } else {
    Windows().Remove(hwnd);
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
  return dialogProc_ ? ::DefDlgProcA(hwnd_, msg, wParam, lParam)
                     : ::DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Window::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    Windows().Set(hwnd, self);
  }
  Window* self = FromHandle(hwnd);
  if (!self) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    LRESULT result = self->DefaultProc(msg, wParam, lParam);
    Windows().Remove(hwnd);
    self->hwnd_ = nullptr;
    return result;
  }
  return self->HandleMessage(msg, wParam, lParam);
}

}  // namespace forms
