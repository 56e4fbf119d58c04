// Path names and drives of mdlDirAndFileUtilities: the parts of a path, the
// drive tests and the folder write check.
#include <windows.h>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlStringUtils.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Handles.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlDirAndFileUtilities {

// Returns everything before the last backslash when SplitAtLast returns a positive value, else an
// empty string, so a bare name has no parent.
std::wstring GetParentPath(const std::wstring& sPath) {
  std::wstring after, before;
  return mdlStringUtils::SplitAtLast(sPath, L"\\", after, before) > 0 ? before : std::wstring();
}

// Returns the part after the last backslash, or the whole path when SplitAtLast returns no
// positive value.
std::wstring GetFileNameOfPath(const std::wstring& sPath) {
  std::wstring after, before;
  return mdlStringUtils::SplitAtLast(sPath, L"\\", after, before) > 0 ? after : sPath;
}

// Without a backslash, the first colon ends the directory part, so "C:report.txt" gives
// "report.txt"; with neither, the whole path comes back.
std::wstring GetNameAfterDir(const std::wstring& sPath) {
  size_t at = sPath.rfind(L'\\');
  if (at == std::wstring::npos) at = sPath.find(L':');
  return at == std::wstring::npos ? sPath : sPath.substr(at + 1);
}

// Splits only the name part at its last dot, so a dot in a folder name is never taken;
// "C:\a\b.tar.gz" gives "b.tar".
std::wstring GetFileTitle(const std::wstring& sPath) {
  std::wstring after, before;
  mdlStringUtils::SplitAtLast(GetFileNameOfPath(sPath), L".", after, before);
  return before;
}

// Cuts at the first dot instead: "C:\a\b.tar.gz" gives "b". A name without a dot comes back whole,
// since find gives npos and substr then keeps everything.
std::wstring GetTitleBeforeFirstDot(const std::wstring& sPath) {
  std::wstring name = GetNameAfterDir(sPath);
  return name.substr(0, name.find(L'.'));
}

// Splits the whole path at its last dot, not just the name, and returns the part after that dot.
std::wstring GetFileExt(const std::wstring& sPath) {
  std::wstring after, before;
  mdlStringUtils::SplitAtLast(sPath, L".", after, before);
  return after;
}

std::wstring GetExtension(const std::wstring& sPath) { return GetFileExt(sPath); }

// With no backslash, the whole path is the name and sDir is empty. The dot must lie past index 0,
// so ".profile" keeps its dot in sTitle with an empty sExt; "C:\a\b.txt" gives title "b" and
// extension "txt".
void SplitPath(const std::wstring& sPath, std::wstring& sDir, std::wstring& sTitle, std::wstring& sExt) {
  std::wstring name;
  if (mdlStringUtils::SplitAtLast(sPath, L"\\", name, sDir) == 0) {
    sDir.clear();
    name = sPath;
  }
  sExt.clear();
  sTitle = name;
  const size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos && dot > 0) {
    sTitle = name.substr(0, dot);
    sExt = name.substr(dot + 1);
  }
}

// Tests writing by creating test.txt in the folder and deleting it again; the path is upper-cased
// and converted to ANSI. Only PermissionDenied and PathFileAccess count as failures, so any other
// open error still returns true. The error state is cleared either way.
bool CheckDirWriteAccess(const std::wstring& sDir, bool bShowMsg) {
  const std::string probe = rt::AnsiPath(rt::UCase(AddBackslash(sDir)) + L"test.txt");
  // The probe is made new; a test.txt of the user's that is already there is
  // opened for writing without being cut, and left in place.
  bool made = true;
  // CREATE_NEW fails with ERROR_FILE_EXISTS instead of overwriting, which tells an existing file
  // apart from a new probe.
  rt::unique_hfile file(::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file && ::GetLastError() == ERROR_FILE_EXISTS) {
    made = false;
    file.reset(::CreateFileA(probe.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  bool result = true;
  std::wstring text;
  if (!file) {
    rt::RecordWin32Error(rt::FileOp::Open);
    switch (rt::ErrorState().Number) {
      case rt::err::PermissionDenied:
        text = IsFloppyDrivePath(sDir) ? L"Диск защищен от записи" : L"Нет доступа на запись в каталог " + sDir;
        result = false;
        break;
      case rt::err::PathFileAccess:
        text = L"Недостаточно прав для записи в каталог " + sDir;
        result = false;
        break;
      default:
        break;
    }
  }
  rt::ClearError();
  const bool remove = file && made;
  // The handle is closed before DeleteFileA because the new probe was opened with no sharing; only
  // a probe made by this call is deleted.
  file.reset();
  if (remove) ::DeleteFileA(probe.c_str());
  // The box comes last, after the handle is closed and the probe removed, so the file is not held
  // open while the user reads.
  if (!result && bShowMsg) rt::MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  return result;
}

// Only the first character is tested, letter case aside, so any path beginning with A or B counts.
bool IsFloppyDrivePath(const std::wstring& sPath) {
  if (sPath.empty()) return false;
  const wchar_t c = rt::UCase(sPath.substr(0, 1))[0];
  return c == L'A' || c == L'B';
}

// An empty path counts as lettered; a path starting with a backslash, such as a UNC path, does
// not.
bool IsDriveLetterPath(const std::wstring& sPath) {
  if (sPath.empty()) return true;
  const wchar_t c = rt::UCase(sPath.substr(0, 1))[0];
  return c >= L'A' && c <= L'Z';
}

// Tests AppPath's folder; the box names that folder so the user sees where the program was run
// from.
bool CheckRunFromLetteredDrive(bool bShowMsg) {
  const std::wstring folder = rt::AppPath();
  const bool result = IsDriveLetterPath(folder);
  if (!result && bShowMsg) {
    rt::MsgBox(L"Программа не подлежит запуску с диска, в соответствие которому не поставлена литера (запущена с " +
                   folder + L")" + L"\r\nЗапустите программу другим способом.",
               MB_OK | MB_ICONINFORMATION);
  }
  return result;
}

}  // namespace mdlDirAndFileUtilities
