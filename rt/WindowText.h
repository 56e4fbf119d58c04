// The library's one reader of a window's text.
#pragma once

#include <windows.h>

#include <string>

namespace rt {

// The whole text of a window (GetWindowTextA, from the code page).
std::wstring WindowText(HWND hwnd);

}  // namespace rt
