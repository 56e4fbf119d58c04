// Processes, mutexes and events, with real child processes (tav_test_child).
#include <gtest/gtest.h>
#include <aclapi.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlCommonUtils.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/MessagePump.h"
#include "rt/Process.h"
#include "rt/Text.h"
#include "support/HandleCount.h"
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

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A window of the test's thread (top-level, or message-only) that counts the
// messages of one kind it is sent and notes when the last one came.
class RecordingWindow {
 public:
  RecordingWindow(UINT message, HWND parent) : message_(message) {
    hwnd_ = ::CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previous_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~RecordingWindow() { ::DestroyWindow(hwnd_); }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;
  HWND hwnd() const { return hwnd_; }
  int count = 0;
  Clock::time_point last{};

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<RecordingWindow*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (m == self->message_) {
      ++self->count;
      self->last = Clock::now();
    }
    return ::CallWindowProcA(self->previous_, h, m, w, l);
  }
  UINT message_;
  HWND hwnd_ = nullptr;
  WNDPROC previous_ = nullptr;
};

// The WM_QUIT waiting for the thread, taken off the queue; -1 when none.
int TakeQuitCode() {
  MSG msg;
  if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(msg.wParam);
  return -1;
}

// A child started directly (kept suspended, or with a security of its own),
// with its process handle; an empty handle when it could not start.
struct RawChild {
  rt::unique_handle process;
  DWORD id = 0;
};
RawChild StartRawChild(const std::wstring& args, DWORD flags = 0,
                       SECURITY_ATTRIBUTES* security = nullptr) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string line = rt::ToAnsi(Child(args));
  RawChild child;
  if (::CreateProcessA(nullptr, line.data(), security, nullptr, FALSE, flags, nullptr, nullptr, &si, &pi)) {
    ::CloseHandle(pi.hThread);
    child.process.reset(pi.hProcess);
    child.id = pi.dwProcessId;
  }
  return child;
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
  RecordingWindow window(WM_APP, HWND_MESSAGE);
  ASSERT_NE(window.hwnd(), nullptr);
  std::thread poster([&window] {
    ::Sleep(200);
    ::PostMessageA(window.hwnd(), WM_APP, 0, 0);
  });
  auto posted = Clock::now() + std::chrono::milliseconds(200);
  int32_t id = -1;
  ASSERT_TRUE(RunProcess(Child(L"sleep 1500"), true, true, false, id));
  poster.join();
  auto end = Clock::now();
  ASSERT_EQ(window.count, 1);
  EXPECT_LT(window.last - posted, std::chrono::milliseconds(400));
  EXPECT_GT(end - window.last, std::chrono::milliseconds(500));
}

TEST(RunProcess, ProgramThatSendsToEveryWindowIsAnsweredWhileWaiting) {
  // The caller owns a top-level window; the program broadcasts a setting
  // change, as installers do, and waits for every window's answer. Both
  // waits answer it at once, also the one that runs no interface.
  RecordingWindow window(WM_SETTINGCHANGE, nullptr);
  ASSERT_NE(window.hwnd(), nullptr);
  for (bool doEvents : {false, true}) {
    SCOPED_TRACE(testing::Message() << "doEvents=" << doEvents);
    window.count = 0;
    int32_t id = -1;
    const auto start = Clock::now();
    ASSERT_TRUE(RunProcess(Child(L"broadcast -"), true, doEvents, false, id));
    EXPECT_LT(MsSince(start), 4000);  // the program waits 5 s for a window that does not answer
    EXPECT_EQ(window.count, 1);
  }
}

TEST(RunProcess, QuitPostedBeforeOrDuringTheWaitStaysForTheProgramsLoop) {
  // The quit is not taken by the waits, and does not cut them short.
  struct Case {
    const char* what;
    std::function<void()> wait;
    long long atLeastMs;
  } cases[] = {
      {"RunProcess with events",
       [] {
         int32_t id = -1;
         RunProcess(Child(L"sleep 300"), true, true, false, id);
       },
       250},
      {"Wait", [] { mdlCommonUtils::Wait(0.3f); }, 250},
      {"DoEvents", [] { EXPECT_TRUE(rt::DoEvents()); }, 0},
  };
  RecordingWindow window(WM_APP, HWND_MESSAGE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.count = 0;
    ::PostQuitMessage(7);
    ::PostMessageA(window.hwnd(), WM_APP, 0, 0);
    const auto start = Clock::now();
    c.wait();
    const long long ms = MsSince(start);
    EXPECT_GE(ms, c.atLeastMs);
    EXPECT_LT(ms, c.atLeastMs + 1500);
    EXPECT_EQ(TakeQuitCode(), 7);
    rt::DoEvents();
    EXPECT_EQ(window.count, 1);  // the message posted with it ran, once
  }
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

TEST(Processes, NoProgramIsNamedByAnEmptyName) {
  // A program just starting (here kept suspended) has no name to read yet;
  // neither has one that grants nothing. "" finds and ends neither.
  RawChild child = StartRawChild(L"exit 0", CREATE_SUSPENDED);
  ASSERT_TRUE(child.process);
  EXPECT_EQ(FindProcessByName(L""), 0);
  EXPECT_FALSE(KillProcessByName(L""));
  EXPECT_EQ(::WaitForSingleObject(child.process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ::TerminateProcess(child.process.get(), 0);
}

TEST(Processes, ProgramThatEndedWithTheStillActiveCodeHasEnded) {
  // 259 is STILL_ACTIVE and ERROR_NO_MORE_ITEMS alike; the process object,
  // kept by our handle, is what tells.
  RawChild child = StartRawChild(L"exit 259");
  ASSERT_TRUE(child.process);
  ASSERT_EQ(::WaitForSingleObject(child.process.get(), 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ::GetExitCodeProcess(child.process.get(), &code);
  ASSERT_EQ(code, 259u);
  EXPECT_FALSE(IsProcessRunning(static_cast<int32_t>(child.id)));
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

TEST(RunProcess, ProgramNamedOutsideTheCodePageDoesNotStartALookAlike) {
  // Müller.exe would reach Muller.exe through the code page's best fit, and a
  // command line cut at a NUL would drop its tail.
  tavtest::TempDir dir;
  ASSERT_TRUE(::CopyFileA(rt::ToAnsi(tavtest::ExeDir() + kChildExe).c_str(),
                          rt::ToAnsi(dir / L"Muller.exe").c_str(), FALSE));
  const std::wstring lines[] = {L"\"" + (dir / L"Müller.exe") + L"\" exit 0",
                                L"\"" + (dir / L"Muller.exe") + L"\" exit 0" + std::wstring(1, L'\0') + L" x"};
  for (const std::wstring& line : lines) {
    SCOPED_TRACE(Utf8(line));
    int32_t id = 7;
    EXPECT_FALSE(RunProcess(line, true, false, false, id));
    EXPECT_EQ(rt::ErrorState().LastDllError, static_cast<uint32_t>(ERROR_INVALID_NAME));
    rt::ClearError();
    EXPECT_FALSE(rt::StartProcess(line));
    EXPECT_EQ(rt::ErrorState().Number, 52);
  }
  // Nor does a folder to start in: Müller is not the Muller beside it.
  ASSERT_TRUE(::CreateDirectoryA(rt::ToAnsi(dir / L"Muller").c_str(), nullptr));
  rt::ClearError();
  EXPECT_FALSE(rt::StartProcess(Child(L"exit 0"), dir / L"Müller"));
  EXPECT_EQ(rt::ErrorState().Number, 52);
  EXPECT_EQ(rt::ErrorState().LastDllError, static_cast<uint32_t>(ERROR_INVALID_NAME));
}

TEST(Processes, ProgramNamedOutsideTheCodePageIsNotFoundByAStandIn) {
  // Its name reads through the code page as "Дочерний?.exe"; no program is
  // named with "?", so that name finds nothing.
  tavtest::TempDir dir;
  const std::wstring exe = dir / L"Дочерний中.exe";
  ASSERT_TRUE(::CopyFileW((tavtest::ExeDir() + kChildExe).c_str(), exe.c_str(), FALSE));
  const std::wstring name = UniqueName(L"standin");
  rt::unique_handle event = NamedEvent(name);
  std::wstring line = L"\"" + exe + L"\" wait " + name;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  rt::unique_handle process(pi.hProcess), thread(pi.hThread);
  std::wstring read;  // once the new process can be read
  for (int i = 0; i < 200 && read.empty(); ++i, ::Sleep(50))
    read = GetProcessName(static_cast<int32_t>(pi.dwProcessId), false, false);
  EXPECT_EQ(read, L"Дочерний?.exe");
  EXPECT_EQ(FindProcessByName(L"Дочерний?.exe"), 0);
  EXPECT_FALSE(KillProcessByName(L"ДОЧЕРНИЙ?.EXE"));
  ::SetEvent(event.get());
  EXPECT_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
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
  RawChild child = StartRawChild(L"wait " + name, 0, &sa);
  ASSERT_TRUE(child.process);

  bool denied = false, notFound = true;
  EXPECT_FALSE(KillProcess(static_cast<int32_t>(child.id), 1, true, denied, notFound));
  EXPECT_TRUE(denied);
  EXPECT_FALSE(notFound);
  EXPECT_FALSE(IsProcessRunning(static_cast<int32_t>(child.id)));  // cannot be opened
  EXPECT_EQ(FindProcessByName(L""), 0);  // nor named
  ::SetEvent(event.get());
  EXPECT_EQ(::WaitForSingleObject(child.process.get(), 10000), WAIT_OBJECT_0);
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

TEST(Processes, ListHoldsEveryProcessWhenTheyAreMoreThanTheFirstBufferHolds) {
  // The list starts with room for 50 ids: more children than that, kept
  // suspended, must all be listed.
  std::vector<RawChild> children;
  for (int i = 0; i < 60; ++i) {
    children.push_back(StartRawChild(L"exit 0", CREATE_SUSPENDED));
    if (!children.back().process) break;
  }
  EXPECT_TRUE(children.back().process);  // all sixty started
  std::vector<DWORD> ids;
  const int32_t n = SrvEnumProcesses(ids, true);
  EXPECT_EQ(n, static_cast<int32_t>(ids.size()));
  size_t missing = 0;
  for (const RawChild& child : children) {
    missing += std::find(ids.begin(), ids.end(), child.id) == ids.end();
    ::TerminateProcess(child.process.get(), 0);
  }
  EXPECT_EQ(missing, 0u);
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

TEST(Processes, HandleCountSeesEveryHandleHeld) {
  // The leak tests below rest on this count.
  const size_t before = tavtest::OwnHandleCount();
  ASSERT_GT(before, 0u);
  std::vector<rt::unique_handle> events;
  for (int i = 0; i < 20; ++i) events.emplace_back(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
  EXPECT_EQ(tavtest::OwnHandleCount(), before + 20);
  events.clear();
  EXPECT_EQ(tavtest::OwnHandleCount(), before);
}

TEST(Processes, AProgramRunToItsEndLeavesNoHandle) {
  // Neither the process's handle nor its first thread's stays open.
  int32_t id = -1;
  ASSERT_TRUE(RunProcess(Child(L"exit 0"), true, false, false, id));  // warm up
  const size_t before = tavtest::OwnHandleCount();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(RunProcess(Child(L"exit 0"), true, false, false, id));
  EXPECT_LE(tavtest::OwnHandleCount(), before + 2);
}

TEST(Processes, NoHandleLeaks) {
  const std::wstring name = UniqueName(L"leak");
  rt::unique_handle event = NamedEvent(name);
  const int32_t gone = UnusedProcessId();
  const int32_t live = StartChild(L"wait " + name);
  // Warm up whatever the platform keeps open on first use.
  FindProcessByName(L"no_such_program.exe");
  GetProcessName(live, true, false);
  const size_t before = tavtest::OwnHandleCount();
  EXPECT_GT(before, 0u);
  for (int i = 0; i < 20; ++i) {
    bool denied = false, notFound = false;
    int32_t id = -1;
    KillProcess(gone, 0, false, denied, notFound);
    IsProcessRunning(gone);
    IsProcessRunning(live);
    GetProcessName(gone, true, false);
    GetProcessName(live, true, false);
    RunProcess(L"\"" + tavtest::ExeDir() + L"missing.exe\"", true, false, false, id);
    FindProcessByName(L"no_such_program.exe");
    HANDLE mutex = nullptr, ev = nullptr;
    std::wstring text;
    SetMailOwnership_TermSrv(L"bad\\name", false, 0, mutex, L"Test", text);
    ReleaseMailOwnership_TermSrv(mutex, L"Test", text);
    SetMailOwnership_TermSrv(name + L".m", true, 0, mutex, L"Test", text);
    ReleaseMailOwnership_TermSrv(mutex, L"Test", text);
    WaitForNamedEvent(name, 0, ev, text);
    CloseHandleIfOpen(ev);
    SERVICE_STATUS status{};
    GetServiceStatus(L"", L"", L"TavNoSuchService", status);
  }
  EXPECT_LE(tavtest::OwnHandleCount(), before + 2);
  ::SetEvent(event.get());
  EXPECT_TRUE(WaitGone(live));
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
  ReleaseMailOwnership_TermSrv(copy, L"Caller", text);
  EXPECT_EQ(text, L"Ошибка в функции Caller при выполнении ReleaseMutex (288)");
  EXPECT_EQ(copy, nullptr);
}

TEST(Mutex, MadeOwnedIsFreeForOthersRightAfterTheRelease) {
  // Owned from its making, for a new name and for one that exists already.
  const std::wstring name = UniqueName(L"initial");
  rt::unique_handle existing(::CreateMutexA(nullptr, FALSE, rt::ToAnsi(name + L".old").c_str()));
  for (const std::wstring& each : {name, name + L".old"}) {
    SCOPED_TRACE(Utf8(each));
    HANDLE mutex = nullptr;
    std::wstring text;
    ASSERT_TRUE(SetMailOwnership_TermSrv(each, true, 0, mutex, L"Caller", text));
    rt::unique_handle keep(::OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, rt::ToAnsi(each).c_str()));
    ASSERT_TRUE(keep);
    ReleaseMailOwnership_TermSrv(mutex, L"Caller", text);
    EXPECT_EQ(text, L"");
    bool taken = false;
    std::thread other([&] {
      taken = ::WaitForSingleObject(keep.get(), 0) == WAIT_OBJECT_0;
      if (taken) ::ReleaseMutex(keep.get());
    });
    other.join();
    EXPECT_TRUE(taken);
  }
}

TEST(Mutex, NameThatCannotBeCarriedExactlyIsRefused) {
  // An empty name would exclude nobody; one outside the code page or with a
  // NUL would reach another name's mutex. A Cyrillic name is carried.
  const std::wstring owned = L"RevColl_" + rt::ToText(::GetCurrentProcessId());
  HANDLE held = nullptr;
  std::wstring text;
  ASSERT_TRUE(SetMailOwnership_TermSrv(owned + L"_?", false, 0, held, L"Caller", text));
  const std::wstring refused[] = {L"", owned + L"_中", owned + L"_日", owned + std::wstring(1, L'\0') + L"x"};
  for (const std::wstring& name : refused) {
    SCOPED_TRACE(Utf8(name));
    HANDLE mutex = reinterpret_cast<HANDLE>(1);
    bool got = true;
    std::thread other([&] { got = SetMailOwnership_TermSrv(name, false, 0, mutex, L"Caller", text); });
    other.join();
    EXPECT_FALSE(got);
    EXPECT_EQ(mutex, nullptr);
    EXPECT_EQ(text, L"Ошибка в функции Caller при выполнении CreateMutex (123)");
  }
  ReleaseMailOwnership_TermSrv(held, L"Caller", text);

  HANDLE mutex = nullptr;
  EXPECT_TRUE(SetMailOwnership_TermSrv(L"Мьютекс_" + owned, false, 0, mutex, L"Caller", text));
  EXPECT_EQ(text, L"");
  rt::unique_handle same(::OpenMutexA(SYNCHRONIZE, FALSE, rt::ToAnsi(L"Мьютекс_" + owned).c_str()));
  EXPECT_TRUE(same);
  ReleaseMailOwnership_TermSrv(mutex, L"Caller", text);
}

TEST(Mutex, WaitsAnswerMessagesSentToTheCallersWindows) {
  // Another thread holds the object and, before it lets go, sends a message
  // to a window of the waiting thread: the waits answer it at once.
  RecordingWindow window(WM_APP, HWND_MESSAGE);
  const std::wstring name = UniqueName(L"sent");
  struct Case {
    const char* what;
    std::function<HANDLE()> make;            // in the other thread
    std::function<void(HANDLE)> letGo;       // in the other thread
    std::function<bool()> wait;              // in the waiting thread
  } cases[] = {
      {"mutex", [&] { return ::CreateMutexA(nullptr, TRUE, rt::ToAnsi(name).c_str()); },
       [](HANDLE h) { ::ReleaseMutex(h); },
       [&] {
         HANDLE mutex = nullptr;
         std::wstring text;
         const bool owned = SetMailOwnership_TermSrv(name, false, 10000, mutex, L"Caller", text);
         ReleaseMailOwnership_TermSrv(mutex, L"Caller", text);
         return owned;
       }},
      {"event", [&] { return ::CreateEventA(nullptr, TRUE, FALSE, rt::ToAnsi(name + L".ev").c_str()); },
       [](HANDLE h) { ::SetEvent(h); },
       [&] {
         HANDLE ev = ::OpenEventA(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, rt::ToAnsi(name + L".ev").c_str());
         std::wstring text;
         const bool set = WaitForNamedEvent(name + L".ev", 10000, ev, text);
         CloseHandleIfOpen(ev);
         return set;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.count = 0;
    rt::unique_handle ready(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    std::thread holder([&] {
      HANDLE h = c.make();
      ::SetEvent(ready.get());
      ::Sleep(100);
      DWORD_PTR answer = 0;
      ::SendMessageTimeoutA(window.hwnd(), WM_APP, 0, 0, SMTO_NORMAL, 5000, &answer);
      c.letGo(h);
      ::CloseHandle(h);
    });
    ::WaitForSingleObject(ready.get(), INFINITE);
    const auto start = Clock::now();
    EXPECT_TRUE(c.wait());
    EXPECT_LT(MsSince(start), 4000);
    EXPECT_EQ(window.count, 1);
    holder.join();
  }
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

  RawChild child = StartRawChild(L"event " + name);
  ASSERT_TRUE(child.process);
  DWORD code = 0;
  ASSERT_EQ(::WaitForSingleObject(child.process.get(), 10000), WAIT_OBJECT_0);
  ::GetExitCodeProcess(child.process.get(), &code);
  EXPECT_EQ(code, 183u) << child.id;

  EXPECT_FALSE(WaitForNamedEvent(name, 0, ev, text));  // not signalled
  SetEventIfOpen(ev);
  SetEventIfOpen(nullptr);
  EXPECT_TRUE(WaitForNamedEvent(name, 0, ev, text));
  EXPECT_EQ(text, L"");
  CloseHandleIfOpen(ev);
  EXPECT_EQ(ev, nullptr);
  CloseHandleIfOpen(ev);
}

TEST(Event, NameThatCannotBeCarriedExactlyIsRefused) {
  // Neither another name's event nor one cut at a NUL; a Cyrillic name is
  // carried.
  const std::wstring name = L"BarSysEv_" + rt::ToText(::GetCurrentProcessId());
  rt::unique_handle other = NamedEvent(name + L"_?");
  for (const std::wstring& refused : {name + L"_中", name + L"_日", name + L"_?" + std::wstring(1, L'\0') + L"x"}) {
    SCOPED_TRACE(Utf8(refused));
    HANDLE ev = nullptr;
    std::wstring text;
    EXPECT_TRUE(WaitForNamedEvent(refused, 0, ev, text));
    EXPECT_EQ(ev, nullptr);
    EXPECT_EQ(text, L"Ошибка при выполнении CreateEventA (123)");
    CloseHandleIfOpen(ev);
  }
  HANDLE ev = nullptr;
  std::wstring text;
  EXPECT_TRUE(WaitForNamedEvent(L"Событие_" + name, 0, ev, text));
  EXPECT_EQ(text, L"");
  EXPECT_NE(ev, nullptr);
  CloseHandleIfOpen(ev);
}
