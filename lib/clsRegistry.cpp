// clsRegistry: the current key, opening, creating and closing keys, listing
// and deleting keys and values.
#include "lib/clsRegistry.h"

#include <algorithm>

#include "lib/mdlRegistry.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/Text.h"

using mdlRegistry::GetRegErrorText;
using mdlRegistry::GetRootKeyName;

namespace {
// The longest part of a path that the ANSI calls take in one step under
// Wine (its static conversion buffer holds MAX_PATH characters).
constexpr size_t kPathPartLength = 240;
// Lists are counted in 16 bits.
constexpr size_t kMaxListCount = 32767;

// The platform's predefined root handles (0x80000000 and up).
bool IsPredefinedRoot(HKEY hKey) {
  const auto value = reinterpret_cast<LONG_PTR>(hKey);
  return value >= static_cast<LONG_PTR>(static_cast<LONG>(0x80000000)) &&
         value <= static_cast<LONG_PTR>(static_cast<LONG>(0x800000FF));
}
}  // namespace

void clsRegistry::ShowMessage(const std::wstring& sText) { rt::MsgBox(sText, MB_OK | MB_ICONSTOP); }

std::wstring clsRegistry::ErrorNo(int64_t lCode) { return L"Ошибка №" + rt::ToText(lCode); }

std::wstring clsRegistry::lTrimBuffer(const char* buffer, DWORD length, bool bBinary) {
  std::string_view bytes(buffer, length);
  if (bBinary) {
    // One character per byte, NUL bytes included.
    std::wstring text(bytes.size(), L'\0');
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = rt::AnsiChar(static_cast<unsigned char>(bytes[i]));
    return text;
  }
  return rt::FromAnsi(bytes.substr(0, bytes.find('\0')));
}

REGSAM clsRegistry::lWithView(HKEY hKeyMain, const std::string& sPath, REGSAM lAccess) {
#ifdef _WIN64
  // The 32-bit view bit where the platform keeps the views apart: below the
  // roots, except HKEY_CLASSES_ROOT (file types and their programs are one
  // key for both views, and the shell of either kind reads them there) and
  // HKEY_CURRENT_USER outside Software\Classes (one key for both views
  // there, and a create with the bit costs a call per level under Wine). A
  // key the class opened already lies in its view.
  constexpr std::string_view kClasses = "software\\classes";
  const bool bSeparate =
      IsPredefinedRoot(hKeyMain) && hKeyMain != HKEY_CLASSES_ROOT &&
      (hKeyMain != HKEY_CURRENT_USER ||
       (sPath.size() >= kClasses.size() &&
        ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, sPath.data(), static_cast<int>(kClasses.size()),
                         kClasses.data(), static_cast<int>(kClasses.size())) == CSTR_EQUAL &&
        (sPath.size() == kClasses.size() || sPath[kClasses.size()] == '\\')));
  if (bSeparate && (lAccess & (KEY_WOW64_32KEY | KEY_WOW64_64KEY)) == 0) lAccess |= KEY_WOW64_32KEY;
#else
  (void)hKeyMain;
  (void)sPath;
#endif
  return lAccess;
}

LONG clsRegistry::lRegOpenPath(HKEY hKeyMain, const std::string& sPath, REGSAM lAccess,
                               bool bCreate, rt::unique_hkey& hKeyResult, DWORD* pDisposition) {
  auto one = [&](HKEY hParent, const std::string& sName, rt::unique_hkey& hKey) {
    char emptyClass[] = "";
    DWORD disposition = 0;  // created or opened: both are success
    const REGSAM sam = lWithView(hParent, sName, lAccess);
    LONG code = bCreate ? ::RegCreateKeyExA(hParent, sName.c_str(), 0, emptyClass, REG_OPTION_NON_VOLATILE,
                                            sam, nullptr, hKey.addressof(), &disposition)
                        : ::RegOpenKeyExA(hParent, sName.c_str(), 0, sam, hKey.addressof());
    if (pDisposition) *pDisposition = disposition;
    return code;
  };
  LONG code = one(hKeyMain, sPath, hKeyResult);
  if (code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND || code == ERROR_ACCESS_DENIED ||
      sPath.find('\\') == std::string::npos)
    return code;
  // A few levels at a time, each call's part short enough for the ANSI
  // call; the first part that fails gives the code.
  rt::unique_hkey hParent;
  for (size_t from = 0;;) {
    // From this level on, as many whole levels as fit (at least one).
    size_t end = sPath.find('\\', from);
    while (end != std::string::npos) {
      const size_t next = sPath.find('\\', end + 1);
      if ((next == std::string::npos ? sPath.size() : next) - from > kPathPartLength) break;
      end = next;
    }
    const std::string part = sPath.substr(from, end == std::string::npos ? end : end - from);
    rt::unique_hkey hLevel;
    LONG step = one(hParent ? hParent.get() : hKeyMain, part, hLevel);
    if (step != ERROR_SUCCESS) return step;
    hParent = std::move(hLevel);
    if (end == std::string::npos) break;
    from = end + 1;
  }
  hKeyResult = std::move(hParent);
  return ERROR_SUCCESS;
}

bool clsRegistry::lToAnsi(const std::wstring& sText, std::string& out, bool bName,
                          const wchar_t* sTail) {
  if (rt::TryToAnsi(sText, out, bName)) return true;
  rt::RaiseError(rt::err::InvalidCall,
                 bName ? L"имя содержит символ NUL или символ, которого нет в кодовой странице ANSI"
                       : L"текст содержит символ, которого нет в кодовой странице ANSI");
  ShowMessage(ErrorNo(rt::ErrorState().Number) + sTail + rt::ErrorState().Description);
  return false;
}

LONG clsRegistry::lEnumKeyName(HKEY hKey, DWORD index, std::string& buffer, std::wstring& sName) {
  buffer.resize(kNameBufferLength);
  DWORD nameLength = kNameBufferLength;
  FILETIME lastWrite;
  LONG code = ::RegEnumKeyExA(hKey, index, buffer.data(), &nameLength, nullptr, nullptr, nullptr,
                              &lastWrite);
  // 234 cannot come from a name that fits the buffer; it is no name.
  if (code == ERROR_SUCCESS)
    sName = lTrimBuffer(buffer.data(), std::min(nameLength, kNameBufferLength), false);
  return code;
}

bool clsRegistry::lOpenKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                           rt::unique_hkey& hKeyResult, REGSAM lAccess,
                           bool ErrorMessageIfNotExists, bool bShowAccessDenied) {
  std::string name;
  if (!lToAnsi(sSubKeyName, name, true, L" в функции lOpenKey : ")) return false;
  LONG code = lRegOpenPath(hKeyMain, name, lAccess, false, hKeyResult);
  if (code == ERROR_SUCCESS) return true;
  if (code == ERROR_FILE_NOT_FOUND) {
    if (ErrorMessageIfNotExists)
      ShowMessage(L"Ошибка при подключении к реестру (ключ не существует): hKeyMain=" +
                  GetRootKeyName(hKeyMain) + L", sSubKeyName=" + sSubKeyName);
  } else if (code != ERROR_ACCESS_DENIED || bShowAccessDenied) {
    ShowMessage(ErrorNo(code) + L" (" + GetRegErrorText(code) +
                L") при вызове функции RegOpenKeyEx (lOpenKey): hKeyMain=" +
                GetRootKeyName(hKeyMain) + L", sSubKeyName=" + sSubKeyName);
  }
  return false;
}

bool clsRegistry::lCreateKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                             rt::unique_hkey& hKeyResult, bool bShowAccessDenied,
                             DWORD* pDisposition) {
  std::string name;
  if (!lToAnsi(sSubKeyName, name, true, L" в функции lCreateKey: ")) return false;
  LONG code = lRegOpenPath(hKeyMain, name, kAccessAll, true, hKeyResult, pDisposition);
  if (code == ERROR_SUCCESS) return true;
  if (code != ERROR_ACCESS_DENIED || bShowAccessDenied)
    ShowMessage(ErrorNo(code) + L" при вызове функции RegCreateKeyEx (lCreateKey): hKeyMain=" +
                GetRootKeyName(hKeyMain) + L", sSubKeyName=" + sSubKeyName);
  return false;
}

bool clsRegistry::lCloseKey(HKEY hKey) {
  if (!hKey) return true;
  LONG code = ::RegCloseKey(hKey);
  if (code == ERROR_SUCCESS) return true;
  ShowMessage(ErrorNo(code) + L" при вызове функции RegCloseKey");
  return false;
}

int16_t clsRegistry::lEnumSubKeys(HKEY hKey, std::vector<std::wstring>& sKeyNames) {
  return lEnumNames(hKey, sKeyNames, false);
}

int16_t clsRegistry::lEnumValues(HKEY hKey, std::vector<std::wstring>& sValueNames) {
  return lEnumNames(hKey, sValueNames, true);
}

int16_t clsRegistry::lEnumNames(HKEY hKey, std::vector<std::wstring>& sNames, bool bValues) {
  const std::wstring sProcedure = bValues ? L"lEnumValues" : L"lEnumSubKeys";
  if (!hKey) {
    ShowMessage(L"Ошибка в функции " + sProcedure + L": не определен открытый ключ.");
    return 0;
  }
  std::vector<std::wstring> names;
  std::string name(kNameBufferLength, '\0');
  std::vector<BYTE> data(kDataBufferLength);
  LONG code = ERROR_SUCCESS;
  for (DWORD index = 0;; ++index) {
    std::wstring sName;
    if (bValues) {
      DWORD nameLength = kNameBufferLength, dataLength = kDataBufferLength, type = 0;
      code = ::RegEnumValueA(hKey, index, name.data(), &nameLength, nullptr, &type, data.data(),
                             &dataLength);
      // A value whose data do not fit (234) ends the list.
      if (code == ERROR_SUCCESS)
        sName = lTrimBuffer(name.data(), std::min(nameLength, kNameBufferLength), false);
    } else {
      code = lEnumKeyName(hKey, index, name, sName);
    }
    if (code != ERROR_SUCCESS) break;
    if (names.size() == kMaxListCount) {
      rt::RaiseError(rt::err::Overflow);
      ShowMessage(ErrorNo(rt::ErrorState().Number) + L" в функции " + sProcedure + L": " +
                  rt::ErrorState().Description);
      code = ERROR_NO_MORE_ITEMS;
      break;
    }
    names.push_back(std::move(sName));
  }
  if (code != ERROR_NO_MORE_ITEMS)
    ShowMessage(ErrorNo(code) + (bValues ? L" при вызове функции RegEnumValue (lEnumValues)"
                                         : L" при вызове функции RegEnumKeyEx (lEnumSubKeys)"));
  const auto count = static_cast<int16_t>(names.size());
  if (count > 0) sNames = std::move(names);
  return count;
}

bool clsRegistry::lKeyValueExists(HKEY hKey, const std::wstring& sKeyValueName,
                                  int32_t* KeyValueType, std::vector<BYTE>* pData) {
  DWORD type = 0;
  bool exists = false;
  if (!hKey) {
    ShowMessage(L"Ошибка в функции lKeyValueExists: не определен открытый ключ.");
  } else if (std::string name; lToAnsi(sKeyValueName, name, true, L" в функции lKeyValueExists: ")) {
    std::vector<BYTE> data(kDataBufferLength);
    DWORD dataLength = kDataBufferLength;
    LONG code = ::RegQueryValueExA(hKey, name.c_str(), nullptr, &type, data.data(), &dataLength);
    exists = code == ERROR_SUCCESS;
    // Data over the buffer's 4096 bytes (234) count as a failure: the value
    // is then treated as absent.
    if (!exists && code != ERROR_FILE_NOT_FOUND)
      ShowMessage(ErrorNo(code) + L" при вызове функции RegQueryEx (lKeyValueExists): sKeyValueName=" +
                  sKeyValueName);
    if (pData) {
      data.resize(exists ? std::min(dataLength, kDataBufferLength) : 0);
      *pData = std::move(data);
    }
  }
  if (KeyValueType) *KeyValueType = exists ? static_cast<int32_t>(type) : 0;
  return exists;
}

bool clsRegistry::lDeleteValue(HKEY hKey, const std::wstring& sKeyValueName) {
  if (!hKey) {
    ShowMessage(L"Ошибка в функции lDeleteValue: не определен открытый ключ.");
    return false;
  }
  std::string name;
  if (!lToAnsi(sKeyValueName, name, true, L" в функции lDeleteValue: ")) return false;
  // Only "not found" means absent: a value of any size is deleted, and one
  // that stays is a failure.
  LONG code = ::RegDeleteValueA(hKey, name.c_str());
  if (code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND) return true;
  ShowMessage(ErrorNo(code) + L" при вызове функции RegDeleteValue (lDeleteValue): sKeyValueName=" +
              sKeyValueName);
  return false;
}

bool clsRegistry::lDeleteValues(HKEY hKey) {
  if (!hKey) {
    ShowMessage(L"Ошибка в функции lEnumValues: не определен открытый ключ.");
    return false;
  }
  // Always the value at index 0, listed by name only (its data are never
  // read, so no size stops the list). A listed name that cannot be deleted,
  // also one that is "not found" by the name the ANSI listing gives, stays:
  // that is a failure, never success.
  std::string name(kNameBufferLength, '\0');
  for (;;) {
    DWORD nameLength = kNameBufferLength;
    LONG code = ::RegEnumValueA(hKey, 0, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
    if (code == ERROR_NO_MORE_ITEMS) return true;
    if (code != ERROR_SUCCESS) {
      ShowMessage(ErrorNo(code) + L" при вызове функции RegEnumValue (lEnumValues)");
      return false;
    }
    nameLength = std::min(nameLength, kNameBufferLength);
    code = ::RegDeleteValueA(hKey, std::string(name.data(), nameLength).c_str());
    if (code != ERROR_SUCCESS) {
      ShowMessage(ErrorNo(code) + L" при вызове функции RegDeleteValue (lDeleteValue): sKeyValueName=" +
                  lTrimBuffer(name.data(), nameLength, false));
      return false;
    }
  }
}

bool clsRegistry::OpenCurrentKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                 bool ErrorMessageIfNotExists) {
  CloseCurrentKey();
  return lOpenKey(hKeyMain, sSubKeyName, hCurrentKey, kAccessAll, ErrorMessageIfNotExists, true);
}

bool clsRegistry::CreateCurrentKey(HKEY hKeyMain, const std::wstring& sSubKeyName) {
  CloseCurrentKey();
  return lCreateKey(hKeyMain, sSubKeyName, hCurrentKey, true);
}

bool clsRegistry::CloseCurrentKey() { return lCloseKey(hCurrentKey); }

bool clsRegistry::SubKeyExists(HKEY hKeyMain, const std::wstring& sSubKeyName) {
  return lOnKey(hKeyMain, sSubKeyName, kAccessAll, false, [](HKEY) { return true; });
}

bool clsRegistry::CurrentSubKeyExists(const std::wstring& sSubKeyName) {
  return SubKeyExists(hCurrentKey.get(), sSubKeyName);
}

int16_t clsRegistry::EnumSubKeys(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                 std::vector<std::wstring>& sKeyNames) {
  return lOnKey<int16_t>(hKeyMain, sSubKeyName, kAccessAll, 0,
                         [&](HKEY hKey) { return lEnumSubKeys(hKey, sKeyNames); });
}

int16_t clsRegistry::EnumCurrentSubKeys(std::vector<std::wstring>& sKeyNames) {
  return lEnumSubKeys(hCurrentKey.get(), sKeyNames);
}

int16_t clsRegistry::EnumValues(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                std::vector<std::wstring>& sValueNames) {
  return lOnKey<int16_t>(hKeyMain, sSubKeyName, kAccessAll, 0,
                         [&](HKEY hKey) { return lEnumValues(hKey, sValueNames); });
}

int16_t clsRegistry::EnumCurrentValues(std::vector<std::wstring>& sValueNames) {
  return lEnumValues(hCurrentKey.get(), sValueNames);
}

bool clsRegistry::DeleteKey(HKEY hKeyMain, const std::wstring& sSubKeyName) {
  // An empty or blank path below a root would name the root's whole branch.
  if (IsPredefinedRoot(hKeyMain) &&
      sSubKeyName.find_first_not_of(L" \\") == std::wstring::npos) {
    ShowMessage(L"Ошибка в функции DeleteKey: не указан удаляемый ключ: hKeyMain=" +
                GetRootKeyName(hKeyMain) + L", sSubKeyName=" + sSubKeyName);
    return false;
  }
  // A name without an exact ANSI form is refused, never taken as missing.
  std::string name;
  if (!lToAnsi(sSubKeyName, name, true, L" в функции DeleteKey: ")) return false;
  rt::unique_hkey key;
  if (!lOpenKey(hKeyMain, sSubKeyName, key, kAccessAll, false, true)) return true;
  bool bChildrenGone = false;
  // The name buffer lies on the heap: the recursion goes as deep as the
  // platform nests keys (512 levels).
  std::string buffer;
  // Always the child at index 0: each one is gone before the next is asked for.
  for (;;) {
    std::wstring child;
    LONG code = lEnumKeyName(key.get(), 0, buffer, child);
    if (code == ERROR_NO_MORE_ITEMS) {
      bChildrenGone = true;
      break;
    }
    if (code != ERROR_SUCCESS) {
      ShowMessage(ErrorNo(code) + L" при вызове функции RegEnumKeyEx (DeleteKey): sSubKeyName=" +
                  sSubKeyName);
      break;
    }
    rt::unique_hkey check;
    if (!lOpenKey(key.get(), child, check, kAccessAll, false, true)) break;
    check.reset();
    if (!DeleteKey(key.get(), child)) break;
  }
  if (!lCloseKey(key) || !bChildrenGone) return false;
  // A path the ANSI call refuses in one step is deleted as the last level
  // of its parent.
  LONG code = ::RegDeleteKeyExA(hKeyMain, name.c_str(), lWithView(hKeyMain, name, 0), 0);
  if (const size_t slash = name.rfind('\\');
      code != ERROR_SUCCESS && code != ERROR_ACCESS_DENIED && slash != std::string::npos) {
    rt::unique_hkey parent;
    if (lRegOpenPath(hKeyMain, name.substr(0, slash), kAccessAll, false, parent) == ERROR_SUCCESS)
      code = ::RegDeleteKeyExA(parent.get(), name.c_str() + slash + 1, 0, 0);
  }
  if (code == ERROR_SUCCESS) return true;
  ShowMessage(ErrorNo(code) + L" при вызове функции RegDeleteKey (DeleteKey): sSubKeyName=" +
              sSubKeyName);
  return false;
}

bool clsRegistry::DeleteValue(HKEY hKeyMain, const std::wstring& sSubKeyName,
                              const std::wstring& sKeyValueName) {
  return lOnKey(hKeyMain, sSubKeyName, kAccessAll, false,
                [&](HKEY hKey) { return lDeleteValue(hKey, sKeyValueName); });
}

bool clsRegistry::DeleteCurrentValue(const std::wstring& sKeyValueName) {
  return lDeleteValue(hCurrentKey.get(), sKeyValueName);
}

bool clsRegistry::DeleteValues(HKEY hKeyMain, const std::wstring& sSubKeyName) {
  return lOnKey(hKeyMain, sSubKeyName, kAccessAll, true,
                [&](HKEY hKey) { return lDeleteValues(hKey); });
}

bool clsRegistry::DeleteCurrentValues() { return lDeleteValues(hCurrentKey.get()); }
