// clsRegistry: the current key, opening, creating and closing keys, listing
// and deleting keys and values.
#include "lib/clsRegistry.h"

#include <algorithm>

#include "lib/mdlErrorHandle.h"
#include "lib/mdlRegistry.h"
#include "rt/Error.h"
#include "rt/Text.h"

using mdlErrorHandle::CallErrorText;
using mdlErrorHandle::ErrorNo;
using mdlErrorHandle::ProcedureErrorText;
using mdlErrorHandle::ShowStop;
using mdlRegistry::GetRegErrorText;
using mdlRegistry::GetRootKeyName;

namespace {
// Every name buffer offered to the platform, and every class-name buffer.
constexpr DWORD kNameBufferLength = 4096;
// The longest names of a key and of a value the platform keeps.
constexpr size_t kKeyNameLength = 255;
constexpr size_t kValueNameLength = 16383;
// The longest part of a path that the ANSI calls take in one step under
// Wine (its static conversion buffer holds MAX_PATH characters).
constexpr size_t kPathPartLength = 240;
// Lists are counted in 16 bits.
constexpr size_t kMaxListCount = 32767;

// A function of the platform's native layer, which every process has loaded.
template <typename Proc>
Proc NtProc(const char* sName) {
  return reinterpret_cast<Proc>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), sName)));
}

// The platform's predefined root handles (0x80000000 and up).
bool IsPredefinedRoot(HKEY hKey) {
  const auto value = reinterpret_cast<LONG_PTR>(hKey);
  return value >= static_cast<LONG_PTR>(static_cast<LONG>(0x80000000)) &&
         value <= static_cast<LONG_PTR>(static_cast<LONG>(0x800000FF));
}
}  // namespace

bool clsRegistry::lKeyIsOpen(HKEY hKey, std::wstring_view sProcedure) {
  if (hKey) return true;
  ShowStop(L"Ошибка в функции " + std::wstring(sProcedure) + L": не определен открытый ключ.");
  return false;
}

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
                               bool bCreate, rt::unique_hkey& hKeyResult, DWORD* pDisposition,
                               DWORD lOptions) {
  auto one = [&](HKEY hParent, const std::string& sName, rt::unique_hkey& hKey, DWORD options) {
    char emptyClass[] = "";
    DWORD disposition = 0;  // created or opened: both are success
    const REGSAM sam = lWithView(hParent, sName, lAccess);
    LONG code = bCreate ? ::RegCreateKeyExA(hParent, sName.c_str(), 0, emptyClass, REG_OPTION_NON_VOLATILE,
                                            sam, nullptr, hKey.addressof(), &disposition)
                        : ::RegOpenKeyExA(hParent, sName.c_str(), options, sam, hKey.addressof());
    if (pDisposition) *pDisposition = disposition;
    return code;
  };
  LONG code = one(hKeyMain, sPath, hKeyResult, lOptions);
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
    LONG step = one(hParent ? hParent.get() : hKeyMain, part, hLevel,
                    end == std::string::npos ? lOptions : 0);
    if (step != ERROR_SUCCESS) return step;
    hParent = std::move(hLevel);
    if (end == std::string::npos) break;
    from = end + 1;
  }
  hKeyResult = std::move(hParent);
  return ERROR_SUCCESS;
}

bool clsRegistry::lToAnsi(const std::wstring& sText, std::string& out, bool bName,
                          std::wstring_view sProcedure) {
  if (rt::TryToAnsi(sText, out, bName)) return true;
  rt::RaiseError(rt::err::InvalidCall,
                 bName ? L"имя содержит символ NUL или символ, которого нет в кодовой странице ANSI"
                       : L"текст содержит символ, которого нет в кодовой странице ANSI");
  ShowStop(ProcedureErrorText(sProcedure));
  return false;
}

LONG clsRegistry::lEnumKeyName(HKEY hKey, DWORD index, std::wstring& sName) {
  // A key's name has at most 255 characters; the buffer lies on the heap,
  // as the callers recurse as deep as keys nest.
  std::wstring buffer(kKeyNameLength + 1, L'\0');
  DWORD nameLength = static_cast<DWORD>(buffer.size());
  FILETIME lastWrite;
  LONG code = ::RegEnumKeyExW(hKey, index, buffer.data(), &nameLength, nullptr, nullptr, nullptr,
                              &lastWrite);
  // 234 cannot come from a name that fits the buffer; it is no name.
  if (code == ERROR_SUCCESS) sName.assign(buffer.data(), std::min<size_t>(nameLength, kKeyNameLength));
  return code;
}

LONG clsRegistry::lOpenSubKey(HKEY hParent, const std::wstring& sName, REGSAM lAccess,
                              rt::unique_hkey& hKey) {
  return ::RegOpenKeyExW(hParent, sName.c_str(), REG_OPTION_OPEN_LINK, lAccess, hKey.addressof());
}

bool clsRegistry::lIsLink(HKEY hKey) {
  DWORD type = 0;
  return ::RegQueryValueExW(hKey, kLinkValueName, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
         type == REG_LINK;
}

LONG clsRegistry::lListValues(HKEY hKey, const std::function<bool(const std::wstring&, DWORD,
                                                                  const BYTE*, DWORD)>& visit) {
  // Buffers for the longest name and data the key holds.
  DWORD maxName = 0, maxData = 0;
  LONG code = ::RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 &maxName, &maxData, nullptr, nullptr);
  if (code != ERROR_SUCCESS) return code;
  std::wstring name(size_t{maxName} + 1, L'\0');
  std::vector<BYTE> data(std::max<DWORD>(maxData, 1));
  for (DWORD index = 0;;) {
    DWORD nameLength = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size()),
          type = 0;
    code = ::RegEnumValueW(hKey, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
    if (code == ERROR_MORE_DATA) {
      // The value grew since the key was asked: larger buffers, same value.
      name.resize(std::max(name.size(), kValueNameLength + 1));
      data.resize(std::max<size_t>(size_t{2} * data.size(), size));
      continue;
    }
    if (code != ERROR_SUCCESS) return code;
    ++index;
    if (!visit(std::wstring(name.data(), nameLength), type, data.data(), size)) return ERROR_CANCELLED;
  }
}

std::wstring clsRegistry::lKeyFullName(HKEY hKey) {
  using NtQueryKeyProc = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto ntQueryKey = NtProc<NtQueryKeyProc>("NtQueryKey");
  constexpr int kKeyNameInformation = 3;
  // The name's length in bytes, then the name.
  std::vector<ULONG> buffer(1024);
  ULONG size = 0;
  if (ntQueryKey(hKey, kKeyNameInformation, buffer.data(),
                 static_cast<ULONG>(buffer.size() * sizeof(ULONG)), &size) != 0)
    return {};
  return std::wstring(reinterpret_cast<const wchar_t*>(buffer.data() + 1), buffer[0] / sizeof(wchar_t));
}

bool clsRegistry::lDeleteTree(HKEY hKey, const std::wstring& sName) {
  using NtDeleteKeyProc = LONG(WINAPI*)(HANDLE);
  using ToDosErrorProc = ULONG(WINAPI*)(LONG);
  static const auto ntDeleteKey = NtProc<NtDeleteKeyProc>("NtDeleteKey");
  static const auto toDosError = NtProc<ToDosErrorProc>("RtlNtStatusToDosError");
  // The keys from the top one down to the one being emptied, kept on the
  // heap: no depth of nesting exhausts the stack.
  struct Level {
    rt::unique_hkey Own;  // empty for the caller's key
    HKEY Key;
    std::wstring Name;
  };
  std::vector<Level> levels;
  levels.push_back({rt::unique_hkey(), hKey, sName});
  while (!levels.empty()) {
    const HKEY key = levels.back().Key;
    // Always the child at index 0: each one is gone before the next is
    // asked for. A link has no sub-keys of its own: those listed would be
    // its target's.
    std::wstring child;
    LONG code = lIsLink(key) ? ERROR_NO_MORE_ITEMS : lEnumKeyName(key, 0, child);
    if (code == ERROR_SUCCESS) {
      rt::unique_hkey hChild;
      code = lOpenSubKey(key, child, kAccessAll | DELETE, hChild);
      if (code != ERROR_SUCCESS) {
        ShowStop(ErrorNo(code) + L" (" + GetRegErrorText(code) +
                 L") при вызове функции RegOpenKeyEx (lOpenKey): hKeyMain=, sSubKeyName=" + child);
        return false;
      }
      const HKEY raw = hChild.get();
      levels.push_back({std::move(hChild), raw, std::move(child)});
      continue;
    }
    if (code != ERROR_NO_MORE_ITEMS) {
      ShowStop(CallErrorText(code, L"RegEnumKeyEx (DeleteKey)") + L": sSubKeyName=" +
               levels.back().Name);
      return false;
    }
    // The key goes by its handle: a delete by name would follow a link.
    const LONG status = ntDeleteKey(key);
    if (status != 0) {
      ShowStop(CallErrorText(static_cast<LONG>(toDosError(status)), L"RegDeleteKey (DeleteKey)") +
               L": sSubKeyName=" + levels.back().Name);
      return false;
    }
    levels.pop_back();
  }
  return true;
}

bool clsRegistry::lOpenKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                           rt::unique_hkey& hKeyResult, REGSAM lAccess,
                           bool ErrorMessageIfNotExists, bool bShowAccessDenied, DWORD lOptions) {
  std::string name;
  // This message has always had a blank before its colon.
  if (!lToAnsi(sSubKeyName, name, true, L"lOpenKey ")) return false;
  LONG code = lRegOpenPath(hKeyMain, name, lAccess, false, hKeyResult, nullptr, lOptions);
  if (code == ERROR_SUCCESS) return true;
  if (code == ERROR_FILE_NOT_FOUND) {
    if (ErrorMessageIfNotExists)
      ShowStop(L"Ошибка при подключении к реестру (ключ не существует): hKeyMain=" +
               GetRootKeyName(hKeyMain) + L", sSubKeyName=" + sSubKeyName);
  } else if (code != ERROR_ACCESS_DENIED || bShowAccessDenied) {
    ShowStop(ErrorNo(code) + L" (" + GetRegErrorText(code) +
             L") при вызове функции RegOpenKeyEx (lOpenKey): hKeyMain=" +
             GetRootKeyName(hKeyMain) + L", sSubKeyName=" + sSubKeyName);
  }
  return false;
}

bool clsRegistry::lCreateKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                             rt::unique_hkey& hKeyResult, bool bShowAccessDenied,
                             DWORD* pDisposition) {
  std::string name;
  if (!lToAnsi(sSubKeyName, name, true, L"lCreateKey")) return false;
  LONG code = lRegOpenPath(hKeyMain, name, kAccessAll, true, hKeyResult, pDisposition);
  if (code == ERROR_SUCCESS) return true;
  if (code != ERROR_ACCESS_DENIED || bShowAccessDenied)
    ShowStop(CallErrorText(code, L"RegCreateKeyEx (lCreateKey)") + L": hKeyMain=" +
             GetRootKeyName(hKeyMain) + L", sSubKeyName=" + sSubKeyName);
  return false;
}

bool clsRegistry::lCloseKey(HKEY hKey) {
  if (!hKey) return true;
  LONG code = ::RegCloseKey(hKey);
  if (code == ERROR_SUCCESS) return true;
  ShowStop(CallErrorText(code, L"RegCloseKey"));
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
  if (!lKeyIsOpen(hKey, sProcedure)) return 0;
  std::vector<std::wstring> names;
  std::string name(kNameBufferLength, '\0');
  std::wstring wideName(kValueNameLength + 1, L'\0');
  std::vector<BYTE> data(kDataBufferLength);
  LONG code = ERROR_SUCCESS;
  for (DWORD index = 0;; ++index) {
    std::wstring sName;
    if (bValues) {
      DWORD nameLength = kNameBufferLength, dataLength = kDataBufferLength, type = 0;
      code = ::RegEnumValueA(hKey, index, name.data(), &nameLength, nullptr, &type, data.data(),
                             &dataLength);
      // A value whose data do not fit (234) ends the list. The name is the
      // wide listing's: the ANSI one gives a stand-in for a name outside
      // the code page ("Muller" for "Müller").
      if (code == ERROR_SUCCESS) {
        DWORD wideLength = static_cast<DWORD>(wideName.size());
        code = ::RegEnumValueW(hKey, index, wideName.data(), &wideLength, nullptr, nullptr, nullptr,
                               nullptr);
        sName.assign(wideName.data(), std::min<size_t>(wideLength, kValueNameLength));
      }
    } else {
      code = lEnumKeyName(hKey, index, sName);
    }
    if (code != ERROR_SUCCESS) break;
    if (names.size() == kMaxListCount) {
      rt::RaiseError(rt::err::Overflow);
      ShowStop(ProcedureErrorText(sProcedure));
      code = ERROR_NO_MORE_ITEMS;
      break;
    }
    names.push_back(std::move(sName));
  }
  if (code != ERROR_NO_MORE_ITEMS)
    ShowStop(CallErrorText(code, bValues ? L"RegEnumValue (lEnumValues)" : L"RegEnumKeyEx (lEnumSubKeys)"));
  const auto count = static_cast<int16_t>(names.size());
  if (count > 0) sNames = std::move(names);
  return count;
}

bool clsRegistry::lKeyValueExists(HKEY hKey, const std::wstring& sKeyValueName,
                                  int32_t* KeyValueType, std::vector<BYTE>* pData) {
  if (std::string name;
      lKeyIsOpen(hKey, L"lKeyValueExists") && lToAnsi(sKeyValueName, name, true, L"lKeyValueExists"))
    return lQueryValue(hKey, sKeyValueName, name, KeyValueType, pData);
  if (KeyValueType) *KeyValueType = 0;
  return false;
}

bool clsRegistry::lQueryValue(HKEY hKey, const std::wstring& sKeyValueName, const std::string& name,
                              int32_t* KeyValueType, std::vector<BYTE>* pData) {
  DWORD type = 0, dataLength = 0;
  LONG code = ERROR_SUCCESS;
  bool bRead = pData != nullptr;
  if (!bRead) {
    // Only the type is wanted: one wide query without the data, which gives
    // the type and the size (the name is the same in both forms). The size
    // is that of the ANSI data for every type but texts, whose ANSI form is
    // never longer than the wide one; a text whose wide form passes the
    // buffer is read as ANSI below, which alone tells whether it fits.
    code = ::RegQueryValueExW(hKey, sKeyValueName.c_str(), nullptr, &type, nullptr, &dataLength);
    if (code == ERROR_SUCCESS && dataLength > kDataBufferLength) {
      if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)
        bRead = true;
      else
        code = ERROR_MORE_DATA;
    }
  }
  std::vector<BYTE> data;
  if (bRead) {
    data.resize(kDataBufferLength);
    dataLength = kDataBufferLength;
    code = ::RegQueryValueExA(hKey, name.c_str(), nullptr, &type, data.data(), &dataLength);
  }
  const bool exists = code == ERROR_SUCCESS;
  // Data over the buffer's 4096 bytes (234) count as a failure: the value
  // is then treated as absent.
  if (!exists && code != ERROR_FILE_NOT_FOUND)
    ShowStop(CallErrorText(code, L"RegQueryEx (lKeyValueExists)") + L": sKeyValueName=" +
             sKeyValueName);
  if (pData) {
    data.resize(exists ? std::min(dataLength, kDataBufferLength) : 0);
    *pData = std::move(data);
  }
  if (KeyValueType) *KeyValueType = exists ? static_cast<int32_t>(type) : 0;
  return exists;
}

bool clsRegistry::lDeleteValue(HKEY hKey, const std::wstring& sKeyValueName) {
  if (!lKeyIsOpen(hKey, L"lDeleteValue")) return false;
  std::string name;
  if (!lToAnsi(sKeyValueName, name, true, L"lDeleteValue")) return false;
  // Only "not found" means absent: a value of any size is deleted, and one
  // that stays is a failure.
  LONG code = ::RegDeleteValueA(hKey, name.c_str());
  if (code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND) return true;
  ShowStop(CallErrorText(code, L"RegDeleteValue (lDeleteValue)") + L": sKeyValueName=" +
           sKeyValueName);
  return false;
}

bool clsRegistry::lDeleteValues(HKEY hKey) {
  if (!lKeyIsOpen(hKey, L"lEnumValues")) return false;
  // Always the value at index 0, listed by name only (its data are never
  // read, so no size stops the list) with the wide call, so the name is the
  // value's own, never a stand-in for it. A listed value that cannot be
  // deleted stays: that is a failure, never success.
  std::wstring name(kValueNameLength + 1, L'\0');
  for (;;) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    LONG code = ::RegEnumValueW(hKey, 0, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
    if (code == ERROR_NO_MORE_ITEMS) return true;
    if (code != ERROR_SUCCESS) {
      ShowStop(CallErrorText(code, L"RegEnumValue (lEnumValues)"));
      return false;
    }
    const std::wstring sName(name.data(), std::min<size_t>(nameLength, kValueNameLength));
    code = ::RegDeleteValueW(hKey, sName.c_str());
    if (code != ERROR_SUCCESS) {
      ShowStop(CallErrorText(code, L"RegDeleteValue (lDeleteValue)") + L": sKeyValueName=" +
               sName);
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
    ShowStop(L"Ошибка в функции DeleteKey: не указан удаляемый ключ: hKeyMain=" +
             GetRootKeyName(hKeyMain) + L", sSubKeyName=" + sSubKeyName);
    return false;
  }
  // A name without an exact ANSI form is refused, never taken as missing.
  std::string name;
  if (!lToAnsi(sSubKeyName, name, true, L"DeleteKey")) return false;
  // The key named is opened as itself: a link named goes as a link. One
  // that cannot be opened leaves nothing to delete (lOpenKey showed why).
  rt::unique_hkey key;
  if (!lOpenKey(hKeyMain, sSubKeyName, key, kAccessAll | DELETE, false, true, REG_OPTION_OPEN_LINK))
    return true;
  return lDeleteTree(key.get(), sSubKeyName);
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
