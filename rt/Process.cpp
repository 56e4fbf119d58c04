/*
 * Starts programs through CreateProcessA and waits for them while answering the messages sent to
 * the thread's windows. StartProcess adds error recording to LaunchProcess, and RunAndWait joins
 * StartProcess and WaitProcess into one exit code.
 */
#include "rt/Process.h"

#include "rt/Error.h"
#include "rt/MessagePump.h"
#include "rt/Text.h"

namespace rt {

bool LaunchProcess(const std::wstring& commandLine, const ProcessStart& how, unique_handle& process,
                   DWORD& processId) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  if (how.ShowWindow >= 0) {
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(how.ShowWindow);
  }
  PROCESS_INFORMATION pi{};
  std::string line, dir;
  // A command line or folder without an exact code-page form fails before anything starts.
  if (!TryToAnsi(commandLine, line, true) || !TryToAnsi(how.StartDir, dir, true)) {
    CaptureLastDllError(ERROR_INVALID_NAME);
    return false;
  }
  // An empty folder passes null, so the child starts in this process's current folder.
  const BOOL ok = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, how.CreationFlags,
                                   nullptr, dir.empty() ? nullptr : dir.c_str(), &si, &pi);
  CaptureLastDllError();
  if (!ok) return false;
  // The thread handle is wrapped only so that it is closed on return; only the process handle goes
  // to the caller.
  unique_handle thread(pi.hThread);
  process.reset(pi.hProcess);
  processId = pi.dwProcessId;
  return true;
}

unique_handle StartProcess(const std::wstring& commandLine, const std::wstring& startDir) {
  unique_handle process;
  DWORD processId = 0;
  if (!LaunchProcess(commandLine, ProcessStart{-1, 0, startDir}, process, processId))
    RecordWin32Error(FileOp::Open, ErrorState().LastDllError);
  return process;
}

bool WaitProcess(HANDLE process, DWORD timeoutMs, DWORD& exitCode) {
  // Without runEvents only sent messages are answered, so no other interface code runs meanwhile;
  // a timeout or failure gives false.
  if (WaitAnsweringMessages(process, timeoutMs, false) != WAIT_OBJECT_0) return false;
  return ::GetExitCodeProcess(process, &exitCode) != 0;
}

int RunAndWait(const std::wstring& commandLine, DWORD timeoutMs) {
  unique_handle process = StartProcess(commandLine);
  DWORD code = 0;
  if (!process || !WaitProcess(process.get(), timeoutMs, code)) return -1;
  return static_cast<int>(code);
}

}  // namespace rt
