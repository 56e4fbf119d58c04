#include "rt/FileSystem.h"

#include <algorithm>

#include "rt/Error.h"
#include "rt/Text.h"

namespace rt {

namespace {

int32_t ToRuntimeAttributes(DWORD a) {
  return static_cast<int32_t>(a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                   FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                   FILE_ATTRIBUTE_ARCHIVE));
}

bool IsFolderSpec(std::wstring_view p) {
  return !p.empty() && (p.back() == L'\\' || p.back() == L'/' || p.back() == L':');
}

// The wide form of an exact ANSI path, made full, with the "\\?\" prefix
// that lets it run past MAX_PATH. The ANSI calls refuse such paths (error
// 206) where a plain ANSI copy still reaches them under Wine, so the
// crash-safe copy takes this form for its copy, rename and clean-up; the
// names are those the ANSI calls would use.
std::wstring LongWidePath(const std::string& ansi) {
  const std::wstring path = FromAnsi(ansi);
  DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = ::GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  full.resize(n);
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  return full;
}

// Removes a temporary file of ours whatever its attributes.
void RemoveTemporary(const std::wstring& path) {
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(path.c_str());
}

}  // namespace

bool ToAnsiPath(std::wstring_view path, std::string& out) {
  if (TryToAnsi(path, out, true)) return true;
  RaiseError(err::BadFileNameOrNumber);
  return false;
}

std::string AnsiPath(std::wstring_view path) {
  std::string out;
  ToAnsiPath(path, out);
  return out;
}

detail::FindFirstFn& detail::FindFirst() {
  static FindFirstFn fn = [](const wchar_t* pattern, WIN32_FIND_DATAW* data) { return ::FindFirstFileW(pattern, data); };
  return fn;
}

bool ListEntries(std::wstring_view pattern, std::vector<DirEntry>& entries) {
  entries.clear();
  if (pattern.empty()) return true;
  std::string ansi;
  if (!ToAnsiPath(pattern, ansi)) return false;
  // The wide listing: the ANSI one hands out best-fit names.
  WIN32_FIND_DATAW fd;
  unique_hfind find(detail::FindFirst()(FromAnsi(ansi).c_str(), &fd));
  if (!find) {
    DWORD code = ::GetLastError();
    CaptureLastDllError(code);
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
        code == ERROR_NO_MORE_FILES)
      return true;
    return RecordWin32Error(FileOp::Access, code);
  }
  do {
    const uint64_t lastWrite =
        (static_cast<uint64_t>(fd.ftLastWriteTime.dwHighDateTime) << 32) | fd.ftLastWriteTime.dwLowDateTime;
    std::string exact;
    if (TryToAnsi(fd.cFileName, exact, true))
      entries.push_back({fd.cFileName, fd.dwFileAttributes, true, lastWrite});
    else if (fd.cAlternateFileName[0] && TryToAnsi(fd.cAlternateFileName, exact, true))
      entries.push_back({fd.cAlternateFileName, fd.dwFileAttributes, false, lastWrite});
  } while (::FindNextFileW(find.get(), &fd));
  return true;
}

bool ListDir(std::wstring_view pattern, int32_t attributes, std::vector<DirEntry>& entries) {
  std::wstring full(pattern);
  if (IsFolderSpec(full)) full += L"*.*";
  if (!ListEntries(full, entries)) return false;
  const int32_t special = attr::Hidden | attr::System | attr::Directory;
  std::erase_if(entries, [&](const DirEntry& entry) {
    return (ToRuntimeAttributes(entry.Attributes) & special & ~attributes) != 0;
  });
  return true;
}

bool ListDir(std::wstring_view pattern, int32_t attributes, std::vector<std::wstring>& names) {
  names.clear();
  std::vector<DirEntry> entries;
  if (!ListDir(pattern, attributes, entries)) return false;
  for (DirEntry& entry : entries) names.push_back(std::move(entry.Name));
  return true;
}

std::wstring CurDir() {
  char buf[MAX_PATH * 4];
  DWORD n = ::GetCurrentDirectoryA(sizeof buf, buf);
  CaptureLastDllError();
  if (n == 0 || n >= sizeof buf) return {};
  return FromAnsi(std::string_view(buf, n));
}

bool ChDir(std::wstring_view path) {
  if (Trim(path).empty()) {
    RaiseError(err::PathNotFound);
    return false;
  }
  std::string target;
  if (!ToAnsiPath(path, target)) return false;
  std::wstring before = CurDir();
  if (!::SetCurrentDirectoryA(target.c_str())) return RecordWin32Error(FileOp::ChangeDir);
  CaptureLastDllError(0);
  std::wstring now = CurDir();
  // The drive stays current: on another drive, remember the folder as that
  // drive's current directory ("=X:") and go back to where we were.
  if (before.size() >= 2 && now.size() >= 2 && before[1] == L':' && now[1] == L':' &&
      UCase(before.substr(0, 1)) != UCase(now.substr(0, 1))) {
    std::string var = "=";
    var += ToAnsi(UCase(now.substr(0, 2)));
    ::SetEnvironmentVariableA(var.c_str(), ToAnsi(now).c_str());
    ::SetCurrentDirectoryA(ToAnsi(before).c_str());
  }
  return true;
}

bool ChDrive(std::wstring_view drive) {
  if (drive.empty()) return true;
  wchar_t letter = UCase(drive.substr(0, 1))[0];
  if (letter < L'A' || letter > L'Z') {
    RaiseError(err::DeviceUnavailable);
    return false;
  }
  char spec[3] = {static_cast<char>(letter), ':', 0};
  if (!::SetCurrentDirectoryA(spec)) {
    CaptureLastDllError();
    RaiseError(err::DeviceUnavailable);
    return false;
  }
  return true;
}

bool GetAttr(std::wstring_view path, int32_t& attributes) {
  std::string ansi;
  if (!ToAnsiPath(path, ansi)) return false;
  DWORD a = ::GetFileAttributesA(ansi.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return RecordWin32Error(FileOp::Access);
  attributes = ToRuntimeAttributes(a);
  return true;
}

bool Kill(std::wstring_view path) {
  std::string ansi;
  if (!ToAnsiPath(path, ansi)) return false;
  if (!::DeleteFileA(ansi.c_str())) return RecordWin32Error(FileOp::Remove);
  return true;
}

namespace {

// Renames the complete temporary file into target's place; on failure the
// temporary file is removed.
bool RenameIntoPlace(const std::wstring& temp, const std::wstring& to, Existing existing) {
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (existing == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!::MoveFileExW(temp.c_str(), to.c_str(), flags)) {
    const DWORD code = ::GetLastError();
    RemoveTemporary(temp);
    return RecordWin32Error(FileOp::Rename, code);
  }
  CaptureLastDllError(0);
  return true;
}

// A name longer than this may not leave room for a temporary file's mark.
constexpr size_t kLongName = 64;

// The temporary file for target: in target's own folder, so that the final
// rename never crosses a volume. Keeping an existing target (the pre-install
// copy), it is target's name with its first character replaced by "~" ("$"
// when it is "~"), as long as target's, and one a killed run left behind is
// removed first. Replacing a target (a library caller's file), it is target's
// name with ".~" and a number added, a name that is not taken: no file of
// the caller's is ever removed for it.
bool TemporaryFor(std::wstring_view target, Existing existing, std::wstring& to, std::wstring& temp) {
  std::string dst;
  if (!ToAnsiPath(target, dst)) return false;
  const size_t nameAt = dst.find_last_of("\\/:") + 1;
  if (nameAt >= dst.size()) {
    RaiseError(err::BadFileNameOrNumber);
    return false;
  }
  to = LongWidePath(dst);
  if (existing == Existing::Keep) {
    std::string tempName = dst;
    tempName[nameAt] = tempName[nameAt] == '~' ? '$' : '~';
    temp = LongWidePath(tempName);
    RemoveTemporary(temp);
  } else {
    static unsigned counter = 0;
    const std::wstring mark = L".~" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    // A long name gives up as much of its end to the mark as the mark is
    // long: the temporary name is then no longer than target's, in characters
    // and in the bytes of any file system's encoding, and fits wherever
    // target fits.
    const size_t name = to.find_last_of(L'\\') + 1;
    const size_t length = to.size() - name;
    temp = length > kLongName ? to.substr(0, to.size() - mark.size()) + mark : to + mark;
  }
  return true;
}

}  // namespace

bool CopyFileComplete(std::wstring_view source, std::wstring_view target, Existing existing) {
  std::string src;
  std::wstring to, temp;
  if (!ToAnsiPath(source, src) || !TemporaryFor(target, existing, to, temp)) return false;
  if (!::CopyFileW(LongWidePath(src).c_str(), temp.c_str(), TRUE)) {
    const DWORD code = ::GetLastError();
    // A copy that fails part-way (a full disk) may leave what it wrote; only
    // a temporary name that was taken before the copy is not ours to remove.
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) RemoveTemporary(temp);
    return RecordWin32Error(FileOp::Open, code);
  }
  return RenameIntoPlace(temp, to, existing);
}

bool WriteFileComplete(std::wstring_view target, const void* data, size_t size) {
  std::wstring to, temp;
  if (!TemporaryFor(target, Existing::Replace, to, temp)) return false;
  {
    unique_hfile file(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return RecordWin32Error(FileOp::Open);
    const auto* bytes = static_cast<const uint8_t*>(data);
    bool ok = true;
    while (ok && size > 0) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 24));
      DWORD written = 0;
      ok = ::WriteFile(file.get(), bytes, chunk, &written, nullptr) && written == chunk;
      bytes += chunk;
      size -= chunk;
    }
    if (!ok || !::FlushFileBuffers(file.get())) {
      const DWORD code = ::GetLastError();
      file.reset();
      RemoveTemporary(temp);
      return RecordWin32Error(FileOp::Access, code);
    }
  }
  return RenameIntoPlace(temp, to, Existing::Replace);
}

bool File::Open(std::wstring_view path, OpenMode mode) {
  Close();
  DWORD access = GENERIC_READ, share = FILE_SHARE_READ | FILE_SHARE_WRITE, disposition = OPEN_EXISTING;
  switch (mode) {
    case OpenMode::Input: break;
    case OpenMode::Output: access = GENERIC_WRITE; share = FILE_SHARE_READ; disposition = CREATE_ALWAYS; break;
    case OpenMode::Append: access = GENERIC_WRITE; share = FILE_SHARE_READ; disposition = OPEN_ALWAYS; break;
    case OpenMode::Binary: access = GENERIC_READ | GENERIC_WRITE; share = FILE_SHARE_READ; disposition = OPEN_ALWAYS; break;
  }
  std::string name;
  if (!ToAnsiPath(path, name)) return false;
  handle_.reset(::CreateFileA(name.c_str(), access, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle_ && mode == OpenMode::Binary) {  // a read-only file still opens for reading
    handle_.reset(::CreateFileA(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  if (!handle_) return RecordWin32Error(FileOp::Open);
  if (mode == OpenMode::Append) ::SetFilePointer(handle_.get(), 0, nullptr, FILE_END);
  buffer_.clear();
  pos_ = 0;
  eof_ = failed_ = false;
  return true;
}

void File::Close() {
  handle_.reset();
  buffer_.clear();
  pos_ = 0;
  eof_ = failed_ = false;
}

bool File::Fill() {
  if (eof_) return false;
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<ptrdiff_t>(pos_));
  pos_ = 0;
  size_t old = buffer_.size();
  buffer_.resize(old + 65536);
  DWORD got = 0;
  BOOL ok = ::ReadFile(handle_.get(), buffer_.data() + old, 65536, &got, nullptr);
  buffer_.resize(old + got);
  if (!ok) {
    eof_ = failed_ = true;  // a failed read ends the input for good
    return RecordWin32Error(FileOp::Access);
  }
  if (got == 0) eof_ = true;
  return got > 0;
}

bool File::AtEnd() {
  if (!handle_) return true;
  return pos_ >= buffer_.size() && !Fill();
}

std::string_view File::Peek(size_t count) {
  while (handle_ && buffer_.size() - pos_ < count && Fill()) {
  }
  return std::string_view(buffer_.data() + pos_, std::min(count, buffer_.size() - pos_));
}

bool File::LineInput(std::wstring& line, bool bLineFeedEnds) {
  if (!handle_) {
    RaiseError(err::BadFileNameOrNumber);
    return false;
  }
  if (AtEnd()) {
    if (!failed_) RaiseError(err::InputPastEnd);
    return false;
  }
  std::string bytes;
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) break;
    char c = buffer_[pos_++];
    if (c == '\r') {
      if ((pos_ < buffer_.size() || Fill()) && buffer_[pos_] == '\n') ++pos_;
      break;
    }
    if (c == '\n' && bLineFeedEnds) break;
    bytes.push_back(c);
  }
  line = FromAnsi(bytes);
  return true;
}

bool File::WriteBytes(const void* data, size_t size) {
  if (!handle_) {
    RaiseError(err::BadFileNameOrNumber);
    return false;
  }
  DWORD written = 0;
  if (!::WriteFile(handle_.get(), data, static_cast<DWORD>(size), &written, nullptr) ||
      written != size)
    return RecordWin32Error(FileOp::Access);
  return true;
}

bool File::Print(std::wstring_view text, bool newline) {
  std::string bytes = ToAnsi(text);
  if (newline) bytes += "\r\n";
  return WriteBytes(bytes.data(), bytes.size());
}

bool File::ReadRest(std::vector<uint8_t>& bytes) {
  if (!handle_) {
    RaiseError(err::BadFileNameOrNumber);
    return false;
  }
  bool read = true;
  const bool fits = WithinMemory([&] {
    bytes.assign(buffer_.begin() + static_cast<ptrdiff_t>(pos_), buffer_.end());
    pos_ = buffer_.size();
    // Reads straight into the result, sized once from what is left of the
    // file; a file that grows meanwhile is still read to its end.
    size_t size = bytes.size();
    bytes.resize(size + BytesLeft());
    constexpr size_t kChunk = 1 << 22;
    for (;;) {
      if (bytes.size() - size < kChunk / 16) bytes.resize(size + kChunk);
      DWORD got = 0;
      const DWORD want = static_cast<DWORD>(std::min(bytes.size() - size, kChunk));
      if (!::ReadFile(handle_.get(), bytes.data() + size, want, &got, nullptr)) {
        read = RecordWin32Error(FileOp::Access);
        break;
      }
      size += got;
      if (got == 0) break;
    }
    bytes.resize(size);
  });
  if (!fits) std::vector<uint8_t>().swap(bytes);
  if (!fits || !read) return false;
  eof_ = true;
  return true;
}

bool File::ReadRestText(std::wstring& text) {
  CPINFO cp{};
  if (!handle_ || !::GetCPInfo(CP_ACP, &cp) || cp.MaxCharSize != 1) {
    std::vector<uint8_t> bytes;
    if (!ReadRest(bytes)) return false;
    return WithinMemory([&] { text = FromAnsi(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())); });
  }
  // A code page of one byte a character converts chunk by chunk into the
  // text, with no copy of the whole file's bytes on the way.
  bool read = true;
  const bool fits = WithinMemory([&] {
    text = FromAnsi(std::string_view(buffer_.data() + pos_, buffer_.size() - pos_));
    pos_ = buffer_.size();
    const size_t left = BytesLeft();
    EnsureMemoryFor(static_cast<uint64_t>(left) * sizeof(wchar_t));
    text.reserve(text.size() + left);
    std::vector<char> chunk(1 << 20);
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(handle_.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
        read = RecordWin32Error(FileOp::Access);
        return;
      }
      if (got == 0) break;
      const size_t at = text.size();
      text.resize(at + got);
      ::MultiByteToWideChar(CP_ACP, 0, chunk.data(), static_cast<int>(got), text.data() + at, static_cast<int>(got));
    }
  });
  if (!fits) std::wstring().swap(text);
  if (!fits || !read) return false;
  eof_ = true;
  return true;
}

size_t File::BytesLeft() const {
  LARGE_INTEGER here{}, zero{};
  if (!handle_ || !::SetFilePointerEx(handle_.get(), zero, &here, FILE_CURRENT)) return 0;
  const int64_t left = Length() - here.QuadPart;
  if (left <= 0) return 0;
  EnsureMemoryFor(static_cast<uint64_t>(left));
  return static_cast<size_t>(left);
}

int64_t File::Length() const {
  LARGE_INTEGER size{};
  if (!handle_ || !::GetFileSizeEx(handle_.get(), &size)) return 0;
  return size.QuadPart;
}

}  // namespace rt
