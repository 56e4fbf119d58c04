/*
 * Answers questions about the running executable from its module path, which is read through the
 * ANSI API and widened with FromAnsi. The title is one process-wide string: SetAppTitle replaces
 * it, and AppTitle falls back to the default while it is empty.
 */
#include "rt/App.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "rt/Text.h"

namespace rt {

namespace {

std::wstring ModuleFileName() {
  char buf[MAX_PATH * 4];
  // GetModuleFileNameA returns the number of characters it copied, so the view holds the path
  // without its terminator.
  DWORD n = ::GetModuleFileNameA(nullptr, buf, sizeof buf);
  return FromAnsi(std::string_view(buf, n));
}

// The title the program set; empty for the default.
std::wstring& ProgramTitle() {
  static std::wstring title;
  return title;
}

}  // namespace

std::wstring AppPath() {
  std::wstring path = ModuleFileName();
  size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  if (slash == 2 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::wstring AppExeName() {
  std::wstring path = ModuleFileName();
  // With no backslash, npos + 1 wraps to 0 and the whole path is kept.
  path = path.substr(path.find_last_of(L'\\') + 1);
  size_t dot = path.find_last_of(L'.');
  return dot == std::wstring::npos ? path : path.substr(0, dot);
}

std::wstring AppTitle() { return ProgramTitle().empty() ? L"TavBeforeInstall" : ProgramTitle(); }

void SetAppTitle(std::wstring title) { ProgramTitle() = std::move(title); }

AppVersion GetAppVersion() {
  AppVersion v;
  std::string name = ToAnsi(ModuleFileName());
  DWORD handle = 0;
  DWORD size = ::GetFileVersionInfoSizeA(name.c_str(), &handle);
  if (size == 0) return v;
  std::vector<char> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!::GetFileVersionInfoA(name.c_str(), 0, size, block.data()) ||
      !::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &len) || !info)
    return v;
  v.Major = HIWORD(info->dwFileVersionMS);
  v.Minor = LOWORD(info->dwFileVersionMS);
  v.Revision = LOWORD(info->dwFileVersionLS);
  return v;
}

}  // namespace rt
