// INI files through the platform's profile functions.
#pragma once

#include <string>

namespace mdlINIUtils {

// The default INI file; a bare name lies in the Windows folder.
inline constexpr wchar_t kDefaultIniFileName[] = L"TavBeforeInstall.ini";

// The value of sKeyName in sSectionName, or sDefault; an empty sIniFileName
// becomes the default file's name.
std::wstring ReadIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                          const std::wstring& sSectionName, std::wstring& sIniFileName);

}  // namespace mdlINIUtils
