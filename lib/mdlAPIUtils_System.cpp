// System information: version, computer and user names, time zone, system
// language, the last error and the clipboard.
#include <windows.h>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlAPIUtils {

namespace {

// A platform buffer cut before its first NUL.
std::wstring CutAtNul(const char* buf, size_t size) {
  // The count stops at size, so a buffer with no NUL is still read only within its bounds.
  size_t n = 0;
  while (n < size && buf[n] != '\0') ++n;
  return rt::FromAnsi(std::string_view(buf, n));
}

// The same language id serves the system language test, the clipboard locale and the check before
// the keyboard layout is restored.
constexpr LANGID kRussian = 0x419;

}  // namespace

// On failure it raises InvalidCall, shows a message box and returns false, and WinVer is left
// untouched.
bool GetWinVersionInfo(WinVersionRecord& WinVer) {
  OSVERSIONINFOA info{};
  // GetVersionExA reads this size to learn which structure it was given, so it must be set before
  // the call.
  info.dwOSVersionInfoSize = sizeof info;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  BOOL ok = ::GetVersionExA(&info);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  rt::CaptureLastDllError();
  if (!ok) {
    rt::RaiseError(rt::err::InvalidCall);
    rt::MsgBox(L"Ошибка " + rt::ToText(rt::ErrorState().Number) + L" в функции GetWinVersionInfo: " +
                   rt::ErrorState().Description,
               MB_OK);
    return false;
  }
  WinVer.lMajorVersion = static_cast<int32_t>(info.dwMajorVersion);
  WinVer.lMinorVersion = static_cast<int32_t>(info.dwMinorVersion);
  WinVer.lBuildNumber = static_cast<int32_t>(info.dwBuildNumber);
  WinVer.lPlatformId = static_cast<int32_t>(info.dwPlatformId);
  // The service-pack text is a fixed array, so it is cut at its first NUL and then trimmed. It is
  // empty when there is no service pack.
  WinVer.sCSDVersion = rt::Trim(CutAtNul(info.szCSDVersion, sizeof info.szCSDVersion));
  return true;
}

bool IsWinNT() {
  WinVersionRecord v;
  // This is also false when the version call fails, after its message has been shown.
  return GetWinVersionInfo(v) && v.lPlatformId == VER_PLATFORM_WIN32_NT;
}

std::wstring GetWinVersionName(const WinVersionRecord& WinVer) {
  // Ids 0, 1 and 2 are the platform's Win32s, Windows and NT platform ids. Any other id gives an
  // empty name.
  switch (WinVer.lPlatformId) {
    case 0: return L"Windows 3.1";
    case 1: return WinVer.lMinorVersion != 0 ? L"Windows 98" : L"Windows 95";
    case 2: return L"Windows NT/Windows 2000";
    default: return {};
  }
}

std::wstring GetNetBIOSComputerName() {
  char buf[41] = {};
  // The size goes in as the buffer's capacity. On success it comes back as the name's length
  // without the NUL, so cutting at that size gives exactly the name.
  DWORD size = sizeof buf;
  if (!::GetComputerNameA(buf, &size)) {
    rt::CaptureLastDllError();
    mdlErrorHandle::ShowStop(mdlErrorHandle::ErrorNo(rt::ErrorState().LastDllError) +
                             L" в функции GetNetBIOSComputerName");
    return {};
  }
  return rt::Trim(CutAtNul(buf, size));
}

// Returns empty on failure, with no message. With bWithDomain the result is "domain\name" when a
// domain is found, and the bare name otherwise.
std::wstring GetCurrentUserName(bool bWithDomain) {
  char buf[257] = {};
  DWORD size = sizeof buf;
  if (!::GetUserNameA(buf, &size)) {
    rt::CaptureLastDllError();
    return {};
  }
  std::wstring name = CutAtNul(buf, sizeof buf);
  if (bWithDomain && !name.empty()) {
    std::wstring domain = LookupUserDomain(name);
    if (!domain.empty()) name = domain + L"\\" + name;
  }
  return name;
}

// Returns empty for an empty or unconvertible name and for any failed lookup. The SID buffer is
// filled only because the call requires one.
std::wstring LookupUserDomain(const std::wstring& sAccountName) {
  if (sAccountName.empty()) return {};
  BYTE sid[256] = {};
  DWORD sidSize = 255;
  char domain[257] = {};
  DWORD domainSize = sizeof domain;
  SID_NAME_USE use{};
  // A name the code page cannot carry exactly would be another account's.
  std::string account;
  if (!rt::TryToAnsi(sAccountName, account, true)) return {};
  BOOL ok = ::LookupAccountNameA(nullptr, account.c_str(), sid, &sidSize, domain, &domainSize, &use);
  rt::CaptureLastDllError();
  if (!ok) return {};
  return CutAtNul(domain, sizeof domain);
}

// The result is in minutes, and the platform's rule is UTC = local time + bias. For example, Bias
// 300 with DaylightBias -60 during daylight time gives 240.
int16_t GetTimeZoneBias() {
  TIME_ZONE_INFORMATION tz{};
  switch (::GetTimeZoneInformation(&tz)) {
    case TIME_ZONE_ID_DAYLIGHT: return static_cast<int16_t>(tz.Bias + tz.DaylightBias);
    case TIME_ZONE_ID_STANDARD: return static_cast<int16_t>(tz.Bias + tz.StandardBias);
    case TIME_ZONE_ID_UNKNOWN: return static_cast<int16_t>(tz.Bias);
    default: return 0;  // TIME_ZONE_ID_INVALID
  }
}

// Returns fixed values chosen only by whether daylight time is in effect, whatever the zone's own
// bias is. A failed call gives 0.
int16_t GetFixedTimeZoneBias() {
  TIME_ZONE_INFORMATION tz{};
  switch (::GetTimeZoneInformation(&tz)) {
    case TIME_ZONE_ID_DAYLIGHT: return -180;
    case TIME_ZONE_ID_STANDARD:
    case TIME_ZONE_ID_UNKNOWN: return -240;
    default: return 0;
  }
}

uint16_t GetSystemDefaultLanguage() { return ::GetSystemDefaultLangID(); }

bool IsRussianSystemLanguage() {
  const uint16_t lang = GetSystemDefaultLanguage();
  // A language id of 0 is counted as Russian too.
  return lang == kRussian || lang == 0;
}

// Reads the thread's error as it is now, so any platform call made before this one replaces it.
int32_t GetLastErrorCode() { return static_cast<int32_t>(::GetLastError()); }

// Kept as a variable so the layout call can be replaced; by default it is the platform function.
detail::ActivateKeyboardLayoutFn detail::ActivateLayout = &::ActivateKeyboardLayout;

namespace {

// A movable global block holding size bytes of data, for the clipboard.
rt::unique_hglobal GlobalCopy(const void* data, size_t size) {
  // Gives an empty handle if allocation or locking fails; in that case the wrapper frees any block
  // it allocated.
  rt::unique_hglobal mem(::GlobalAlloc(GMEM_MOVEABLE, size));
  void* p = mem ? ::GlobalLock(mem.get()) : nullptr;
  if (!p) return {};
  memcpy(p, data, size);
  ::GlobalUnlock(mem.get());
  return mem;
}

// Hands a block to the clipboard, which owns it from then on.
bool PutOnClipboard(UINT format, rt::unique_hglobal mem) {
  // The wrapper keeps ownership until SetClipboardData succeeds, so a refused block is still
  // freed. After success the block is released to the clipboard.
  if (!mem || !::SetClipboardData(format, mem.get())) return false;
  mem.release();
  return true;
}

}  // namespace

// Switches the process to the Russian keyboard layout and puts three formats on the clipboard.
// Afterwards it restores the earlier layout. It returns true only when all three formats were set.
bool SetClipboardTextRussian(const std::wstring& sText) {
  HKL russian = ::LoadKeyboardLayoutA("00000419", 0);
  HKL previous = detail::ActivateLayout(russian, KLF_SETFORPROCESS);
  rt::CaptureLastDllError();
  bool done = false;
  // EmptyClipboard must come before SetClipboardData; it also makes this program the clipboard's
  // owner.
  if (::OpenClipboard(nullptr)) {
    ::EmptyClipboard();
    // The plain text in the Russian code page, whatever the system's is, and
    // the locale that tells readers so; the text itself as well, so that
    // nothing is lost where the system's code page has no Cyrillic letters.
    constexpr UINT kRussianCodePage = 1251;
    // The length passed includes the terminating NUL, so n counts it and the converted text ends
    // in one. A failed conversion leaves a one-byte empty string.
    const int n = ::WideCharToMultiByte(kRussianCodePage, 0, sText.c_str(),
                                        static_cast<int>(sText.size() + 1), nullptr, 0, nullptr, nullptr);
    std::string ansi(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    if (n > 0)
      ::WideCharToMultiByte(kRussianCodePage, 0, sText.c_str(), static_cast<int>(sText.size() + 1),
                            ansi.data(), n, nullptr, nullptr);
    const LCID locale = MAKELCID(kRussian, SORT_DEFAULT);
    // The && chain stops at the first refusal. If CF_TEXT fails, for example, CF_UNICODETEXT and
    // CF_LOCALE are never set.
    done = PutOnClipboard(CF_TEXT, GlobalCopy(ansi.data(), ansi.size())) &&
           PutOnClipboard(CF_UNICODETEXT, GlobalCopy(sText.c_str(), (sText.size() + 1) * sizeof(wchar_t))) &&
           PutOnClipboard(CF_LOCALE, GlobalCopy(&locale, sizeof locale));
    ::CloseClipboard();
  }
  // The earlier layout is restored only when there was one and its low word is not the Russian id.
  if (previous && LOWORD(reinterpret_cast<UINT_PTR>(previous)) != kRussian)
    detail::ActivateLayout(previous, KLF_SETFORPROCESS);
  return done;
}

}  // namespace mdlAPIUtils
