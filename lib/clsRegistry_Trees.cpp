// clsRegistry: whole keys. INI files loaded into key trees, values and keys
// copied and merged, keys renamed, the current user's key below HKEY_USERS
// and the write test of the program's own root.
#include "lib/clsRegistry.h"

#include <sddl.h>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlRegistry.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

using mdlErrorHandle::CallErrorText;
using mdlErrorHandle::ErrorNo;
using mdlErrorHandle::ShowStop;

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

// A key path in one form for comparisons: repeated, leading and trailing
// separators collapsed (the registry reads "A\\\\B" as "A\\B"), case ignored.
std::wstring NormalKeyPath(const std::wstring& sPath, bool bIgnoreCase) {
  std::wstring out;
  size_t from = 0;
  while (from <= sPath.size()) {
    size_t end = sPath.find(L'\\', from);
    if (end == std::wstring::npos) end = sPath.size();
    if (end > from) {
      if (!out.empty()) out += L'\\';
      out.append(sPath, from, end - from);
    }
    from = end + 1;
  }
  return bIgnoreCase ? rt::UCase(out) : out;
}

// Whether sInner is sOuter or a key below it; every key lies below the
// root itself.
bool IsSameOrBelow(const std::wstring& sInner, const std::wstring& sOuter) {
  const std::wstring inner = NormalKeyPath(sInner, true), outer = NormalKeyPath(sOuter, true);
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

bool clsRegistry::lCopyValue(HKEY hTargetKey, const std::wstring& sKeyValueName, DWORD type,
                             const BYTE* data, DWORD size, bool bNewTarget) {
  // A name holding NUL cannot be written by the platform's calls.
  if (sKeyValueName.find(L'\0') != std::wstring::npos) {
    ShowStop(L"Ошибка в функции lCopyValue: имя параметра содержит символ NUL, параметр не скопирован");
    return false;
  }
  if (!bNewTarget) {
    DWORD stored = 0;
    if (::RegQueryValueExW(hTargetKey, sKeyValueName.c_str(), nullptr, &stored, nullptr, nullptr) ==
            ERROR_SUCCESS &&
        !lMayReplaceType(static_cast<int32_t>(stored), static_cast<int32_t>(type), sKeyValueName))
      return false;
  }
  LONG code = ::RegSetValueExW(hTargetKey, sKeyValueName.c_str(), 0, type, data, size);
  if (code == ERROR_SUCCESS) return true;
  ShowStop(CallErrorText(code, L"RegSetValueEx (lCopyValue)") + L": sKeyValueName=" +
           sKeyValueName);
  return false;
}

bool clsRegistry::lCopyValues(HKEY hSourceKey, HKEY hTargetKey, bool bNewTarget) {
  bool complete = true;
  const LONG code = lListValues(hSourceKey, [&](const std::wstring& sName, DWORD type,
                                                const BYTE* data, DWORD size) {
    if (!lCopyValue(hTargetKey, sName, type, data, size, bNewTarget)) complete = false;
    return true;
  });
  if (code == ERROR_NO_MORE_ITEMS) return complete;
  ShowStop(CallErrorText(code, L"RegEnumValue (lEnumValues)"));
  return false;
}

void clsRegistry::CopyValues(HKEY hKeyMain, const std::wstring& sSubKeyName,
                             const std::wstring& sNewSubKeyName, bool bOverwrite) {
  // The key onto itself: nothing to copy, and bOverwrite would clear it.
  if (NormalKeyPath(sSubKeyName, true) == NormalKeyPath(sNewSubKeyName, true)) return;
  rt::unique_hkey source, target;
  if (!lOpenKey(hKeyMain, sSubKeyName, source, kAccessRead, false, true)) return;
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
  rt::unique_hkey source;
  if (!lOpenKey(hKeyMain, sSubKeyName, source, kAccessRead, false, true)) return false;
  // The same tests by the keys' full names, for paths that reach a key
  // through a link.
  const std::wstring sourceName = lKeyFullName(source.get());
  auto inside = [&](HKEY hTarget, bool bEitherWay) {
    const std::wstring targetName = lKeyFullName(hTarget);
    return !sourceName.empty() && !targetName.empty() &&
           (IsSameOrBelow(targetName, sourceName) ||
            (bEitherWay && IsSameOrBelow(sourceName, targetName)));
  };
  if (bOverwrite) {
    rt::unique_hkey existing;
    if (lOpenKey(hKeyMain, sNewSubKeyName, existing, kAccessAll, false, true)) {
      if (inside(existing.get(), true)) return false;
      existing.reset();
      return lReplaceKey(hKeyMain, source.get(), sNewSubKeyName);
    }
  }
  rt::unique_hkey target;
  DWORD disposition = 0;
  if (!lCreateKey(hKeyMain, sNewSubKeyName, target, true, &disposition)) return false;
  if (inside(target.get(), false)) {
    target.reset();
    if (disposition == REG_CREATED_NEW_KEY) DeleteKey(hKeyMain, sNewSubKeyName);
    return false;
  }
  return lCopyKeyTree(source.get(), target.get(), disposition == REG_CREATED_NEW_KEY);
}

bool clsRegistry::lReplaceKey(HKEY hKeyMain, HKEY hSourceKey, const std::wstring& sNewSubKeyName) {
  // A sibling of the target that did not exist before: its name with "~"
  // and a number.
  const std::wstring target = NormalKeyPath(sNewSubKeyName, false);
  rt::unique_hkey temporary;
  std::wstring temporaryPath;
  for (int n = 1;; ++n) {
    temporaryPath = target + L"~" + rt::ToText(n);
    DWORD disposition = 0;
    if (!lCreateKey(hKeyMain, temporaryPath, temporary, true, &disposition)) return false;
    if (disposition == REG_CREATED_NEW_KEY) break;
    temporary.reset();
  }
  if (!lCopyKeyTree(hSourceKey, temporary.get(), true)) {
    temporary.reset();
    DeleteKey(hKeyMain, temporaryPath);
    return false;
  }
  // Only a complete copy replaces the target.
  if (!DeleteKey(hKeyMain, sNewSubKeyName)) {
    temporary.reset();
    DeleteKey(hKeyMain, temporaryPath);
    return false;
  }
  rt::unique_hkey replaced;
  if (!lCreateKey(hKeyMain, sNewSubKeyName, replaced, true) ||
      !lCopyKeyTree(temporary.get(), replaced.get(), true))
    return false;  // the complete copy stays beside it
  temporary.reset();
  DeleteKey(hKeyMain, temporaryPath);
  return true;
}

bool clsRegistry::lCopyLink(HKEY hSourceLink, HKEY hTargetParent, const std::wstring& sName) {
  std::vector<BYTE> data(1024);
  DWORD size = static_cast<DWORD>(data.size()), type = 0;
  LONG code = ::RegQueryValueExW(hSourceLink, kLinkValueName, nullptr, &type, data.data(), &size);
  rt::unique_hkey link;
  if (code == ERROR_SUCCESS) {
    // An existing key of that name is replaced only when it is a link itself.
    code = lOpenSubKey(hTargetParent, sName, KEY_SET_VALUE | KEY_QUERY_VALUE, link);
    if (code == ERROR_SUCCESS && !lIsLink(link.get())) code = ERROR_ALREADY_EXISTS;
    if (code == ERROR_FILE_NOT_FOUND)
      code = ::RegCreateKeyExW(hTargetParent, sName.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                               KEY_SET_VALUE | KEY_QUERY_VALUE | KEY_CREATE_LINK, nullptr,
                               link.addressof(), nullptr);
  }
  if (code == ERROR_SUCCESS)
    code = ::RegSetValueExW(link.get(), kLinkValueName, 0, REG_LINK, data.data(), size);
  if (code == ERROR_SUCCESS) return true;
  ShowStop(CallErrorText(code, L"RegCreateKeyEx (lCopyKeyTree)") + L": ссылка не скопирована: sSubKeyName=" +
           sName);
  return false;
}

bool clsRegistry::lCopyKeyTree(HKEY hSourceKey, HKEY hTargetKey, bool bNewTarget, int iDepth) {
  if (iDepth > kMaxTreeDepth) {
    ShowStop(L"Ошибка в функции lCopyKeyTree: ключ вложен глубже " + rt::ToText(kMaxTreeDepth) +
             L" уровней и дальше не скопирован");
    return false;
  }
  bool complete = lCopyValues(hSourceKey, hTargetKey, bNewTarget);
  // The names first: the sub-keys are copied after the listing is done.
  std::vector<std::wstring> names;
  for (DWORD index = 0;; ++index) {
    std::wstring name;
    LONG code = lEnumKeyName(hSourceKey, index, name);
    if (code == ERROR_NO_MORE_ITEMS) break;
    if (code != ERROR_SUCCESS) {
      ShowStop(CallErrorText(code, L"RegEnumKeyEx (lEnumSubKeys)"));
      complete = false;
      break;
    }
    names.push_back(std::move(name));
  }
  // A sub-key that cannot be copied does not stop its siblings.
  for (const std::wstring& name : names) {
    rt::unique_hkey source, target;
    LONG code = lOpenSubKey(hSourceKey, name, kAccessRead, source);
    if (code == ERROR_SUCCESS && lIsLink(source.get())) {
      if (!lCopyLink(source.get(), hTargetKey, name)) complete = false;
      continue;
    }
    if (code != ERROR_SUCCESS) {
      ShowStop(ErrorNo(code) + L" (" + mdlRegistry::GetRegErrorText(code) +
               L") при вызове функции RegOpenKeyEx (lOpenKey): hKeyMain=, sSubKeyName=" + name);
      complete = false;
      continue;
    }
    // The copy goes into a key of that name, never through a link there.
    DWORD disposition = REG_CREATED_NEW_KEY;
    if (!bNewTarget) {
      code = lOpenSubKey(hTargetKey, name, kAccessAll, target);
      if (code == ERROR_SUCCESS && lIsLink(target.get())) code = ERROR_ALREADY_EXISTS;
      if (code == ERROR_SUCCESS) disposition = REG_OPENED_EXISTING_KEY;
    }
    if (!target) {
      code = ::RegCreateKeyExW(hTargetKey, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               kAccessAll, nullptr, target.addressof(), &disposition);
    }
    if (code != ERROR_SUCCESS) {
      ShowStop(CallErrorText(code, L"RegCreateKeyEx (lCreateKey)") + L": hKeyMain=, sSubKeyName=" +
               name);
      complete = false;
      continue;
    }
    if (!lCopyKeyTree(source.get(), target.get(), disposition == REG_CREATED_NEW_KEY, iDepth + 1))
      complete = false;
  }
  return complete;
}

bool clsRegistry::RenameKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                            const std::wstring& sRenameString) {
  const std::wstring s = NormalKeyPath(sSubKeyName, false);
  const size_t slash = s.rfind(L'\\');
  if (slash == std::wstring::npos) return false;
  // The new name is one last part of a path.
  if (sRenameString.empty() || sRenameString.find(L'\\') != std::wstring::npos) return false;
  if (rt::TextEquals(sRenameString, s.substr(slash + 1), rt::Compare::Text)) return true;
  const std::wstring newPath = s.substr(0, slash + 1) + sRenameString;
  rt::unique_hkey existing;
  const bool bTargetExisted = lOpenKey(hKeyMain, newPath, existing, kAccessRead, false, false);
  existing.reset();
  // A key that had the new name is kept by a failed copy; one made by it goes.
  if (!CopyKey(hKeyMain, s, newPath, true)) {
    if (!bTargetExisted && !IsSameOrBelow(newPath, s)) DeleteKey(hKeyMain, newPath);
    return false;
  }
  DeleteKey(hKeyMain, s);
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
