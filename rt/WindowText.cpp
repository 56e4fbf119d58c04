/*
 * Reads a window's text through GetWindowTextA, at most maxChars code units, and converts it from
 * the ANSI code page.
 */
#include "rt/WindowText.h"

#include <algorithm>

#include "rt/Text.h"

namespace rt {

std::wstring WindowText(HWND hwnd, size_t maxChars) {
  const int length = ::GetWindowTextLengthA(hwnd);
  if (length <= 0 || maxChars == 0) return {};
  const size_t room = std::min(static_cast<size_t>(length), maxChars);
  // The extra byte holds the terminator.
  std::string buffer(room + 1, '\0');
  const int got = ::GetWindowTextA(hwnd, buffer.data(), static_cast<int>(room + 1));
  buffer.resize(static_cast<size_t>(got > 0 ? got : 0));
  return FromAnsi(buffer);
}

}  // namespace rt
