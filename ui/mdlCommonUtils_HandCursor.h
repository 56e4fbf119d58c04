// The hand cursor of the common utilities: the program's hand, held by the
// image-list form, as a control's custom pointer.
#pragma once

#include <windows.h>

#include "forms/Controls.h"

namespace mdlCommonUtils {

// bOn: the control shows oMouseIcon (nullptr: the program's hand cursor)
// as its custom pointer; otherwise its own pointer again.
void SetHandCursor(bool bOn, forms::Control& oControl, HCURSOR oMouseIcon = nullptr);

}  // namespace mdlCommonUtils
