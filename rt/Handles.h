// Owned Win32 handles: one template, one closer per kind of handle.
#pragma once

#include <windows.h>
#include <utility>

namespace rt {

namespace detail {
template <typename H>
H NullOf() { return H{}; }
inline HANDLE InvalidHandleValue() { return INVALID_HANDLE_VALUE; }
}  // namespace detail

// unique_any<H, Close, None>: owns one handle of type H and closes it with
// Close unless it holds the "none" value that None() gives (NULL by default).
// Moves, never copies.
template <typename H, auto Close, H (*None)() = &detail::NullOf<H>>
class unique_any {
 public:
  unique_any() = default;
  explicit unique_any(H h) : h_(h) {}
  unique_any(const unique_any&) = delete;
  unique_any& operator=(const unique_any&) = delete;
  unique_any(unique_any&& other) noexcept : h_(other.release()) {}
  unique_any& operator=(unique_any&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~unique_any() { reset(); }

  H get() const { return h_; }
  explicit operator bool() const { return h_ != None(); }
  H release() { return std::exchange(h_, None()); }
  void reset(H h = None()) {
    H old = std::exchange(h_, h);
    if (old != None()) Close(old);
  }
  // For out parameters of platform calls: closes what is held first.
  H* addressof() {
    reset();
    return &h_;
  }

 private:
  H h_ = None();
};

namespace detail {
inline void CloseKey(HKEY h) { ::RegCloseKey(h); }
inline void CloseHandleOf(HANDLE h) { ::CloseHandle(h); }
inline void CloseFind(HANDLE h) { ::FindClose(h); }
inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void DeleteMemoryDC(HDC h) { ::DeleteDC(h); }
inline void DestroyIconOf(HICON h) { ::DestroyIcon(h); }
inline void DestroyWindowOf(HWND h) { ::DestroyWindow(h); }
}  // namespace detail

// Handles whose "none" is NULL.
using unique_hkey = unique_any<HKEY, detail::CloseKey>;
using unique_handle = unique_any<HANDLE, detail::CloseHandleOf>;
using unique_hgdiobj = unique_any<HGDIOBJ, detail::DeleteGdiObject>;
using unique_hdc = unique_any<HDC, detail::DeleteMemoryDC>;
using unique_hicon = unique_any<HICON, detail::DestroyIconOf>;
using unique_hwnd = unique_any<HWND, detail::DestroyWindowOf>;

// Handles whose "none" is INVALID_HANDLE_VALUE.
using unique_hfile = unique_any<HANDLE, detail::CloseHandleOf, &detail::InvalidHandleValue>;
using unique_hfind = unique_any<HANDLE, detail::CloseFind, &detail::InvalidHandleValue>;

// A window's device context, released to its window.
class window_dc {
 public:
  explicit window_dc(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  window_dc(const window_dc&) = delete;
  window_dc& operator=(const window_dc&) = delete;
  ~window_dc() {
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND hwnd_;
  HDC dc_;
};

}  // namespace rt
