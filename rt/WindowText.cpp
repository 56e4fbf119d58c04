#include "rt/WindowText.h"

#include "rt/Text.h"

namespace rt {

std::wstring WindowText(HWND hwnd) {
  const int length = ::GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  buffer.resize(static_cast<size_t>(::GetWindowTextA(hwnd, buffer.data(), length + 1)));
  return FromAnsi(buffer);
}

}  // namespace rt
