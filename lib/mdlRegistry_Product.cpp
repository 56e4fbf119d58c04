// mdlRegistry: where the maker's products keep their settings, and the proxy
// server settings they share.
#include <cmath>

#include "lib/clsRegistry.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlRegistry.h"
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
  sSrvPwd = mdlCommonUtils::ScrambleText(read(L"SrvPwd", L""));
}

void WriteProxySettings(int16_t iMode, bool bAuthIsRequired, const std::wstring& sSrvAddr,
                        const std::wstring& sSrvPort, const std::wstring& sSrvLogin,
                        const std::wstring& sSrvPwd) {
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
