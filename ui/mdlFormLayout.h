// Form layout: a window's state and size kept in the registry between runs
// (HKEY_CURRENT_USER\<sub-key>, values "Form_WindowState", "Form_Width",
// "Form_Height", twips), and the work area of the screen the windows are
// kept in and centred in. Sizes and places are twips unless said otherwise.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "rt/Hook.h"

namespace forms {
class Form;
}

namespace mdlFormLayout {

// Writes the window's state and outer size; a minimised window and an empty
// sub-key are not saved.
void SaveFormLayout(forms::Form& frm, const std::wstring& sRegSubKey);
// Reads them back (a missing key is created, keeping the window's size),
// keeps the size inside the work area and centres the window (also when
// nothing could be read). True when the key could be created or opened.
// A stored size smaller than the platform's smallest window, and a state
// other than 0, 1 and 2, are disregarded: the window keeps its own.
bool RestoreFormLayout(forms::Form& frm, const std::wstring& sRegSubKey);
// Limits the size to the work area and gives it to the window's outer size.
void SetFormSize(forms::Form& frm, int32_t& lWidth, int32_t& lHeight);
void LimitSizeToWorkArea(int32_t& lWidth, int32_t& lHeight);
// The primary monitor's work area.
void GetWorkAreaSize(int32_t& lWidth, int32_t& lHeight);
// Shrinks the window to the work area where it is larger.
void FitFormToWorkArea(forms::Form& frm);
// The work area of the monitor of hWnd (the primary monitor for 0, or for a
// window on none), in pixels or twips.
RECT GetWorkArea(bool bTwips, HWND hWnd);
void RectPixelsToTwips(RECT& rc);
void RectTwipsToPixels(RECT& rc);
// Centres the window in the primary monitor's work area: lMode 0 both
// directions, 1 horizontally only, 2 vertically only. A window larger than
// the work area stands at its left or top edge; an MDI child is not moved.
void CenterFormInWorkArea(forms::Form& frm, int32_t lMode);

// ---- Test seam ------------------------------------------------------------

// The monitor calls GetWorkArea makes. The platform under test reports one
// monitor; a test shows a second one through these for as long as the guard
// lives. An empty function is the platform's call.
struct MonitorCalls {
  std::function<HMONITOR(HWND, DWORD)> FromWindow;
  std::function<BOOL(HMONITOR, MONITORINFO*)> GetInfo;
};
class ScopedMonitorCalls : public rt::ScopedHook<MonitorCalls> {
 public:
  explicit ScopedMonitorCalls(MonitorCalls calls);
};

}  // namespace mdlFormLayout
