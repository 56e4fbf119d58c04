/*
 * Rectangles of windows and forms: the client area comes from the platform, and otherwise from the
 * loaded form's scale size. The taskbar's rectangle comes from the detail hook when one is set,
 * and otherwise from GetWindowRect.
 */
#include "ui/mdlAPIUtils_Forms.h"

#include "lib/mdlAPIUtils.h"
#include "ui/mdlFormLayout.h"
#include "ui/mdlTimer.h"

namespace mdlAPIUtils {

forms::Form* GetRootOwnerFormByHWND(HWND hWnd) { return mdlTimer::GetFormByHWND(GetRootOwnerHWND(hWnd)); }

RECT GetClientArea(HWND hWnd, bool bTwips) {
  RECT r{};
  if (::GetClientRect(hWnd, &r)) {
    if (bTwips) mdlFormLayout::RectPixelsToTwips(r);
    return r;
  }
  // When the platform query fails, a loaded form owning this window still gives its scale size.
  // That size is taken as twips and is converted only when pixels are asked.
  forms::Form* form = mdlTimer::GetFormByHWND(hWnd);
  if (!form) return RECT{};
  r = RECT{0, 0, form->ScaleWidth(), form->ScaleHeight()};
  if (!bTwips) mdlFormLayout::RectTwipsToPixels(r);
  return r;
}

RECT GetTaskbarRect(bool bTwips) {
  RECT r{};
  HWND taskbar = ::FindWindowA("shell_traywnd", nullptr);
  if (!taskbar) return RECT{};
  bool got = detail::TaskbarRect() ? detail::TaskbarRect()(taskbar, r) : ::GetWindowRect(taskbar, &r) != FALSE;
  if (!got) return RECT{};
  if (bTwips) mdlFormLayout::RectPixelsToTwips(r);
  return r;
}

}  // namespace mdlAPIUtils
