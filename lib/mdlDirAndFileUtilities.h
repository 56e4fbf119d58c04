// Paths, folders and files.
#pragma once

#include <windows.h>

#include <string>

// The platform's headers name two ANSI/wide macros as this module names its
// functions; the module's own names win wherever this header is included.
#undef GetFileTitle
#undef GetTempPath

namespace mdlDirAndFileUtilities {

// Trimmed, with a trailing "\" unless empty.
std::wstring AddBackslash(const std::wstring& sPath);
// True when a file (hidden and system ones included) matches sPath as a pattern.
bool IsFileExist(const std::wstring& sPath);
// True when sPath can be made the current directory; sPath becomes
// AddBackslash(sPath). The current directory is left as it was.
bool IsDirExist(std::wstring& sPath, std::wstring& sErrMsg);
bool ChangeCurrentDir(const std::wstring& sPath, bool bShowErrMsg, std::wstring& sErrMsg);
bool ChangeCurrentDir(const std::wstring& sPath, bool bShowErrMsg = false);
std::wstring GetSystemDir();
std::wstring GetWindowsDir(bool bSystemWindows = false);
std::wstring GetPathDir(const std::wstring& sPath);
std::wstring GetPathDirNoSlash(const std::wstring& sPath);

// ---- Path names: the parts of a path ----
// The last "\" or "." is found as SplitAtLast finds it: a separator that is
// the first character leaves the whole text as the part before it.

// The text before the last "\" when something follows it, else empty.
std::wstring GetParentPath(const std::wstring& sPath);
// The text after the last "\", or the whole text when none or nothing follows.
std::wstring GetFileNameOfPath(const std::wstring& sPath);
// The text after the last "\"; without one, after the first ":"; else all.
std::wstring GetNameAfterDir(const std::wstring& sPath);
// GetFileNameOfPath without its last "." and what follows.
std::wstring GetFileTitle(const std::wstring& sPath);
// GetNameAfterDir cut before its first ".".
std::wstring GetTitleBeforeFirstDot(const std::wstring& sPath);
// The text after the last "." of the whole path (a folder's too), or empty.
std::wstring GetFileExt(const std::wstring& sPath);
std::wstring GetExtension(const std::wstring& sPath);
// Folder (before the last "\"), title and extension at once.
void SplitPath(const std::wstring& sPath, std::wstring& sDir, std::wstring& sTitle, std::wstring& sExt);

// ---- Drives and write access ----

// Creates the probe test.txt in sDir: false (with the text shown when
// bShowMsg) when the platform refuses it with error 70 or 75; any other
// outcome, a missing folder included, counts as writable.
bool CheckDirWriteAccess(const std::wstring& sDir, bool bShowMsg);
// The path starts with the drive letter A or B (any case).
bool IsFloppyDrivePath(const std::wstring& sPath);
// The path starts with a letter (true for the empty path; false for \\server\share).
bool IsDriveLetterPath(const std::wstring& sPath);
// The program's folder is on a lettered drive; otherwise the text when bShowMsg.
bool CheckRunFromLetteredDrive(bool bShowMsg);

}  // namespace mdlDirAndFileUtilities
