// mdlKELUtils: the helpers the maker's programs share around their own
// setup and updates.
#include "lib/clsRegistry.h"
#include "lib/mdlAPIUtils.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlDateUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlINIUtils.h"
#include "lib/mdlKELUtils.h"
#include "lib/mdlRegistry.h"
#include "lib/mdlStringUtils.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Handles.h"
#include "rt/Locale.h"
#include "rt/MessagePump.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

using mdlDirAndFileUtilities::AddBackslash;
using mdlDirAndFileUtilities::ChangeCurrentDir;
using mdlDirAndFileUtilities::IsFileExist;

namespace mdlKELUtils {

namespace {

std::wstring AppFolder() { return AddBackslash(rt::AppPath()); }

std::wstring UpperExeName() { return rt::UCase(mdlCommonUtils::GetExeName()); }

// Only the yes/no answer is used; the error text IsDirExist fills is dropped.
bool DirExists(std::wstring sPath) {
  std::wstring sErrMsg;
  return mdlDirAndFileUtilities::IsDirExist(sPath, sErrMsg);
}

// A run-time error raised by the steps since the last check: noted and cleared.
bool StepFailed() {
  // The error number is read before it is cleared, so each check sees only the steps since the one
  // before; without the clear, one failure would be reported by every later check.
  const bool failed = rt::ErrorState().Number != 0;
  rt::ClearError();
  return failed;
}

// The first two parts of a version text as 16-bit integers (0 when missing
// or not a number).
void VersionParts(const rt::Variant& vVersion, int16_t& major, int16_t& minor) {
  // A number is read with the full stop as its decimal point, whatever the
  // regional settings.
  double number = 0;
  // A number 1.5 gives "1.5", so major 1, minor 5; the text "1.05" gives 1 and 5 as well.
  const std::wstring text = vVersion.IsNumeric() && rt::NumberOf(vVersion, number)
                                ? rt::GeneralNumberText(number)
                                : rt::CStr(vVersion);
  const size_t dot = text.find(L'.');
  const std::wstring first = text.substr(0, dot);
  std::wstring second;
  // The second part runs to the next dot; with none, find gives npos, the length wraps to a huge
  // value and substr takes the rest: "2.10.3" gives "10", "2.10" gives "10".
  if (dot != std::wstring::npos) second = text.substr(dot + 1, text.find(L'.', dot + 1) - dot - 1);
  auto part = [](const std::wstring& s) {
    rt::Variant number;
    // A piece that does not convert (empty, letters, beyond 16 bits) gives 0.
    return rt::ChangeType(rt::Variant(s), rt::vbInteger, number) ? number.As<int16_t>() : int16_t(0);
  };
  major = part(first);
  minor = part(second);
  // Clears any run-time error the conversions left, so it does not show up in a caller's later
  // check.
  rt::ClearError();
}

}  // namespace

namespace detail {
// Made on the first call; assigning through the returned reference changes the folder for every
// later HasSetupRights call.
std::function<std::wstring()>& SetupSystemDirHook() {
  static std::function<std::wstring()> hook = [] { return mdlDirAndFileUtilities::GetSystemDir(); };
  return hook;
}
}  // namespace detail

std::wstring GetSiblingDir(const std::wstring& sDirName) {
  // Being in the program's folder makes "..\" below mean its parent.
  if (!ChangeCurrentDir(rt::AppPath(), true)) return {};
  const std::wstring current = rt::CurDir();
  if (current.empty()) {
    mdlErrorHandle::ReportError(L"при поиске каталога " + sDirName);
    return {};
  }
  // "C:" or "C:\" has no parent: "D:\" with "DATA" looks for "D:\DATA\", while "C:\KEL\APP" looks
  // for "..\DATA\".
  const bool root = current.size() >= 1 &&
                    (current.back() == L':' || (current.size() >= 2 && current.substr(current.size() - 2) == L":\\"));
  const std::wstring base = root ? AddBackslash(current) : L"..\\";
  const std::wstring candidate = base + sDirName + L"\\";
  // Changing into the folder lets CurDir give its full path instead of the relative "..\DATA\".
  if (!DirExists(candidate) || !ChangeCurrentDir(candidate, true)) return {};
  return AddBackslash(rt::CurDir());
}

std::wstring GetDistrDir(std::wstring& sAppName) {
  // The name is only written back for the caller; the path does not depend on it.
  if (sAppName.empty()) sAppName = UpperExeName();
  const std::wstring distr = AppFolder() + L"DISTR\\";
  return DirExists(distr) ? distr : std::wstring();
}

bool IsSetupDir(std::wstring& sDir) {
  // "C:\A\B" becomes "C:\A\B\" and is searched, then "C:\A\", then "C:\"; there no earlier "\"
  // exists and the answer is false.
  sDir = AddBackslash(sDir);
  std::wstring dir = sDir;
  for (;;) {
    if (IsFileExist(dir + L"KELSETUP.EXE") || IsFileExist(dir + L"KELBAR.EXE")) return true;
    // The parent: the text up to the "\" before the final one.
    const size_t slash = dir.size() >= 2 ? dir.rfind(L'\\', dir.size() - 2) : std::wstring::npos;
    if (slash == std::wstring::npos) return false;
    dir.resize(slash + 1);
  }
}

void ShowWorkDirWarning() {
  rt::MsgBox(L"Выбранный каталог - это рабочий каталог программы. Выберите другой каталог.",
             MB_OK | MB_ICONEXCLAMATION);
}

void RunSetupProgram() {
  // Without rights nothing runs and the current directory stays as it was.
  if (!HasSetupRights()) return;
  if (!ChangeCurrentDir(rt::AppPath(), true)) return;
  const std::wstring command = AppFolder() + L"KELSETUP.EXE";
  if (!IsFileExist(command)) return;
  // The program's path quoted, so that a folder with blanks cannot start
  // another program; the wait lets the interface answer its messages.
  int32_t lProcessId = 0;
  mdlAPIUtils::RunProcess(L"\"" + command + L"\" /w /auto /hide", false, true, false, lProcessId);
}

bool HasSetupRights() {
  std::wstring instcfg = AppFolder() + L"instcfg.ini";
  // First way: in instcfg.ini, the section named after the upper-case executable has
  // KELRenewService=1, and that service is running.
  if (mdlINIUtils::ReadIniValue(L"KELRenewService", L"0", UpperExeName(), instcfg) == L"1" &&
      mdlAPIUtils::IsServiceRunning(L"", L"", L"KELRenewService"))
    return true;

  const std::wstring folder = AddBackslash(detail::SetupSystemDirHook()());
  const std::wstring probe = folder + L"keltav.tst";
  // The probe has one name, which the maker's other programs know: our
  // programs that ask at the same moment take turns, or one would find the
  // other's probe in its way and answer false. A turn that does not come
  // within the wait probes anyway.
  rt::unique_handle turn(::CreateMutexA(nullptr, FALSE, "TavSetupRightsProbe"));
  // The wait is 10000 ms; without a mutex the result is WAIT_FAILED, so no turn is owned and none
  // released.
  const DWORD wait = turn ? rt::WaitAnsweringMessages(turn.get(), 10000, false) : WAIT_FAILED;
  // WAIT_ABANDONED means the last holder ended without releasing; the turn still passes to us.
  const bool ownsTurn = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  // Earlier errors are cleared so the first StepFailed below sees only this probe's steps.
  rt::ClearError();
  bool ok = true;
  // A leftover probe is deleted first; failing to delete it means the folder cannot be changed,
  // and then nothing is written.
  if (IsFileExist(probe)) {
    rt::Kill(probe);
    ok = !StepFailed();
  }
  if (ok && !IsFileExist(probe)) {
    rt::File file;
    if (file.Open(probe, rt::OpenMode::Output)) {
      file.Print(L"test");
      file.Close();
    }
    ok = !StepFailed();
  }
  if (ok && IsFileExist(probe)) {
    rt::Kill(probe);
    ok = !StepFailed();
  }
  // The turn is released before the library step, so waiting programs need not wait for the
  // registration.
  if (ownsTurn) ::ReleaseMutex(turn.get());
  if (!ok) return false;

  const std::wstring library = folder + L"OLEAUT32.DLL";
  // A missing or unloadable library leaves the answer at true: the write test alone decides then.
  if (!IsFileExist(library)) return true;
  const rt::unique_hmodule module(::LoadLibraryA(rt::AnsiPath(library).c_str()));
  if (!module) return true;
  ok = true;
  using RegisterServer = HRESULT(STDAPICALLTYPE*)();
  if (auto registerServer =
          reinterpret_cast<RegisterServer>(reinterpret_cast<void*>(::GetProcAddress(module.get(), "DllRegisterServer"))))
    ok = registerServer() == S_OK;
  return ok;
}

std::wstring GetProductTitle(const std::wstring& sText) { return sText; }

std::wstring GetVersionText(bool bWithDate, bool bWithTitle, std::wstring& sAppName) {
  const std::wstring title = bWithTitle ? GetProductTitle(L"") : std::wstring();
  const rt::AppVersion version = rt::GetAppVersion();
  std::wstring minor = rt::ToText(version.Minor);
  // The minor part is padded to two digits: 1.5 gives "1.05", 1.12 gives "1.12".
  if (minor.size() < 2) minor.insert(0, 2 - minor.size(), L'0');
  std::wstring text = rt::ToText(version.Major) + L"." + minor;
  if (!title.empty()) text = title + L" " + text;
  if (bWithDate) {
    if (sAppName.empty()) sAppName = UpperExeName();
    std::wstring setupIni = AppFolder() + L"SETUP.INI";
    const std::wstring date = mdlINIUtils::ReadIniValue(L"VersionDate", L"", sAppName, setupIni);
    // A missing or invalid date adds nothing; only a date IsValidDate accepts follows " от ".
    if (mdlDateUtils::IsValidDate(rt::Variant(date), true)) text += L" от " + date;
  }
  return text;
}

bool CheckUpgradeFrom(const std::wstring& sPrefix, bool bDefault, std::wstring& sVersion) {
  std::wstring code;
  const std::wstring key = mdlRegistry::GetProductRegPath(L"MAIN\\UpgradeFrom", code);
  std::wstring v = mdlRegistry::SharedRegistry().GetValueAsString(
      HKEY_CURRENT_USER, key, sPrefix + L"Version", L"***", clsRegistry::kAccessRead);
  if (v != L"***") {
    // Recorded "1.5" becomes "1.05", the shape GetVersionText gives, so equal versions compare
    // equal; a value without a dot counts as none recorded.
    const size_t dot = v.find(L'.');
    if (dot == std::wstring::npos) {
      v = L"***";
    } else {
      std::wstring minor = v.substr(dot + 1);
      if (minor.size() < 2) minor.insert(0, 2 - minor.size(), L'0');
      v = v.substr(0, dot) + L"." + minor;
    }
  }
  std::wstring none;
  bool result = false;
  // Equal gives false; a differing recorded version gives true; "***" (none recorded) gives
  // bDefault.
  if (v != GetVersionText(false, false, none)) result = v != L"***" ? true : bDefault;
  sVersion = v;
  return result;
}

std::wstring GetSupportWarning(const std::wstring& sSubject, std::wstring& sOperation) {
  // The default operation text is written back to the caller.
  if (sOperation.empty()) sOperation = L"эту операцию";
  std::wstring text = L"Внимание!";
  // With empty items skipped, an empty subject leaves "Внимание!" alone; otherwise the subject
  // follows after one blank.
  mdlStringUtils::AppendToList(text, sSubject, L" ", false, 0, true);
  return text + L" Не рекомендуется выполнять " + sOperation +
         L" без предварительной консультации со службой технической поддержки ООО " +
         mdlStringUtils::QuoteText(L"КЕЛ") + L".";
}

bool AskContinueWithoutSupport() {
  std::wstring operation;
  return rt::MsgBox(GetSupportWarning(L"", operation) + L"\r\n\r\n" + L"Продолжить?",
                    MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::wstring ReadKelIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                             const std::wstring& sSectionName) {
  std::wstring file = L"KEL.INI";
  return mdlINIUtils::ReadIniValue(sKeyName, sDefault, sSectionName, file);
}

bool IsVersionAtLeast(const rt::Variant& vVersion, const rt::Variant& vMinVersion) {
  int16_t a = 0, b = 0, c = 0, d = 0;
  VersionParts(vVersion, a, b);
  VersionParts(vMinVersion, c, d);
  // Major decides first, minor only on a tie: 2.0 against 1.9 is true, 1.5 against 1.10 is false
  // since 5 < 10.
  if (a < c) return false;
  if (a == c && b < d) return false;
  return true;
}

}  // namespace mdlKELUtils
