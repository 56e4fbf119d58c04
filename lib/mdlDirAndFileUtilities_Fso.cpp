// The scripting file-system object's part of mdlDirAndFileUtilities.
#include <windows.h>

#include "lib/mdlDirAndFileUtilities.h"
#include "rt/Automation.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Like.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlDirAndFileUtilities {

namespace {
// Each call creates a new scripting object; callers test it before use, since creation can fail.
rt::AutoRef FileSystemObject() { return rt::CreateObject(L"Scripting.FileSystemObject"); }

// Gives 0 when the property cannot be read, the same as a file with no attributes set.
int32_t AttributesOf(const rt::AutoRef& file) {
  rt::Variant attributes;
  return rt::GetProperty(file, L"Attributes", attributes) ? rt::CLng(attributes) : 0;
}

// A file object's Delete is what the object offers; where it is missing
// (Wine leaves it unimplemented) the object's DeleteFile of the same path
// does the same.
bool DeleteFileObject(const rt::AutoRef& fso, const rt::AutoRef& file, const std::wstring& path) {
  rt::Variant ignored;
  if (rt::CallMethod(file, L"Delete", {}, ignored)) return true;
  // Any failure other than a missing method leaves the error state set for the caller to read.
  if (rt::ErrorState().Number != rt::err::ActionNotSupported) return false;
  rt::ClearError();
  // The false force flag means a read-only file is not removed here; DeleteFilesThroughFso clears
  // its attributes and tries again.
  return rt::CallMethod(fso, L"DeleteFile", {rt::Variant(path), rt::Variant(false)}, ignored);
}
}  // namespace

bool FolderExistsFso(const std::wstring& sPath) {
  rt::AutoRef fso = FileSystemObject();
  rt::Variant exists;
  // The returned Boolean is read as a number; true arrives as -1, hence the test against zero.
  return fso && rt::CallMethod(fso, L"FolderExists", {rt::Variant(sPath)}, exists) && rt::CLng(exists) != 0;
}

namespace {
// The file objects of folder whose lower-case full path satisfies matches.
template <typename Matches>
void CollectFiles(const std::wstring& folder, const rt::CollectionRef& colFiles, const rt::AutoRef& fso,
                  Matches matches) {
  rt::Variant folderObject, files;
  // When the folder or its Files cannot be got, the collection is left untouched and no error is
  // reported.
  if (!colFiles || !rt::CallMethod(fso, L"GetFolder", {rt::Variant(folder)}, folderObject) ||
      !rt::GetProperty(rt::AsAutoObject(folderObject), L"Files", files))
    return;
  std::vector<rt::Variant> items;
  if (!rt::EnumerateItems(rt::AsAutoObject(files), items)) return;
  for (const rt::Variant& item : items) {
    rt::Variant path;
    // The path is lower-cased only for matching; what goes into the collection is the file object
    // itself.
    if (rt::GetProperty(rt::AsAutoObject(item), L"Path", path) && matches(rt::LCase(rt::CStr(path))))
      colFiles->Add(item);
  }
  // Errors from items that could not be read are cleared so they do not reach the caller's check.
  rt::ClearError();
}

// The mask with "[" and "#" standing for themselves in a like-pattern.
std::wstring LiteralBracketsAndDigits(const std::wstring& mask) {
  std::wstring pattern;
  for (const wchar_t c : mask) {
    // For example "a[1]#.txt" becomes "a[[]1][#].txt"; a lone "]" already stands for itself.
    if (c == L'[' || c == L'#')
      pattern += std::wstring(L"[") + c + L"]";
    else
      pattern += c;
  }
  return pattern;
}
}  // namespace

void CollectFilesByMask(const std::wstring& sPathMask, const rt::CollectionRef& colFiles, const rt::Variant& oFso) {
  const std::wstring mask = rt::LCase(sPathMask);
  CollectFiles(GetPathDir(sPathMask), colFiles, rt::AsAutoObject(oFso),
               [&](const std::wstring& path) { return rt::Like(path, mask); });
}

namespace detail {

bool LikeFileMask(const std::wstring& text, const std::wstring& pattern) {
  // For example "c:\dir\*.*" fails on "c:\dir\readme", which has no dot, and the retry with
  // "c:\dir\*" lets it match.
  return rt::Like(text, pattern) || (pattern.ends_with(L".*") && rt::Like(text, pattern.substr(0, pattern.size() - 2)));
}

void DeleteFilesThroughFso(const std::wstring& sPathMask) {
  rt::AutoRef fso = FileSystemObject();
  if (!fso) return;
  rt::CollectionRef files = rt::NewCollection();
  const std::wstring mask = LiteralBracketsAndDigits(rt::LCase(sPathMask));
  CollectFiles(GetPathDir(sPathMask), files, fso, [&](const std::wstring& path) { return LikeFileMask(path, mask); });
  for (const rt::Variant& item : *files) {
    rt::AutoRef file = rt::AsAutoObject(item);
    rt::Variant pathValue;
    rt::GetProperty(file, L"Path", pathValue);
    const std::wstring path = rt::CStr(pathValue);
    const int32_t attributes = AttributesOf(file);
    // Files whose known attributes carry neither Archive nor Hidden are skipped; unread attributes
    // (0) still go on to deletion.
    if (attributes != 0 && (attributes & (rt::attr::Archive | rt::attr::Hidden)) == 0) continue;
    rt::ClearError();
    // A read-only file refused with PermissionDenied has its attributes reset to 0 and is deleted
    // once more.
    if (!DeleteFileObject(fso, file, path) && rt::ErrorState().Number == rt::err::PermissionDenied &&
        (attributes & rt::attr::ReadOnly)) {
      rt::ClearError();
      rt::PutProperty(file, L"Attributes", rt::Variant(int32_t{0}));
      DeleteFileObject(fso, file, path);
    }
    // The first error left stops the loop with a message, and the files after it are not touched.
    if (rt::ErrorState().Number != 0) {
      rt::MsgBox(L"Ошибка при удалении файла " + path, MB_OK);
      return;
    }
  }
}

}  // namespace detail

}  // namespace mdlDirAndFileUtilities
