// clsRegistry: whole keys. INI files loaded into key trees, values and keys
// copied and merged, keys renamed, the current user's key below HKEY_USERS
// and the write test of the program's own root.
#include "lib/clsRegistry.h"

#include <sddl.h>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlRegistry.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

namespace {

// A path that is not empty ends with "\".
std::wstring PathPrefix(const std::wstring& sPath) {
  if (sPath.empty() || sPath.back() == L'\\') return sPath;
  return sPath + L"\\";
}

// The six words of the INI import that stand for yes and no.
std::wstring MapYesNo(const std::wstring& sText) {
  const std::wstring upper = rt::UCase(sText);
  if (upper == L"ДА" || upper == L"YES" || upper == L"ON") return L"1";
  if (upper == L"НЕТ" || upper == L"NO" || upper == L"OFF") return L"0";
  return sText;
}

// The numbers of values and sub-keys the key holds; false when unknown.
bool CountKey(HKEY hKey, DWORD& values, DWORD& subKeys) {
  return ::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Whether sInner is sOuter or a key below it (paths compared without regard
// to case or a trailing "\"); every key lies below the root itself.
bool IsSameOrBelow(const std::wstring& sInner, const std::wstring& sOuter) {
  auto normal = [](const std::wstring& path) {
    std::wstring s = rt::UCase(path);
    while (!s.empty() && s.back() == L'\\') s.pop_back();
    return s;
  };
  const std::wstring inner = normal(sInner), outer = normal(sOuter);
  if (outer.empty()) return true;
  return inner == outer || inner.rfind(outer + L"\\", 0) == 0;
}

// The text form of the process token's user, "S-1-5-21-..."; empty when the
// token cannot be read.
std::wstring TokenUserSid() {
  rt::unique_handle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.addressof())) return {};
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
    return {};
  char* text = nullptr;
  if (!::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
    return {};
  std::wstring sid = rt::FromAnsiZ(text);
  ::LocalFree(text);
  return sid;
}

}  // namespace

bool clsRegistry::ImportKeyFromINI(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                   const std::wstring& sIniFileName) {
  if (!mdlDirAndFileUtilities::IsFileExist(sIniFileName)) return false;
  rt::File file;
  if (!file.Open(sIniFileName, rt::OpenMode::Input)) return false;
  const std::wstring base = PathPrefix(sSubKeyName);
  rt::unique_hkey section;
  auto importLine = [&](const std::wstring& sLine) {
    const std::wstring line = rt::Trim(sLine);
    if (line.empty()) return;
    if (line.front() == L'[' && line.back() == L']' && line.size() >= 2) {
      lCloseKey(section);
      const std::wstring name = line.substr(1, line.size() - 2);
      if (!name.empty() && !lCreateKey(hKeyMain, base + name, section, true)) section.reset();
      return;
    }
    if (!section) return;
    const size_t equals = line.find(L'=');
    // The name has two characters or more and the value is not empty.
    if (equals == std::wstring::npos || equals < 2 || equals + 1 == line.size()) return;
    lPutValue(section.get(), line.substr(0, equals), MapYesNo(line.substr(equals + 1)), REG_SZ,
              true, false);
  };
  std::wstring line;
  while (file.LineInput(line)) {
    // A file written with line feeds alone has its lines split here.
    size_t start = 0;
    for (size_t lf; (lf = line.find(L'\n', start)) != std::wstring::npos; start = lf + 1)
      importLine(line.substr(start, lf - start));
    importLine(line.substr(start));
  }
  lCloseKey(section);
  file.Close();
  return true;
}

bool clsRegistry::lCopyValue(HKEY hSourceKey, HKEY hTargetKey, const std::wstring& sKeyValueName,
                             bool bNewTarget) {
  rt::Variant value;
  DWORD type = 0;
  // A value that could not be read (too long, vanished) leaves no type.
  if (!lGetValue(hSourceKey, sKeyValueName, value, type) || type == 0) return false;
  if (type == REG_BINARY) {
    // One character per byte back into those bytes.
    const std::wstring text = rt::CStr(value);
    rt::VariantArray bytes;
    bytes.Allocated = true;
    bytes.Items.reserve(text.size());
    for (wchar_t ch : text) bytes.Items.emplace_back(static_cast<uint8_t>(rt::AnsiCode(ch)));
    value = std::move(bytes);
  }
  return lPutValue(hTargetKey, sKeyValueName, value, type, true, false, bNewTarget);
}

bool clsRegistry::lCopyValues(HKEY hSourceKey, HKEY hTargetKey, bool bNewTarget) {
  std::vector<std::wstring> names;
  lEnumValues(hSourceKey, names);
  DWORD values = 0, subKeys = 0;
  // The listing ends early at a value too long to read.
  bool complete = CountKey(hSourceKey, values, subKeys) && names.size() == values;
  for (const std::wstring& name : names)
    if (!lCopyValue(hSourceKey, hTargetKey, name, bNewTarget)) complete = false;
  return complete;
}

void clsRegistry::CopyValues(HKEY hKeyMain, const std::wstring& sSubKeyName,
                             const std::wstring& sNewSubKeyName, bool bOverwrite) {
  rt::unique_hkey source, target;
  if (!lOpenKey(hKeyMain, sSubKeyName, source, kAccessAll, false, true)) return;
  if (!lCreateKey(hKeyMain, sNewSubKeyName, target, true)) {
    lCloseKey(source);
    return;
  }
  if (bOverwrite) lDeleteValues(target.get());
  lCopyValues(source.get(), target.get());
  lCloseKey(target);
  lCloseKey(source);
}

bool clsRegistry::CopyKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                          const std::wstring& sNewSubKeyName, bool bOverwrite) {
  // A copy into the source itself or below it would copy its own copy (and
  // bOverwrite would delete the source).
  if (IsSameOrBelow(sNewSubKeyName, sSubKeyName)) return false;
  // Deleting a target that holds the source would delete the source.
  if (bOverwrite && IsSameOrBelow(sSubKeyName, sNewSubKeyName)) return false;
  bool result = true;
  if (bOverwrite) {
    rt::unique_hkey existing;
    if (lOpenKey(hKeyMain, sNewSubKeyName, existing, kAccessAll, false, true)) {
      lCloseKey(existing);
      result = DeleteKey(hKeyMain, sNewSubKeyName);
    }
  }
  if (!result) return false;
  rt::unique_hkey source, target;
  if (!lOpenKey(hKeyMain, sSubKeyName, source, kAccessAll, false, true)) return false;
  DWORD disposition = 0;
  if (!lCreateKey(hKeyMain, sNewSubKeyName, target, true, &disposition)) {
    lCloseKey(source);
    return false;
  }
  result = lCopyKeyTree(hKeyMain, sSubKeyName, sNewSubKeyName, source.get(), target.get(),
                        disposition == REG_CREATED_NEW_KEY);
  lCloseKey(target);
  lCloseKey(source);
  return result;
}

bool clsRegistry::lCopyKeyTree(HKEY hKeyMain, const std::wstring& sSourcePath,
                               const std::wstring& sTargetPath, HKEY hSourceKey, HKEY hTargetKey,
                               bool bNewTarget) {
  const std::wstring sourcePrefix = PathPrefix(sSourcePath), targetPrefix = PathPrefix(sTargetPath);
  bool complete = lCopyValues(hSourceKey, hTargetKey, bNewTarget);
  std::vector<std::wstring> names;
  if (lEnumSubKeys(hSourceKey, names) == 0) names.clear();
  DWORD values = 0, subKeys = 0;
  if (!CountKey(hSourceKey, values, subKeys) || names.size() != subKeys) complete = false;
  // A sub-key that cannot be copied does not stop its siblings.
  for (const std::wstring& name : names)
    if (!CopyKey(hKeyMain, sourcePrefix + name, targetPrefix + name, false)) complete = false;
  return complete;
}

bool clsRegistry::RenameKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                            const std::wstring& sRenameString) {
  std::wstring s = sSubKeyName;
  if (!s.empty() && s.back() == L'\\') s.pop_back();
  const size_t slash = s.rfind(L'\\');
  if (slash == std::wstring::npos) return false;
  // The new name is one last part of a path.
  if (sRenameString.empty() || sRenameString.find(L'\\') != std::wstring::npos) return false;
  if (rt::TextEquals(sRenameString, s.substr(slash + 1), rt::Compare::Text)) return true;
  const std::wstring newPath = s.substr(0, slash + 1) + sRenameString;
  if (!CopyKey(hKeyMain, sSubKeyName, newPath, true)) {
    // The source stays whole; what arrived of it under the new name goes.
    if (!IsSameOrBelow(newPath, sSubKeyName)) DeleteKey(hKeyMain, newPath);
    return false;
  }
  DeleteKey(hKeyMain, sSubKeyName);
  return true;
}

std::wstring clsRegistry::GetCurrentUserHKUSubKey() {
  if (!mdlAPIUtils::IsWinNT()) return L".DEFAULT";
  std::vector<std::wstring> names;
  if (EnumSubKeys(HKEY_CURRENT_USER, L"Software\\Microsoft\\Protected Storage System Provider",
                  names) > 0 &&
      !names.front().empty() && rt::UCase(names.front()).rfind(L"S-", 0) == 0)
    return names.front();
  // Current systems keep no such key: the process token names the user.
  return TokenUserSid();
}

bool clsRegistry::CheckWriteAccess(HKEY hKeyMain) {
  std::wstring code;
  const std::wstring path = mdlRegistry::GetProductRegPath(L"MAIN", code);
  rt::unique_hkey key;
  return lCreateKey(hKeyMain, path, key, false);
}
