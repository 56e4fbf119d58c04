// mdlRegistry: where the maker's products keep their settings, and the proxy
// server settings they share.
#include <algorithm>
#include <cmath>

#include "lib/clsRegistry.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlRegistry.h"
#include "rt/Handles.h"
#include "rt/Text.h"

namespace mdlRegistry {

namespace {

struct ProductRoot {
  const wchar_t* Code;  // upper case
  const wchar_t* Root;
};

// Two products keep their settings under a folder name other than their code.
const ProductRoot kProductRoots[] = {
    {L"TAV", L"Software\\KEL\\TAV\\"},
    {L"SENTRY", L"Software\\KEL\\SENTRY\\"},
    {L"TAVPAYMENTS", L"Software\\KEL\\TavPayments\\"},
    {L"RWB", L"Software\\KEL\\RWV\\"},
    {L"HAULER", L"Software\\KEL\\HLR\\"},
    {L"DOCVIEW", L"Software\\KEL\\DocView\\"},
    {L"KEL", L"Software\\KEL\\"},
};

std::wstring ProxyKeyPath() {
  std::wstring code = L"KEL";
  return GetProductRegPath(L"ProxyServerSettings", code);
}

// The mode text's leading number rounded to a 16-bit integer (half to even,
// as the conversion to a 16-bit number rounds); false when it does not fit.
bool ModeFromText(const std::wstring& sText, int16_t& iMode) {
  const double number = std::nearbyint(rt::LeadingNumber(sText));
  if (number < INT16_MIN || number > INT16_MAX) return false;
  iMode = static_cast<int16_t>(number);
  return true;
}

// The scrambled password as stored, by its length: a scrambled character
// can be NUL, so the text does not end at the first one. One character per
// byte; the stored closing NUL is not part of it. Empty when missing.
std::wstring ReadScrambledPassword(const std::wstring& sKey) {
  rt::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, rt::ToAnsi(sKey).c_str(), 0, KEY_QUERY_VALUE,
                      key.addressof()) != ERROR_SUCCESS)
    return {};
  DWORD type = 0, size = 0;
  if (::RegQueryValueExA(key.get(), "SrvPwd", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return {};
  std::string bytes(size, '\0');
  if (::RegQueryValueExA(key.get(), "SrvPwd", nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                         &size) != ERROR_SUCCESS)
    return {};
  bytes.resize(std::min<size_t>(size, bytes.size()));
  if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  std::wstring text(bytes.size(), L'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = rt::AnsiChar(static_cast<unsigned char>(bytes[i]));
  return text;
}

// Whether the password comes back from its stored form as it is: each
// character has an ANSI code, and positions past 255 would scramble it
// out of a byte.
bool PasswordCanBeStored(const std::wstring& sPassword) {
  std::string ansi;
  return sPassword.size() <= 255 && rt::TryToAnsi(sPassword, ansi);
}

}  // namespace

std::wstring GetProductRegPath(const std::wstring& sSubPath, std::wstring& sProductCode) {
  if (sProductCode.empty()) sProductCode = mdlCommonUtils::GetExeName();
  const std::wstring code = rt::UCase(sProductCode);
  for (const ProductRoot& product : kProductRoots)
    if (code == product.Code) return product.Root + sSubPath;
  return L"Software\\KEL\\" + code + L"\\" + sSubPath;
}

void ReadProxySettings(int16_t& iMode, bool& bAuthIsRequired, std::wstring& sSrvAddr,
                       std::wstring& sSrvPort, std::wstring& sSrvLogin, std::wstring& sSrvPwd) {
  clsRegistry& registry = SharedRegistry();
  const std::wstring key = ProxyKeyPath();
  auto read = [&](const wchar_t* name, const wchar_t* def) {
    return registry.GetValueAsString(HKEY_CURRENT_USER, key, name, def, clsRegistry::kAccessRead);
  };
  ModeFromText(read(L"Mode", L"-1"), iMode);
  rt::Variant auth;
  if (rt::ChangeType(read(L"AuthIsRequired", L"False"), rt::vbBoolean, auth))
    bAuthIsRequired = auth.As<bool>();
  sSrvAddr = read(L"SrvAddr", L"");
  sSrvPort = read(L"SrvPort", L"");
  sSrvLogin = read(L"SrvLogin", L"");
  sSrvPwd = mdlCommonUtils::ScrambleText(ReadScrambledPassword(key));
}

void WriteProxySettings(int16_t iMode, bool bAuthIsRequired, const std::wstring& sSrvAddr,
                        const std::wstring& sSrvPort, const std::wstring& sSrvLogin,
                        const std::wstring& sSrvPwd) {
  // A password that would come back as another one is refused, and no
  // setting is changed.
  if (!PasswordCanBeStored(sSrvPwd)) {
    mdlErrorHandle::ShowStop(L"Пароль прокси-сервера не сохранен: он длиннее 255 символов или содержит символы, которых нет в кодовой странице ANSI.");
    return;
  }
  clsRegistry& registry = SharedRegistry();
  const std::wstring key = ProxyKeyPath();
  registry.PutString(HKEY_CURRENT_USER, key, L"Mode", rt::ToText(iMode));
  registry.PutString(HKEY_CURRENT_USER, key, L"AuthIsRequired", bAuthIsRequired ? L"True" : L"False");
  registry.PutString(HKEY_CURRENT_USER, key, L"SrvAddr", sSrvAddr);
  registry.PutString(HKEY_CURRENT_USER, key, L"SrvPort", sSrvPort);
  registry.PutString(HKEY_CURRENT_USER, key, L"SrvLogin", sSrvLogin);
  registry.PutString(HKEY_CURRENT_USER, key, L"SrvPwd", mdlCommonUtils::ScrambleText(sSrvPwd));
}

void InitProxySettings() {
  int16_t iMode = -1;
  ModeFromText(SharedRegistry().GetValueAsString(HKEY_CURRENT_USER, ProxyKeyPath(), L"Mode", L"-1",
                                                 clsRegistry::kAccessRead),
               iMode);
  if (iMode >= 0) return;
  WriteProxySettings(1, false, L"", L"", L"", L"");
}

}  // namespace mdlRegistry
