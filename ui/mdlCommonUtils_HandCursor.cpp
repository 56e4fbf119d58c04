/*
 * Switches a control between its default pointer and a custom one: the given icon or, when none is
 * given, the image-list form's hand cursor.
 */
#include "ui/mdlCommonUtils_HandCursor.h"

#include "rt/MousePointer.h"
#include "ui/ImageListContainerForm.h"

namespace mdlCommonUtils {

void SetHandCursor(bool bOn, forms::Control& oControl, HCURSOR oMouseIcon) {
  if (!bOn) {
    oControl.SetMousePointer(rt::pointer::Default);
    return;
  }
  oControl.SetMouseIcon(oMouseIcon ? oMouseIcon : ImageListContainerForm::Instance().HandCursor());
  oControl.SetMousePointer(rt::pointer::Custom);
}

}  // namespace mdlCommonUtils
