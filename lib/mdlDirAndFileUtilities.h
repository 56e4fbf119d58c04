// Paths, folders and files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rt/Collection.h"
#include "rt/Variant.h"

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

// ---- Folders and files: making, emptying, deleting, copying, moving ----
// Operations "with retry" ask AskFileErrorAction after a failing step and
// repeat it on Retry; any other answer ends them with false. Folder links
// (junctions, symbolic links) are removed as links, never entered.

// The one folder sPath exists afterwards (its parent must exist).
bool CreateDir(const std::wstring& sPath);
// The folder and its parents exist afterwards (sPath normalised); with
// bClear an existing folder is emptied, and false when something stays.
bool MakeDirPath(std::wstring& sPath, bool bClear = false);
// MakeDirPath, with "Ошибка при создании каталога ..." shown and sPath
// emptied on failure.
bool CreateDirWithMsg(std::wstring& sPath, bool bClear = false);
// Every folder of the list (an array or a collection of texts) exists.
bool MakeDirs(const rt::Variant& vDirs);
// With bClear: every file and subfolder of sPath deleted (sPath gets its
// trailing "\"); bUseFso deletes the top level's files through the
// scripting file-system object. True only when the folder is empty
// afterwards (or bClear is false).
bool ClearDir(std::wstring& sPath, bool bClear, bool bUseFso = false);
bool DeleteDirTree(std::wstring& sPath, bool bUseFso = false);
void DeleteDir(const std::wstring& sPath, bool bUseFso = false);
void DeleteAllFiles(const std::wstring& sDir, bool bUseFso = false);
// The ordinary files matching sPathMask; with bUseFso also the hidden and
// read-only ones, through the scripting file-system object. Only "*" and
// "?" are wildcards; a mask without a file name deletes nothing.
void DeleteFiles(const std::wstring& sPathMask, bool bUseFso = false);
// Deletes the file; a refused delete is tried once more with the
// attributes cleared. Nothing is reported.
void KillFile(const std::wstring& sPath);
// Copies, then deletes the source only when the copy succeeded. A source
// and target naming the same file (any spelling) leave it in place, renamed
// when only the letter case differs.
void MoveFileByCopy(const std::wstring& sSrcFile, const std::wstring& sDstFile);
// Copies the folder sSrcDir into sDstDir as a subfolder of the same name;
// the files of the top level only when their names match sMask (Like,
// ignoring case; "*.*" is every file). A destination inside the source is
// refused. A folder link inside the source is not followed: the rest is
// copied and the result is false.
bool CopyDir(std::wstring& sSrcDir, const std::wstring& sDstDir, const std::wstring& sMask = L"*.*");
// 0 copied, -2 no source, -3 no target folder, -5 access denied, -6 no
// target afterwards, else the error number. The target is replaced only by
// a complete copy.
int16_t CopyFileChecked(const std::wstring& sSrcFile, const std::wstring& sDstFile, bool bShowErrMsg = true);
// The folder made absolute through the current directory; sPath unchanged
// when it cannot be entered.
std::wstring GetAbsoluteDir(const std::wstring& sPath, bool bShowErrMsg, std::wstring& sErrMsg);

// ---- Temporary and work folders, new file names, long names ----

// The temporary folder with a trailing "\".
std::wstring GetTempPath();
// <temp>KEL_<APPNAME>\[<sSubDir>\]; an empty sAppName becomes the
// executable's name.
std::wstring GetTempWorkDir(const std::wstring& sSubDir, std::wstring& sAppName);
bool MakeTempWorkDir(const std::wstring& sSubDir, bool bClear, std::wstring& sPath, std::wstring sAppName = {});
// <special folder>KEL\<APPNAME>\[<sSubDir>\].
std::wstring GetSpecialWorkDir(int32_t lCSIDL, const std::wstring& sSubDir, std::wstring& sAppName);
bool MakeSpecialWorkDir(int32_t lCSIDL, const std::wstring& sSubDir, bool bClear, std::wstring& sPath);
// <sDir>~<sPrefix><four digits>.<sExt> that does not exist; empty when the
// folder is missing or all 10 000 numbers are taken.
std::wstring GetUniqueFileName(std::wstring& sDir, const std::wstring& sPrefix, const std::wstring& sExt);
// [<sPrefix>-]yy-mm-dd-hh-mm-ss[-<lNumber, three digits or more>].
std::wstring GetTimeStampedName(const std::wstring& sPrefix, int32_t lNumber = 0);
std::wstring GetNewStampedFileName(std::wstring& sDir, const std::wstring& sPrefix, const std::wstring& sExt,
                                   bool bWithGuid, std::wstring& sGuid);
// The long form of a path, or sPath itself when there is none.
std::wstring GetLongPath(const std::wstring& sPath);

// ---- The scripting file-system object (Scripting.FileSystemObject) ----

// The object's FolderExists; errors reach the caller through the error state.
bool FolderExistsFso(const std::wstring& sPath);
// Appends to colFiles the file objects of the mask's folder whose full path
// matches the mask (Like, in lower case); oFso is the file-system object.
void CollectFilesByMask(const std::wstring& sPathMask, const rt::CollectionRef& colFiles, const rt::Variant& oFso);

namespace detail {
// Like (text, pattern), where a pattern ending with ".*" also matches a text
// without that extension: "*.*" is every file, as in the platform's listings.
bool LikeFileMask(const std::wstring& text, const std::wstring& pattern);
// The file-system object's part of DeleteFiles: the files whose full path
// matches the mask with only "*" and "?" as wildcards, as the platform's
// own patterns take them, and whose
// attributes are 0 or hold archive or hidden, a read-only one after its
// attributes are cleared; the first that stays is named in a message.
void DeleteFilesThroughFso(const std::wstring& sPathMask);
}  // namespace detail

// ---- File contents and listings ----
// The reads and writes ask AskFileErrorAction after a failing step ("в
// функции <name>") and repeat it on Retry; any other answer gives the
// failure value. A write replaces the file only when complete.

// The file's lines (ending at CR or CR LF; a lone LF counts as CR LF)
// joined by CR LF, without one after the last line.
std::wstring ReadFileToString(const std::wstring& sPath);
// The file's bytes through the ANSI code page, line ends as they are.
std::wstring ReadFileToBigString(const std::wstring& sPath);
// An empty file: "Файл ... пуст!" and true with aBytes unchanged.
bool ReadFileToByteArray(const std::wstring& sPath, std::vector<uint8_t>& aBytes);
bool SaveByteArrayToFile(const std::vector<uint8_t>& aBytes, const std::wstring& sPath);
// sText and CR LF, in the ANSI code page.
bool SaveStringToFile(const std::wstring& sText, const std::wstring& sPath);
// The bytes begin with EF BB BF.
bool HasUtf8Bom(const std::vector<uint8_t>& aBytes);
bool IsUtf8File(const std::wstring& sPath);
// IsFileExist, or "Файл не найден: ..." and false.
bool CheckFileExists(const std::wstring& sPath);
// sDir and the first ordinary file of sDir & sMask, or empty.
std::wstring GetFirstFile(const std::wstring& sDir, const std::wstring& sMask);
// The names of sDirMask's listing (lAttributes as the platform's listing
// takes them), with GetPathDir(sDirMask) before each when bFullPath,
// appended to colResult or a new collection; nullptr after a listing error.
rt::CollectionRef GetDirAsCollection(const std::wstring& sDirMask, int32_t lAttributes = 0, bool bFullPath = false,
                                     rt::CollectionRef colResult = nullptr);
// The ordinary files of sPattern whose upper-case names match sLikeMask
// (made upper case in the caller's variable; empty matches all).
rt::CollectionRef GetFilesCollection(const std::wstring& sPattern, std::wstring& sLikeMask);
int16_t GetFilesCount(const std::wstring& sPattern, std::wstring& sLikeMask);
// The file of sDir & sMask modified first (the first listed among equals).
std::wstring GetEldestFile(const std::wstring& sDir, const std::wstring& sMask);
// The items as texts sorted by binary comparison; false for an empty collection.
bool CollectionToSortedArray(const rt::CollectionRef& colItems, std::vector<std::wstring>& aItems);
// The warning about a data file grown past sLimit.
std::wstring GetFileSizeWarning(const std::wstring& sFile, const std::wstring& sDetail, const std::wstring& sLimit);

}  // namespace mdlDirAndFileUtilities
