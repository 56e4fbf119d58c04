// INI files through the platform's profile functions: single values, whole
// sections, the keys of a section, the sections of a file, yes/no values,
// and values of WIN.INI. Nothing here reports a failure: a failed read gives
// an empty result, a failed write is lost.
#pragma once

#include <cstdint>
#include <string>

#include "rt/Variant.h"

namespace mdlINIUtils {

// The default INI file; a bare name lies in the Windows folder.
inline constexpr wchar_t kDefaultIniFileName[] = L"TavBeforeInstall.ini";

// The value of sKeyName in sSectionName, or sDefault; an empty sIniFileName
// becomes the default file's name.
std::wstring ReadIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                          const std::wstring& sSectionName, std::wstring& sIniFileName);

// The value of sKeyName in sSectionName of WIN.INI, or sDefault.
std::wstring ReadWinIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                             const std::wstring& sSectionName);
void WriteWinIniValue(const std::wstring& sKeyName, const std::wstring& sKeyValue,
                      const std::wstring& sSectionName);

// Writes sKeyValue (an empty value too), creating file, section and key.
void WriteIniValue(const std::wstring& sKeyName, const std::wstring& sKeyValue,
                   const std::wstring& sSectionName, std::wstring& sIniFileName);
// Removes every line of the section; its header stays.
void ClearIniSection(const std::wstring& sSectionName, std::wstring& sIniFileName);
// The section block: each line followed by a NUL ("" when missing).
std::wstring ReadIniSection(const std::wstring& sSectionName, std::wstring& sIniFileName);
// Replaces the section's lines by the entries of the block (each followed by
// a NUL); creates the section when missing.
void WriteIniSection(const std::wstring& sSectionName, const std::wstring& sSectionData,
                     std::wstring& sIniFileName);
// Replaces vFind by vReplace, ignoring case, anywhere in the section block
// and writes the section back only when that changed it.
void ReplaceInIniSection(const std::wstring& sSectionName, const rt::Variant& vFind,
                         const rt::Variant& vReplace, std::wstring& sIniFileName);
// The section's key names at indexes 1 to the count (index 0 stays empty).
int16_t GetIniSectionKeys(const std::wstring& sSectionName, rt::VariantArray& vKeys,
                          std::wstring& sIniFileName);
// The file's section names from index 0. The buffer is as long as the file
// named by sIniFileName is, found as the file system finds that name (a bare
// name in the current directory).
int16_t GetIniSectionNames(rt::VariantArray& vNames, std::wstring& sIniFileName);
// "ДА" or "НЕТ".
void WriteIniBoolean(bool bValue, const std::wstring& sKeyName, const std::wstring& sSectionName,
                     std::wstring& sIniFileName);
// True for ДА, ON, YES or 1 (blanks and case aside); a missing key reads
// bDefault.
bool ReadIniBoolean(bool bDefault, const std::wstring& sKeyName, const std::wstring& sSectionName,
                    std::wstring& sIniFileName);

}  // namespace mdlINIUtils
