#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlStringUtils.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

namespace {
struct Found {
  HWND Window = nullptr;
};
BOOL CALLBACK FindNotepad(HWND hwnd, LPARAM param) {
  char cls[64] = {};
  ::GetClassNameA(hwnd, cls, sizeof cls);
  if (std::string(cls) != "Notepad" || !::IsWindowVisible(hwnd)) return TRUE;
  reinterpret_cast<Found*>(param)->Window = hwnd;
  return FALSE;
}
}  // namespace

TEST(Notepad, TheEditorShowsTheTextAndTheFileGoes) {
  const std::wstring text = L"Первая строка\r\nвторая \"в кавычках\"";
  mdlStringUtils::ShowTextInNotepad(text);

  Found found;
  ::EnumWindows(FindNotepad, reinterpret_cast<LPARAM>(&found));
  ASSERT_NE(found.Window, nullptr) << "the editor's window is up when the call returns";
  char caption[512] = {};
  ::GetWindowTextA(found.Window, caption, sizeof caption);
  const std::wstring title = rt::FromAnsiZ(caption);
  EXPECT_NE(title.find(L"~untitled"), std::wstring::npos) << tavtest::Utf8(title);
  HWND edit = ::FindWindowExA(found.Window, nullptr, "Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  std::string buffer(4096, '\0');
  const LRESULT n = ::SendMessageA(edit, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  EXPECT_EQ(rt::FromAnsi(std::string_view(buffer.data(), static_cast<size_t>(n))), text + L"\r\n");

  // The file is gone from the work folder once the editor has it.
  std::wstring folder;
  ASSERT_EQ(mdlAPIUtils::GetFolderPath(CSIDL_PERSONAL, false, folder, false), 0);
  std::wstring app;
  folder = mdlDirAndFileUtilities::GetSpecialWorkDir(CSIDL_PERSONAL, L"NOTEPAD", app);
  std::wstring none;
  EXPECT_EQ(mdlDirAndFileUtilities::GetFirstFile(folder, L"~untitled*.txt"), none);

  DWORD pid = 0;
  ::GetWindowThreadProcessId(found.Window, &pid);
  ::PostMessageA(found.Window, WM_CLOSE, 0, 0);
  HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
  if (process) {
    if (::WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) ::TerminateProcess(process, 1);
    ::CloseHandle(process);
  }
}
