// Registry names: the root keys by handle and by name, the texts of the
// registry's result codes, and the process-wide registry object.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class clsRegistry;

namespace mdlRegistry {

// The full name of a root key ("HKEY_CURRENT_USER"); empty for any other handle.
std::wstring GetRootKeyName(HKEY hKey);
// The root key named by its full or short name in any case ("hkcu"); nullptr
// when the name is not one of the six roots.
HKEY GetRootKeyHandle(const std::wstring& sRootKeyName);
// The text shown with a registry result code; "<неизвестная ошибка>" for codes
// outside the table.
std::wstring GetRegErrorText(int32_t lErrorCode);

// The one registry object of the process, made on first use. Its current key
// is shared by every caller.
clsRegistry& SharedRegistry();

}  // namespace mdlRegistry
