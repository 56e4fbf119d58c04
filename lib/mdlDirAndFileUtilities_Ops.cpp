// Folder and file operations of mdlDirAndFileUtilities: making, emptying,
// deleting and copying folders; deleting, moving and copying files; work
// folders and new file names.
#include <windows.h>

#include <cmath>
#include <cwchar>
#include <unordered_set>
#include <vector>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlAPIUtils_GUID.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "rt/App.h"
#include "rt/Collection.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Like.h"
#include "rt/Locale.h"
#include "rt/Text.h"

namespace mdlDirAndFileUtilities {

namespace {

// One entry of a folder with its attributes ("." and ".." left out).
struct Entry : rt::DirEntry {
  bool IsFolder() const { return (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  // A junction or symbolic link: removed as a link, never entered.
  bool IsLink() const { return (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// Every entry of folder (which ends with "\"), hidden and system ones
// included. False with the error state set when the folder cannot be listed.
bool ListEntries(const std::wstring& folder, std::vector<Entry>& entries) {
  entries.clear();
  std::vector<rt::DirEntry> listed;
  if (!rt::ListEntries(folder + L"*", listed)) return false;
  for (rt::DirEntry& entry : listed)
    if (entry.Name != L"." && entry.Name != L"..") entries.push_back({std::move(entry)});
  return true;
}

bool AttributesOf(const std::wstring& path, DWORD& attributes) {
  attributes = ::GetFileAttributesA(rt::AnsiPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES;
}

bool MakeOneFolder(const std::wstring& path) {
  if (::CreateDirectoryA(rt::AnsiPath(path).c_str(), nullptr)) return true;
  return rt::RecordWin32Error(rt::FileOp::MakeDir);
}

bool RemoveOneFolder(const std::wstring& path) {
  if (::RemoveDirectoryA(rt::AnsiPath(path).c_str())) return true;
  return rt::RecordWin32Error(rt::FileOp::RemoveDir);
}

std::wstring WithoutTrailingBackslashes(std::wstring path) {
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// The full path in upper case with a trailing "\", for comparing folders.
std::wstring FullFolderKey(const std::wstring& path) {
  char buffer[4096];
  DWORD n = ::GetFullPathNameA(rt::AnsiPath(path).c_str(), sizeof buffer, buffer, nullptr);
  std::wstring full = n > 0 && n < sizeof buffer ? rt::FromAnsi(std::string_view(buffer, n)) : path;
  return rt::UCase(AddBackslash(full));
}

// Whether both paths name one existing file, whatever their spelling (case,
// ".", "..", a short name): the platform's identity of the two files.
bool SameFile(const std::wstring& a, const std::wstring& b) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::wstring* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    rt::unique_hfile file(::CreateFileA(rt::AnsiPath(*paths[i]).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file || !::GetFileInformationByHandle(file.get(), &info[i])) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

bool DirExists(std::wstring path) {
  std::wstring scratch;
  return IsDirExist(path, scratch);
}

}  // namespace

bool CreateDir(const std::wstring& sPath) {
  if (DirExists(sPath)) return true;
  if (!mdlErrorHandle::RetryFileStep(L"при создании каталога " + sPath, [&] { return MakeOneFolder(sPath); })) return false;
  return DirExists(sPath);
}

bool MakeDirPath(std::wstring& sPath, bool bClear) {
  std::wstring scratch;
  bool result = IsDirExist(sPath, scratch);
  if (!result) {
    const std::wstring t = WithoutTrailingBackslashes(rt::Trim(sPath));
    if (t.empty()) return false;
    const size_t slash = t.rfind(L'\\');
    if (slash == std::wstring::npos || slash + 1 < 3) return false;
    std::wstring parent = t.substr(0, slash + 1);
    if (!MakeDirPath(parent, false)) return false;
    if (!mdlErrorHandle::RetryFileStep(L"при создании каталога " + sPath, [&] { return MakeOneFolder(t) || DirExists(t); }))
      return false;
    result = DirExists(t);
  }
  return result && ClearDir(sPath, bClear, false);
}

bool CreateDirWithMsg(std::wstring& sPath, bool bClear) {
  const std::wstring remembered = sPath;
  if (sPath.empty() || !MakeDirPath(sPath, bClear)) sPath.clear();
  if (sPath.empty()) {
    mdlErrorHandle::ShowStop(L"Ошибка при создании каталога " + remembered);
    return false;
  }
  return true;
}

bool MakeDirs(const rt::Variant& vDirs) {
  std::vector<rt::Variant> items;
  if (const rt::VariantArray* array = vDirs.TryAs<rt::VariantArray>()) {
    items = array->Items;
  } else if (rt::CollectionRef list = rt::AsCollection(vDirs)) {
    items.assign(list->begin(), list->end());
  } else {
    rt::RaiseError(rt::err::TypeMismatch);
    mdlErrorHandle::ShowErrorMessage(L"MakeDirs");
    return false;
  }
  bool result = true;
  for (const rt::Variant& item : items) {
    std::wstring dir = rt::CStr(item);
    if (!DirExists(dir)) result = MakeDirPath(dir, false) && result;
  }
  return result;
}

bool ClearDir(std::wstring& sPath, bool bClear, bool bUseFso) {
  if (!bClear || sPath.empty()) return true;
  sPath = AddBackslash(sPath);
  std::vector<Entry> entries;
  ListEntries(sPath, entries);
  std::vector<std::wstring> folders;
  for (const Entry& entry : entries) {
    const std::wstring path = sPath + entry.Name;
    if (entry.IsFolder() && entry.IsLink())
      RemoveOneFolder(path);
    else if (entry.IsFolder())
      folders.push_back(path);
    else if (bUseFso)
      DeleteFiles(path, true);
    else
      rt::Kill(path);
  }
  rt::ClearError();
  for (std::wstring& folder : folders)
    if (!DeleteDirTree(folder, false)) return false;
  // A file held open, or read-only for the plain delete, stays: the folder
  // is clear only when nothing is left in it.
  const bool listed = ListEntries(sPath, entries);
  rt::ClearError();
  return listed && entries.empty();
}

bool DeleteDirTree(std::wstring& sPath, bool bUseFso) {
  std::wstring scratch;
  DWORD attributes = 0;
  const std::wstring bare = WithoutTrailingBackslashes(sPath);
  if (AttributesOf(bare, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    sPath = AddBackslash(sPath);
    return RemoveOneFolder(bare);  // a link to a folder goes as a link
  }
  if (!IsDirExist(sPath, scratch)) return true;
  if (!ClearDir(sPath, true, bUseFso)) return false;
  rt::ClearError();
  RemoveOneFolder(WithoutTrailingBackslashes(sPath));
  return rt::ErrorState().Number == 0;
}

void DeleteDir(const std::wstring& sPath, bool bUseFso) {
  std::wstring path = sPath;
  if (!path.empty()) DeleteDirTree(path, bUseFso);
}

void DeleteAllFiles(const std::wstring& sDir, bool bUseFso) { DeleteFiles(AddBackslash(sDir) + L"*.*", bUseFso); }

void DeleteFiles(const std::wstring& sPathMask, bool bUseFso) {
  // A folder without a file name names no file (a listing would take it
  // as the whole folder).
  const wchar_t last = sPathMask.empty() ? L'\\' : sPathMask.back();
  if (last == L'\\' || last == L'/' || last == L':') return;
  std::vector<std::wstring> names;
  if (rt::ListDir(sPathMask, rt::attr::Normal, names)) {
    const std::wstring folder = GetPathDir(sPathMask);
    for (const std::wstring& name : names) rt::Kill(folder + name);
  }
  rt::ClearError();
  if (bUseFso) detail::DeleteFilesThroughFso(sPathMask);
}

void KillFile(const std::wstring& sPath) {
  if (rt::Kill(sPath)) return;
  const int32_t number = rt::ErrorState().Number;
  rt::ClearError();
  if (number != rt::err::PermissionDenied && number != rt::err::PathFileAccess) return;
  ::SetFileAttributesA(rt::AnsiPath(sPath).c_str(), FILE_ATTRIBUTE_NORMAL);
  rt::Kill(sPath);  // once more; a file still held stays where it is
  rt::ClearError();
}

void MoveFileByCopy(const std::wstring& sSrcFile, const std::wstring& sDstFile) {
  if (sSrcFile.empty() || sDstFile.empty()) return;
  if (SameFile(sSrcFile, sDstFile)) {
    // The file is already where it is to go (the copy would delete it): only
    // a new letter case of its name is taken over, by way of a free name,
    // since a rename onto the same file changes nothing.
    if (GetFileNameOfPath(sSrcFile) != GetFileNameOfPath(sDstFile)) {
      std::wstring folder = GetPathDir(sDstFile);
      const std::wstring free = GetUniqueFileName(folder, L"mv", L"tmp");
      const std::string from = rt::AnsiPath(sSrcFile), via = rt::AnsiPath(free), to = rt::AnsiPath(sDstFile);
      if (!free.empty() && ::MoveFileA(from.c_str(), via.c_str()) && !::MoveFileA(via.c_str(), to.c_str()))
        ::MoveFileA(via.c_str(), from.c_str());
    }
  } else if (CopyFileChecked(sSrcFile, sDstFile, false) == 0) {
    rt::Kill(sSrcFile);
  }
  rt::ClearError();
}

bool CopyDir(std::wstring& sSrcDir, const std::wstring& sDstDir, const std::wstring& sMask) {
  sSrcDir = AddBackslash(sSrcDir);
  const size_t last = sSrcDir.size() >= 2 ? sSrcDir.rfind(L'\\', sSrcDir.size() - 2) : std::wstring::npos;
  if (last == std::wstring::npos) return false;
  const std::wstring target = AddBackslash(sDstDir) + sSrcDir.substr(last + 1);
  // A target inside the source would be copied into itself without end.
  const std::wstring sourceKey = FullFolderKey(sSrcDir);
  if (!mdlErrorHandle::RetryFileStep(L"CopyDir", [&] {
        if (!FullFolderKey(target).starts_with(sourceKey)) return true;
        rt::RaiseError(rt::err::PathFileAccess);
        return false;
      }))
    return false;
  if (!DirExists(target) && !mdlErrorHandle::RetryFileStep(L"CopyDir", [&] { return MakeOneFolder(target) || DirExists(target); }))
    return false;
  std::vector<Entry> entries;
  if (!mdlErrorHandle::RetryFileStep(L"CopyDir", [&] { return ListEntries(sSrcDir, entries); })) return false;
  const std::wstring mask = rt::UCase(sMask);
  bool whole = true;
  for (const Entry& entry : entries) {
    std::wstring path = sSrcDir + entry.Name;
    const bool copied = entry.IsFolder() || detail::LikeFileMask(rt::UCase(entry.Name), mask);
    if (copied && ((entry.IsFolder() && entry.IsLink()) || !entry.Exact)) {
      // A folder link is never followed (it may lead back into the source
      // without end), and a name without an exact ANSI form cannot be
      // given to the copy: either is left out, and the copy is not whole.
      whole = false;
    } else if (entry.IsFolder()) {
      if (!CopyDir(path, target, L"*.*")) return false;
    } else if (copied) {
      const std::string from = rt::AnsiPath(path), to = rt::AnsiPath(target + entry.Name);
      if (!mdlErrorHandle::RetryFileStep(L"CopyDir", [&] {
            if (::CopyFileA(from.c_str(), to.c_str(), FALSE)) return true;
            return rt::RecordWin32Error(rt::FileOp::Open);
          }))
        return false;
    }
  }
  return whole;
}

int16_t CopyFileChecked(const std::wstring& sSrcFile, const std::wstring& sDstFile, bool bShowErrMsg) {
  int16_t code = 0;
  std::wstring text;
  const std::wstring dstDir = GetPathDirNoSlash(sDstFile);
  if (!DirExists(GetPathDirNoSlash(sSrcFile)) || !IsFileExist(sSrcFile)) {
    code = -2;
    text = L"Ошибка при копировании: не найден исходный файл " + sSrcFile + L".";
  }
  if (!DirExists(dstDir)) {
    code = -3;
    text = L"Ошибка при копировании: не найден каталог " + dstDir + L".";
  }
  if (code == 0) {
    // The copy goes to a fresh name in the target's folder and replaces the
    // target only when complete: a failed copy leaves the old target whole.
    rt::ClearError();
    bool ok = rt::CopyFileComplete(sSrcFile, sDstFile, rt::Existing::Replace);
    if (!ok) {
      const int32_t number = rt::ErrorState().Number;
      if (number == rt::err::PermissionDenied) {
        code = -5;
        text = L"Ошибка при копировании: нет доступа к файлу " + sSrcFile + L".";
      } else {
        code = static_cast<int16_t>(number);
        text = mdlErrorHandle::GetErrorMessage(L" при копировании " + sSrcFile + L" в " + sDstFile, {});
      }
    }
  }
  if (code == 0 && !IsFileExist(sDstFile)) {
    code = -6;
    text = L"Неизвестная ошибка при копировании из " + sSrcFile + L" в " + sDstFile;
  }
  if (!text.empty() && bShowErrMsg) mdlErrorHandle::ShowStop(text);
  return code;
}

std::wstring GetAbsoluteDir(const std::wstring& sPath, bool bShowErrMsg, std::wstring& sErrMsg) {
  const std::wstring remembered = rt::CurDir();
  if (!ChangeCurrentDir(sPath, bShowErrMsg, sErrMsg)) return sPath;
  const std::wstring result = AddBackslash(rt::CurDir());
  ChangeCurrentDir(remembered, bShowErrMsg);
  return result;
}

// ---- Work folders and new names ----

std::wstring GetTempPath() {
  std::string buffer(4096, '\0');
  const DWORD n = ::GetTempPathA(4096, buffer.data());
  rt::CaptureLastDllError();
  if (n == 0 || n > 4096) {
    rt::RecordWin32Error(rt::FileOp::Access);
    mdlErrorHandle::ShowErrorMessage(L"GetTempPath");
    return {};
  }
  return AddBackslash(rt::FromAnsi(std::string_view(buffer.data(), n)));
}

namespace {
std::wstring WorkFolderTail(const std::wstring& sSubDir, std::wstring& sAppName) {
  if (sAppName.empty()) sAppName = rt::AppExeName();
  std::wstring tail = rt::UCase(sAppName) + L"\\";
  if (!sSubDir.empty()) tail += sSubDir + L"\\";
  return tail;
}
}  // namespace

std::wstring GetTempWorkDir(const std::wstring& sSubDir, std::wstring& sAppName) {
  const std::wstring temp = GetTempPath();
  if (temp.empty()) return {};
  return temp + L"KEL_" + WorkFolderTail(sSubDir, sAppName);
}

bool MakeTempWorkDir(const std::wstring& sSubDir, bool bClear, std::wstring& sPath, std::wstring sAppName) {
  sPath = GetTempWorkDir(sSubDir, sAppName);
  return CreateDirWithMsg(sPath, bClear);
}

std::wstring GetSpecialWorkDir(int32_t lCSIDL, const std::wstring& sSubDir, std::wstring& sAppName) {
  std::wstring folder;
  if (mdlAPIUtils::GetFolderPath(lCSIDL, true, folder, true) != 0) return {};
  return folder + L"KEL\\" + WorkFolderTail(sSubDir, sAppName);
}

bool MakeSpecialWorkDir(int32_t lCSIDL, const std::wstring& sSubDir, bool bClear, std::wstring& sPath) {
  std::wstring app;
  sPath = GetSpecialWorkDir(lCSIDL, sSubDir, app);
  return CreateDirWithMsg(sPath, bClear);
}

std::wstring GetUniqueFileName(std::wstring& sDir, const std::wstring& sPrefix, const std::wstring& sExt) {
  std::wstring scratch;
  if (!IsDirExist(sDir, scratch)) return {};
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  const double seconds = now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
  int32_t n = static_cast<int32_t>(std::lround(seconds * 100)) % 10000;
  // The names already taken are listed once, so that a crowded folder costs
  // one listing rather than one lookup for each number tried; each chosen
  // name is still confirmed by IsFileExist.
  std::vector<std::wstring> listed;
  rt::ListDir(sDir + L"~" + sPrefix + L"????." + sExt, rt::attr::Hidden | rt::attr::System, listed);
  rt::ClearError();
  std::unordered_set<std::wstring> taken;
  for (const std::wstring& name : listed) taken.insert(rt::UCase(name));
  // One full cycle at most: when every number is taken there is no name.
  for (int32_t tried = 0; tried < 10000; ++tried, n = (n + 1) % 10000) {
    wchar_t digits[8];
    std::swprintf(digits, 8, L"%04d", static_cast<int>(n));
    const std::wstring name = L"~" + sPrefix + digits + L"." + sExt;
    if (taken.count(rt::UCase(name))) continue;
    if (!IsFileExist(sDir + name)) return sDir + name;
  }
  return {};
}

std::wstring GetTimeStampedName(const std::wstring& sPrefix, int32_t lNumber) {
  const rt::DateParts t = rt::SplitDate(rt::Now());
  wchar_t stamp[64];
  std::swprintf(stamp, 64, L"%02d-%02d-%02d-%02d-%02d-%02d", t.Year % 100, t.Month, t.Day, t.Hour, t.Minute,
                t.Second);
  std::wstring name = sPrefix.empty() ? std::wstring() : sPrefix + L"-";
  name += stamp;
  if (lNumber > 0) {
    wchar_t number[16];
    std::swprintf(number, 16, L"-%03ld", static_cast<long>(lNumber));
    name += number;
  }
  return name;
}

std::wstring GetNewStampedFileName(std::wstring& sDir, const std::wstring& sPrefix, const std::wstring& sExt,
                                   bool bWithGuid, std::wstring& sGuid) {
  std::wstring scratch;
  if (!IsDirExist(sDir, scratch)) return {};
  const std::wstring stamp = GetTimeStampedName(sPrefix, 0);
  if (bWithGuid && sGuid.empty()) sGuid = mdlAPIUtils_GUID::CreateGuidString(false);
  for (int32_t n = 1;; ++n) {
    wchar_t number[16];
    std::swprintf(number, 16, L"-%03d", static_cast<int>(n));
    const std::wstring base = sDir + stamp + number;
    std::wstring candidate;
    if (bWithGuid) {
      std::vector<std::wstring> taken;
      if (rt::ListDir(base + L"*." + sExt, rt::attr::Normal, taken) && !taken.empty()) continue;
      candidate = base + L"-" + sGuid + L"." + sExt;
    } else {
      candidate = base + L"." + sExt;
    }
    if (!IsFileExist(candidate)) return candidate;
  }
}

std::wstring GetLongPath(const std::wstring& sPath) {
  const std::string path = rt::AnsiPath(sPath);
  DWORD size = 260;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string buffer(size, '\0');
    const DWORD n = ::GetLongPathNameA(path.c_str(), buffer.data(), size);
    const DWORD code = ::GetLastError();
    rt::CaptureLastDllError(code);
    if (n > 0 && n < size) return rt::FromAnsi(std::string_view(buffer.data(), n));
    if (n == 0) {
      if (code != 0)
        mdlErrorHandle::ShowStop(L"Ошибка " + rt::ToText(code) + L" при вызове функции GetLongPathNameA");
      return sPath;
    }
    size = n;
  }
  return sPath;
}

}  // namespace mdlDirAndFileUtilities
