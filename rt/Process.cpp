#include "rt/Process.h"

#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/MessagePump.h"
#include "rt/Text.h"

namespace rt {

unique_handle StartProcess(const std::wstring& commandLine, const std::wstring& startDir) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Exact, as paths are: a stand-in letter would start another program.
  std::string line, dir;
  if (!ToAnsiPath(commandLine, line) || !ToAnsiPath(startDir, dir)) return unique_handle();
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        dir.empty() ? nullptr : dir.c_str(), &si, &pi)) {
    RecordWin32Error(FileOp::Open);
    return unique_handle();
  }
  ::CloseHandle(pi.hThread);
  return unique_handle(pi.hProcess);
}

bool WaitProcess(HANDLE process, DWORD timeoutMs, DWORD& exitCode) {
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
