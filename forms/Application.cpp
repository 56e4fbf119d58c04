/*
 * The forms layer's process-wide state, made on first use by Current and kept in one static
 * object. AddWindow, RemoveWindow and Lookup share a window table guarded by a critical section.
 * The parking window, brushes, font and registered classes are made on first request and cached
 * without the lock. FreeAll drops the cached objects and runs at destruction, or earlier through
 * Release once the table is empty.
 */
#include "forms/Application.h"

namespace forms {

namespace {
constexpr char kParkingClass[] = "TavForms.Parking";
}  // namespace

Application& Application::Current() {
  static Application application;
  return application;
}

// A zero DPI from the screen's device context, or no context at all, falls back to 96.
Application::Application() {
  ::InitializeCriticalSection(&lock_);
  rt::window_dc dc(nullptr);
  if (dc.get()) {
    dpiX_ = ::GetDeviceCaps(dc.get(), LOGPIXELSX);
    dpiY_ = ::GetDeviceCaps(dc.get(), LOGPIXELSY);
  }
  if (dpiX_ <= 0) dpiX_ = 96;
  if (dpiY_ <= 0) dpiY_ = 96;
}

Application::~Application() {
  FreeAll();
  ::DeleteCriticalSection(&lock_);
}

void Application::AddWindow(HWND hwnd, Window* window) {
  ::EnterCriticalSection(&lock_);
  windows_[hwnd] = window;
  ::LeaveCriticalSection(&lock_);
}

void Application::RemoveWindow(HWND hwnd) {
  ::EnterCriticalSection(&lock_);
  windows_.erase(hwnd);
  ::LeaveCriticalSection(&lock_);
}

Window* Application::Lookup(HWND hwnd) {
  ::EnterCriticalSection(&lock_);
  auto it = windows_.find(hwnd);
  Window* window = it == windows_.end() ? nullptr : it->second;
  ::LeaveCriticalSection(&lock_);
  return window;
}

// When registering the class fails, the result is null and the next call tries again.
HWND Application::ParkingWindow() {
  if (!parking_) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kParkingClass;
    if (RegisterOnce(wc))
      parking_.reset(::CreateWindowExA(0, kParkingClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                       wc.hInstance, nullptr));
  }
  return parking_.get();
}

HBRUSH Application::SolidBrush(COLORREF color) {
  // operator[] inserts an empty handle for a new colour, so a brush that could not be made is
  // tried again on the next call.
  rt::unique_hgdiobj& brush = brushes_[color];
  if (!brush) brush.reset(::CreateSolidBrush(color));
  return static_cast<HBRUSH>(brush.get());
}

HFONT Application::MessageFont() {
  if (!font_) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      font_.reset(::CreateFontIndirectA(&metrics.lfMessageFont));
    // The stock font is returned but not kept, so a later call retries creating the message font.
    if (!font_) return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  }
  return static_cast<HFONT>(font_.get());
}

bool Application::RegisterOnce(const WNDCLASSEXA& wc) {
  if (classes_.count(wc.lpszClassName)) return true;
  if (!::RegisterClassExA(&wc)) return false;
  classes_.insert(wc.lpszClassName);
  return true;
}

bool Application::Release() {
  ::EnterCriticalSection(&lock_);
  const bool windowsLeft = !windows_.empty();
  ::LeaveCriticalSection(&lock_);
  if (windowsLeft) return false;
  FreeAll();
  return true;
}

void Application::FreeAll() {
  // The parking window first: forms it still owns go with it while the
  // table can still find them.
  parking_.reset();
  brushes_.clear();
  font_.reset();
  // Classes go after the parking window, since a class with windows still alive cannot be
  // unregistered.
  const HINSTANCE instance = ::GetModuleHandleA(nullptr);
  for (const std::string& name : classes_) ::UnregisterClassA(name.c_str(), instance);
  classes_.clear();
}

}  // namespace forms
