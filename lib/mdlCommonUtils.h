// Common utilities: filled values, the program's name, scrambled texts and
// the screen-wide mouse pointer.
#pragma once

#include <cstdint>
#include <string>

#include "rt/Variant.h"

namespace mdlCommonUtils {

// False for Null and Empty, whether an object is set, whether a text is not
// empty; true for any other value.
bool IsFilledValue(const rt::Variant& vValue);
// The running program's file name without folder and extension.
std::wstring GetExeName();
// Each character's ANSI code XOR its position (from 1); scrambles and
// unscrambles alike. A character whose code would leave 0..255 is dropped.
std::wstring ScrambleText(const rt::Variant& vText);

// The application's screen-wide mouse pointer: 0 default, 11 hourglass.
void SetMousePointer(int32_t iPointer);
int32_t GetMousePointer();
void SetDefaultMousePointer();
void SetBusyMousePointer();

}  // namespace mdlCommonUtils
