// Processes: starting and waiting, opening, ending, listing and naming them,
// and shell operations.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/MessagePump.h"
#include "rt/Process.h"
#include "rt/Text.h"

namespace mdlAPIUtils {

namespace {

// The text after the last backslash, or the whole path when it has none.
std::wstring FileNamePart(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

// With bNoWait, returns at once with the new process's id; otherwise waits with no time limit,
// answering window messages, then sets lProcessId to 0. False only when the launch fails, with
// lProcessId left unchanged.
bool RunProcess(const std::wstring& sCommandLine, bool bHide, bool bDoEvents, bool bNoWait,
                int32_t& lProcessId) {
  rt::unique_handle process;
  DWORD processId = 0;
  const rt::ProcessStart how{bHide ? SW_HIDE : SW_SHOWNORMAL, NORMAL_PRIORITY_CLASS, {}};
  if (!rt::LaunchProcess(sCommandLine, how, process, processId)) return false;
  if (bNoWait) {
    lProcessId = static_cast<int32_t>(processId);
  } else {
    rt::WaitAnsweringMessages(process.get(), INFINITE, bDoEvents);
    lProcessId = 0;
  }
  return true;
}

bool IsProcessRunning(int32_t lProcessId) {
  bool denied = false, notFound = false;
  // Whether the process object is signalled, not whether its exit code is
  // 259: a program can end with that code too.
  rt::unique_handle process = SrvOpenProcess(lProcessId, PROCESS_QUERY_INFORMATION | SYNCHRONIZE,
                                             false, denied, notFound);
  // A process that cannot be opened, because it has ended, is refused or is unknown, counts as not
  // running; a zero wait times out only while it runs.
  return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// An empty handle means failure. Access denied and an invalid parameter (an id with no process)
// set the flags and are never shown; other failures are shown only with bShowErrors. The code is
// captured in every case.
rt::unique_handle SrvOpenProcess(int32_t lProcessId, int32_t lAccess, bool bShowErrors,
                                 bool& bAccessDenied, bool& bNotFound) {
  bAccessDenied = false;
  bNotFound = false;
  // FALSE: the handle is not inherited by child processes.
  HANDLE h = ::OpenProcess(static_cast<DWORD>(lAccess), FALSE, static_cast<DWORD>(lProcessId));
  if (h) return rt::unique_handle(h);
  DWORD code = ::GetLastError();
  rt::CaptureLastDllError(code);
  if (code == ERROR_ACCESS_DENIED)
    bAccessDenied = true;
  else if (code == ERROR_INVALID_PARAMETER)
    bNotFound = true;
  else if (bShowErrors)
    mdlErrorHandle::ShowStop(mdlErrorHandle::FunctionErrorText(code, L"OpenProcess"));
  return {};
}

bool SrvTerminateProcess(HANDLE hProcess, int32_t lExitCode, bool bShowErrors) {
  // The failure code is captured either way and shown only with bShowErrors.
  if (::TerminateProcess(hProcess, static_cast<UINT>(lExitCode))) return true;
  DWORD code = ::GetLastError();
  rt::CaptureLastDllError(code);
  if (bShowErrors) mdlErrorHandle::ShowStop(mdlErrorHandle::FunctionErrorText(code, L"TerminateProcess"));
  return false;
}

bool KillProcess(int32_t lProcessId, int32_t lExitCode, bool bShowErrors, bool& bAccessDenied,
                 bool& bNotFound) {
  bAccessDenied = false;
  bNotFound = false;
  // Id 0 is refused at once, with both flags false.
  if (lProcessId == 0) return false;
  rt::unique_handle process =
      SrvOpenProcess(lProcessId, PROCESS_TERMINATE, bShowErrors, bAccessDenied, bNotFound);
  // A process that is not found counts as already ended, so the result is true; access denied or
  // another failure gives false.
  if (!process) return bNotFound;
  return SrvTerminateProcess(process.get(), lExitCode, bShowErrors);
}

int32_t SrvEnumProcesses(std::vector<DWORD>& lProcessIds, bool bShowErrors) {
  // The buffer doubles until the platform leaves part of it unused.
  std::vector<DWORD> ids(50);
  // Example: with 120 processes, 50 slots fill all 200 bytes, as do 100 slots and 400 bytes; 200
  // slots get 480 of their 800 bytes, giving 120 ids.
  for (;;) {
    DWORD bytes = 0;
    const DWORD size = static_cast<DWORD>(ids.size() * sizeof(DWORD));
    if (!::EnumProcesses(ids.data(), size, &bytes)) {
      DWORD code = ::GetLastError();
      rt::CaptureLastDllError(code);
      if (bShowErrors) mdlErrorHandle::ShowStop(mdlErrorHandle::FunctionErrorText(code, L"EnumProcesses"));
      // On failure the output list is emptied and the count is 0.
      lProcessIds.clear();
      return 0;
    }
    // A full buffer may have been cut short, so only one left partly unused is taken as the whole
    // list.
    if (bytes < size) {
      ids.resize(bytes / sizeof(DWORD));
      break;
    }
    ids.resize(ids.size() * 2);
  }
  lProcessIds = std::move(ids);
  return static_cast<int32_t>(lProcessIds.size());
}

int32_t SrvEnumProcessModules(HANDLE hProcess, std::vector<HMODULE>& hModules, bool bShowErrors,
                              bool& bPartialCopy) {
  bPartialCopy = false;
  // Starts with room for 100 module handles.
  std::vector<HMODULE> modules(400 / 4);
  for (;;) {
    DWORD needed = 0;
    const DWORD size = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    if (!::EnumProcessModules(hProcess, modules.data(), size, &needed)) {
      DWORD code = ::GetLastError();
      rt::CaptureLastDllError(code);
      // ERROR_PARTIAL_COPY is flagged instead of shown; GetProcessName then names the process by
      // its image.
      if (code == ERROR_PARTIAL_COPY)
        bPartialCopy = true;
      else if (bShowErrors)
        mdlErrorHandle::ShowStop(mdlErrorHandle::FunctionErrorText(code, L"EnumProcessModules"));
      hModules.clear();
      return 0;
    }
    // needed gives the size of the whole list, so one retry sized to it usually suffices; a list
    // that grew in between loops again.
    if (needed <= size) {
      modules.resize(needed / sizeof(HMODULE));
      break;
    }
    modules.resize(needed / sizeof(HMODULE));
  }
  hModules = std::move(modules);
  return static_cast<int32_t>(hModules.size());
}

std::wstring SrvGetModuleFileName(HANDLE hProcess, HMODULE hModule, bool bShowErrors) {
  char buf[MAX_PATH] = {};
  // len is the count of characters copied, without the NUL; 0 means failure, shown only with
  // bShowErrors.
  DWORD len = ::GetModuleFileNameExA(hProcess, hModule, buf, MAX_PATH);
  rt::CaptureLastDllError();
  if (len == 0) {
    if (bShowErrors) mdlErrorHandle::ShowStop(mdlErrorHandle::FunctionErrorText(rt::ErrorState().LastDllError, L"GetModuleFileName"));
    return {};
  }
  return rt::FromAnsi(std::string_view(buf, len));
}

std::wstring SrvGetProcessImageFileName(HANDLE hProcess, bool bShowErrors) {
  char buf[MAX_PATH] = {};
  // This gives the image path in the platform's device form, so a name found here looks unlike one
  // from GetModuleFileNameExA.
  DWORD len = ::GetProcessImageFileNameA(hProcess, buf, MAX_PATH);
  rt::CaptureLastDllError();
  if (len == 0) {
    if (bShowErrors)
      mdlErrorHandle::ShowStop(mdlErrorHandle::FunctionErrorText(rt::ErrorState().LastDllError, L"GetProcessImageFileName"));
    return {};
  }
  return rt::FromAnsi(std::string_view(buf, len));
}

std::wstring GetProcessName(int32_t lProcessId, bool bFullPath, bool bShowErrors) {
  // Id 0 gives empty without opening anything.
  if (lProcessId == 0) return {};
  bool denied = false, notFound = false;
  rt::unique_handle process = SrvOpenProcess(
      lProcessId, PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, bShowErrors, denied, notFound);
  if (!process) return {};
  // The program is the first module; asked for at once, it costs one walk
  // through the process's module list instead of two. Only when that fails
  // is the list taken, to tell a process of the other bitness (named by its
  // image) from a failure (shown).
  std::wstring name = SrvGetModuleFileName(process.get(), nullptr, false);
  if (name.empty()) {
    std::vector<HMODULE> modules;
    bool partial = false;
    if (SrvEnumProcessModules(process.get(), modules, bShowErrors, partial) > 0)
      name = SrvGetModuleFileName(process.get(), modules[0], bShowErrors);
    else if (partial)
      name = SrvGetProcessImageFileName(process.get(), bShowErrors);
  }
  // Without bFullPath only the text after the last backslash is returned; a name that could not be
  // read stays empty.
  return bFullPath ? name : FileNamePart(name);
}

std::wstring GetWindowProcessName(HWND hWnd) {
  DWORD pid = 0;
  // A window that is not valid gives empty; otherwise the full path, with errors not shown.
  if (!::GetWindowThreadProcessId(hWnd, &pid)) return {};
  return GetProcessName(static_cast<int32_t>(pid), true, false);
}

int32_t FindProcessByName(const std::wstring& sExeName) {
  // No program is named "", and a name that cannot be read (a process just
  // starting, one that grants nothing) reads as "": it matches nothing. Nor
  // is a program named with "?", which is where the code page had no byte
  // for a letter of the real name: such a name reads with "?" and matches
  // nothing either. A process that has ended, still listed while a handle
  // keeps it, is passed over for one that runs.
  if (sExeName.empty() || sExeName.find(L'?') != std::wstring::npos) return 0;
  std::vector<DWORD> ids;
  // Listing errors are not shown; a failed list is empty, so the result is 0.
  SrvEnumProcesses(ids, false);
  for (DWORD id : ids) {
    // Id 0 is passed over.
    if (id == 0) continue;
    const std::wstring name = GetProcessName(static_cast<int32_t>(id), false, false);
    // The first running match in EnumProcesses order wins, compared with rt::Compare::Text.
    if (!name.empty() && name.find(L'?') == std::wstring::npos &&
        rt::TextEquals(name, sExeName, rt::Compare::Text) &&
        IsProcessRunning(static_cast<int32_t>(id)))
      return static_cast<int32_t>(id);
  }
  return 0;
}

bool KillProcessByName(const std::wstring& sExeName) {
  int32_t id = FindProcessByName(sExeName);
  if (id == 0) return false;
  bool denied = false, notFound = false;
  // Ends the first running match with exit code 0; also true when that process has ended in the
  // meantime.
  return KillProcess(id, 0, false, denied, notFound);
}

// A function-local static hook; when set, ShellExecuteRecord hands it the filled info instead of
// calling ShellExecuteExA.
detail::ShellExecuteFn& detail::ShellExecuteHook() {
  static ShellExecuteFn hook;
  return hook;
}

ULONG GetShellExecuteMask(bool bSystemErrorUI) {
  // The shell's error UI is suppressed unless it is asked for.
  return bSystemErrorUI ? SEE_MASK_INVOKEIDLIST : SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
}

// The returned info points into the four strings, which must outlive its use; empty texts pass as
// empty strings rather than null, and nShow is always SW_SHOWNORMAL.
SHELLEXECUTEINFOA BuildShellExecuteInfo(const std::string& sOperation, const std::string& sFile,
                                        const std::string& sParameters,
                                        const std::string& sDirectory, bool bSystemErrorUI) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = GetShellExecuteMask(bSystemErrorUI);
  info.lpVerb = sOperation.c_str();
  info.lpFile = sFile.c_str();
  info.lpParameters = sParameters.c_str();
  info.lpDirectory = sDirectory.c_str();
  info.nShow = SW_SHOWNORMAL;
  return info;
}

bool detail::ToAnsiShellTexts(const std::wstring& sOperation, const std::wstring& sFile,
                              const std::wstring& sParameters, const std::wstring& sDirectory,
                              ShellTexts& out) {
  if (rt::TryToAnsi(sOperation, out.Verb, true) && rt::TryToAnsi(sFile, out.File, true) &&
      rt::TryToAnsi(sParameters, out.Parameters, true) &&
      rt::TryToAnsi(sDirectory, out.Directory, true))
    return true;
  // On a failed conversion out may be partly filled, and the last DLL error is set to
  // ERROR_INVALID_NAME.
  rt::CaptureLastDllError(ERROR_INVALID_NAME);
  return false;
}

INT_PTR ShellExecuteRecord(const std::wstring& sOperation, const std::wstring& sFile,
                           const std::wstring& sParameters, const std::wstring& sDirectory,
                           bool bSystemErrorUI) {
  detail::ShellTexts texts;
  // Gives the same file-not-found code as OpenDocument's starting value.
  if (!detail::ToAnsiShellTexts(sOperation, sFile, sParameters, sDirectory, texts))
    return SE_ERR_FNF;
  SHELLEXECUTEINFOA info = BuildShellExecuteInfo(texts.Verb, texts.File, texts.Parameters,
                                                 texts.Directory, bSystemErrorUI);
  const detail::ShellExecuteFn& hook = detail::ShellExecuteHook();
  if (hook)
    hook(info);
  else
    ::ShellExecuteExA(&info);
  rt::CaptureLastDllError();
  // hInstApp carries ShellExecute's codes, above 32 on success.
  return reinterpret_cast<INT_PTR>(info.hInstApp);
}

bool ExecuteShellOperation(HWND, const std::wstring& sOperation, const std::wstring& sFile,
                           const std::wstring& sParameters, const std::wstring& sDirectory,
                           int32_t, bool bSystemErrorUI) {
  const INT_PTR code = ShellExecuteRecord(sOperation, sFile, sParameters, sDirectory, bSystemErrorUI);
  if (code > 32) return true;
  // A message is shown only when the shell was told to show none of its own.
  if (!bSystemErrorUI) mdlErrorHandle::ShowStop(L"Ошибка " + rt::ToText(code) + L" при выполнении операции.");
  return false;
}

}  // namespace mdlAPIUtils
