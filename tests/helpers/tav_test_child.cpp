// A program the process tests start for real. Its first argument names what
// it does:
//   exit N              ends at once with exit code N
//   sleep MS            sleeps MS milliseconds, ends with 0
//   wait NAME           waits until the named event is set, ends with 0
//   window TITLE        shows a window titled TITLE until it is closed
//   mutex NAME          owns the named mutex, sets the event NAME.ready,
//                       waits for the event NAME.quit and ends without
//                       releasing the mutex (so that it is abandoned)
//   event NAME          creates the named event through WaitForNamedEvent;
//                       ends with 0 when no text came back, 183 when the
//                       text tells that the event existed, 1 otherwise
//   record FILE ARG     writes ARG into FILE (a document handler)
//   broadcast -         sends WM_SETTINGCHANGE ("Environment") to every
//                       top-level window, as installers do, giving each
//                       window at most 5 s to answer; ends with 0
//   version -           ends with IsWinNT * 100000 + platform id * 10000 +
//                       major * 100 + minor, as GetWinVersionInfo reads them
// Copied as notepad.exe it stands for the editor: it writes its whole
// command line into the file that TAV_RECORD_COMMAND_LINE names and ends,
// after TAV_EDITOR_STAYS_MS milliseconds when that is set (an editor slow
// to show its window).
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/mdlAPIUtils.h"
#include "rt/Text.h"

namespace {

HANDLE Event(const std::string& name) { return ::CreateEventA(nullptr, TRUE, FALSE, name.c_str()); }

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcA(hwnd, msg, wp, lp);
}

int ShowWindowUntilClosed(const std::string& title) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "TavTestChildWindow";
  ::RegisterClassA(&wc);
  HWND hwnd = ::CreateWindowA(wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, wc.hInstance, nullptr);
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
  return 0;
}

// Writes text into the file at path; 0 when done, else 1.
int Record(const char* path, const char* text) {
  HANDLE f = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(f, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
  ::CloseHandle(f);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  char self[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  const char* name = strrchr(self, '\\');
  if (name && lstrcmpiA(name + 1, "notepad.exe") == 0) {
    char record[MAX_PATH] = {};
    if (!::GetEnvironmentVariableA("TAV_RECORD_COMMAND_LINE", record, MAX_PATH)) return 1;
    const int recorded = Record(record, ::GetCommandLineA());
    char stays[16] = {};
    if (::GetEnvironmentVariableA("TAV_EDITOR_STAYS_MS", stays, sizeof stays)) ::Sleep(std::atoi(stays));
    return recorded;
  }
  if (argc < 3) return 2;
  const std::string mode = argv[1], arg = argv[2];
  if (mode == "exit") return std::atoi(arg.c_str());
  if (mode == "sleep") {
    ::Sleep(static_cast<DWORD>(std::atoi(arg.c_str())));
    return 0;
  }
  if (mode == "wait") return ::WaitForSingleObject(Event(arg), INFINITE) == WAIT_OBJECT_0 ? 0 : 1;
  if (mode == "window") return ShowWindowUntilClosed(arg);
  if (mode == "mutex") {
    HANDLE mutex = ::CreateMutexA(nullptr, TRUE, arg.c_str());
    if (!mutex || ::GetLastError() == ERROR_ALREADY_EXISTS) return 1;
    ::SetEvent(Event(arg + ".ready"));
    ::WaitForSingleObject(Event(arg + ".quit"), INFINITE);
    return 0;
  }
  if (mode == "event") {
    HANDLE h = nullptr;
    std::wstring text;
    mdlAPIUtils::WaitForNamedEvent(rt::FromAnsi(arg), 0, h, text);
    if (!h) return 1;
    if (text.empty()) return 0;
    return text == L"Ошибка при выполнении CreateEventA (183)" ? 183 : 1;
  }
  if (mode == "broadcast") {
    ::SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"),
                          SMTO_NORMAL, 5000, nullptr);
    return 0;
  }
  if (mode == "version") {
    mdlAPIUtils::WinVersionRecord v;
    if (!mdlAPIUtils::GetWinVersionInfo(v)) return 1;
    return (mdlAPIUtils::IsWinNT() ? 100000 : 0) + v.lPlatformId * 10000 + v.lMajorVersion * 100 +
           v.lMinorVersion;
  }
  if (mode == "record" && argc >= 4) return Record(arg.c_str(), argv[3]);
  return 2;
}
