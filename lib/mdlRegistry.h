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

// ---- Product registry roots and the shared proxy server settings ----------
namespace mdlRegistry {

// The product's root below HKEY_CURRENT_USER ("Software\KEL\TAV\") followed
// by sSubPath. An empty sProductCode stands for the running program and
// receives its executable name.
std::wstring GetProductRegPath(const std::wstring& sSubPath, std::wstring& sProductCode);

// The proxy server settings that the maker's programs share, in
// HKEY_CURRENT_USER\Software\KEL\ProxyServerSettings. iMode -1 means that
// they were never made. The password is stored scrambled by ScrambleText, as
// the other programs read it: an obfuscation, not a protection. A password
// that would not come back as written (over 255 characters, or characters
// outside the ANSI code page) is refused with a message; nothing is written.
void ReadProxySettings(int16_t& iMode, bool& bAuthIsRequired, std::wstring& sSrvAddr,
                       std::wstring& sSrvPort, std::wstring& sSrvLogin, std::wstring& sSrvPwd);
void WriteProxySettings(int16_t iMode, bool bAuthIsRequired, const std::wstring& sSrvAddr,
                        const std::wstring& sSrvPort, const std::wstring& sSrvLogin,
                        const std::wstring& sSrvPwd);
// Writes the first settings (mode 1, no login) when none were made.
void InitProxySettings();

}  // namespace mdlRegistry
