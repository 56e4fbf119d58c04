/*
 * Implements path and folder helpers over the rt file-system runtime and the Win32 ANSI API.
 * IsDirExist tests a folder by entering it through ChangeCurrentDir and then restoring the
 * remembered current directory, so the process-wide current directory is shared state that these
 * calls change for a moment. Errors flow through the rt error state and mdlErrorHandle, which turn
 * them into the message texts returned or shown.
 */
#include "lib/mdlDirAndFileUtilities.h"

#include <windows.h>

#include <vector>

#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

namespace mdlDirAndFileUtilities {

std::wstring AddBackslash(const std::wstring& sPath) {
  std::wstring s = rt::Trim(sPath);
  // An empty or all-blank path stays empty rather than becoming a lone backslash.
  if (!s.empty() && s.back() != L'\\') s += L'\\';
  return s;
}

bool IsFileExist(const std::wstring& sPath) {
  if (rt::Trim(sPath).empty()) return false;
  std::vector<std::wstring> names;
  if (rt::ListDir(sPath, rt::attr::ReadOnly | rt::attr::Hidden | rt::attr::System, names))
    return !names.empty();
  // The listing failed: the error number decides between a replaced error, silent false, or a
  // shown message.
  switch (rt::ErrorState().Number) {
    case 70:
      // A refused listing is a path error for this test: no box on an
      // ordinary path.
      rt::RaiseError(rt::err::PathFileAccess);
      return false;
    case 0: case 52: case 53: case 68: case 71: case 75: case 76:
      return false;
    default:
      mdlErrorHandle::ShowErrorMessage(L"IsFileExist");
      return false;
  }
}

bool IsDirExist(std::wstring& sPath, std::wstring& sErrMsg) {
  if (sPath.empty()) return false;
  std::wstring remembered = rt::CurDir();
  sPath = AddBackslash(sPath);
  // The current directory is put back also after a failure: a relative
  // folder can be entered before the change of drive fails.
  const bool ok = ChangeCurrentDir(sPath, false, sErrMsg);
  // Skipped when no directory was remembered or it is still current, so no second change is made.
  if (!remembered.empty() && rt::CurDir() != remembered) ChangeCurrentDir(remembered, false);
  return ok;
}

bool ChangeCurrentDir(const std::wstring& sPath, bool bShowErrMsg, std::wstring& sErrMsg) {
  const std::wstring where = L"при подключении к каталогу " + sPath;
  sErrMsg.clear();
  bool ok;
  // Paths starting with a backslash or containing ".." go to SetCurrentDirectoryA instead of
  // ChDir/ChDrive, and its error number is captured for the message.
  if (sPath.starts_with(L"\\") || sPath.find(L"..") != std::wstring::npos) {
    // A path without an exact ANSI form is an invalid name (123).
    std::string path;
    if (rt::TryToAnsi(sPath, path, true)) {
      ok = ::SetCurrentDirectoryA(path.c_str()) != 0;
      rt::CaptureLastDllError();
    } else {
      ok = false;
      rt::CaptureLastDllError(ERROR_INVALID_NAME);
    }
    if (!ok)
      sErrMsg = L"Ошибка " + rt::ToText(rt::ErrorState().LastDllError) + L" " + where;
  } else {
    // ChDrive runs only after ChDir succeeded.
    ok = rt::ChDir(sPath) && rt::ChDrive(sPath);
    if (!ok) {
      std::wstring text;
      sErrMsg = mdlErrorHandle::GetFileErrorText(text)
                    ? L"Ошибка " + where + L"\r\n" + text
                    : mdlErrorHandle::GetErrorMessage(where);
    }
  }
  if (!ok && bShowErrMsg) mdlErrorHandle::ShowStop(sErrMsg);
  return ok;
}

bool ChangeCurrentDir(const std::wstring& sPath, bool bShowErrMsg) {
  std::wstring scratch;
  return ChangeCurrentDir(sPath, bShowErrMsg, scratch);
}

namespace {
using DirFunction = UINT(WINAPI*)(LPSTR, UINT);

std::wstring FolderFrom(DirFunction fn) {
  if (!fn) return {};
  std::string buf(1024, ' ');
  UINT n = fn(buf.data(), 1024);
  rt::CaptureLastDllError();
  // 0 means the call failed; a value above 1024 is the size needed when the buffer was too small,
  // so both give empty.
  if (n == 0 || n > 1024) return {};
  return AddBackslash(rt::FromAnsi(std::string_view(buf.data(), n)));
}
}  // namespace

std::wstring GetSystemDir() { return FolderFrom(&::GetSystemDirectoryA); }

std::wstring GetWindowsDir(bool bSystemWindows) {
  return FolderFrom(bSystemWindows ? &::GetSystemWindowsDirectoryA : &::GetWindowsDirectoryA);
}

std::wstring GetPathDir(const std::wstring& sPath) {
  size_t slash = sPath.rfind(L'\\');
  // "C:\a\b.txt" gives "C:\a\"; "C:b.txt" has no backslash and gives "C:\"; a bare name gives
  // empty.
  if (slash != std::wstring::npos) return sPath.substr(0, slash) + L"\\";
  size_t colon = sPath.find(L':');
  if (colon != std::wstring::npos) return sPath.substr(0, colon + 1) + L"\\";
  return {};
}

std::wstring GetPathDirNoSlash(const std::wstring& sPath) {
  std::wstring dir = GetPathDir(sPath);
  // Drops the trailing backslash except after a drive colon: "C:\a\" becomes "C:\a" but "C:\"
  // stays.
  if (dir.size() > 1 && dir.back() == L'\\' && dir[dir.size() - 2] != L':') dir.pop_back();
  return dir;
}

}  // namespace mdlDirAndFileUtilities
