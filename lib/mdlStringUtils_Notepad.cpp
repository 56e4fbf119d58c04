// A text shown in the platform's editor.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlStringUtils.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/MessagePump.h"
#include "rt/FileSystem.h"
#include "rt/Process.h"
#include "rt/Text.h"
#include "rt/WindowText.h"

namespace mdlStringUtils {

namespace {

constexpr DWORD kEditorWaitMs = 15000;

struct EditorSearch {
  DWORD ProcessId;
  std::wstring Name;  // the file's name in upper case
  HWND Found = nullptr;
};

BOOL CALLBACK FindEditorWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<EditorSearch*>(param);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->ProcessId || !::IsWindowVisible(hwnd)) return TRUE;
  if (rt::UCase(rt::WindowText(hwnd)).find(search->Name) == std::wstring::npos) return TRUE;
  search->Found = hwnd;
  return FALSE;
}

// The editor's main window once its caption names the file (it has read the
// file then), or nullptr when it does not come in time or the editor ends
// first. Another program's windows announce nothing to this thread, so the
// windows are looked at every 50 ms; between the looks the caller's windows
// answer what other threads and programs send to them.
HWND WaitForEditor(HANDLE process, const std::wstring& fileName) {
  EditorSearch search{::GetProcessId(process), rt::UCase(fileName)};
  const ULONGLONG until = ::GetTickCount64() + kEditorWaitMs;
  for (ULONGLONG now = ::GetTickCount64(); now < until; now = ::GetTickCount64()) {
    ::EnumWindows(FindEditorWindow, reinterpret_cast<LPARAM>(&search));
    if (search.Found) return search.Found;
    const DWORD pause = static_cast<DWORD>(std::min<ULONGLONG>(50, until - now));
    if (rt::WaitAnsweringMessages(process, pause, false) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

// Removes the files that earlier calls left because their editor did not
// show in time: only those older than twice the wait, so that the file
// another instance has just written for its editor stays.
void DeleteLeftovers(const std::wstring& folder) {
  std::vector<rt::DirEntry> entries;
  rt::ListDir(folder + L"~untitled????.txt", rt::attr::Normal, entries);
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  const uint64_t nowTime = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  for (const rt::DirEntry& entry : entries)
    if (entry.LastWrite + 2ULL * kEditorWaitMs * 10000 < nowTime) rt::Kill(folder + entry.Name);
  rt::ClearError();
}

}  // namespace

void ShowTextInNotepad(const std::wstring& sText) {
  std::wstring folder;
  if (!mdlDirAndFileUtilities::MakeSpecialWorkDir(5, L"NOTEPAD", false, folder))
    folder = mdlDirAndFileUtilities::AddBackslash(rt::AppPath());
  DeleteLeftovers(folder);
  const std::wstring path = mdlDirAndFileUtilities::GetUniqueFileName(folder, L"untitled", L"txt");
  if (path.empty()) return;
  rt::File file;
  if (!file.Open(path, rt::OpenMode::Output) || !file.Print(sText)) {
    rt::ClearError();
    return;
  }
  file.Close();
  // The path is quoted: a folder with blanks stays one argument.
  rt::unique_handle editor = rt::StartProcess(L"Notepad.exe \"" + path + L"\"");
  if (!editor) {
    rt::ClearError();
    rt::Kill(path);
    rt::ClearError();
    return;
  }
  if (HWND window = WaitForEditor(editor.get(), mdlDirAndFileUtilities::GetFileNameOfPath(path))) {
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
    rt::Kill(path);
  }
  rt::ClearError();
}

}  // namespace mdlStringUtils
