// The library's one reader of a window's text.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace rt {

// The text of a window (GetWindowTextA, from the code page): all of it, or
// at most maxChars characters.
std::wstring WindowText(HWND hwnd, size_t maxChars = std::wstring::npos);

}  // namespace rt
