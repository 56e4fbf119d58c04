// The registry session: keys by path or through the object's current key,
// typed values, and REGEDIT4 files written from and read into the registry.
// Every failure is shown by the class itself in the plain message box with
// the stop icon; members report it only by their result (false, 0, the
// caller's default).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/Handles.h"
#include "rt/Variant.h"

class clsRegistry {
 public:
  // Desired-access masks. Neither holds the standard rights, so a key the
  // user may read but not write cannot be opened with kAccessAll.
  static constexpr REGSAM kAccessAll = 0x3F;   // query, set, create, enumerate, notify, link
  static constexpr REGSAM kAccessRead = 0x19;  // query, enumerate, notify

  clsRegistry() = default;
  ~clsRegistry() { CloseCurrentKey(); }
  clsRegistry(const clsRegistry&) = delete;
  clsRegistry& operator=(const clsRegistry&) = delete;

  // Session and keys.
  bool OpenCurrentKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                      bool ErrorMessageIfNotExists = false);
  bool CreateCurrentKey(HKEY hKeyMain, const std::wstring& sSubKeyName);
  bool CloseCurrentKey();
  bool CurrentKeyExists() const { return static_cast<bool>(hCurrentKey); }
  bool SubKeyExists(HKEY hKeyMain, const std::wstring& sSubKeyName);
  bool CurrentSubKeyExists(const std::wstring& sSubKeyName);
  // Names in enumeration order; the list is left as it was when none is found.
  int16_t EnumSubKeys(HKEY hKeyMain, const std::wstring& sSubKeyName,
                      std::vector<std::wstring>& sKeyNames);
  int16_t EnumCurrentSubKeys(std::vector<std::wstring>& sKeyNames);
  int16_t EnumValues(HKEY hKeyMain, const std::wstring& sSubKeyName,
                     std::vector<std::wstring>& sValueNames);
  int16_t EnumCurrentValues(std::vector<std::wstring>& sValueNames);
  // The key and everything below it, deepest keys first.
  bool DeleteKey(HKEY hKeyMain, const std::wstring& sSubKeyName);
  bool DeleteValue(HKEY hKeyMain, const std::wstring& sSubKeyName, const std::wstring& sKeyValueName);
  bool DeleteCurrentValue(const std::wstring& sKeyValueName);
  bool DeleteValues(HKEY hKeyMain, const std::wstring& sSubKeyName);
  bool DeleteCurrentValues();

  // Typed values. Readers give the caller's default for a missing key or
  // value and after a failure.
  std::wstring GetValueAsString(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                const std::wstring& sKeyValueName,
                                const std::wstring& sDefKeyValue = {},
                                REGSAM l64Or32RegKey = kAccessRead);
  std::wstring GetCurrentValueAsString(const std::wstring& sKeyValueName,
                                       const std::wstring& sDefKeyValue = {});
  int32_t GetValueAsNumber(HKEY hKeyMain, const std::wstring& sSubKeyName,
                           const std::wstring& sKeyValueName, int32_t lDefKeyValue = 0);
  int32_t GetCurrentValueAsNumber(const std::wstring& sKeyValueName, int32_t lDefKeyValue = 0);
  double GetValueAsRealNumber(HKEY hKeyMain, const std::wstring& sSubKeyName,
                              const std::wstring& sKeyValueName, double dDefKeyValue = 0);
  bool GetValueAsBoolean(HKEY hKeyMain, const std::wstring& sSubKeyName,
                         const std::wstring& sKeyValueName, bool bDefKeyValue = false);
  bool GetCurrentValueAsBoolean(const std::wstring& sKeyValueName, bool bDefKeyValue = false);
  // True when bytes were delivered into bKeyValue.
  bool GetValueAsBinary(HKEY hKeyMain, const std::wstring& sSubKeyName,
                        const std::wstring& sKeyValueName, std::vector<uint8_t>& bKeyValue);
  bool GetCurrentValueAsBinary(const std::wstring& sKeyValueName, std::vector<uint8_t>& bKeyValue);

  // Writers: a missing value is created unless CreateIfNotExists is false; an
  // existing one is replaced only by a value of its own type family (texts,
  // binary, numbers).
  bool PutString(HKEY hKeyMain, const std::wstring& sSubKeyName, const std::wstring& sKeyValueName,
                 const std::wstring& sKeyValue, bool CreateIfNotExists = true,
                 bool ErrorMessageIfNotExists = false);
  bool PutCurrentString(const std::wstring& sKeyValueName, const std::wstring& sKeyValue,
                        bool CreateIfNotExists = true, bool ErrorMessageIfNotExists = false);
  bool PutNumber(HKEY hKeyMain, const std::wstring& sSubKeyName, const std::wstring& sKeyValueName,
                 int32_t lKeyValue, bool CreateIfNotExists = true,
                 bool ErrorMessageIfNotExists = false);
  bool PutCurrentNumber(const std::wstring& sKeyValueName, int32_t lKeyValue,
                        bool CreateIfNotExists = true, bool ErrorMessageIfNotExists = false);
  bool PutRealNumber(HKEY hKeyMain, const std::wstring& sSubKeyName,
                     const std::wstring& sKeyValueName, double dKeyValue,
                     bool CreateIfNotExists = true, bool ErrorMessageIfNotExists = false);
  bool PutBoolean(HKEY hKeyMain, const std::wstring& sSubKeyName, const std::wstring& sKeyValueName,
                  bool bKeyValue, bool CreateIfNotExists = true,
                  bool ErrorMessageIfNotExists = false);
  bool PutCurrentBoolean(const std::wstring& sKeyValueName, bool bKeyValue,
                         bool CreateIfNotExists = true, bool ErrorMessageIfNotExists = false);
  bool PutBinary(HKEY hKeyMain, const std::wstring& sSubKeyName, const std::wstring& sKeyValueName,
                 const std::vector<uint8_t>& bKeyValue, bool CreateIfNotExists = true,
                 bool ErrorMessageIfNotExists = false);
  bool PutCurrentBinary(const std::wstring& sKeyValueName, const std::vector<uint8_t>& bKeyValue,
                        bool CreateIfNotExists = true, bool ErrorMessageIfNotExists = false);

  // KeyValueType, when given, receives the stored type (0 when missing).
  bool KeyValueExists(HKEY hKeyMain, const std::wstring& sSubKeyName,
                      const std::wstring& sKeyValueName, int32_t* KeyValueType = nullptr);
  bool CurrentKeyValueExists(const std::wstring& sKeyValueName, int32_t* KeyValueType = nullptr);
  int32_t GetValueType(HKEY hKeyMain, const std::wstring& sSubKeyName,
                       const std::wstring& sKeyValueName);
  int32_t GetCurrentValueType(const std::wstring& sKeyValueName);

  // REGEDIT4 files. ExportKey writes the key, its values and everything below
  // it, replacing sFileName or appended to it; false only when the top key's
  // export could not write. ImportKeysFromRegFile writes the keys and values
  // of such a file through the current key; true when the whole file was read.
  bool ExportKey(HKEY hKeyMain, const std::wstring& sSubKeyName, const std::wstring& sFileName,
                 bool bAppendMode = false);
  bool ImportKeysFromRegFile(const std::wstring& sRegFile);

  // ---- Key trees: INI files into keys, copies, renames, the user's key ----
  // Each section of the INI file becomes a key below sSubKeyName, each entry
  // a text value (yes/no words as "1"/"0"); true when the file was read to
  // its end.
  bool ImportKeyFromINI(HKEY hKeyMain, const std::wstring& sSubKeyName,
                        const std::wstring& sIniFileName);
  // The values of one key into another (created when missing); bOverwrite
  // deletes the target's own values first. A key onto itself (however
  // spelled) is left as it is.
  void CopyValues(HKEY hKeyMain, const std::wstring& sSubKeyName,
                  const std::wstring& sNewSubKeyName, bool bOverwrite);
  // The key with everything below it merged into sNewSubKeyName (bOverwrite:
  // that key is replaced, and only by a complete copy). True only when every
  // value and sub-key arrived; false, with nothing copied, for a target
  // inside the source (paths compared in every spelling, and the keys
  // themselves compared).
  bool CopyKey(HKEY hKeyMain, const std::wstring& sSubKeyName, const std::wstring& sNewSubKeyName,
               bool bOverwrite);
  // Gives the key's last part the name sRenameString; the source goes only
  // when its copy is complete, and a failed rename leaves both keys as they
  // were.
  bool RenameKey(HKEY hKeyMain, const std::wstring& sSubKeyName, const std::wstring& sRenameString);
  // The current user's key below HKEY_USERS (the security identifier);
  // ".DEFAULT" outside the NT family.
  std::wstring GetCurrentUserHKUSubKey();
  // Whether the running program's own root ("...\MAIN") may be written;
  // the key is created when missing.
  bool CheckWriteAccess(HKEY hKeyMain);

 private:
  // The data buffer of every typed read of a value and of EnumValues' listing
  // (copies and the export list values of any size).
  static constexpr DWORD kDataBufferLength = 4096;
  // The platform nests keys about 512 levels deep (Wine far deeper): a copy
  // or an export that goes beyond this many levels below its key stops
  // there with a message, before the stack runs out.
  static constexpr int kMaxTreeDepth = 1024;
  // The value of a link key that names its target.
  static constexpr const wchar_t* kLinkValueName = L"SymbolicLinkValue";
  class RegFileWriter;

  // Every open, create and delete passes its mask through lWithView: the
  // 64-bit build sees the registry as the maker's 32-bit programs do, unless
  // the caller names a view itself.
  static REGSAM lWithView(HKEY hKeyMain, const std::string& sPath, REGSAM lAccess);
  // The platform's open or create of a path: one call, and a level at a
  // time when the ANSI call refuses the whole path in one step (Wine does so
  // for long ones). pDisposition, when given, tells whether the last level
  // was created.
  // lOptions (REG_OPTION_OPEN_LINK) applies to the last level only.
  static LONG lRegOpenPath(HKEY hKeyMain, const std::string& sPath, REGSAM lAccess, bool bCreate,
                           rt::unique_hkey& hKeyResult, DWORD* pDisposition = nullptr,
                           DWORD lOptions = 0);
  // The exact ANSI form of a name (bName: no NUL either) or text for the
  // platform; one that has none is an unexpected failure, shown as one of
  // sProcedure (ProcedureErrorText).
  static bool lToAnsi(const std::wstring& sText, std::string& out, bool bName,
                      std::wstring_view sProcedure);
  // The sub-key at index with the code of the platform's listing; the
  // class of a key is never asked for, and a name is given only with code 0.
  // Names are listed with the wide call: exactly as the registry keeps them.
  static LONG lEnumKeyName(HKEY hKey, DWORD index, std::wstring& sName);
  // A sub-key of an open key by its exact name, opened as itself: a link
  // is never followed.
  static LONG lOpenSubKey(HKEY hParent, const std::wstring& sName, REGSAM lAccess,
                          rt::unique_hkey& hKey);
  // Every value of the key in listing order, with the wide call: its exact
  // name, its type and its data as stored, one listing call per value.
  // visit returns false to stop. The result is ERROR_NO_MORE_ITEMS when the
  // listing reached its end, ERROR_CANCELLED when visit stopped it, else the
  // code of the failure (shown by the caller).
  static LONG lListValues(HKEY hKey, const std::function<bool(const std::wstring& sName, DWORD type,
                                                              const BYTE* data, DWORD size)>& visit);
  // Whether the key opened as itself is a link to another key.
  static bool lIsLink(HKEY hKey);
  // The key's full name in the platform's own form ("\REGISTRY\USER\..."),
  // whatever path opened it; empty when unknown.
  static std::wstring lKeyFullName(HKEY hKey);
  // The key (opened as itself, with DELETE) and everything below it,
  // deepest keys first; a link goes as a link. sName is shown on failure.
  bool lDeleteTree(HKEY hKey, const std::wstring& sName);

  bool lOpenKey(HKEY hKeyMain, const std::wstring& sSubKeyName, rt::unique_hkey& hKeyResult,
                REGSAM lAccess, bool ErrorMessageIfNotExists, bool bShowAccessDenied,
                DWORD lOptions = 0);
  bool lCreateKey(HKEY hKeyMain, const std::wstring& sSubKeyName, rt::unique_hkey& hKeyResult,
                  bool bShowAccessDenied, DWORD* pDisposition = nullptr);
  static bool lCloseKey(HKEY hKey);
  static bool lCloseKey(rt::unique_hkey& hKey) { return lCloseKey(hKey.release()); }
  // The by-path pattern: hKeyMain\sSubKeyName opened quietly, work done on
  // it, closed again; whenNotOpened when it cannot be opened.
  template <typename R, typename Work>
  R lOnKey(HKEY hKeyMain, const std::wstring& sSubKeyName, REGSAM lAccess, R whenNotOpened,
           Work work) {
    rt::unique_hkey key;
    if (!lOpenKey(hKeyMain, sSubKeyName, key, lAccess, false, true)) return whenNotOpened;
    R result = work(key.get());
    lCloseKey(key);
    return result;
  }
  int16_t lEnumSubKeys(HKEY hKey, std::vector<std::wstring>& sKeyNames);
  int16_t lEnumValues(HKEY hKey, std::vector<std::wstring>& sValueNames);
  // The listing both of them are: sub-keys, or values with bValues.
  int16_t lEnumNames(HKEY hKey, std::vector<std::wstring>& sNames, bool bValues);
  // With pData, the value's data as read (at most 4096 bytes) go there.
  bool lKeyValueExists(HKEY hKey, const std::wstring& sKeyValueName, int32_t* KeyValueType = nullptr,
                       std::vector<BYTE>* pData = nullptr);
  // lKeyValueExists on an open key with the name already in its ANSI form
  // (name); without pData only the type and the size are asked for.
  bool lQueryValue(HKEY hKey, const std::wstring& sKeyValueName, const std::string& name,
                   int32_t* KeyValueType, std::vector<BYTE>* pData = nullptr);
  bool lDeleteValue(HKEY hKey, const std::wstring& sKeyValueName);
  bool lDeleteValues(HKEY hKey);
  static std::wstring lTrimBuffer(const char* buffer, DWORD length, bool bBinary);
  // The guard of every procedure that works on a key handed in (the
  // current key among them): false, with the message, when none is open.
  static bool lKeyIsOpen(HKEY hKey, std::wstring_view sProcedure);

  // A value read is a text (types 1, 2, 3; binary data one character per
  // byte) or a Long (types 4, 5); a value written is a text, an array of
  // bytes or a number.
  bool lGetValue(HKEY hKey, const std::wstring& sKeyValueName, rt::Variant& value, DWORD& type);
  // bKnownAbsent: the caller knows that no such value exists (in a key it
  // has just created), so the existence test is left out.
  bool lPutValue(HKEY hKey, const std::wstring& sKeyValueName, const rt::Variant& value, DWORD type,
                 bool CreateIfNotExists = true, bool ErrorMessageIfNotExists = false,
                 bool bKnownAbsent = false);
  bool lGetKeyValue(HKEY hKeyMain, const std::wstring& sSubKeyName,
                    const std::wstring& sKeyValueName, rt::Variant& value, DWORD& type,
                    REGSAM lAccess);
  bool lPutKeyValue(HKEY hKeyMain, const std::wstring& sSubKeyName,
                    const std::wstring& sKeyValueName, const rt::Variant& value, DWORD type,
                    bool CreateIfNotExists, bool ErrorMessageIfNotExists);
  int32_t lGetValueType(HKEY hKey, const std::wstring& sKeyValueName);
  static int32_t TextToLong(const rt::Variant& value);
  static bool ValueToBytes(const rt::Variant& value, DWORD type, std::vector<uint8_t>& bKeyValue);
  static rt::Variant BytesToValue(const std::vector<uint8_t>& bKeyValue);

  // iDepth: the level below the exported key (see kMaxTreeDepth).
  bool ExportKeyDetailed(HKEY hKeyMain, const std::wstring& sSubKeyName,
                         const std::wstring& sFileName, const std::wstring& sParentPath,
                         RegFileWriter* file, int iDepth = 0);
  void ExportKeyValues(HKEY hKey, RegFileWriter& file);
  static std::wstring GetRegEditHeader() { return L"REGEDIT4"; }

  // Whether a value stored with type stored may be replaced by one of type:
  // the same type, or one of its family (texts, binary, numbers); when not,
  // the type-mismatch message is shown for sKeyValueName.
  bool lMayReplaceType(int32_t stored, int32_t type, const std::wstring& sKeyValueName);

  // Key trees. Each gives whether everything it was to copy arrived. Names
  // and data are listed and written with the wide calls, bytes and type as
  // stored; links are copied as links and never followed.
  // bNewTarget: the target key has just been created, so none of the values
  // exists there yet and each is written without looking for it first.
  bool lCopyValue(HKEY hTargetKey, const std::wstring& sKeyValueName, DWORD type,
                  const BYTE* data, DWORD size, bool bNewTarget);
  bool lCopyValues(HKEY hSourceKey, HKEY hTargetKey, bool bNewTarget = false);
  // iDepth: the level below the copied key (see kMaxTreeDepth).
  bool lCopyKeyTree(HKEY hSourceKey, HKEY hTargetKey, bool bNewTarget, int iDepth = 0);
  bool lCopyLink(HKEY hSourceLink, HKEY hTargetParent, const std::wstring& sName);
  // bOverwrite onto an existing key: the copy is made beside it first and
  // replaces it only when complete.
  bool lReplaceKey(HKEY hKeyMain, HKEY hSourceKey, const std::wstring& sNewSubKeyName);

  rt::unique_hkey hCurrentKey;
};
