#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlStringUtils.h"
#include "rt/Text.h"
#include "rt/WindowText.h"
#include "support/SentDuringWait.h"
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

// Closes the editor's window and waits for its process to end.
void CloseEditor(HWND window) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(window, &pid);
  ::PostMessageA(window, WM_CLOSE, 0, 0);
  HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
  if (process) {
    if (::WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) ::TerminateProcess(process, 1);
    ::CloseHandle(process);
  }
}

std::wstring WorkFolder() {
  std::wstring app;
  return mdlDirAndFileUtilities::GetSpecialWorkDir(CSIDL_PERSONAL, L"NOTEPAD", app);
}
}  // namespace

TEST(Notepad, TheEditorShowsTheTextAndTheFileGoes) {
  const std::wstring text = L"Первая строка\r\nвторая \"в кавычках\"";
  mdlStringUtils::ShowTextInNotepad(text);

  Found found;
  ::EnumWindows(FindNotepad, reinterpret_cast<LPARAM>(&found));
  ASSERT_NE(found.Window, nullptr) << "the editor's window is up when the call returns";
  const std::wstring title = rt::WindowText(found.Window);
  EXPECT_NE(title.find(L"~untitled"), std::wstring::npos) << tavtest::Utf8(title);
  HWND edit = ::FindWindowExA(found.Window, nullptr, "Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  std::string buffer(4096, '\0');
  const LRESULT n = ::SendMessageA(edit, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  EXPECT_EQ(rt::FromAnsi(std::string_view(buffer.data(), static_cast<size_t>(n))), text + L"\r\n");

  // The file is gone from the work folder once the editor has it.
  std::wstring none;
  EXPECT_EQ(mdlDirAndFileUtilities::GetFirstFile(WorkFolder(), L"~untitled*.txt"), none);
  CloseEditor(found.Window);
}

TEST(Notepad, OnlyOldLeftoversGoNotTheFileOfAnotherInstance) {
  const std::wstring folder = WorkFolder();
  tavtest::MakeDirs(folder);
  // One just written for another instance's editor, one left long ago.
  tavtest::WriteBytes(folder + L"~untitled0001.txt", "another instance");
  tavtest::WriteBytes(folder + L"~untitled0002.txt", "left long ago");
  {
    rt::unique_hfile old(::CreateFileA(rt::ToAnsi(folder + L"~untitled0002.txt").c_str(), FILE_WRITE_ATTRIBUTES,
                                       FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME t{0, 30000000};  // some years ago
    ASSERT_TRUE(::SetFileTime(old.get(), nullptr, nullptr, &t));
  }
  mdlStringUtils::ShowTextInNotepad(L"text");
  EXPECT_EQ(tavtest::ReadBytes(folder + L"~untitled0001.txt"), "another instance");
  EXPECT_FALSE(tavtest::FileExists(folder + L"~untitled0002.txt"));
  Found found;
  ::EnumWindows(FindNotepad, reinterpret_cast<LPARAM>(&found));
  ASSERT_NE(found.Window, nullptr);
  CloseEditor(found.Window);
  ::DeleteFileA(rt::ToAnsi(folder + L"~untitled0001.txt").c_str());
}

// The editor is started as "Notepad.exe" with the file's path in quotes, so
// that a folder with blanks stays one argument. A recording stand-in named
// notepad.exe in the current folder, which the program search tries before
// the system's, reads the command line; the documents folder is moved to a
// folder with blanks meanwhile. The stand-in shows no window and ends after
// a second: all that time the call waits for the editor, and the caller's
// windows answer what another thread sends them.
TEST(Notepad, TheEditorGetsThePathQuotedWhenItHoldsBlanks) {
  tavtest::TempDir dir;
  const std::wstring record = dir / L"command line.txt";
  ASSERT_TRUE(::CopyFileA(rt::ToAnsi(tavtest::ExeDir() + L"tav_test_child.exe").c_str(),
                          rt::ToAnsi(dir / L"notepad.exe").c_str(), TRUE));
  const std::wstring documents = dir / L"My Documents";
  tavtest::MakeDirs(documents);

  constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  char saved[MAX_PATH] = {};
  DWORD savedType = 0, savedSize = sizeof saved;
  ASSERT_EQ(::RegGetValueA(HKEY_CURRENT_USER, kShellFolders, "Personal", RRF_RT_ANY | RRF_NOEXPAND, &savedType,
                           saved, &savedSize),
            ERROR_SUCCESS);
  const std::string moved = rt::ToAnsi(documents);
  ASSERT_EQ(::RegSetKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Personal", REG_SZ, moved.c_str(),
                              static_cast<DWORD>(moved.size() + 1)),
            ERROR_SUCCESS);
  char current[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, current);
  ::SetCurrentDirectoryA(rt::ToAnsi(dir.Path()).c_str());
  ::SetEnvironmentVariableA("TAV_RECORD_COMMAND_LINE", rt::ToAnsi(record).c_str());
  ::SetEnvironmentVariableA("TAV_EDITOR_STAYS_MS", "1000");

  HWND caller = ::CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  tavtest::SentDuringWait sent(caller, 300);
  mdlStringUtils::ShowTextInNotepad(L"text");
  EXPECT_TRUE(sent.AnsweredBefore(tavtest::SentDuringWait::Clock::now()));
  ::DestroyWindow(caller);
  const std::wstring folder = WorkFolder();

  ::SetEnvironmentVariableA("TAV_EDITOR_STAYS_MS", nullptr);
  ::SetEnvironmentVariableA("TAV_RECORD_COMMAND_LINE", nullptr);
  ::SetCurrentDirectoryA(current);
  ::RegSetKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Personal", savedType, saved, savedSize);

  ASSERT_EQ(folder.rfind(documents, 0), 0u) << tavtest::Utf8(folder);
  const std::wstring file = mdlDirAndFileUtilities::GetFirstFile(folder, L"~untitled*.txt");  // its full path
  ASSERT_FALSE(file.empty()) << "the stand-in ends at once, so the file stays";
  EXPECT_EQ(tavtest::ReadBytes(record), "Notepad.exe \"" + rt::ToAnsi(file) + "\"");
}
