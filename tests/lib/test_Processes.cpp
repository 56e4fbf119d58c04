// Processes, mutexes and events, with real child processes (tav_test_child).
#include <gtest/gtest.h>
#include <aclapi.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "lib/mdlAPIUtils.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlAPIUtils;
using tavtest::Utf8;

namespace {

const std::wstring kChildExe = L"tav_test_child.exe";

std::wstring Child(const std::wstring& args) {
  return L"\"" + tavtest::ExeDir() + kChildExe + L"\" " + args;
}

// A unique name per test run, so that runs never meet.
std::wstring UniqueName(const wchar_t* what) {
  return std::wstring(L"TavTest.") + what + L"." + rt::ToText(::GetCurrentProcessId());
}

rt::unique_handle NamedEvent(const std::wstring& name) {
  return rt::unique_handle(::CreateEventA(nullptr, TRUE, FALSE, rt::ToAnsi(name).c_str()));
}

// Starts a child without waiting; its id.
int32_t StartChild(const std::wstring& args) {
  int32_t id = -1;
  EXPECT_TRUE(RunProcess(Child(args), true, false, true, id));
  EXPECT_GT(id, 0);
  return id;
}

DWORD HandleCount() {
  DWORD n = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &n);
  return n;
}

// An id that no process has.
int32_t UnusedProcessId() {
  std::vector<DWORD> ids;
  SrvEnumProcesses(ids, false);
  DWORD id = 0x10000;
  while (std::find(ids.begin(), ids.end(), id) != ids.end()) id += 4;
  return static_cast<int32_t>(id);
}

// Waits until the process has ended (at most 10 s).
bool WaitGone(int32_t id) {
  for (int i = 0; i < 200 && IsProcessRunning(id); ++i) ::Sleep(50);
  return !IsProcessRunning(id);
}

}  // namespace

TEST(RunProcess, WaitsWithOrWithoutEventsAndGivesIdOnlyWithoutWaiting) {
  struct Case {
    bool bDoEvents, bNoWait;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "doEvents=" << c.bDoEvents << " noWait=" << c.bNoWait);
    int32_t id = -1;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunProcess(Child(L"sleep 300"), true, c.bDoEvents, c.bNoWait, id));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start).count();
    if (c.bNoWait) {
      EXPECT_GT(id, 0);
      EXPECT_TRUE(IsProcessRunning(id));
      EXPECT_TRUE(WaitGone(id));
    } else {
      EXPECT_EQ(id, 0);
      EXPECT_GE(ms, 250);
    }
  }
}

TEST(RunProcess, MessagesOfTheWaitingThreadRunAtOnce) {
  // A message posted to the thread while it waits is handled long before the
  // child ends: the wait does not poll.
  HWND window = ::CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  static std::chrono::steady_clock::time_point handled;
  static WNDPROC previous;
  previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
      window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) CALLBACK -> LRESULT {
        if (m == WM_APP) handled = std::chrono::steady_clock::now();
        return ::CallWindowProcA(previous, h, m, w, l);
      })));
  std::thread poster([window] {
    ::Sleep(200);
    ::PostMessageA(window, WM_APP, 0, 0);
  });
  auto posted = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  int32_t id = -1;
  ASSERT_TRUE(RunProcess(Child(L"sleep 1500"), true, true, false, id));
  poster.join();
  auto end = std::chrono::steady_clock::now();
  ::DestroyWindow(window);
  ASSERT_NE(handled.time_since_epoch().count(), 0);
  EXPECT_LT(handled - posted, std::chrono::milliseconds(400));
  EXPECT_GT(end - handled, std::chrono::milliseconds(500));
}

TEST(RunProcess, ProgramThatDoesNotExistIsFalse) {
  int32_t id = 7;
  EXPECT_FALSE(RunProcess(L"\"" + tavtest::ExeDir() + L"нет такой программы.exe\"", true, false,
                          false, id));
  EXPECT_EQ(id, 7);
}

TEST(Processes, FindNameKillAndGone) {
  const std::wstring name = UniqueName(L"wait");
  rt::unique_handle event = NamedEvent(name);
  int32_t id = StartChild(L"wait " + name);
  ASSERT_TRUE(IsProcessRunning(id));

  EXPECT_EQ(FindProcessByName(L"TAV_TEST_CHILD.EXE"), id);
  EXPECT_EQ(FindProcessByName(L"no_such_program.exe"), 0);
  EXPECT_EQ(GetProcessName(id, false, true), kChildExe);
  std::wstring full = GetProcessName(id, true, true);
  EXPECT_TRUE(rt::TextEquals(full, tavtest::ExeDir() + kChildExe, rt::Compare::Text)) << Utf8(full);
  EXPECT_EQ(GetProcessName(0, true, true), L"");

  bool denied = true, notFound = true;
  EXPECT_TRUE(KillProcess(id, 42, true, denied, notFound));
  EXPECT_FALSE(denied);
  EXPECT_FALSE(notFound);
  ASSERT_TRUE(WaitGone(id));
  EXPECT_FALSE(IsProcessRunning(id));

  // A process that is gone counts as ended, without a message. (Wine keeps
  // the object of an ended child open for a while, so an id that no process
  // has stands in for it.)
  const int32_t gone = UnusedProcessId();
  EXPECT_TRUE(KillProcess(gone, 0, true, denied, notFound));
  EXPECT_TRUE(notFound);
  EXPECT_FALSE(denied);
  EXPECT_FALSE(KillProcess(0, 0, true, denied, notFound));
  EXPECT_EQ(GetProcessName(gone, true, true), L"");
  EXPECT_FALSE(IsProcessRunning(gone));
}

TEST(Processes, KillByName) {
  const std::wstring name = UniqueName(L"killbyname");
  rt::unique_handle event = NamedEvent(name);
  int32_t id = StartChild(L"wait " + name);
  EXPECT_TRUE(KillProcessByName(kChildExe));
  EXPECT_TRUE(WaitGone(id));
  EXPECT_FALSE(KillProcessByName(L"no_such_program.exe"));
}

TEST(Processes, ProgramNamedInCyrillicLetters) {
  // A copy of the child under a name in the ANSI code page's Cyrillic letters.
  tavtest::TempDir dir;
  const std::wstring exe = dir / L"Дочерний процесс.exe";
  ASSERT_TRUE(::CopyFileA(rt::ToAnsi(tavtest::ExeDir() + kChildExe).c_str(), rt::ToAnsi(exe).c_str(), FALSE));
  const std::wstring name = UniqueName(L"cyrillic");
  rt::unique_handle event = NamedEvent(name);
  int32_t id = -1;
  ASSERT_TRUE(RunProcess(L"\"" + exe + L"\" wait " + name, true, false, true, id));
  EXPECT_EQ(FindProcessByName(L"ДОЧЕРНИЙ ПРОЦЕСС.EXE"), id);
  EXPECT_EQ(GetProcessName(id, false, true), L"Дочерний процесс.exe");
  EXPECT_TRUE(rt::TextEquals(GetProcessName(id, true, true), exe, rt::Compare::Text));
  ::SetEvent(event.get());
  EXPECT_TRUE(WaitGone(id));
}

TEST(Processes, WindowNamesItsProgram) {
  const std::wstring title = UniqueName(L"window");
  int32_t id = StartChild(L"window " + title);
  HWND window = nullptr;
  for (int i = 0; i < 200 && !window; ++i, ::Sleep(50))
    window = ::FindWindowA(nullptr, rt::ToAnsi(title).c_str());
  ASSERT_NE(window, nullptr);
  std::wstring name = GetWindowProcessName(window);
  EXPECT_TRUE(rt::TextEquals(name, tavtest::ExeDir() + kChildExe, rt::Compare::Text)) << Utf8(name);
  EXPECT_EQ(GetWindowProcessName(nullptr), L"");
  bool denied = false, notFound = false;
  EXPECT_TRUE(KillProcess(id, 0, false, denied, notFound));
}

TEST(Processes, ProtectedProcessIsRefusedWithoutMessage) {
  // A child whose process object grants nobody anything.
  SECURITY_DESCRIPTOR sd;
  ::InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  ACL acl;
  ::InitializeAcl(&acl, sizeof acl, ACL_REVISION);
  ::SetSecurityDescriptorDacl(&sd, TRUE, &acl, FALSE);
  SECURITY_ATTRIBUTES sa{sizeof sa, &sd, FALSE};
  const std::wstring name = UniqueName(L"protected");
  rt::unique_handle event = NamedEvent(name);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string line = rt::ToAnsi(Child(L"wait " + name));
  ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), &sa, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  rt::unique_handle process(pi.hProcess), thread(pi.hThread);

  bool denied = false, notFound = true;
  EXPECT_FALSE(KillProcess(static_cast<int32_t>(pi.dwProcessId), 1, true, denied, notFound));
  EXPECT_TRUE(denied);
  EXPECT_FALSE(notFound);
  EXPECT_FALSE(IsProcessRunning(static_cast<int32_t>(pi.dwProcessId)));  // cannot be opened
  ::SetEvent(event.get());
  EXPECT_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
}

TEST(Processes, EnumeratesEveryProcessAndTheModulesOfOne) {
  std::vector<DWORD> ids;
  int32_t n = SrvEnumProcesses(ids, true);
  EXPECT_EQ(n, static_cast<int32_t>(ids.size()));
  EXPECT_NE(std::find(ids.begin(), ids.end(), ::GetCurrentProcessId()), ids.end());

  std::vector<HMODULE> modules;
  bool partial = true;
  EXPECT_GT(SrvEnumProcessModules(::GetCurrentProcess(), modules, true, partial), 3);
  EXPECT_FALSE(partial);
  EXPECT_EQ(modules[0], ::GetModuleHandleA(nullptr));
  std::wstring image = SrvGetProcessImageFileName(::GetCurrentProcess(), true);
  EXPECT_EQ(image.rfind(L"\\Device\\", 0), 0u) << Utf8(image);
}

TEST(Processes, FailuresShowTheirCallUnlessAskedNotTo) {
  tavtest::MessageBoxRecorder boxes;
  bool partial = false;
  std::vector<HMODULE> modules;
  EXPECT_EQ(SrvGetModuleFileName(nullptr, nullptr, false), L"");
  EXPECT_EQ(SrvEnumProcessModules(nullptr, modules, false, partial), 0);
  EXPECT_FALSE(SrvTerminateProcess(nullptr, 0, false));
  EXPECT_TRUE(boxes.Calls.empty());

  EXPECT_EQ(SrvGetModuleFileName(nullptr, nullptr, true), L"");
  EXPECT_EQ(SrvEnumProcessModules(nullptr, modules, true, partial), 0);
  EXPECT_FALSE(SrvTerminateProcess(nullptr, 0, true));
  EXPECT_EQ(SrvGetProcessImageFileName(nullptr, true), L"");
  ASSERT_EQ(boxes.Calls.size(), 4u);
  const wchar_t* calls[] = {L" в функции GetModuleFileName", L" в функции EnumProcessModules",
                            L" в функции TerminateProcess", L" в функции GetProcessImageFileName"};
  for (size_t i = 0; i < 4; ++i) {
    const std::wstring& text = boxes.Calls[i].Text;
    EXPECT_EQ(text.rfind(L"Ошибка 6", 0), 0u) << Utf8(text);
    EXPECT_EQ(text.substr(text.size() - wcslen(calls[i])), calls[i]) << Utf8(text);
    EXPECT_EQ(boxes.Calls[i].Style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  }
}

TEST(Processes, NoHandleLeaksOnFailingCalls) {
  const std::wstring name = UniqueName(L"leak");
  rt::unique_handle event = NamedEvent(name);
  const int32_t gone = UnusedProcessId();
  // Warm up whatever the platform keeps open on first use.
  FindProcessByName(L"no_such_program.exe");
  DWORD before = HandleCount();
  for (int i = 0; i < 20; ++i) {
    bool denied = false, notFound = false;
    int32_t id = -1;
    KillProcess(gone, 0, false, denied, notFound);
    IsProcessRunning(gone);
    GetProcessName(gone, true, false);
    RunProcess(L"\"" + tavtest::ExeDir() + L"missing.exe\"", true, false, false, id);
    FindProcessByName(L"no_such_program.exe");
    HANDLE mutex = nullptr, ev = nullptr;
    std::wstring text;
    SetMailOwnership_TermSrv(L"bad\\name", false, 0, mutex, L"Test", text);
    ReleaseMailOwnership_TermSrv(mutex, L"Test", text);
    WaitForNamedEvent(name, 0, ev, text);
    CloseHandleIfOpen(ev);
    SERVICE_STATUS status{};
    GetServiceStatus(L"", L"", L"TavNoSuchService", status);
  }
  EXPECT_LE(HandleCount(), before + 2);
}

// ---- Mutexes and events between processes ---------------------------------

TEST(Mutex, OwnedElsewhereThenAbandoned) {
  const std::wstring name = UniqueName(L"mutex");
  rt::unique_handle ready = NamedEvent(name + L".ready"), quit = NamedEvent(name + L".quit");
  int32_t id = StartChild(L"mutex " + name);
  ASSERT_EQ(::WaitForSingleObject(ready.get(), 10000), WAIT_OBJECT_0);

  HANDLE mutex = reinterpret_cast<HANDLE>(1);
  std::wstring text = L"x";
  EXPECT_FALSE(SetMailOwnership_TermSrv(name, false, 0, mutex, L"Caller", text));
  EXPECT_EQ(text, L"");
  EXPECT_EQ(mutex, nullptr);

  // The child ends holding the mutex; a handle of ours keeps the object alive.
  rt::unique_handle keep(::OpenMutexA(SYNCHRONIZE, FALSE, rt::ToAnsi(name).c_str()));
  ASSERT_TRUE(keep);
  ::SetEvent(quit.get());
  ASSERT_TRUE(WaitGone(id));
  EXPECT_TRUE(SetMailOwnership_TermSrv(name, false, 0, mutex, L"Caller", text));
  EXPECT_EQ(text, L"Функция Caller: WaitForSingleObject вернула WAIT_ABANDONED");
  EXPECT_NE(mutex, nullptr);
  ReleaseMailOwnership_TermSrv(mutex, L"Caller", text);
  EXPECT_EQ(text, L"");
  EXPECT_EQ(mutex, nullptr);

  // Owned again, plainly; a second release of a mutex not owned reports it.
  EXPECT_TRUE(SetMailOwnership_TermSrv(name, true, 0, mutex, L"Caller", text));
  EXPECT_EQ(text, L"");
  HANDLE copy = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), mutex, ::GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  ReleaseMailOwnership_TermSrv(mutex, L"Caller", text);
  ::ReleaseMutex(copy);  // the initial ownership was counted twice
  ReleaseMailOwnership_TermSrv(copy, L"Caller", text);
  EXPECT_EQ(text, L"Ошибка в функции Caller при выполнении ReleaseMutex (288)");
  EXPECT_EQ(copy, nullptr);
}

TEST(Mutex, NameThatCannotBeMadeGivesTheCode) {
  HANDLE mutex = nullptr;
  std::wstring text;
  EXPECT_FALSE(SetMailOwnership_TermSrv(L"Local\\a\\b", false, 0, mutex, L"Caller", text));
  EXPECT_EQ(mutex, nullptr);
  EXPECT_EQ(text.rfind(L"Ошибка в функции Caller при выполнении CreateMutex (", 0), 0u) << Utf8(text);
}

TEST(Event, CreatedTwiceAcrossProcessesThenWaitedFor) {
  const std::wstring name = UniqueName(L"event");
  HANDLE ev = nullptr;
  std::wstring text = L"x";
  EXPECT_TRUE(WaitForNamedEvent(name, 0, ev, text));
  EXPECT_EQ(text, L"");
  ASSERT_NE(ev, nullptr);

  int32_t id = -1;
  rt::unique_handle child;
  {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string line = rt::ToAnsi(Child(L"event " + name));
    ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ::CloseHandle(pi.hThread);
    child.reset(pi.hProcess);
    id = static_cast<int32_t>(pi.dwProcessId);
  }
  DWORD code = 0;
  ASSERT_EQ(::WaitForSingleObject(child.get(), 10000), WAIT_OBJECT_0);
  ::GetExitCodeProcess(child.get(), &code);
  EXPECT_EQ(code, 183u) << id;

  EXPECT_FALSE(WaitForNamedEvent(name, 0, ev, text));  // not signalled
  SetEventIfOpen(ev);
  SetEventIfOpen(nullptr);
  EXPECT_TRUE(WaitForNamedEvent(name, 0, ev, text));
  EXPECT_EQ(text, L"");
  CloseHandleIfOpen(ev);
  EXPECT_EQ(ev, nullptr);
  CloseHandleIfOpen(ev);
}
