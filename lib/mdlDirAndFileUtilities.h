// Paths, folders and files.
#pragma once

#include <string>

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

}  // namespace mdlDirAndFileUtilities
