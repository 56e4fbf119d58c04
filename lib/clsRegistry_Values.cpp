// clsRegistry: typed reading and writing of single values.
#include <algorithm>
#include <cmath>

#include "lib/clsRegistry.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlTypesUtils.h"
#include "rt/Error.h"
#include "rt/Locale.h"
#include "rt/Text.h"

using mdlErrorHandle::CallErrorText;
using mdlErrorHandle::ProcedureErrorText;
using mdlErrorHandle::ShowStop;

namespace {

// The text of a value read by lGetValue: a text as it is, a number in decimal.
std::wstring ValueText(const rt::Variant& value) {
  // Checked in this order: an int32 becomes its decimal digits, a wstring is returned unchanged,
  // and any other kind of variant is handed to rt::CStr.
  if (const int32_t* number = value.TryAs<int32_t>()) return rt::ToText(*number);
  if (const std::wstring* text = value.TryAs<std::wstring>()) return *text;
  return rt::CStr(value);
}

}  // namespace

// Types are grouped into families: texts (REG_SZ, REG_EXPAND_SZ), REG_BINARY, and the two DWORD
// types. A stored REG_SZ may be replaced by REG_EXPAND_SZ, but a stored REG_SZ meeting REG_DWORD
// is refused with a message. On refusal the caller writes nothing.
bool clsRegistry::lMayReplaceType(int32_t stored, int32_t type, const std::wstring& sKeyValueName) {
  auto family = [](int32_t t) {
    switch (t) {
      case REG_SZ:
      case REG_EXPAND_SZ: return 1;
      case REG_BINARY: return 2;
      case REG_DWORD:
      case REG_DWORD_BIG_ENDIAN: return 3;
      default: return 0;
    }
  };
  // A type outside the three families (family 0) matches only itself, so two different unlisted
  // types are never treated as alike.
  if (stored == type || (family(stored) != 0 && family(stored) == family(type))) return true;
  ShowStop(L"Ошибка несоответствия типов при записи в реестр: sKeyValueName = " + sKeyValueName);
  return false;
}

// The type is reset to 0 first. It stays 0 when the value is missing; in that case true is
// returned and the caller's preloaded default in value is left untouched. False comes from a
// closed key, a name outside the code page, an oversized number or an unknown type.
bool clsRegistry::lGetValue(HKEY hKey, const std::wstring& sKeyValueName, rt::Variant& value,
                            DWORD& type) {
  type = 0;
  if (!lKeyIsOpen(hKey, L"lGetValue")) return false;
  // A name outside the code page is refused with this function's message.
  std::string name;
  if (!lToAnsi(sKeyValueName, name, true, L"lGetValue")) return false;
  // One read gives the type and the data.
  int32_t found = 0;
  std::vector<BYTE> data;
  // A missing value gives true with type 0. ValueToBytes then takes its default branch, which is
  // how GetValueAsBinary reports a missing value as false.
  if (!lQueryValue(hKey, sKeyValueName, name, &found, &data)) return true;  // the default stays
  type = static_cast<DWORD>(found);
  switch (found) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_BINARY:
      // Texts and binary data both go through lTrimBuffer; its last argument is true only for
      // REG_BINARY.
      value = lTrimBuffer(reinterpret_cast<const char*>(data.data()), static_cast<DWORD>(data.size()),
                          found == REG_BINARY);
      return true;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
      // A number stored in more than four bytes does not fit (234).
      if (data.size() > sizeof(DWORD)) {
        ShowStop(CallErrorText(ERROR_MORE_DATA, L"RegQueryNumericValue (lGetValue)") + L": sKeyValueName = " +
                 sKeyValueName);
        return false;
      }
      // The bytes in memory order, also for the big-endian type.
      DWORD number = 0;
      // Fewer than four bytes fill only the low part of the zeroed number. On this little-endian
      // platform, the two bytes 34 12 give 0x1234 = 4660.
      std::copy(data.begin(), data.end(), reinterpret_cast<BYTE*>(&number));
      value = static_cast<int32_t>(number);
      return true;
    }
    default:
      ShowStop(L"Ошибка несоответствия типов при чтении из реестра: sKeyValueName = " +
               sKeyValueName);
      return false;
  }
}

// The steps run in this order: the key must be open, and the name must convert to the code page.
// The existence and type test follows, unless bKnownAbsent is set. Last comes the write chosen by
// type. Each failure shows its message and returns false before anything is written.
bool clsRegistry::lPutValue(HKEY hKey, const std::wstring& sKeyValueName, const rt::Variant& value,
                            DWORD type, bool CreateIfNotExists, bool ErrorMessageIfNotExists,
                            bool bKnownAbsent) {
  if (!lKeyIsOpen(hKey, L"lPutValue")) return false;
  std::string name;
  if (!lToAnsi(sKeyValueName, name, true, L"lPutValue")) return false;
  int32_t stored = 0;
  // bKnownAbsent saves the query when the caller knows the key is new and the name has not been
  // written. The import loop sets it only for a fresh key and a first use of a name.
  if (bKnownAbsent) {
    // nothing to compare with: the value is created
  } else if (lQueryValue(hKey, sKeyValueName, name, &stored)) {
    if (!lMayReplaceType(stored, static_cast<int32_t>(type), sKeyValueName)) return false;
  } else if (!CreateIfNotExists) {
    if (ErrorMessageIfNotExists)
      ShowStop(L"Ошибка при подключении к реестру (параметр не существует): sKeyValueName=" +
               sKeyValueName);
    return false;
  }

  std::wstring sFunction, sShown;
  LONG code = ERROR_SUCCESS;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      sFunction = L"RegSetStringValue";
      sShown = ValueText(value);
      std::string text;
      if (!lToAnsi(sShown, text, false, L"lPutValue")) return false;
      // The size counts the terminating NUL, so "abc" is stored as 4 bytes.
      code = ::RegSetValueExA(hKey, name.c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
      break;
    }
    case REG_BINARY: {
      sFunction = L"RegSetNumericValue";
      std::vector<BYTE> bytes;
      // Only a VariantArray yields bytes; any other variant writes a zero-length binary value.
      // Each item passes through rt::CLng and is cut to its low byte, so 300 is stored as 44.
      if (const rt::VariantArray* array = value.TryAs<rt::VariantArray>()) {
        bytes.reserve(array->Items.size());
        for (const rt::Variant& item : array->Items)
          bytes.push_back(static_cast<BYTE>(rt::CLng(item)));
      }
      code = ::RegSetValueExA(hKey, name.c_str(), 0, REG_BINARY, bytes.data(),
                              static_cast<DWORD>(bytes.size()));
      break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
      sFunction = L"RegSetNumericValue";
      // An int32 is taken as it is. Anything else is read from its text and rounded down by floor,
      // so 12.7 gives 12 and -0.5 gives -1.
      double number = 0;
      if (const int32_t* n = value.TryAs<int32_t>())
        number = *n;
      else
        number = std::floor(rt::LeadingNumber(ValueText(value)));
      // A number outside int32 raises the overflow error and shows this procedure's error message;
      // nothing is written.
      if (number < INT32_MIN || number > INT32_MAX) {
        rt::RaiseError(rt::err::Overflow);
        ShowStop(ProcedureErrorText(L"lPutValue"));
        return false;
      }
      // The signed value keeps its bit pattern in the DWORD, so -1 is stored as 0xFFFFFFFF.
      const DWORD data = static_cast<DWORD>(static_cast<int32_t>(number));
      code = ::RegSetValueExA(hKey, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                              sizeof data);
      break;
    }
    // This return comes after the existence and type test has already passed.
    default: return true;  // other types are not written
  }
  if (code == ERROR_SUCCESS) return true;
  ShowStop(CallErrorText(code, sFunction + L" (lPutValue)") + L": sKeyValueName=" +
           sKeyValueName + L", sKeyValue=" + sShown);
  return false;
}

// type starts at 0, so a key that cannot be opened also reports no type. lOnKey receives true
// here, while KeyValueExists passes false and GetValueType passes 0.
bool clsRegistry::lGetKeyValue(HKEY hKeyMain, const std::wstring& sSubKeyName,
                               const std::wstring& sKeyValueName, rt::Variant& value, DWORD& type,
                               REGSAM lAccess) {
  type = 0;
  // A key that cannot be opened leaves the caller's default.
  return lOnKey(hKeyMain, sSubKeyName, lAccess, true,
                [&](HKEY hKey) { return lGetValue(hKey, sKeyValueName, value, type); });
}

// CreateIfNotExists governs both the key and the value. With it, a missing key is created; without
// it, the key must already exist, and a failure message follows ErrorMessageIfNotExists. The key
// is closed after the write, whatever its result.
bool clsRegistry::lPutKeyValue(HKEY hKeyMain, const std::wstring& sSubKeyName,
                               const std::wstring& sKeyValueName, const rt::Variant& value,
                               DWORD type, bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  rt::unique_hkey key;
  if (CreateIfNotExists)
    lCreateKey(hKeyMain, sSubKeyName, key, true);
  else
    lOpenKey(hKeyMain, sSubKeyName, key, kAccessAll, ErrorMessageIfNotExists, true);
  if (!key) return false;
  bool result = lPutValue(key.get(), sKeyValueName, value, type, CreateIfNotExists,
                          ErrorMessageIfNotExists);
  lCloseKey(key);
  return result;
}

// The query uses a buffer of kDataBufferLength bytes. Any code other than success, a missing value
// included, is shown and gives 0.
int32_t clsRegistry::lGetValueType(HKEY hKey, const std::wstring& sKeyValueName) {
  if (!lKeyIsOpen(hKey, L"lGetValueType")) return 0;
  std::string name;
  if (!lToAnsi(sKeyValueName, name, true, L"lGetValueType")) return 0;
  std::vector<BYTE> data(kDataBufferLength);
  DWORD type = 0, length = kDataBufferLength;
  LONG code = ::RegQueryValueExA(hKey, name.c_str(), nullptr, &type, data.data(), &length);
  if (code == ERROR_SUCCESS) return static_cast<int32_t>(type);
  ShowStop(CallErrorText(code, L"RegQueryEx (lGetValueType)") + L": sKeyValueName=" +
           sKeyValueName);
  return 0;
}

// Text that is not numeric gives 0, and so does a number outside int32. A stored "abc" therefore
// reads as 0 in GetValueAsNumber, not as the caller's default.
int32_t clsRegistry::TextToLong(const rt::Variant& value) {
  if (!rt::IsNumeric(value)) return 0;
  const double number = std::floor(rt::LeadingNumber(ValueText(value)));
  if (number < INT32_MIN || number > INT32_MAX) return 0;
  return static_cast<int32_t>(number);
}

// Text and binary values become one byte per character through rt::AnsiCode. The DWORD types give
// the number's significant bytes, and type 0 (a missing value) or any other type returns false,
// leaving the array as it was.
bool clsRegistry::ValueToBytes(const rt::Variant& value, DWORD type,
                               std::vector<uint8_t>& bKeyValue) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_BINARY: {
      const std::wstring text = ValueText(value);
      if (text.empty()) return true;  // the array stays as it was
      bKeyValue.resize(text.size());
      for (size_t i = 0; i < text.size(); ++i) bKeyValue[i] = rt::AnsiCode(text[i]);
      return true;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
      // The hexadecimal digits without leading zeros, paired from the right
      // (least significant pair first): the number's significant bytes in
      // memory order, at least one.
      const int32_t* number = value.TryAs<int32_t>();
      // A variant that is not an int32 counts as 0 and yields the single byte 0.
      uint32_t n = number ? static_cast<uint32_t>(*number) : 0;
      bKeyValue.clear();
      // The do-while always pushes at least one byte: 0x00012345 gives 45 23 01, and 0 gives 00.
      do {
        bKeyValue.push_back(static_cast<uint8_t>(n & 0xFF));
        n >>= 8;
      } while (n != 0);
      return true;
    }
    default: return false;
  }
}

// An empty vector gives an array marked as not allocated; otherwise each byte becomes one item.
rt::Variant clsRegistry::BytesToValue(const std::vector<uint8_t>& bKeyValue) {
  rt::VariantArray array;
  array.Allocated = !bKeyValue.empty();
  array.Items.assign(bKeyValue.begin(), bKeyValue.end());
  return array;
}

// The default is loaded into value before the read. A missing value therefore returns the
// default's text, and a failed read returns the default directly.
std::wstring clsRegistry::GetValueAsString(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                           const std::wstring& sKeyValueName,
                                           const std::wstring& sDefKeyValue, REGSAM l64Or32RegKey) {
  rt::Variant value = sDefKeyValue;
  DWORD type = 0;
  if (!lGetKeyValue(hKeyMain, sSubKeyName, sKeyValueName, value, type, l64Or32RegKey))
    return sDefKeyValue;
  return ValueText(value);
}

std::wstring clsRegistry::GetCurrentValueAsString(const std::wstring& sKeyValueName,
                                                  const std::wstring& sDefKeyValue) {
  rt::Variant value = sDefKeyValue;
  DWORD type = 0;
  if (!lGetValue(hCurrentKey.get(), sKeyValueName, value, type)) return sDefKeyValue;
  return ValueText(value);
}

// The int32 default survives a missing value and passes through TextToLong unchanged.
int32_t clsRegistry::GetValueAsNumber(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                      const std::wstring& sKeyValueName, int32_t lDefKeyValue) {
  rt::Variant value = lDefKeyValue;
  DWORD type = 0;
  if (!lGetKeyValue(hKeyMain, sSubKeyName, sKeyValueName, value, type, kAccessRead))
    return lDefKeyValue;
  return TextToLong(value);
}

int32_t clsRegistry::GetCurrentValueAsNumber(const std::wstring& sKeyValueName,
                                             int32_t lDefKeyValue) {
  rt::Variant value = lDefKeyValue;
  DWORD type = 0;
  if (!lGetValue(hCurrentKey.get(), sKeyValueName, value, type)) return lDefKeyValue;
  return TextToLong(value);
}

// The default travels through GetValueAsString as text. A comma is turned into a full stop before
// parsing, so a stored "3,5" and a stored "3.5" read alike, and an empty stored text gives the
// default.
double clsRegistry::GetValueAsRealNumber(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                         const std::wstring& sKeyValueName, double dDefKeyValue) {
  const std::wstring s = GetValueAsString(hKeyMain, sSubKeyName, sKeyValueName,
                                          rt::CStr(rt::Variant(dDefKeyValue)), kAccessRead);
  if (s.empty()) return dDefKeyValue;
  return rt::LeadingNumber(rt::ReplaceAll(s, L",", L"."));
}

// The default is passed as "1" or "0". Whatever is read is upper-cased and trimmed before
// mdlTypesUtils::ToBoolean, so letter case and surrounding spaces do not matter.
bool clsRegistry::GetValueAsBoolean(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                    const std::wstring& sKeyValueName, bool bDefKeyValue) {
  const std::wstring s = GetValueAsString(hKeyMain, sSubKeyName, sKeyValueName,
                                          bDefKeyValue ? L"1" : L"0", kAccessRead);
  return mdlTypesUtils::ToBoolean(rt::Trim(rt::UCase(s)));
}

bool clsRegistry::GetCurrentValueAsBoolean(const std::wstring& sKeyValueName, bool bDefKeyValue) {
  const std::wstring s = GetCurrentValueAsString(sKeyValueName, bDefKeyValue ? L"1" : L"0");
  return mdlTypesUtils::ToBoolean(rt::Trim(rt::UCase(s)));
}

// The empty-text default plus type 0 on a missing value make ValueToBytes return false and leave
// bKeyValue unchanged.
bool clsRegistry::GetValueAsBinary(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                   const std::wstring& sKeyValueName,
                                   std::vector<uint8_t>& bKeyValue) {
  rt::Variant value = std::wstring();
  DWORD type = 0;
  if (!lGetKeyValue(hKeyMain, sSubKeyName, sKeyValueName, value, type, kAccessRead)) return false;
  return ValueToBytes(value, type, bKeyValue);
}

bool clsRegistry::GetCurrentValueAsBinary(const std::wstring& sKeyValueName,
                                          std::vector<uint8_t>& bKeyValue) {
  rt::Variant value = std::wstring();
  DWORD type = 0;
  if (!lGetValue(hCurrentKey.get(), sKeyValueName, value, type)) return false;
  return ValueToBytes(value, type, bKeyValue);
}

bool clsRegistry::PutString(HKEY hKeyMain, const std::wstring& sSubKeyName,
                            const std::wstring& sKeyValueName, const std::wstring& sKeyValue,
                            bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  return lPutKeyValue(hKeyMain, sSubKeyName, sKeyValueName, sKeyValue, REG_SZ, CreateIfNotExists,
                      ErrorMessageIfNotExists);
}

bool clsRegistry::PutCurrentString(const std::wstring& sKeyValueName, const std::wstring& sKeyValue,
                                   bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  return lPutValue(hCurrentKey.get(), sKeyValueName, sKeyValue, REG_SZ, CreateIfNotExists,
                   ErrorMessageIfNotExists);
}

bool clsRegistry::PutNumber(HKEY hKeyMain, const std::wstring& sSubKeyName,
                            const std::wstring& sKeyValueName, int32_t lKeyValue,
                            bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  return lPutKeyValue(hKeyMain, sSubKeyName, sKeyValueName, lKeyValue, REG_DWORD,
                      CreateIfNotExists, ErrorMessageIfNotExists);
}

bool clsRegistry::PutCurrentNumber(const std::wstring& sKeyValueName, int32_t lKeyValue,
                                   bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  return lPutValue(hCurrentKey.get(), sKeyValueName, lKeyValue, REG_DWORD, CreateIfNotExists,
                   ErrorMessageIfNotExists);
}

// Read back by GetValueAsRealNumber, which accepts either separator.
bool clsRegistry::PutRealNumber(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                const std::wstring& sKeyValueName, double dKeyValue,
                                bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  // The general number format of the user's locale, stored with a full stop.
  return PutString(hKeyMain, sSubKeyName, sKeyValueName,
                   rt::ReplaceAll(rt::CStr(rt::Variant(dKeyValue)), L",", L"."), CreateIfNotExists,
                   ErrorMessageIfNotExists);
}

bool clsRegistry::PutBoolean(HKEY hKeyMain, const std::wstring& sSubKeyName,
                             const std::wstring& sKeyValueName, bool bKeyValue,
                             bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  return PutString(hKeyMain, sSubKeyName, sKeyValueName, bKeyValue ? L"1" : L"0",
                   CreateIfNotExists, ErrorMessageIfNotExists);
}

bool clsRegistry::PutCurrentBoolean(const std::wstring& sKeyValueName, bool bKeyValue,
                                    bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  return PutCurrentString(sKeyValueName, bKeyValue ? L"1" : L"0", CreateIfNotExists,
                          ErrorMessageIfNotExists);
}

// An empty vector writes a zero-length REG_BINARY value, because BytesToValue gives an array with
// no items.
bool clsRegistry::PutBinary(HKEY hKeyMain, const std::wstring& sSubKeyName,
                            const std::wstring& sKeyValueName, const std::vector<uint8_t>& bKeyValue,
                            bool CreateIfNotExists, bool ErrorMessageIfNotExists) {
  return lPutKeyValue(hKeyMain, sSubKeyName, sKeyValueName, BytesToValue(bKeyValue), REG_BINARY,
                      CreateIfNotExists, ErrorMessageIfNotExists);
}

bool clsRegistry::PutCurrentBinary(const std::wstring& sKeyValueName,
                                   const std::vector<uint8_t>& bKeyValue, bool CreateIfNotExists,
                                   bool ErrorMessageIfNotExists) {
  return lPutValue(hCurrentKey.get(), sKeyValueName, BytesToValue(bKeyValue), REG_BINARY,
                   CreateIfNotExists, ErrorMessageIfNotExists);
}

// The key is opened with kAccessAll. A key that cannot be opened gives false.
bool clsRegistry::KeyValueExists(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                 const std::wstring& sKeyValueName, int32_t* KeyValueType) {
  return lOnKey(hKeyMain, sSubKeyName, kAccessAll, false,
                [&](HKEY hKey) { return lKeyValueExists(hKey, sKeyValueName, KeyValueType); });
}

bool clsRegistry::CurrentKeyValueExists(const std::wstring& sKeyValueName, int32_t* KeyValueType) {
  return lKeyValueExists(hCurrentKey.get(), sKeyValueName, KeyValueType);
}

// A key that cannot be opened gives type 0, the same as a failed query.
int32_t clsRegistry::GetValueType(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                  const std::wstring& sKeyValueName) {
  return lOnKey(hKeyMain, sSubKeyName, kAccessAll, 0,
                [&](HKEY hKey) { return lGetValueType(hKey, sKeyValueName); });
}

// No key is opened here. lGetValueType's own test reports a missing current key and returns 0.
int32_t clsRegistry::GetCurrentValueType(const std::wstring& sKeyValueName) {
  return lGetValueType(hCurrentKey.get(), sKeyValueName);
}
