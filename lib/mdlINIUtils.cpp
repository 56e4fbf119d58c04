#include "lib/mdlINIUtils.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "lib/mdlStringUtils.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

namespace mdlINIUtils {

namespace {

// Sizes of the buffers, in characters.
constexpr DWORD kValueBuffer = 2048;
constexpr DWORD kSectionBuffer = 32767;

void DefaultFileName(std::wstring& sIniFileName) {
  if (sIniFileName.empty()) sIniFileName = kDefaultIniFileName;
}

// The exact ANSI forms of the names and texts of one profile call. When one
// has none (or holds a NUL), error 52 is recorded and the call is not made:
// a stand-in character could reach another key, section or file.
bool Exact(std::initializer_list<std::pair<const std::wstring*, std::string*>> texts) {
  for (const auto& [text, out] : texts)
    if (!rt::ToAnsiPath(*text, *out)) return false;
  return true;
}

// A list of NUL-terminated entries as the profile functions take it: the
// block's entries and the closing NUL, whether or not the block ends with
// a NUL of its own. False when the block has no exact ANSI form.
bool ToEntryList(const std::wstring& block, std::string& list) {
  if (!rt::TryToAnsi(block, list)) {
    rt::RaiseError(rt::err::BadFileNameOrNumber);
    return false;
  }
  list.push_back('\0');
  list.push_back('\0');
  return true;
}

// The whole section block, however long (the buffer grows until it holds
// it); false when it cannot be read, and error 7 when memory cannot hold it.
bool ReadWholeSection(const std::string& section, const std::string& file, std::string& block) {
  for (DWORD size = kSectionBuffer;; size *= 2) {
    if (!rt::WithinMemory([&] {
          rt::EnsureMemoryFor(size);
          block.assign(size, '\0');
        }))
      return false;
    DWORD n = ::GetPrivateProfileSectionA(section.c_str(), block.data(), size, file.c_str());
    rt::CaptureLastDllError();
    // n is size - 2 when the block did not fit.
    if (n < size - 2) {
      block.resize(n);
      return true;
    }
    if (size > (1u << 30)) return false;
  }
}

}  // namespace

std::wstring ReadWinIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                             const std::wstring& sSectionName) {
  std::string section, key, def;
  if (!Exact({{&sSectionName, &section}, {&sKeyName, &key}, {&sDefault, &def}})) return sDefault;
  std::string buffer(kValueBuffer, ' ');
  DWORD n = ::GetProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer.data(), kValueBuffer);
  rt::CaptureLastDllError();
  return rt::FromAnsi(std::string_view(buffer.data(), n));
}

void WriteWinIniValue(const std::wstring& sKeyName, const std::wstring& sKeyValue,
                      const std::wstring& sSectionName) {
  std::string section, key, value;
  if (!Exact({{&sSectionName, &section}, {&sKeyName, &key}, {&sKeyValue, &value}})) return;
  ::WriteProfileStringA(section.c_str(), key.c_str(), value.c_str());
  rt::CaptureLastDllError();
}

std::wstring ReadIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                          const std::wstring& sSectionName, std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  std::string section, key, def, file;
  if (!Exact({{&sSectionName, &section}, {&sKeyName, &key}, {&sDefault, &def}, {&sIniFileName, &file}}))
    return sDefault;
  std::string buffer(kValueBuffer, ' ');
  DWORD n = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                                       kValueBuffer, file.c_str());
  rt::CaptureLastDllError();
  return rt::FromAnsi(std::string_view(buffer.data(), n));
}

void WriteIniValue(const std::wstring& sKeyName, const std::wstring& sKeyValue,
                   const std::wstring& sSectionName, std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  std::string section, key, value, file;
  if (!Exact({{&sSectionName, &section}, {&sKeyName, &key}, {&sKeyValue, &value}, {&sIniFileName, &file}}))
    return;
  ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
  rt::CaptureLastDllError();
}

void ClearIniSection(const std::wstring& sSectionName, std::wstring& sIniFileName) {
  WriteIniSection(sSectionName, L"", sIniFileName);
}

std::wstring ReadIniSection(const std::wstring& sSectionName, std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  std::string section, file;
  if (!Exact({{&sSectionName, &section}, {&sIniFileName, &file}})) return {};
  std::string buffer(kSectionBuffer, ' ');
  DWORD n = ::GetPrivateProfileSectionA(section.c_str(), buffer.data(), kSectionBuffer, file.c_str());
  rt::CaptureLastDllError();
  return rt::FromAnsi(std::string_view(buffer.data(), n));
}

void WriteIniSection(const std::wstring& sSectionName, const std::wstring& sSectionData,
                     std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  std::string section, list, file;
  if (!Exact({{&sSectionName, &section}, {&sIniFileName, &file}}) || !ToEntryList(sSectionData, list))
    return;
  ::WritePrivateProfileSectionA(section.c_str(), list.c_str(), file.c_str());
  rt::CaptureLastDllError();
}

void ReplaceInIniSection(const std::wstring& sSectionName, const rt::Variant& vFind,
                         const rt::Variant& vReplace, std::wstring& sIniFileName) {
  // The whole block, not the first 32767 characters: what is written back
  // replaces the whole section, so a cut block would lose the keys past it.
  DefaultFileName(sIniFileName);
  std::string section, file, ansi;
  if (!Exact({{&sSectionName, &section}, {&sIniFileName, &file}}) ||
      !ReadWholeSection(section, file, ansi))
    return;
  std::wstring block;
  bool replaced = false;
  if (rt::WithinMemory([&] {
        block = rt::FromAnsi(ansi);
        replaced = mdlStringUtils::ReplaceTextIgnoreCase(block, rt::CStr(vFind), rt::CStr(vReplace));
      }) &&
      replaced)
    WriteIniSection(sSectionName, block, sIniFileName);
}

int16_t GetIniSectionKeys(const std::wstring& sSectionName, rt::VariantArray& vKeys,
                          std::wstring& sIniFileName) {
  const std::wstring block = ReadIniSection(sSectionName, sIniFileName);
  vKeys = rt::VariantArray{true, 0, {rt::Variant()}};
  int16_t count = 0;
  for (size_t start = 0; start < block.size();) {
    size_t end = block.find(L'\0', start);
    if (end == std::wstring::npos) end = block.size();
    const std::wstring entry = block.substr(start, end - start);
    const size_t equals = entry.find(L'=');
    const std::wstring name = equals == std::wstring::npos ? entry : rt::Trim(entry.substr(0, equals));
    if (!name.empty()) {
      ++count;
      vKeys.Items.emplace_back(name);
    }
    start = end + 1;
  }
  return count;
}

int16_t GetIniSectionNames(rt::VariantArray& vNames, std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  vNames = rt::VariantArray{true, 0, {}};
  std::string file;
  if (!Exact({{&sIniFileName, &file}})) return 0;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data) ||
      data.nFileSizeHigh != 0 || data.nFileSizeLow == 0) {
    rt::CaptureLastDllError();
    return 0;
  }
  // The names are never longer than the file: a buffer of its length holds
  // them, when memory can.
  const DWORD size = data.nFileSizeLow;
  std::wstring text;
  if (!rt::WithinMemory([&] {
        rt::EnsureMemoryFor(size);
        std::string buffer(size, '\0');
        const DWORD n = ::GetPrivateProfileSectionNamesA(buffer.data(), size, file.c_str());
        rt::CaptureLastDllError();
        text = rt::FromAnsi(std::string_view(buffer.data(), std::min(n, size)));
      }))
    return 0;
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  if (text.empty()) return 0;
  for (std::wstring_view rest = text;;) {
    const size_t end = rest.find(L'\0');
    vNames.Items.push_back(rt::Variant(std::wstring(rest.substr(0, end))));
    if (end == std::wstring_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // The count is 16 bits: past 32767 names it stays at 32767, never
  // negative and never more than the list holds; the list keeps every name.
  return static_cast<int16_t>(std::min<size_t>(vNames.Items.size(), INT16_MAX));
}

void WriteIniBoolean(bool bValue, const std::wstring& sKeyName, const std::wstring& sSectionName,
                     std::wstring& sIniFileName) {
  WriteIniValue(sKeyName, bValue ? L"ДА" : L"НЕТ", sSectionName, sIniFileName);
}

bool ReadIniBoolean(bool bDefault, const std::wstring& sKeyName, const std::wstring& sSectionName,
                    std::wstring& sIniFileName) {
  const std::wstring value =
      rt::UCase(rt::Trim(ReadIniValue(sKeyName, bDefault ? L"ДА" : L"НЕТ", sSectionName, sIniFileName)));
  return value == L"ДА" || value == L"ON" || value == L"YES" || value == L"1";
}

}  // namespace mdlINIUtils
