/*
 * Saves and restores a form's window state and size through the shared registry object under
 * HKEY_CURRENT_USER, and measures the work area to clamp and centre forms. Monitor lookups go
 * through one process-wide MonitorCalls; functions set through ScopedMonitorCalls replace the
 * platform calls, and empty ones fall through. RestoreFormLayout drives the chain: the state, then
 * the size via SetFormSize, LimitSizeToWorkArea, GetWorkAreaSize and GetWorkArea, then
 * CenterFormInWorkArea. A registry key is opened, read or written, then closed; a key that fails
 * to open is never closed.
 */
#include "ui/mdlFormLayout.h"

#include <cmath>

#include "forms/Form.h"
#include "lib/clsRegistry.h"
#include "lib/mdlRegistry.h"
#include "rt/Hook.h"

namespace mdlFormLayout {

namespace {

// Value names under the sub-key; the sizes are stored in twips.
const wchar_t kState[] = L"Form_WindowState";
const wchar_t kWidth[] = L"Form_Width";
const wchar_t kHeight[] = L"Form_Height";

// A single instance, made on first use, that ScopedMonitorCalls hooks.
MonitorCalls& Monitors() {
  static MonitorCalls calls;
  return calls;
}

HMONITOR MonitorOf(HWND hWnd, DWORD flags) {
  const MonitorCalls& calls = Monitors();
  return calls.FromWindow ? calls.FromWindow(hWnd, flags) : ::MonitorFromWindow(hWnd, flags);
}

BOOL MonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  const MonitorCalls& calls = Monitors();
  return calls.GetInfo ? calls.GetInfo(monitor, info) : ::GetMonitorInfoA(monitor, info);
}

int32_t Round(double value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

ScopedMonitorCalls::ScopedMonitorCalls(MonitorCalls calls)
    : rt::ScopedHook<MonitorCalls>(Monitors(), std::move(calls)) {}

void SaveFormLayout(forms::Form& frm, const std::wstring& sRegSubKey) {
  if (sRegSubKey.empty()) return;
  const int state = frm.WindowState();
  // State 1 is not saved, so a minimised window leaves the stored layout as it was.
  if (state == 1) return;
  clsRegistry& reg = mdlRegistry::SharedRegistry();
  if (!reg.CreateCurrentKey(HKEY_CURRENT_USER, sRegSubKey)) return;
  reg.PutCurrentNumber(kState, state);
  reg.PutCurrentNumber(kWidth, frm.Width());
  reg.PutCurrentNumber(kHeight, frm.Height());
  reg.CloseCurrentKey();
}

bool RestoreFormLayout(forms::Form& frm, const std::wstring& sRegSubKey) {
  bool restored = false;
  clsRegistry& reg = mdlRegistry::SharedRegistry();
  if (!sRegSubKey.empty() && reg.CreateCurrentKey(HKEY_CURRENT_USER, sRegSubKey)) {
    // The window's current state is the default, so a missing value keeps that state.
    const int state = reg.GetCurrentValueAsNumber(kState, frm.WindowState());
    if (state >= 0 && state <= 2) frm.SetWindowState(state);
    // The stored size is used only for a hidden window or one in state 0; a visible window in any
    // other state keeps its size.
    if (!frm.Visible() || frm.WindowState() == 0) {
      int32_t width = reg.GetCurrentValueAsNumber(kWidth, frm.Width());
      int32_t height = reg.GetCurrentValueAsNumber(kHeight, frm.Height());
      // Stored garbage never leaves a window too small to use.
      if (width < forms::TwipsX(::GetSystemMetrics(SM_CXMINTRACK))) width = frm.Width();
      if (height < forms::TwipsY(::GetSystemMetrics(SM_CYMINTRACK))) height = frm.Height();
      SetFormSize(frm, width, height);
    }
    reg.CloseCurrentKey();
    restored = true;
  }
  // Centring also runs when no key could be opened; a window in state 2 stays where it is.
  if (frm.WindowState() != 2) CenterFormInWorkArea(frm, 0);
  return restored;
}

void SetFormSize(forms::Form& frm, int32_t& lWidth, int32_t& lHeight) {
  // The clamped size is written back through the references before the window moves; its left and
  // top stay as they are.
  LimitSizeToWorkArea(lWidth, lHeight);
  frm.Move(frm.Left(), frm.Top(), lWidth, lHeight);
}

void LimitSizeToWorkArea(int32_t& lWidth, int32_t& lHeight) {
  int32_t width = 0, height = 0;
  GetWorkAreaSize(width, height);
  if (lWidth > width) lWidth = width;
  if (lHeight > height) lHeight = height;
}

void GetWorkAreaSize(int32_t& lWidth, int32_t& lHeight) {
  // No window handle is given, so this is the primary work area, in twips.
  const RECT area = GetWorkArea(true, nullptr);
  lWidth = area.right - area.left;
  lHeight = area.bottom - area.top;
}

void FitFormToWorkArea(forms::Form& frm) {
  int32_t width = frm.Width(), height = frm.Height();
  SetFormSize(frm, width, height);
}

RECT GetWorkArea(bool bTwips, HWND hWnd) {
  RECT rc{};
  bool found = false;
  if (hWnd) {
    // A window on no monitor counts as being on the primary one; an empty work area counts as not
    // found.
    if (HMONITOR monitor = MonitorOf(hWnd, MONITOR_DEFAULTTOPRIMARY)) {
      MONITORINFO info{};
      info.cbSize = sizeof info;
      if (MonitorInfo(monitor, &info)) {
        rc = info.rcWork;
        found = rc.right > rc.left && rc.bottom > rc.top;
      }
    }
  }
  // The first fallback is the system's work area, in pixels.
  if (!found) found = ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0) != FALSE;
  if (!found) {
    // The last resort is the whole screen, built in twips and converted back when pixels are asked
    // for, so a pixel result goes through a rounding round trip.
    rc = {0, 0, forms::TwipsX(::GetSystemMetrics(SM_CXSCREEN)),
          forms::TwipsY(::GetSystemMetrics(SM_CYSCREEN))};
    if (!bTwips) RectTwipsToPixels(rc);
  } else if (bTwips) {
    RectPixelsToTwips(rc);
  }
  return rc;
}

void RectPixelsToTwips(RECT& rc) {
  const double x = forms::TwipsPerPixelX(), y = forms::TwipsPerPixelY();
  // Each edge is rounded to the nearest twip; e.g. 3 px at 15 twips per pixel is 45.
  rc = {Round(rc.left * x), Round(rc.top * y), Round(rc.right * x), Round(rc.bottom * y)};
}

void RectTwipsToPixels(RECT& rc) {
  const double x = forms::TwipsPerPixelX(), y = forms::TwipsPerPixelY();
  rc = {Round(rc.left / x), Round(rc.top / y), Round(rc.right / x), Round(rc.bottom / y)};
}

void CenterFormInWorkArea(forms::Form& frm, int32_t lMode) {
  if (frm.hWnd() && (::GetWindowLongPtrA(frm.hWnd(), GWL_EXSTYLE) & WS_EX_MDICHILD)) return;
  const RECT area = GetWorkArea(true, nullptr);
  int32_t left = frm.Left(), top = frm.Top();
  if (lMode != 2) {
    const int32_t free = (area.right - area.left) - frm.Width();
    // Example: an area 19200 twips wide and a form 9000 wide leave 10200 free, so the form stands
    // 5100 from the area's left; with no room, it stands at the edge.
    left = area.left + (free <= 0 ? 0 : free / 2);
  }
  if (lMode != 1) {
    const int32_t free = (area.bottom - area.top) - frm.Height();
    top = area.top + (free <= 0 ? 0 : free / 2);
  }
  frm.Move(left, top, frm.Width(), frm.Height());
}

}  // namespace mdlFormLayout
