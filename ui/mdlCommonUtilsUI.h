// Helpers for forms and their controls: kinds of controls, lists, trees,
// list views, grids, text boxes and the options dialog's list.
#pragma once

#include <cstdint>

#include "forms/Controls.h"
#include "forms/OptionButton.h"

namespace mdlCommonUtilsUI {

// ---- Option buttons ---------------------------------------------------------

// The index of the first checked option button of the array, in index order;
// -1 when none is checked.
int16_t GetCheckedOptionIndex(const forms::ControlArray<forms::OptionButton>& opt);

}  // namespace mdlCommonUtilsUI
