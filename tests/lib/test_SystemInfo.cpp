// System information: version (old systems through Wine's per-program
// version setting), names, time zones (TZ per run), language,
// the clipboard, GUIDs.
#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>
#include <set>

#include "lib/clsRegistry.h"
#include "lib/mdlAPIUtils.h"
#include "lib/mdlAPIUtils_GUID.h"
#include "rt/Handles.h"
#include "rt/Hook.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlAPIUtils;
using tavtest::Utf8;

namespace {

// Runs the test child with args; its exit code.
DWORD RunChild(const std::wstring& args) {
  std::string line = rt::ToAnsi(L"\"" + tavtest::ExeDir() + L"tav_test_child.exe\" " + args);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return ~0u;
  rt::unique_handle process(pi.hProcess), thread(pi.hThread);
  DWORD code = ~0u;
  if (::WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) ::GetExitCodeProcess(pi.hProcess, &code);
  return code;
}

}  // namespace

TEST(Version, ThisSystemIsOfTheNtFamily) {
  WinVersionRecord v;
  ASSERT_TRUE(GetWinVersionInfo(v));
  EXPECT_EQ(v.lPlatformId, 2);
  EXPECT_GE(v.lMajorVersion, 5);
  EXPECT_GT(v.lBuildNumber, 0);
  EXPECT_EQ(v.sCSDVersion, rt::Trim(v.sCSDVersion));
  EXPECT_TRUE(IsWinNT());
  EXPECT_EQ(GetWinVersionName(v), L"Windows NT/Windows 2000");
}

TEST(Version, OldSystemsAsThePlatformReportsThem) {
  clsRegistry reg;
  const std::wstring key = L"Software\\Wine\\AppDefaults\\tav_test_child.exe";
  struct Case {
    const wchar_t* setting;
    DWORD code;  // IsWinNT, platform, major, minor as the child encodes them
    const wchar_t* name;
  } cases[] = {
      {L"win31", 0 * 10000 + 3 * 100 + 10, L"Windows 3.1"},
      {L"win95", 1 * 10000 + 4 * 100 + 0, L"Windows 95"},
      {L"win98", 1 * 10000 + 4 * 100 + 10, L"Windows 98"},
      {L"nt40", 100000 + 2 * 10000 + 4 * 100 + 0, L"Windows NT/Windows 2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.setting));
    ASSERT_TRUE(reg.PutString(HKEY_CURRENT_USER, key, L"Version", c.setting));
    DWORD code = RunChild(L"version -");
    EXPECT_EQ(code, c.code);
    WinVersionRecord v;
    v.lPlatformId = static_cast<int32_t>(code / 10000 % 10);
    v.lMinorVersion = static_cast<int32_t>(code % 100);
    EXPECT_EQ(GetWinVersionName(v), c.name);
  }
  reg.DeleteKey(HKEY_CURRENT_USER, key);
  WinVersionRecord other;
  other.lPlatformId = 3;
  EXPECT_EQ(GetWinVersionName(other), L"");
}

TEST(Names, ComputerUserAndDomain) {
  std::wstring computer = GetNetBIOSComputerName();
  ASSERT_FALSE(computer.empty());
  EXPECT_EQ(computer, rt::Trim(computer));
  EXPECT_LE(computer.size(), 15u);
  std::wstring user = GetCurrentUserName(false);
  ASSERT_FALSE(user.empty());
  // Outside a domain the account's domain is the machine.
  EXPECT_TRUE(rt::TextEquals(LookupUserDomain(user), computer, rt::Compare::Text));
  EXPECT_TRUE(rt::TextEquals(GetCurrentUserName(true), computer + L"\\" + user, rt::Compare::Text))
      << Utf8(GetCurrentUserName(true));
  EXPECT_EQ(LookupUserDomain(L""), L"");
  EXPECT_EQ(LookupUserDomain(L"Нет такого пользователя"), L"");
  // A look-alike of the account's name (a letter with diaeresis, which the
  // code page has only as a best fit) or the name with a tail after a NUL is
  // another account, not this one.
  std::wstring alike = user;
  const std::wstring plain = L"aeiouAEIOU", marked = L"äëïöüÄËÏÖÜ";
  const size_t at = alike.find_first_of(plain);
  if (at != std::wstring::npos) {
    alike[at] = marked[plain.find(alike[at])];
    EXPECT_EQ(LookupUserDomain(alike), L"") << Utf8(alike);
  }
  EXPECT_EQ(LookupUserDomain(user + std::wstring(1, L'\0') + L"x"), L"");
}

TEST(TimeZone, BiasesOfTheZoneThisRunIsIn) {
  // The zone comes from TZ of the Wine process; the test is registered once
  // per zone with TZ set (test_SystemInfo.cmake). Without TZ: UTC.
  char tz[64] = {};
  ::GetEnvironmentVariableA("TZ", tz, sizeof tz);
  std::time_t now = std::time(nullptr);
  const int month = std::gmtime(&now)->tm_mon + 1;
  const bool northernWinter = month == 12 || month <= 2, northernSummer = month >= 6 && month <= 8;
  struct Case {
    const char* tz;
    bool applies;
    int bias, fixed;
  } cases[] = {
      {"", true, 0, -240},                                   // UTC: no daylight rule
      {"UTC", true, 0, -240},
      {"Europe/Moscow", true, -180, -240},                   // no daylight rule
      {"America/New_York", northernWinter, 300, -240},       // standard time
      {"America/New_York", northernSummer, 240, -180},       // daylight time
      {"Australia/Sydney", northernWinter, -660, -180},      // daylight time
      {"Australia/Sydney", northernSummer, -600, -240},      // standard time
  };
  bool known = false;
  for (const Case& c : cases) {
    if (strcmp(c.tz, tz) != 0) continue;
    known = true;
    if (!c.applies) continue;
    EXPECT_EQ(GetTimeZoneBias(), c.bias) << tz;
    EXPECT_EQ(GetFixedTimeZoneBias(), c.fixed) << tz;
  }
  EXPECT_TRUE(known) << "no expectation for TZ=" << tz;
}

TEST(Language, SystemLanguageOfTheRunningLocale) {
  const bool russian = ::GetUserDefaultLCID() == 0x419;
  EXPECT_EQ(GetSystemDefaultLanguage(), russian ? 0x419 : 0x409);
  EXPECT_EQ(IsRussianSystemLanguage(), russian);
}

TEST(LastError, TheCodeOfThePlatform) {
  ::SetLastError(1234);
  EXPECT_EQ(GetLastErrorCode(), 1234);
  ::SetLastError(0);
  EXPECT_EQ(GetLastErrorCode(), 0);
}

TEST(Clipboard, TextCarriesTheRussianLocaleAndTheLayoutComesBack) {
  // The platform cannot make a layout current for the whole process here;
  // the stand-in switches the thread's layout and records the calls.
  static std::vector<std::pair<UINT_PTR, UINT>> calls;
  calls.clear();
  rt::ScopedHook<detail::ActivateKeyboardLayoutFn> hook(
      detail::ActivateLayout, +[](HKL hkl, UINT flags) CALLBACK -> HKL {
        calls.emplace_back(reinterpret_cast<UINT_PTR>(hkl), flags);
        ::ActivateKeyboardLayout(hkl, 0);
        // The layout before the first switch: English (United States).
        return calls.size() == 1 ? reinterpret_cast<HKL>(static_cast<UINT_PTR>(0x04090409)) : hkl;
      });
  const std::wstring text = L"Счёт № 5\r\nитого";
  ASSERT_TRUE(SetClipboardTextRussian(text));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].second, static_cast<UINT>(KLF_SETFORPROCESS));
  EXPECT_EQ(calls[1].first, 0x04090409u);

  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE ansi = ::GetClipboardData(CF_TEXT), locale = ::GetClipboardData(CF_LOCALE),
         unicode = ::GetClipboardData(CF_UNICODETEXT);
  ASSERT_TRUE(ansi && locale && unicode);
  // The plain text is in the Russian code page on every system.
  wchar_t decoded[64] = {};
  ::MultiByteToWideChar(1251, 0, static_cast<const char*>(::GlobalLock(ansi)), -1, decoded, 64);
  EXPECT_EQ(std::wstring(decoded), text);
  EXPECT_EQ(*static_cast<const LCID*>(::GlobalLock(locale)) & 0xFFFF, 0x419u);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(::GlobalLock(unicode))), text);
  ::GlobalUnlock(ansi);
  ::GlobalUnlock(locale);
  ::GlobalUnlock(unicode);
  ::CloseClipboard();
}

TEST(Guid, NewGuidsInTheRegistryForm) {
  std::set<std::wstring> seen;
  for (int i = 0; i < 20; ++i) {
    std::wstring braced = mdlAPIUtils_GUID::CreateGuidString(true);
    std::wstring bare = mdlAPIUtils_GUID::CreateGuidString(false);
    ASSERT_EQ(braced.size(), 38u);
    ASSERT_EQ(bare.size(), 36u);
    EXPECT_EQ(braced.front(), L'{');
    EXPECT_EQ(braced.back(), L'}');
    for (const std::wstring* g : {&braced, &bare})
      for (wchar_t ch : *g) EXPECT_TRUE(wcschr(L"{}-0123456789ABCDEF", ch)) << Utf8(*g);
    EXPECT_TRUE(seen.insert(braced.substr(1, 36)).second);
    EXPECT_TRUE(seen.insert(bare).second);
  }
  const GUID known = {0x0a1b2c3d, 0xe4f5, 0x6a7b, {0x8c, 0x9d, 0xae, 0xbf, 0xc0, 0xd1, 0xe2, 0xf3}};
  EXPECT_EQ(mdlAPIUtils_GUID::GuidToString(known, true), L"{0A1B2C3D-E4F5-6A7B-8C9D-AEBFC0D1E2F3}");
  EXPECT_EQ(mdlAPIUtils_GUID::GuidToString(known, false), L"0A1B2C3D-E4F5-6A7B-8C9D-AEBFC0D1E2F3");
  EXPECT_EQ(mdlAPIUtils_GUID::GuidToString(GUID{}, false), L"00000000-0000-0000-0000-000000000000");
}
