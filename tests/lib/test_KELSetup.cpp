// Product setup helpers: sibling, distribution and setup folders, the silent
// run of the setup program (a stand-in of ours named KELSETUP.EXE) and the
// wait for it, the setup-rights test with a real service and the real
// system folder, version texts, the upgrade check and the support warning.
// The test program's version is 1.5 (test_KELSetup.rc).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "RegistryTestSupport.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlKELUtils.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Hook.h"
#include "support/TestSupport.h"

using namespace mdlKELUtils;
using tavtest::Utf8;

namespace {

// The header of the section named after the test program, which the later checks show as the app
// name TEST_KELSETUP.
const std::wstring kSection = L"[TEST_KELSETUP]\r\n";

// A file beside the test program for as long as the guard lives.
struct FileBeside {
  // The file is deleted both when the guard is built and when it is destroyed, so the test starts
  // and ends without it.
  explicit FileBeside(const std::wstring& name) : path(tavtest::ExeDir() + name) { Remove(); }
  ~FileBeside() { Remove(); }
  void Remove() const { ::DeleteFileA(rt::ToAnsi(path).c_str()); }
  std::wstring path;
};

// The system folder of the rights test replaced for as long as it lives.
struct SystemDir {
  // Hooks the library's lookup of the system folder to return dir until destruction.
  explicit SystemDir(std::wstring dir)
      : hook(detail::SetupSystemDirHook(), [dir] { return dir; }) {}
  rt::ScopedHook<std::function<std::wstring()>> hook;
};

// Returns kernel plus user time of this process in 100 ns units, each FILETIME's two halves joined
// into 64 bits.
uint64_t ProcessorTime() {
  FILETIME created, exited, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ticks = [](const FILETIME& f) { return (uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  return ticks(kernel) + ticks(user);
}

// Installs the test service under a name for as long as it lives, started.
struct RunningService {
  // Creating a service needs administrative rights. On failure service stays null, and the test's
  // assertion reports GetLastError.
  explicit RunningService(const std::string& name) {
    manager = ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    const std::string binary = rt::ToAnsi(L"\"" + tavtest::ExeDir() + L"tav_test_service.exe\"");
    service = ::CreateServiceA(manager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                               SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                               binary.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!service) return;
    ::StartServiceA(service, 0, nullptr);
    // Polls up to 200 times, 50 ms apart, about ten seconds, until the service reports running.
    for (int i = 0; i < 200; ++i, ::Sleep(50)) {
      SERVICE_STATUS s{};
      if (::QueryServiceStatus(service, &s) && s.dwCurrentState == SERVICE_RUNNING) break;
    }
  }
  // Stops the service, waits for it to stop in the same way, then deletes it and closes both
  // handles.
  ~RunningService() {
    if (service) {
      SERVICE_STATUS s{};
      ::ControlService(service, SERVICE_CONTROL_STOP, &s);
      for (int i = 0; i < 200 && ::QueryServiceStatus(service, &s) && s.dwCurrentState != SERVICE_STOPPED; ++i)
        ::Sleep(50);
      ::DeleteService(service);
      ::CloseServiceHandle(service);
    }
    if (manager) ::CloseServiceHandle(manager);
  }
  SC_HANDLE manager = nullptr, service = nullptr;
};

}  // namespace

TEST(KELSetup, SetupProgramRunsSilentlyWhileTheWindowKeepsAnswering) {
  FileBeside setup(L"KELSETUP.EXE"), log(L"kelsetup.log");
  // No setup program: nothing starts.
  RunSetupProgram();
  EXPECT_FALSE(tavtest::FileExists(log.path));

  // The test's helper program is copied under the setup name. With TAV_KELSETUP_MS at 1500, the
  // run below is expected to take at least 1400 ms.
  ASSERT_TRUE(::CopyFileA(rt::ToAnsi(tavtest::ExeDir() + L"tav_kelsetup.exe").c_str(),
                          rt::ToAnsi(setup.path).c_str(), FALSE));
  ::SetEnvironmentVariableA("TAV_KELSETUP_MS", "1500");
  // A window of the test's thread whose timer must keep firing during the wait.
  HWND window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // Static because a captureless timer callback cannot reach a local variable; it is reset to 0 on
  // every run.
  static int ticks = 0;
  ticks = 0;
  ::SetTimer(window, 1, 100, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK { ++ticks; });
  // Processor time and wall time are both measured around the call alone.
  const uint64_t cpuBefore = ProcessorTime();
  const auto start = std::chrono::steady_clock::now();
  RunSetupProgram();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const uint64_t cpu = ProcessorTime() - cpuBefore;
  ::DestroyWindow(window);

  // A tick every 100 ms over at least 1.4 s would give about 14; at least 5 shows messages were
  // still being handled during the wait.
  EXPECT_GE(elapsed, std::chrono::milliseconds(1400));
  EXPECT_GE(ticks, 5);
  // The wait sleeps: far less processor time than the wall time it took.
  EXPECT_LT(cpu, 3000000u) << "processor time in 100 ns: " << cpu;
  std::ifstream in(rt::ToAnsi(log.path));
  std::stringstream recorded;
  recorded << in.rdbuf();
  // The helper records its command line: the quoted path followed by the switches /w /auto /hide.
  const std::wstring expected = L"\"" + setup.path + L"\" /w /auto /hide\n";
  EXPECT_EQ(recorded.str(), rt::ToAnsi(expected));
  // The current directory is left at the program's folder.
  EXPECT_EQ(mdlDirAndFileUtilities::AddBackslash(rt::CurDir()), tavtest::ExeDir());
}

TEST(KELSetup, SetupRightsByTheSystemFolderAndTheRenewService) {
  tavtest::MessageBoxRecorder boxes;
  // The real system folder of the prefix: written, and the library registers.
  const std::wstring probe = mdlDirAndFileUtilities::GetSystemDir() + L"keltav.tst";
  // In the real system folder the probe file is written and removed again.
  EXPECT_TRUE(HasSetupRights());
  EXPECT_FALSE(tavtest::FileExists(probe));

  tavtest::TempDir dir;
  tavtest::WriteTextFile(dir / L"keltav.tst", L"old");
  tavtest::WriteBytes(dir / L"locked\\keltav.tst", "old");
  ::SetFileAttributesA(rt::ToAnsi(dir / L"locked\\keltav.tst").c_str(), FILE_ATTRIBUTE_READONLY);
  tavtest::WriteBytes(dir / L"notdll\\OLEAUT32.DLL", "not a library");
  struct {
    std::wstring folder;
    bool expected;
  } cases[] = {
      {dir.Path(), true},                  // a probe left behind is replaced; no library
      {dir / L"missing\\", false},         // cannot be written
      {dir / L"locked\\", false},          // the old probe cannot be deleted
      {dir / L"notdll\\", true},           // a library that does not load proves nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.folder));
    SystemDir system(c.folder);
    EXPECT_EQ(HasSetupRights(), c.expected);
    // A failed probe leaves no runtime error behind.
    EXPECT_EQ(rt::ErrorState().Number, 0);
    if (c.expected) {
      EXPECT_FALSE(tavtest::FileExists(c.folder + L"keltav.tst"));
    }
  }
  ::SetFileAttributesA(rt::ToAnsi(dir / L"locked\\keltav.tst").c_str(), FILE_ATTRIBUTE_NORMAL);

  // The renew service installs: true without touching the system folder.
  FileBeside instcfg(L"instcfg.ini");
  // instcfg.ini beside the program sets KELRenewService=1 under the program's section. With the
  // system folder unwritable, the answer then depends on that service running.
  tavtest::WriteTextFile(instcfg.path, kSection + L"KELRenewService=1\r\n");
  SystemDir unwritable(dir / L"missing\\");
  EXPECT_FALSE(HasSetupRights());  // the service does not run
  {
    // The service is installed and started for this block only, then stopped and removed.
    RunningService service("KELRenewService");
    ASSERT_NE(service.service, nullptr) << ::GetLastError();
    EXPECT_TRUE(HasSetupRights());
  }
  EXPECT_FALSE(HasSetupRights());
  // None of these checks shows a message box.
  EXPECT_TRUE(boxes.Calls.empty());
}

// Run in processes of its own by the test below: the probes of one process.
TEST(KELSetup, SetupRightsProbesOfOneProcess) {
  char dir[MAX_PATH];
  // Skipped in an ordinary run; only the child processes started by the next test have
  // TAV_PROBE_DIR set.
  if (::GetEnvironmentVariableA("TAV_PROBE_DIR", dir, MAX_PATH) == 0) GTEST_SKIP();
  SystemDir system(rt::FromAnsi(dir));
  int refused = 0;
  for (int i = 0; i < 100; ++i)
    if (!HasSetupRights()) ++refused;
  EXPECT_EQ(refused, 0);
}

TEST(KELSetup, SetupRightsHoldWhileOtherProcessesProbe) {
  tavtest::TempDir dir;
  // Set before CreateProcess so the children inherit it, then cleared in this process.
  ASSERT_TRUE(::SetEnvironmentVariableA("TAV_PROBE_DIR", rt::ToAnsi(dir.Path()).c_str()));
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::vector<PROCESS_INFORMATION> processes(3);
  for (PROCESS_INFORMATION& process : processes) {
    // Each child runs only the single-process probe test, 100 probes against the same folder.
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_filter=KELSetup.SetupRightsProbesOfOneProcess";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
  }
  ::SetEnvironmentVariableA("TAV_PROBE_DIR", nullptr);
  for (PROCESS_INFORMATION& process : processes) {
    // Each child gets up to two minutes; exit code 0 means every check in it passed.
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  // No probe file is left once all three children have finished.
  EXPECT_FALSE(tavtest::FileExists(dir / L"keltav.tst"));
}

TEST(KELSetup, VersionTextsAndTheUpgradeCheck) {
  std::wstring app;
  // The program's version 1.5 is shown with a two-digit minor part as 1.05.
  EXPECT_EQ(GetVersionText(false, true, app), L"1.05");
  EXPECT_EQ(app, L"");
  FileBeside setupIni(L"SETUP.INI");
  // SETUP.INI beside the program gives VersionDate in the program's section; the value under OTHER
  // is not a valid day.
  tavtest::WriteTextFile(setupIni.path, kSection + L"VersionDate=01.02.2024\r\n[OTHER]\r\nVersionDate=32.01.2024\r\n");
  // With the date flag set, the date is appended after от, and app is filled with the program's
  // section name.
  EXPECT_EQ(GetVersionText(true, false, app), L"1.05 от 01.02.2024");
  EXPECT_EQ(app, L"TEST_KELSETUP");
  std::wstring other = L"OTHER";
  // For OTHER the invalid day adds nothing to the text.
  EXPECT_EQ(GetVersionText(true, false, other), L"1.05");
  EXPECT_EQ(GetProductTitle(L"Тав"), L"Тав");

  const std::wstring key = L"Software\\KEL\\TEST_KELSETUP\\MAIN\\UpgradeFrom";
  // Each row sets or omits TavVersion before calling CheckUpgradeFrom. 1.5 and 1.05 equal the
  // program's version and give false, 1.4 gives true with 1.04, and no record or 7 gives def with
  // ***.
  struct {
    const char* value;  // nullptr: none recorded
    bool def, expected;
    const wchar_t* version;
  } cases[] = {{"1.5", true, false, L"1.05"},  {"1.05", true, false, L"1.05"},
               {"1.4", false, true, L"1.04"},  {nullptr, true, true, L"***"},
               {nullptr, false, false, L"***"}, {"7", false, false, L"***"},
               {"7", true, true, L"***"},       {"2.10.1", false, true, L"2.10.1"}};
  tavtest::MessageBoxRecorder boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "none");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KEL\\TEST_KELSETUP");
    if (c.value) regtest::SetRaw(key, "TavVersion", regtest::Sz(c.value));
    std::wstring version = L"x";
    EXPECT_EQ(CheckUpgradeFrom(L"Tav", c.def, version), c.expected);
    EXPECT_EQ(version, c.version);
  }
  ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KEL\\TEST_KELSETUP");
  EXPECT_TRUE(boxes.Calls.empty());

  // The rows mix text and numeric variants, an empty version, a leading part that is not a number,
  // three-part versions and a major number of 70000.
  struct {
    rt::Variant version, minimum;
    bool expected;
  } versions[] = {{L"8.0", L"7.5", true},  {L"7.4", L"7.5", false}, {L"7.5", L"7.5", true},
                  {L"7", L"7.1", false},   {L"7.5.9", L"7.5.10", true}, {L"x.9", L"0.9", true},
                  {8.5, L"8.4", true},     {L"", L"0", true},       {L"70000.1", L"1.0", false}};
  for (const auto& c : versions)
    EXPECT_EQ(IsVersionAtLeast(c.version, c.minimum), c.expected)
        << Utf8(rt::CStr(c.version)) << " / " << Utf8(rt::CStr(c.minimum));
}

TEST(KELSetup, SupportWarningAndItsQuestion) {
  std::wstring operation;
  // With empty extra text and an empty operation, the wording uses эту операцию and writes it back
  // into operation.
  EXPECT_EQ(GetSupportWarning(L"", operation),
            L"Внимание! Не рекомендуется выполнять эту операцию без предварительной консультации "
            L"со службой технической поддержки ООО \"КЕЛ\".");
  EXPECT_EQ(operation, L"эту операцию");
  operation = L"удаление базы";
  // An extra sentence goes right after Внимание!, and the given operation replaces the default one
  // in the wording.
  EXPECT_EQ(GetSupportWarning(L"База будет удалена.", operation),
            L"Внимание! База будет удалена. Не рекомендуется выполнять удаление базы без "
            L"предварительной консультации со службой технической поддержки ООО \"КЕЛ\".");

  // The recorder answers each box with the given button; only Yes means continue.
  for (int answer : {IDYES, IDNO}) {
    tavtest::MessageBoxRecorder boxes(answer);
    EXPECT_EQ(AskContinueWithoutSupport(), answer == IDYES);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    std::wstring empty;
    // The question is the default warning, a blank line, then Продолжить?.
    EXPECT_EQ(boxes.Calls[0].Text, GetSupportWarning(L"", empty) + L"\r\n\r\nПродолжить?");
    EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes.Calls[0].Caption, rt::AppTitle());
  }
  tavtest::MessageBoxRecorder boxes;
  ShowWorkDirWarning();
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text,
            L"Выбранный каталог - это рабочий каталог программы. Выберите другой каталог.");
  EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

TEST(KELSetup, SiblingDistributionAndSetupFolders) {
  tavtest::MessageBoxRecorder boxes;
  const std::wstring exeDir = tavtest::ExeDir();
  // The parent of the program's folder: rfind starts before the trailing backslash, and +1 keeps
  // the parent's own one.
  const std::wstring parent = exeDir.substr(0, exeDir.rfind(L'\\', exeDir.size() - 2) + 1);
  // The process id in the name keeps parallel runs from sharing the folder.
  const std::wstring sibling = parent + L"Сосед_" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  // While the folder does not exist the call gives an empty path and leaves the current folder at
  // the program's.
  EXPECT_EQ(GetSiblingDir(L"Сосед_" + std::to_wstring(::GetCurrentProcessId())), L"");
  EXPECT_EQ(mdlDirAndFileUtilities::AddBackslash(rt::CurDir()), exeDir);
  tavtest::MakeDirs(sibling);
  // Once it exists the full path comes back and the current folder moves into it; both sides are
  // upper-cased, as letter case may differ.
  EXPECT_EQ(rt::UCase(GetSiblingDir(L"Сосед_" + std::to_wstring(::GetCurrentProcessId()))),
            rt::UCase(sibling));
  EXPECT_EQ(rt::UCase(mdlDirAndFileUtilities::AddBackslash(rt::CurDir())), rt::UCase(sibling));
  // The current folder cannot be removed: back to the program's own first.
  ASSERT_TRUE(rt::ChDir(exeDir));
  tavtest::RemoveTree(sibling);
  EXPECT_EQ(::GetFileAttributesW(sibling.c_str()), INVALID_FILE_ATTRIBUTES);

  std::wstring app;
  // Without a DISTR folder the result is empty, and an empty app is filled with the program's
  // section name.
  EXPECT_EQ(GetDistrDir(app), L"");
  EXPECT_EQ(app, L"TEST_KELSETUP");
  tavtest::MakeDirs(exeDir + L"DISTR\\");
  app = L"Other";
  // With DISTR beside the program its path is returned, and an app already given is kept.
  EXPECT_EQ(GetDistrDir(app), exeDir + L"DISTR\\");
  EXPECT_EQ(app, L"Other");
  tavtest::RemoveTree(exeDir + L"DISTR\\");

  tavtest::TempDir dir;
  tavtest::MakeDirs(dir / L"KEL\\TAV\\DISTR\\");
  std::wstring deep = dir / L"KEL\\TAV\\DISTR";
  // IsSetupDir takes its path by reference and adds the trailing backslash even when it returns
  // false.
  EXPECT_FALSE(IsSetupDir(deep));
  EXPECT_EQ(deep, dir / L"KEL\\TAV\\DISTR\\");
  // KELBAR.EXE in the KEL folder two levels above DISTR makes the folder count.
  tavtest::WriteBytes(dir / L"KEL\\KELBAR.EXE", "");
  EXPECT_TRUE(IsSetupDir(deep));
  std::wstring top = dir.Path();
  // The temporary folder itself still does not count.
  EXPECT_FALSE(IsSetupDir(top));
  tavtest::WriteBytes(dir / L"KEL\\TAV\\DISTR\\KELSETUP.EXE", "");
  EXPECT_TRUE(IsSetupDir(deep));
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(KELSetup, KelIniValuesFromTheWindowsFolder) {
  tavtest::PrefixCatalogues catalogues;
  // Until the Windows-folder catalogue has the key, the default comes back; afterwards its value,
  // with Cyrillic letters and the trailing backslash, does.
  EXPECT_EQ(ReadKelIniValue(L"DISTR", L"нет", L"TAV"), L"нет");
  tavtest::WriteTextFile(catalogues.Ini(), L"[TAV]\r\nDISTR=D:\\Дистрибутив\\\r\n");
  EXPECT_EQ(ReadKelIniValue(L"DISTR", L"нет", L"TAV"), L"D:\\Дистрибутив\\");
}
