// A text shown in the platform's editor.
#include <windows.h>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlStringUtils.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Process.h"
#include "rt/Text.h"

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
  char caption[512] = {};
  ::GetWindowTextA(hwnd, caption, sizeof caption);
  if (rt::UCase(rt::FromAnsiZ(caption)).find(search->Name) == std::wstring::npos) return TRUE;
  search->Found = hwnd;
  return FALSE;
}

// The editor's main window once its caption names the file (it has read the
// file then), or nullptr when it does not come in time.
HWND WaitForEditor(HANDLE process, const std::wstring& fileName) {
  EditorSearch search{::GetProcessId(process), rt::UCase(fileName)};
  ::WaitForInputIdle(process, kEditorWaitMs);
  const ULONGLONG until = ::GetTickCount64() + kEditorWaitMs;
  while (::GetTickCount64() < until) {
    ::EnumWindows(FindEditorWindow, reinterpret_cast<LPARAM>(&search));
    if (search.Found) return search.Found;
    if (::WaitForSingleObject(process, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

}  // namespace

void ShowTextInNotepad(const std::wstring& sText) {
  std::wstring folder;
  if (!mdlDirAndFileUtilities::MakeSpecialWorkDir(5, L"NOTEPAD", false, folder))
    folder = mdlDirAndFileUtilities::AddBackslash(rt::AppPath());
  // Files left by earlier calls whose editor did not show in time.
  mdlDirAndFileUtilities::DeleteFiles(folder + L"~untitled????.txt", false);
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
