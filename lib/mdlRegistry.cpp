#include "lib/mdlRegistry.h"

#include "lib/clsRegistry.h"
#include "rt/Text.h"

namespace mdlRegistry {

namespace {

struct RootKey {
  HKEY hKey;
  const wchar_t* FullName;
  const wchar_t* ShortName;
};

// The performance-data root is deliberately absent.
const RootKey kRootKeys[] = {
    {HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT", L"HKCR"},
    {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", L"HKCU"},
    {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE", L"HKLM"},
    {HKEY_USERS, L"HKEY_USERS", L"HKU"},
    {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG", L"HKCC"},
    {HKEY_DYN_DATA, L"HKEY_DYN_DATA", L"HKDD"},
};

}  // namespace

std::wstring GetRootKeyName(HKEY hKey) {
  for (const RootKey& root : kRootKeys)
    if (root.hKey == hKey) return root.FullName;
  return {};
}

HKEY GetRootKeyHandle(const std::wstring& sRootKeyName) {
  const std::wstring name = rt::UCase(sRootKeyName);
  for (const RootKey& root : kRootKeys)
    if (name == root.FullName || name == root.ShortName) return root.hKey;
  return nullptr;
}

std::wstring GetRegErrorText(int32_t lErrorCode) {
  // The texts stay with these numbers also where the platform means something
  // else by them (6 is an invalid handle, 8 a lack of memory).
  switch (lErrorCode) {
    case 0: return {};
    case 1: return L"Bad DB";
    case 2: return L"Не найден";
    case 3: return L"Не открыть";
    case 4: return L"Не прочесть";
    case 5: return L"Нет доступа на запись";
    case 6: return L"Недостаточно памяти";
    case 7: return L"Arena trashed";
    case 8: return L"Отказ в доступе";
    case 87: return L"Invalid parameters";
    case 259: return L"Перечисление завершено";
    default: return L"<неизвестная ошибка>";
  }
}

clsRegistry& SharedRegistry() {
  static clsRegistry registry;
  return registry;
}

}  // namespace mdlRegistry
