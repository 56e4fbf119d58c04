// Product registry roots and the proxy server settings that the maker's
// programs share, in the real registry of the test prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include "RegistryTestSupport.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlRegistry.h"
#include "support/TestSupport.h"

using namespace regtest;
using tavtest::Utf8;

namespace {

const wchar_t kProxyKey[] = L"Software\\KEL\\ProxyServerSettings";

// The proxy key removed before and after a test.
struct NoProxyKey {
  NoProxyKey() { Remove(); }
  ~NoProxyKey() { Remove(); }
  static void Remove() { ::RegDeleteTreeA(HKCU, A(kProxyKey).c_str()); }
};

struct Proxy {
  int16_t Mode = 99;
  bool Auth = true;
  std::wstring Addr = L"x", Port = L"x", Login = L"x", Pwd = L"x";
  void Read() { mdlRegistry::ReadProxySettings(Mode, Auth, Addr, Port, Login, Pwd); }
};

}  // namespace

TEST(ProductSettings, RootPathsByProductCode) {
  struct {
    const wchar_t* code;
    const wchar_t* path;
  } cases[] = {
      {L"tav", L"Software\\KEL\\TAV\\MAIN"},         {L"Sentry", L"Software\\KEL\\SENTRY\\MAIN"},
      {L"TAVPAYMENTS", L"Software\\KEL\\TavPayments\\MAIN"},
      {L"rwb", L"Software\\KEL\\RWV\\MAIN"},         {L"hauler", L"Software\\KEL\\HLR\\MAIN"},
      {L"DocView", L"Software\\KEL\\DocView\\MAIN"}, {L"kel", L"Software\\KEL\\MAIN"},
      {L"abc", L"Software\\KEL\\ABC\\MAIN"},         {L"таможня", L"Software\\KEL\\ТАМОЖНЯ\\MAIN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.code));
    std::wstring code = c.code;
    EXPECT_EQ(mdlRegistry::GetProductRegPath(L"MAIN", code), c.path);
    EXPECT_EQ(code, c.code);
  }
  // The running program, with its name written back as the platform gives it.
  std::wstring code;
  EXPECT_EQ(mdlRegistry::GetProductRegPath(L"MAIN\\ЭД-2", code),
            L"Software\\KEL\\TEST_PRODUCTSETTINGS\\MAIN\\ЭД-2");
  EXPECT_EQ(code, mdlCommonUtils::GetExeName());
  EXPECT_EQ(code, L"test_ProductSettings");
}

TEST(ProductSettings, ProxySettingsNeverMadeReadAsDefaultsAndAreInitialisedOnce) {
  NoProxyKey guard;
  tavtest::MessageBoxRecorder boxes;
  Proxy proxy;
  proxy.Read();
  EXPECT_EQ(proxy.Mode, -1);
  EXPECT_FALSE(proxy.Auth);
  EXPECT_EQ(proxy.Addr + proxy.Port + proxy.Login + proxy.Pwd, L"");
  EXPECT_FALSE(KeyExists(kProxyKey));

  mdlRegistry::InitProxySettings();
  Snapshot expected = {{"",
                        {{"Mode", Sz("1")}, {"AuthIsRequired", Sz("False")}, {"SrvAddr", Sz("")},
                         {"SrvPort", Sz("")}, {"SrvLogin", Sz("")}, {"SrvPwd", Sz("")}}}};
  EXPECT_EQ(TakeSnapshot(kProxyKey), expected);
  SetRaw(kProxyKey, "Mode", Sz("0"));
  mdlRegistry::InitProxySettings();
  EXPECT_EQ(GetRaw(kProxyKey, "Mode"), Sz("0"));
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(ProductSettings, ProxySettingsRoundTripWithThePasswordScrambled) {
  NoProxyKey guard;
  tavtest::MessageBoxRecorder boxes;
  const std::wstring password = L"Пароль-123 !~";
  mdlRegistry::WriteProxySettings(3, true, L"proxy.local", L"3128", L"Иванов", password);
  EXPECT_EQ(GetRaw(kProxyKey, "Mode"), Sz("3"));
  EXPECT_EQ(GetRaw(kProxyKey, "AuthIsRequired"), Sz("True"));
  // Stored in the form the other programs read: each byte XOR its position.
  std::string scrambled = A(password);
  for (size_t i = 0; i < scrambled.size(); ++i) scrambled[i] ^= static_cast<char>(i + 1);
  EXPECT_EQ(GetRaw(kProxyKey, "SrvPwd"), Sz(scrambled));
  Proxy proxy;
  proxy.Read();
  EXPECT_EQ(proxy.Mode, 3);
  EXPECT_TRUE(proxy.Auth);
  EXPECT_EQ(proxy.Addr, L"proxy.local");
  EXPECT_EQ(proxy.Port, L"3128");
  EXPECT_EQ(proxy.Login, L"Иванов");
  EXPECT_EQ(proxy.Pwd, password);

  // Passwords read back exactly: a character that scrambles to NUL (code
  // 33 at position 33), one that scrambles to a byte the code page leaves
  // unassigned, the longest that can be stored.
  for (const std::wstring& exact : {std::wstring(32, L'a') + L"!bcd", std::wstring(L"\x2122x"),
                                    std::wstring(255, L'z')}) {
    mdlRegistry::WriteProxySettings(3, true, L"proxy.local", L"3128", L"Иванов", exact);
    proxy.Read();
    EXPECT_EQ(proxy.Pwd, exact) << Utf8(exact);
  }
  // One that would come back as another is refused; nothing is written.
  EXPECT_TRUE(boxes.Calls.empty());
  const Snapshot stored = TakeSnapshot(kProxyKey);
  for (const std::wstring& refused : {std::wstring(L"p\x00e4ss-слово"), std::wstring(256, L'z')}) {
    mdlRegistry::WriteProxySettings(1, false, L"other", L"1", L"other", refused);
    EXPECT_EQ(TakeSnapshot(kProxyKey), stored) << Utf8(refused);
  }
  EXPECT_EQ(boxes.Calls.size(), 2u);
  mdlRegistry::WriteProxySettings(3, true, L"proxy.local", L"3128", L"Иванов", password);
  boxes.Calls.clear();

  // Stored texts as other programs may leave them: a mode with a fraction,
  // a mode that is no 16-bit number and an unreadable flag keep the
  // caller's values.
  struct {
    const char* mode;
    const char* auth;
    int16_t expectedMode;
    bool expectedAuth;
  } cases[] = {{"2.5", "true", 2, true}, {"3.5 x", "0", 4, false}, {"-1", "-1", -1, true},
               {"70000", "maybe", 7, false}, {"", "FALSE", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SetRaw(kProxyKey, "Mode", Sz(c.mode));
    SetRaw(kProxyKey, "AuthIsRequired", Sz(c.auth));
    proxy.Mode = 7;
    proxy.Auth = false;
    proxy.Read();
    EXPECT_EQ(proxy.Mode, c.expectedMode);
    EXPECT_EQ(proxy.Auth, c.expectedAuth);
  }
  EXPECT_TRUE(boxes.Calls.empty());
}
