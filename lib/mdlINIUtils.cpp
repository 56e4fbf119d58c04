#include "lib/mdlINIUtils.h"

#include <windows.h>

#include <algorithm>

#include "lib/mdlStringUtils.h"
#include "rt/Error.h"
#include "rt/Text.h"

namespace mdlINIUtils {

namespace {

// Sizes of the buffers, in characters.
constexpr DWORD kValueBuffer = 2048;
constexpr DWORD kSectionBuffer = 32767;

void DefaultFileName(std::wstring& sIniFileName) {
  if (sIniFileName.empty()) sIniFileName = kDefaultIniFileName;
}

// A list of NUL-terminated entries as the profile functions take it: the
// block's entries and the closing NUL, whether or not the block ends with
// a NUL of its own.
std::string ToEntryList(const std::wstring& block) {
  std::string list = rt::ToAnsi(block);
  list.push_back('\0');
  list.push_back('\0');
  return list;
}

}  // namespace

std::wstring ReadWinIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                             const std::wstring& sSectionName) {
  std::string buffer(kValueBuffer, ' ');
  DWORD n = ::GetProfileStringA(rt::ToAnsi(sSectionName).c_str(), rt::ToAnsi(sKeyName).c_str(),
                                rt::ToAnsi(sDefault).c_str(), buffer.data(), kValueBuffer);
  rt::CaptureLastDllError();
  return rt::FromAnsi(std::string_view(buffer.data(), n));
}

void WriteWinIniValue(const std::wstring& sKeyName, const std::wstring& sKeyValue,
                      const std::wstring& sSectionName) {
  ::WriteProfileStringA(rt::ToAnsi(sSectionName).c_str(), rt::ToAnsi(sKeyName).c_str(),
                        rt::ToAnsi(sKeyValue).c_str());
  rt::CaptureLastDllError();
}

std::wstring ReadIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                          const std::wstring& sSectionName, std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  std::string buffer(kValueBuffer, ' ');
  DWORD n = ::GetPrivateProfileStringA(rt::ToAnsi(sSectionName).c_str(),
                                       rt::ToAnsi(sKeyName).c_str(), rt::ToAnsi(sDefault).c_str(),
                                       buffer.data(), kValueBuffer, rt::ToAnsi(sIniFileName).c_str());
  rt::CaptureLastDllError();
  return rt::FromAnsi(std::string_view(buffer.data(), n));
}

void WriteIniValue(const std::wstring& sKeyName, const std::wstring& sKeyValue,
                   const std::wstring& sSectionName, std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  ::WritePrivateProfileStringA(rt::ToAnsi(sSectionName).c_str(), rt::ToAnsi(sKeyName).c_str(),
                               rt::ToAnsi(sKeyValue).c_str(), rt::ToAnsi(sIniFileName).c_str());
  rt::CaptureLastDllError();
}

void ClearIniSection(const std::wstring& sSectionName, std::wstring& sIniFileName) {
  WriteIniSection(sSectionName, L"", sIniFileName);
}

std::wstring ReadIniSection(const std::wstring& sSectionName, std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  std::string buffer(kSectionBuffer, ' ');
  DWORD n = ::GetPrivateProfileSectionA(rt::ToAnsi(sSectionName).c_str(), buffer.data(),
                                        kSectionBuffer, rt::ToAnsi(sIniFileName).c_str());
  rt::CaptureLastDllError();
  return rt::FromAnsi(std::string_view(buffer.data(), n));
}

void WriteIniSection(const std::wstring& sSectionName, const std::wstring& sSectionData,
                     std::wstring& sIniFileName) {
  DefaultFileName(sIniFileName);
  ::WritePrivateProfileSectionA(rt::ToAnsi(sSectionName).c_str(), ToEntryList(sSectionData).c_str(),
                                rt::ToAnsi(sIniFileName).c_str());
  rt::CaptureLastDllError();
}

void ReplaceInIniSection(const std::wstring& sSectionName, const rt::Variant& vFind,
                         const rt::Variant& vReplace, std::wstring& sIniFileName) {
  std::wstring block = ReadIniSection(sSectionName, sIniFileName);
  if (mdlStringUtils::ReplaceTextIgnoreCase(block, rt::CStr(vFind), rt::CStr(vReplace)))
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
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(rt::ToAnsi(sIniFileName).c_str(), GetFileExInfoStandard, &data) ||
      data.nFileSizeHigh != 0 || data.nFileSizeLow == 0) {
    rt::CaptureLastDllError();
    return 0;
  }
  const DWORD size = data.nFileSizeLow;
  std::string buffer(size, '\0');
  DWORD n = ::GetPrivateProfileSectionNamesA(buffer.data(), size, rt::ToAnsi(sIniFileName).c_str());
  rt::CaptureLastDllError();
  std::wstring text = rt::FromAnsi(std::string_view(buffer.data(), std::min(n, size)));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  if (text.empty()) return 0;
  for (size_t start = 0;;) {
    const size_t end = text.find(L'\0', start);
    vNames.Items.emplace_back(text.substr(start, end == std::wstring::npos ? end : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return static_cast<int16_t>(vNames.Items.size());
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
