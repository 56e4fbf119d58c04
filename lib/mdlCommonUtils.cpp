/*
 * Thin wrappers over the run time: a test for whether a variant holds a usable value, the
 * program's name, a position-keyed XOR scramble of texts, and the screen-wide mouse pointer. The
 * default and busy pointer helpers both go through SetMousePointer.
 */
#include "lib/mdlCommonUtils.h"

#include "rt/Text.h"
#include "rt/App.h"
#include "rt/MousePointer.h"

namespace mdlCommonUtils {

bool IsFilledValue(const rt::Variant& vValue) {
  if (vValue.IsNull() || vValue.IsEmpty()) return false;
  // An object variant counts as filled only when it refers to an object.
  if (const rt::ObjectRef* object = vValue.TryAs<rt::ObjectRef>()) return *object != nullptr;
  if (const std::wstring* text = vValue.TryAs<std::wstring>()) return !text->empty();
  return true;
}

std::wstring GetExeName() { return rt::AppExeName(); }

std::wstring ScrambleText(const rt::Variant& vText) {
  const std::wstring text = rt::CStr(vText);
  std::wstring result;
  for (size_t i = 0; i < text.size(); ++i) {
    // Position i is XORed with i+1, so applying the function twice gives the text back. Example:
    // at i = 255 the key is 256, and code 65 becomes 321.
    unsigned code = rt::AnsiCode(text[i]) ^ static_cast<unsigned>(i + 1);
    // A code above 255, such as the 321 above, is dropped, so such a text does not come back
    // whole.
    if (code <= 255) result += rt::AnsiChar(static_cast<unsigned char>(code));
  }
  return result;
}

void SetMousePointer(int32_t iPointer) { rt::SetScreenMousePointer(iPointer); }
int32_t GetMousePointer() { return rt::GetScreenMousePointer(); }
void SetDefaultMousePointer() { SetMousePointer(rt::pointer::Default); }
void SetBusyMousePointer() { SetMousePointer(rt::pointer::Hourglass); }

}  // namespace mdlCommonUtils
