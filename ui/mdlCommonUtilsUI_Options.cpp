/*
 * Returns the Index of the first option button, in the array's ForEach order, whose value is set,
 * or -1 when none is set.
 */
#include "ui/mdlCommonUtilsUI.h"

namespace mdlCommonUtilsUI {

int16_t GetCheckedOptionIndex(const forms::ControlArray<forms::OptionButton>& opt) {
  int16_t checked = -1;
  opt.ForEach([&checked](const forms::OptionButton& option) {
    if (checked < 0 && option.Value()) checked = static_cast<int16_t>(option.Index());
  });
  return checked;
}

}  // namespace mdlCommonUtilsUI
