/*
 * Makes new GUIDs and writes any GUID in its braced registry form, upper-cased, with the braces
 * removed on request.
 */
#include "lib/mdlAPIUtils_GUID.h"

#include "rt/MsgBox.h"

#include <objbase.h>
#include <windows.h>

#include <cwctype>

namespace mdlAPIUtils_GUID {

std::wstring CreateGuidString(bool bWithBraces) {
  GUID guid{};
  if (FAILED(::CoCreateGuid(&guid))) {
    rt::MsgBox(L"Ошибка  в функции CoCreateGuid.");
    return {};
  }
  return GuidToString(guid, bWithBraces);
}

std::wstring GuidToString(const GUID& guid, bool bWithBraces) {
  wchar_t buffer[100] = {};
  const int written = ::StringFromGUID2(guid, buffer, 100);
  // StringFromGUID2 counts the closing NUL, so 39 written gives 38 characters; 0, from a buffer
  // too small, gives empty.
  std::wstring text(buffer, written > 0 ? static_cast<size_t>(written - 1) : 0);
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  if (!bWithBraces && text.size() == 38) text = text.substr(1, 36);
  return text;
}

}  // namespace mdlAPIUtils_GUID
