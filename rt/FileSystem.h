// Folders and files as the old run time offered them: listing by pattern and
// attributes, the current drive and directory, whole-file copies, and
// sequential (text) and binary file access. Failures are recorded in
// ErrorState() with the run-time error numbers; nothing throws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/Handles.h"

namespace rt {

// The exact ANSI form of a file or folder path (rt::TryToAnsi for names):
// false, with error 52 (bad file name) recorded, when a character has no
// byte of its own in the code page or the path holds a NUL. Every path
// operation below refuses such a path this way.
bool ToAnsiPath(std::wstring_view path, std::string& out);
// The same as a value for a platform call: empty (error 52 recorded) when the
// path has no exact form, so that the call fails instead of reaching a file
// whose name only looks alike.
std::string AnsiPath(std::wstring_view path);

// Attribute bits of the listing filter and of file attributes.
namespace attr {
inline constexpr int32_t Normal = 0;
inline constexpr int32_t ReadOnly = 1;
inline constexpr int32_t Hidden = 2;
inline constexpr int32_t System = 4;
inline constexpr int32_t Volume = 8;
inline constexpr int32_t Directory = 16;
inline constexpr int32_t Archive = 32;
}  // namespace attr

// One entry of a listing. Name is the long name where it has an exact ANSI
// form, else the short (8.3) name, which the platform gives exactly: a
// listed name always opens the entry it was listed for (a best fit could
// name another file). Exact says whether Name is the long name.
struct DirEntry {
  std::wstring Name;
  uint32_t Attributes = 0;  // the platform's FILE_ATTRIBUTE_ bits
  bool Exact = true;
  uint64_t LastWrite = 0;  // the last write, in the platform's file time
};
// Every entry matching pattern, "." and ".." included; an entry whose long
// name has no exact ANSI form and that has no short name is left out. No
// match is no error; false, with ErrorState() set, when the platform fails.
bool ListEntries(std::wstring_view pattern, std::vector<DirEntry>& entries);

namespace detail {
// The listing's first platform call (FindFirstFileW). A folder whose listing
// the platform refuses to root too is not found on every machine; tests put
// such a refusal here.
using FindFirstFn = std::function<HANDLE(const wchar_t* pattern, WIN32_FIND_DATAW* data)>;
FindFirstFn& FindFirst();
}  // namespace detail

// The names (no folder) of the entries matching pattern, as ListEntries
// gives them. Ordinary files always
// match; a hidden or system file or a folder only when the filter holds each
// such attribute it has (Hidden, System, Directory added up). A pattern that
// ends with "\" or ":" lists the whole folder. No match is no error. False,
// with ErrorState() set, when the platform fails (bad name, device not ready).
bool ListDir(std::wstring_view pattern, int32_t attributes, std::vector<std::wstring>& names);
// The same, the whole entries (with their last-write times).
bool ListDir(std::wstring_view pattern, int32_t attributes, std::vector<DirEntry>& entries);

// The current directory as the platform reports it (no trailing backslash
// unless it is a drive root); empty on failure.
std::wstring CurDir();
// Makes path the current directory of its drive; the current drive stays.
bool ChDir(std::wstring_view path);
// Makes the drive named by the first character of drive the current drive.
bool ChDrive(std::wstring_view drive);

// The platform's file attributes as the run-time bits; false when missing.
bool GetAttr(std::wstring_view path, int32_t& attributes);
bool Kill(std::wstring_view path);

// Whether an existing target is replaced by a complete new one, or kept
// (the operation then fails with "file already exists").
enum class Existing { Keep, Replace };

// Copies source to target so that target never exists half-written: the
// contents go to a temporary file in target's folder, which is renamed into
// place when complete; on every failure the temporary file is removed,
// whatever its attributes. The copy, the rename and the clean-up run past
// MAX_PATH. Keeping an existing target (the pre-install copy), the temporary
// file's name is target's name with its first character replaced by "~"
// ("$" when it is "~"), as long as target's, so it fits wherever target
// fits, and one that a killed run left behind is removed first.
bool CopyFileComplete(std::wstring_view source, std::wstring_view target,
                      Existing existing = Existing::Keep);
// Writes size bytes as the whole of target the same way, replacing an
// existing target only when the new contents are complete.
bool WriteFileComplete(std::wstring_view target, const void* data, size_t size);

enum class OpenMode { Input, Output, Append, Binary };

// One open file. Text lines pass through the ANSI code page.
class File {
 public:
  File() = default;
  File(File&&) = default;
  File& operator=(File&&) = default;

  bool Open(std::wstring_view path, OpenMode mode);
  bool IsOpen() const { return static_cast<bool>(handle_); }
  void Close();

  // Line input: a line ends at CR or CR LF, and with bLineFeedEnds at a lone
  // LF too. False at the end of the file (error 62) or when reading fails;
  // never loops on a failed read.
  bool LineInput(std::wstring& line, bool bLineFeedEnds = false);
  // True once a read has failed (not merely reached the end).
  bool Failed() const { return failed_; }
  // Up to count bytes at the current position, not consumed.
  std::string_view Peek(size_t count);
  bool AtEnd();
  // Writes text followed by CR LF unless newline is false.
  bool Print(std::wstring_view text, bool newline = true);
  bool WriteBytes(const void* data, size_t size);
  // The whole file's bytes from the current position on; error 7 when they
  // do not fit in memory.
  bool ReadRest(std::vector<uint8_t>& bytes);
  // The same bytes as text of the ANSI code page.
  bool ReadRestText(std::wstring& text);
  int64_t Length() const;

 private:
  bool Fill();
  // The bytes of the file past the handle's position (0 when unknown);
  // std::bad_alloc, to be met within WithinMemory, when no buffer of this
  // process could hold them.
  size_t BytesLeft() const;
  unique_hfile handle_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  bool eof_ = false;
  bool failed_ = false;
};

}  // namespace rt
