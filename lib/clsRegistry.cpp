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
// Every name buffer offered to the platform, and every class-name buffer.
constexpr DWORD kNameBufferLength = 4096;
// The data buffer of the listing of values.
constexpr DWORD kDataBufferLength = 4096;
// Lists are counted in 16 bits.
constexpr size_t kMaxListCount = 32767;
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

bool clsRegistry::lOpenKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                           rt::unique_hkey& hKeyResult, REGSAM lAccess,
                           bool ErrorMessageIfNotExists, bool bShowAccessDenied) {
  LONG code = ::RegOpenKeyExA(hKeyMain, rt::ToAnsi(sSubKeyName).c_str(), 0, lAccess,
                              hKeyResult.addressof());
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
                             rt::unique_hkey& hKeyResult, bool bShowAccessDenied) {
  char emptyClass[] = "";
  DWORD disposition = 0;  // created or opened: both are success
  LONG code = ::RegCreateKeyExA(hKeyMain, rt::ToAnsi(sSubKeyName).c_str(), 0, emptyClass,
                                REG_OPTION_NON_VOLATILE, kAccessAll, nullptr,
                                hKeyResult.addressof(), &disposition);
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
  char name[kNameBufferLength], keyClass[kNameBufferLength];
  BYTE data[kDataBufferLength];
  LONG code = ERROR_SUCCESS;
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = kNameBufferLength;
    name[0] = '\0';
    if (bValues) {
      DWORD dataLength = kDataBufferLength, type = 0;
      code = ::RegEnumValueA(hKey, index, name, &nameLength, nullptr, &type, data, &dataLength);
    } else {
      DWORD classLength = kNameBufferLength;
      FILETIME lastWrite;
      code = ::RegEnumKeyExA(hKey, index, name, &nameLength, nullptr, keyClass, &classLength,
                             &lastWrite);
    }
    // A sub-key is listed also with 234; a value whose data do not fit ends the list.
    if (code != ERROR_SUCCESS && (bValues || code != ERROR_MORE_DATA)) break;
    if (names.size() == kMaxListCount) {
      rt::RaiseError(rt::err::Overflow);
      ShowMessage(ErrorNo(rt::ErrorState().Number) + L" в функции " + sProcedure + L": " +
                  rt::ErrorState().Description);
      code = ERROR_NO_MORE_ITEMS;
      break;
    }
    names.push_back(lTrimBuffer(name, std::min(nameLength, kNameBufferLength), false));
  }
  if (code != ERROR_NO_MORE_ITEMS)
    ShowMessage(ErrorNo(code) + (bValues ? L" при вызове функции RegEnumValue (lEnumValues)"
                                         : L" при вызове функции RegEnumKeyEx (lEnumSubKeys)"));
  const auto count = static_cast<int16_t>(names.size());
  if (count > 0) sNames = std::move(names);
  return count;
}

bool clsRegistry::lKeyValueExists(HKEY hKey, const std::wstring& sKeyValueName,
                                  int32_t* KeyValueType) {
  DWORD type = 0;
  bool exists = false;
  if (!hKey) {
    ShowMessage(L"Ошибка в функции lKeyValueExists: не определен открытый ключ.");
  } else {
    BYTE data[kDataBufferLength];
    DWORD dataLength = kDataBufferLength;
    LONG code = ::RegQueryValueExA(hKey, rt::ToAnsi(sKeyValueName).c_str(), nullptr, &type, data,
                                   &dataLength);
    exists = code == ERROR_SUCCESS;
    // Data over the buffer's 4096 bytes (234) count as a failure: the value
    // is then treated as absent.
    if (!exists && code != ERROR_FILE_NOT_FOUND)
      ShowMessage(ErrorNo(code) + L" при вызове функции RegQueryEx (lKeyValueExists): sKeyValueName=" +
                  sKeyValueName);
  }
  if (KeyValueType) *KeyValueType = exists ? static_cast<int32_t>(type) : 0;
  return exists;
}

bool clsRegistry::lDeleteValue(HKEY hKey, const std::wstring& sKeyValueName) {
  if (!hKey) {
    ShowMessage(L"Ошибка в функции lDeleteValue: не определен открытый ключ.");
    return false;
  }
  if (!lKeyValueExists(hKey, sKeyValueName)) return true;  // nothing there is deleted
  LONG code = ::RegDeleteValueA(hKey, rt::ToAnsi(sKeyValueName).c_str());
  if (code == ERROR_SUCCESS) return true;
  ShowMessage(ErrorNo(code) + L" при вызове функции RegDeleteValue (lDeleteValue): sKeyValueName=" +
              sKeyValueName);
  return false;
}

bool clsRegistry::lDeleteValues(HKEY hKey) {
  std::vector<std::wstring> names;
  lEnumValues(hKey, names);
  for (const std::wstring& name : names)
    if (!lDeleteValue(hKey, name)) return false;
  return true;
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
  rt::unique_hkey key;
  if (!lOpenKey(hKeyMain, sSubKeyName, key, kAccessAll, false, true)) return true;
  bool bChildrenGone = false;
  char name[kNameBufferLength], keyClass[kNameBufferLength];
  // Always the child at index 0: each one is gone before the next is asked for.
  for (;;) {
    DWORD nameLength = kNameBufferLength, classLength = kNameBufferLength;
    FILETIME lastWrite;
    name[0] = '\0';
    LONG code = ::RegEnumKeyExA(key.get(), 0, name, &nameLength, nullptr, keyClass, &classLength,
                                &lastWrite);
    if (code == ERROR_NO_MORE_ITEMS) {
      bChildrenGone = true;
      break;
    }
    if (code != ERROR_SUCCESS && code != ERROR_MORE_DATA) {
      ShowMessage(ErrorNo(code) + L" при вызове функции RegEnumKeyEx (DeleteKey): sSubKeyName=" +
                  sSubKeyName);
      break;
    }
    std::wstring child = lTrimBuffer(name, std::min(nameLength, kNameBufferLength), false);
    rt::unique_hkey check;
    if (!lOpenKey(key.get(), child, check, kAccessAll, false, true)) break;
    check.reset();
    if (!DeleteKey(key.get(), child)) break;
  }
  if (!lCloseKey(key) || !bChildrenGone) return false;
  LONG code = ::RegDeleteKeyA(hKeyMain, rt::ToAnsi(sSubKeyName).c_str());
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
