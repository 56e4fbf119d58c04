// The window functions of mdlAPIUtils that reach the loaded forms (through
// mdlTimer) and the forms' twips (through mdlFormLayout).
#pragma once

#include <windows.h>

#include "forms/Form.h"

namespace mdlAPIUtils {

// The loaded form whose window is the root owner of hWnd (GetRootOwnerHWND).
forms::Form* GetRootOwnerFormByHWND(HWND hWnd);
// Rectangles: left, top, right, bottom; in twips when asked.
RECT GetClientArea(HWND hWnd, bool bTwips);
RECT GetTaskbarRect(bool bTwips);

}  // namespace mdlAPIUtils
