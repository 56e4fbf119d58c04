// Owned handles: one template, one closer per kind.
//
// Whatever the code owns and must give back -- kernel handles, registry
// keys, service handles, modules, global blocks, windows, menus, image
// lists, GDI objects and device contexts, COM interfaces, BSTRs and
// VARIANTs, blocks of COM task memory, an object selected into a device
// context (SelectInto), a paint begun (BeginPainting) -- is held by an
// instance of rt::unique_any: one alias below per kind, each with its own
// closer. Nothing is released by hand: a member or local of the alias gives
// the thing back on every path, release() hands it over to a new owner
// (a child window its parent destroys, a block the clipboard takes), and
// members are declared in the order they are made (an owner declared later
// goes first), so a selection is undone before its device context and
// object go. Only a window's device context, borrowed from the window
// rather than owned, is given back by window_dc. A forms::Window object is
// the one owner of its own window (Window::DestroyHandle).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleauto.h>

#include <utility>

namespace rt {

namespace detail {
template <typename H>
H NullOf() { return H{}; }
inline HANDLE InvalidHandleValue() { return INVALID_HANDLE_VALUE; }
inline VARIANT EmptyVariant() {
  VARIANT v;
  ::VariantInit(&v);
  return v;
}
// Whether h is the "none" value: equality, except for a VARIANT, which
// holds nothing when it is empty.
template <typename H>
bool IsNoneOf(const H& h, const H& none) { return h == none; }
inline bool IsNoneOf(const VARIANT& v, const VARIANT&) { return V_VT(&v) == VT_EMPTY; }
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

  const H& get() const { return h_; }
  explicit operator bool() const { return !detail::IsNoneOf(h_, None()); }
  H release() { return std::exchange(h_, None()); }
  void reset(H h = None()) {
    H old = std::exchange(h_, h);
    if (!detail::IsNoneOf(old, None())) Close(old);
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
inline void DestroyMenuOf(HMENU h) { ::DestroyMenu(h); }
inline void FreeGlobal(HGLOBAL h) { ::GlobalFree(h); }
inline void FreeLibraryOf(HMODULE h) { ::FreeLibrary(h); }
inline void CloseServiceOf(SC_HANDLE h) { ::CloseServiceHandle(h); }
inline void DestroyImageListOf(HIMAGELIST h) { ::ImageList_Destroy(h); }
inline void FreeBstr(BSTR s) { ::SysFreeString(s); }
inline void ClearVariant(VARIANT v) { ::VariantClear(&v); }
template <typename I>
void ReleaseInterface(I* p) { p->Release(); }
template <typename P>
void FreeCoTaskMem(P p) { ::CoTaskMemFree(p); }
// An object selected into a device context and the one it replaced there.
struct Selection {
  HDC dc;
  HGDIOBJ replaced;
  bool operator==(const Selection&) const = default;
};
inline void RestoreSelection(Selection s) { ::SelectObject(s.dc, s.replaced); }
// A window being painted and the paint structure BeginPaint filled.
struct Painting {
  HWND hwnd;
  const PAINTSTRUCT* paint;
  bool operator==(const Painting&) const = default;
};
inline void EndPainting(Painting p) { ::EndPaint(p.hwnd, p.paint); }
}  // namespace detail

// Handles whose "none" is NULL.
using unique_hkey = unique_any<HKEY, detail::CloseKey>;
using unique_handle = unique_any<HANDLE, detail::CloseHandleOf>;
using unique_hgdiobj = unique_any<HGDIOBJ, detail::DeleteGdiObject>;
using unique_hbitmap = unique_any<HBITMAP, detail::DeleteGdiObject>;
using unique_hbrush = unique_any<HBRUSH, detail::DeleteGdiObject>;
using unique_hdc = unique_any<HDC, detail::DeleteMemoryDC>;
using unique_hicon = unique_any<HICON, detail::DestroyIconOf>;
using unique_hwnd = unique_any<HWND, detail::DestroyWindowOf>;
using unique_hmenu = unique_any<HMENU, detail::DestroyMenuOf>;
using unique_hglobal = unique_any<HGLOBAL, detail::FreeGlobal>;
using unique_hmodule = unique_any<HMODULE, detail::FreeLibraryOf>;
using unique_schandle = unique_any<SC_HANDLE, detail::CloseServiceOf>;
using unique_himagelist = unique_any<HIMAGELIST, detail::DestroyImageListOf>;
using unique_bstr = unique_any<BSTR, detail::FreeBstr>;
// One reference to a COM interface: unique_com<IDispatch>.
template <typename I>
using unique_com = unique_any<I*, &detail::ReleaseInterface<I>>;
// A block the shell or COM allocated for the caller, by its pointer type:
// unique_cotaskmem<PIDLIST_ABSOLUTE>.
template <typename P>
using unique_cotaskmem = unique_any<P, &detail::FreeCoTaskMem<P>>;
// A selection, made by SelectInto: puts back what the object replaced.
using unique_selection = unique_any<detail::Selection, detail::RestoreSelection>;
// A paint, made by BeginPainting: ends it.
using unique_painting = unique_any<detail::Painting, detail::EndPainting>;

// A VARIANT whose "none" is VT_EMPTY; cleared with VariantClear. For an out
// parameter, addressof() gives an empty one.
using unique_variant = unique_any<VARIANT, detail::ClearVariant, &detail::EmptyVariant>;

// Handles whose "none" is INVALID_HANDLE_VALUE.
using unique_hfile = unique_any<HANDLE, detail::CloseHandleOf, &detail::InvalidHandleValue>;
using unique_hfind = unique_any<HANDLE, detail::CloseFind, &detail::InvalidHandleValue>;

// Selects object into dc until the result goes; a selection that failed
// holds nothing.
inline unique_selection SelectInto(HDC dc, HGDIOBJ object) {
  HGDIOBJ replaced = dc && object ? ::SelectObject(dc, object) : nullptr;
  if (!replaced || replaced == HGDI_ERROR) return unique_selection();
  return unique_selection(detail::Selection{dc, replaced});
}

// Paints hwnd (WM_PAINT) into ps.hdc until the result goes; a paint that
// could not begin holds nothing.
inline unique_painting BeginPainting(HWND hwnd, PAINTSTRUCT& ps) {
  if (!::BeginPaint(hwnd, &ps)) return unique_painting();
  return unique_painting(detail::Painting{hwnd, &ps});
}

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
