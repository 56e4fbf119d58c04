/*
 * Implements the shared test helpers: scratch folders, file reads and writes, guards that change
 * machine state and undo it in their destructors, number and date texts shaped by the user's
 * settings, and reruns of the test program in a child process. Paths stay wide strings and are
 * converted with rt::ToAnsi at each ANSI call, so they reach the file system through the ANSI code
 * page.
 */
#include "support/TestSupport.h"

#include <shellapi.h>
#include <shlobj.h>

#include <fstream>

#include "rt/Text.h"

namespace tavtest {

// The counter is shared by all instances in the process. A failed CreateDirectoryA, for example a
// folder left by an earlier process with the same id, moves on to the next number.
TempDir::TempDir() {
  char base[MAX_PATH];
  ::GetTempPathA(MAX_PATH, base);
  static unsigned counter = 0;
  for (;;) {
    std::string name = std::string(base) + "tavtest_" + std::to_string(::GetCurrentProcessId()) +
                       "_" + std::to_string(++counter);
    if (::CreateDirectoryA(name.c_str(), nullptr)) {
      path_ = rt::FromAnsi(name) + L"\\";
      break;
    }
  }
}

TempDir::~TempDir() {
  char cwd[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, cwd);
  // Drops path_'s final backslash so that the folder itself matches as a prefix. With path_
  // "C:\T\tavtest_5_1\", a current directory of "C:\T\tavtest_5_1\sub" moves to the temporary
  // folder, since Windows cannot remove a folder that is a process's current directory.
  if (rt::FromAnsiZ(cwd).rfind(path_.substr(0, path_.size() - 1), 0) == 0) {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    ::SetCurrentDirectoryA(temp);
  }
  RemoveTree(path_);
}

void MakeDirs(const std::wstring& path) {
  // Starts past a drive root such as "C:\". For "C:\a\b" it creates "C:\a" and then "C:\a\b".
  // Folders that already exist just fail to be created.
  for (size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == L'\\')
      ::CreateDirectoryA(rt::ToAnsi(path.substr(0, i)).c_str(), nullptr);
  }
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
  size_t slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos) MakeDirs(path.substr(0, slash));
  std::ofstream out(rt::ToAnsi(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed write fails the test, naming the path, and returns.
  ASSERT_TRUE(out.good()) << rt::ToAnsi(path);
}

void WriteTextFile(const std::wstring& path, std::wstring_view text) {
  WriteBytes(path, rt::ToAnsi(text));
}

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(rt::ToAnsi(path), std::ios::binary);
  // A file that cannot be opened reads as empty.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FileExists(const std::wstring& path) {
  DWORD a = ::GetFileAttributesA(rt::ToAnsi(path).c_str());
  // A folder at path counts as absent.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

rt::unique_hfile HoldExclusively(const std::wstring& path) {
  return rt::unique_hfile(::CreateFileA(rt::ToAnsi(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void RemoveTree(const std::wstring& path) {
  // SHFileOperationA reads a list of names that ends with an extra NUL. Trailing backslashes go so
  // that the folder itself is named, and c_str supplies the final NUL after the pushed one.
  std::string from = rt::ToAnsi(path);
  while (!from.empty() && from.back() == '\\') from.pop_back();
  from.push_back('\0');  // the list ends with two NULs
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // No confirmation, error box or progress window, so removal never waits on the user. Its failure
  // is ignored.
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  ::SHFileOperationA(&op);
}

SmallDrive::SmallDrive() {
  ULARGE_INTEGER total{};
  // Takes T: only when its total size is at most 4 MiB (4u << 20 = 4194304 bytes), so a larger
  // drive lettered T: is never emptied.
  if (::GetDiskFreeSpaceExA("T:\\", nullptr, &total, nullptr) && total.QuadPart <= 4u << 20) root_ = L"T:\\";
  Empty();
}

SmallDrive::~SmallDrive() { Empty(); }

// Removes every entry of the root, files and folders alike, except "." and "..". Without a root it
// does nothing.
void SmallDrive::Empty() const {
  if (root_.empty()) return;
  WIN32_FIND_DATAA fd;
  HANDLE find = ::FindFirstFileA("T:\\*", &fd);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = fd.cFileName;
    if (name != "." && name != "..") RemoveTree(root_ + rt::FromAnsi(name));
  } while (::FindNextFileA(find, &fd));
  ::FindClose(find);
}

std::string Utf8(std::wstring_view text) { return rt::ToUtf8(text); }

std::wstring ExeDir() {
  char buf[MAX_PATH];
  // n is the length without the terminating NUL.
  DWORD n = ::GetModuleFileNameA(nullptr, buf, MAX_PATH);
  std::wstring path = rt::FromAnsi(std::string_view(buf, n));
  // Keeps the final backslash: "C:\x\t.exe" gives "C:\x\".
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

bool IsRussianUser() { return ::GetUserDefaultLCID() == 0x0419; }

std::wstring Local(std::wstring text) {
  for (wchar_t& ch : text) {
    if (ch == L'c') ch = IsRussianUser() ? L',' : L'.';
    if (ch == L'g') ch = IsRussianUser() ? L'\u00A0' : L',';
  }
  return text;
}

// Each full stop becomes the first character of the user's date separator.
std::wstring Dated(std::wstring text) {
  wchar_t separator[8] = {};
  ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, 8);
  for (wchar_t& ch : text)
    if (ch == L'.') ch = separator[0];
  return text;
}

// The child inherits this process's environment, so env is set just around CreateProcessA and
// removed at once. This process keeps no trace of it.
DWORD RunChild(const std::string& filter, const char* env) {
  char exe[MAX_PATH];
  ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string command = std::string("\"") + exe + "\" --gtest_filter=" + filter;
  ::SetEnvironmentVariableA(env, "1");
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started =
      ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  ::SetEnvironmentVariableA(env, nullptr);
  if (!started) return 99;
  rt::unique_handle process(pi.hProcess), thread(pi.hThread);
  DWORD code = 99;
  // Waits up to 300000 ms, five minutes, and kills a child that runs longer.
  if (::WaitForSingleObject(process.get(), 300000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.get(), 99);
    return 99;
  }
  ::GetExitCodeProcess(process.get(), &code);
  return code;
}

namespace {
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
}  // namespace

// Records whether LogPixels existed, so that the destructor either writes the old value back or
// deletes the one it set.
ScopedLogPixels::ScopedLogPixels(DWORD dpi) {
  DWORD size = sizeof saved_;
  had_ = ::RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", RRF_RT_REG_DWORD, nullptr, &saved_, &size) ==
         ERROR_SUCCESS;
  ::RegSetKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", REG_DWORD, &dpi, sizeof dpi);
}

ScopedLogPixels::~ScopedLogPixels() {
  if (had_)
    ::RegSetKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", REG_DWORD, &saved_, sizeof saved_);
  else
    ::RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels");
}

// Each file is renamed with a ".tavtest" suffix. A file that does not exist simply fails to move.
PrefixCatalogues::PrefixCatalogues() {
  char common[MAX_PATH] = "", windows[MAX_PATH] = "";
  ::SHGetSpecialFolderPathA(nullptr, common, CSIDL_PROGRAM_FILES_COMMONX86, TRUE);
  ::GetWindowsDirectoryA(windows, MAX_PATH);
  cfg_ = rt::FromAnsiZ(common) + L"\\KEL\\KEL.CFG";
  ini_ = rt::FromAnsiZ(windows) + L"\\KEL.INI";
  for (const std::wstring* f : {&cfg_, &ini_})
    ::MoveFileA(rt::ToAnsi(*f).c_str(), rt::ToAnsi(*f + L".tavtest").c_str());
}

// Deletes whatever the test left at each path before moving the saved file back. Where there was
// no saved file, the move fails and the path stays empty.
PrefixCatalogues::~PrefixCatalogues() {
  for (const std::wstring* f : {&cfg_, &ini_}) {
    ::DeleteFileA(rt::ToAnsi(*f).c_str());
    ::MoveFileA(rt::ToAnsi(*f + L".tavtest").c_str(), rt::ToAnsi(*f).c_str());
  }
}

MessageBoxRecorder::MessageBoxRecorder(int answer)
    : Answer(answer), guard_([this](const rt::MessageBoxRequest& request) {
        Calls.push_back(request);
        return Answer;
      }) {}

}  // namespace tavtest
