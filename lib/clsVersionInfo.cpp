#include "lib/clsVersionInfo.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/Text.h"

namespace {

// A field's leading number as a 32-bit integer, rounded as the run time
// converts; 0 when it does not fit.
int32_t FieldNumber(const std::wstring& field) {
  double v = std::nearbyint(rt::LeadingNumber(field));
  return v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<int32_t>(v) : 0;
}

// The text between the n-th and the (n+1)-th full stop (n from 0); empty and
// missing when there are fewer than n stops.
bool VersionField(const std::wstring& s, size_t n, std::wstring& field) {
  size_t begin = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t dot = s.find(L'.', begin);
    if (dot == std::wstring::npos) return false;
    begin = dot + 1;
  }
  size_t end = s.find(L'.', begin);
  field = s.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
  return true;
}

// Whether the version block as the platform hands it over (size bytes) is
// sound. It is a tree of nodes: a length, a value length, a type (only in
// the wide form of 32-bit files), a NUL-terminated name, the value and the
// children, each part starting on 4 bytes. The platform's queries follow
// these lengths as they are, so a corrupt file could send them past the
// block: every node must lie within its parent, every name and value within
// the block. In the wide form the block's second half is the platform's room
// for the ANSI copies of its texts (the size is twice the resource and 4
// bytes more), so the tree may take only the first half.
bool IsSoundVersionBlock(const std::vector<char>& block, size_t size) {
  const auto word = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(block[at]) |
                               static_cast<unsigned char>(block[at + 1]) << 8);
  };
  const auto aligned = [](size_t at) { return (at + 3) & ~size_t{3}; };
  if (size < 6) return false;
  // The narrow (16-bit) form has the name's first character where the wide
  // form has its type, 0 or 1.
  const bool wide = static_cast<unsigned char>(block[4]) < ' ';
  const size_t header = wide ? 6 : 4, unit = wide ? 2 : 1;
  const size_t tree = word(0);
  if (tree < header || tree > (wide ? (size - 4) / 2 : size)) return false;
  // Runs of sibling nodes still to walk: from the first one's start to the
  // end of their parent. A walk rather than a recursion: the nesting is the
  // file's.
  struct Run {
    size_t at, end;
  };
  std::vector<Run> runs{{0, tree}};
  while (!runs.empty()) {
    auto [at, end] = runs.back();
    runs.pop_back();
    for (; at < end; at = aligned(at + word(at))) {
      if (at + header > end || word(at) < header || at + word(at) > end) return false;
      const size_t nodeEnd = at + word(at);
      size_t name = at + header;
      while (name + unit <= nodeEnd && (block[name] != 0 || (wide && block[name + 1] != 0))) name += unit;
      if (name + unit > nodeEnd) return false;
      const size_t value = aligned(name + unit);
      const size_t valueBytes = word(at + 2) * (wide && word(at + 4) != 0 ? 2 : 1);
      if (value + valueBytes > tree) return false;
      const size_t children = aligned(value + valueBytes);
      if (children < nodeEnd) runs.push_back({children, nodeEnd});
    }
  }
  return true;
}

// The handler of the class: an unexpected error is reported with the place.
template <typename Body>
void Guarded(const wchar_t* place, Body body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    rt::RaiseError(rt::err::OutOfMemory);
    const rt::ErrorRecord& e = rt::ErrorState();
    mdlErrorHandle::ShowStop(mdlErrorHandle::ErrorNo(e.Number) + L": " + e.Description + L" In clsVersionInfo." +
                             place);
  }
}

}  // namespace

void clsVersionInfo::FileName(const std::wstring& sValue) {
  sFileName_ = sValue;
  bValid_ = false;
  Guarded(L"Init", [&] { Load(); });
}

void clsVersionInfo::Load() {
  if (sFileName_.empty() || !mdlDirAndFileUtilities::IsFileExist(sFileName_)) return;
  std::string name = rt::ToAnsi(sFileName_);
  DWORD handle = 0;
  DWORD size = ::GetFileVersionInfoSizeA(name.c_str(), &handle);
  rt::CaptureLastDllError();
  if (size == 0) return;
  // The size is the file's: one that memory cannot hold is error 7, met by
  // the handler.
  rt::EnsureMemoryFor(uint64_t{size} + 1);
  std::vector<char> block(size_t{size} + 1);
  if (!::GetFileVersionInfoA(name.c_str(), handle, size, block.data())) {
    rt::CaptureLastDllError();
    return;
  }
  // A corrupt block is refused like a missing one, before any query reads it.
  if (!IsSoundVersionBlock(block, size)) return;
  block_ = std::move(block);
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(block_.data(), "\\VarFileInfo\\Translation", &value, &length) || !value)
    return;
  unsigned char bytes[4] = {0, 0, 0, 0};
  std::memcpy(bytes, value, length < 4 ? length : 4);
  unsigned language = bytes[0] | (bytes[1] << 8), codePage = bytes[2] | (bytes[3] << 8);
  wchar_t key[9];
  std::swprintf(key, 9, L"%04X%04X", language, codePage);
  sTranslation_ = key;
  bValid_ = true;
}

std::wstring clsVersionInfo::GetStringFileInfo(const std::wstring& sInfoName) const {
  std::wstring result;
  Guarded(L"GetStringFileInfo", [&] { result = QueryString(sInfoName); });
  return result;
}

std::wstring clsVersionInfo::QueryString(const std::wstring& sInfoName) const {
  if (sInfoName.empty() || !bValid_) return {};
  std::string path = rt::ToAnsi(L"\\StringFileInfo\\" + sTranslation_ + L"\\" + sInfoName);
  void* value = nullptr;
  UINT length = 0;
  // The block is the platform's; the query does not change it.
  if (!::VerQueryValueA(const_cast<char*>(block_.data()), path.c_str(), &value, &length) || !value)
    return {};
  std::string text(static_cast<const char*>(value), length);
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return rt::FromAnsi(text);
}

int32_t clsVersionInfo::GetVerMajor(const std::wstring& sVersion) const {
  std::wstring field;
  VersionField(sVersion, 0, field);
  return FieldNumber(field);
}

int32_t clsVersionInfo::GetVerMinor(const std::wstring& sVersion) const {
  std::wstring field;
  return VersionField(sVersion, 1, field) ? FieldNumber(field) : 0;
}

int32_t clsVersionInfo::GetVerRevision(const std::wstring& sVersion) const {
  std::wstring field;
  return VersionField(sVersion, 2, field) ? FieldNumber(field) : 0;
}

std::wstring clsVersionInfo::GetVerMajorAndMinor(const std::wstring& sVersion) {
  size_t first = sVersion.find(L'.');
  size_t second = first == std::wstring::npos ? first : sVersion.find(L'.', first + 1);
  return second == std::wstring::npos ? sVersion : sVersion.substr(0, second);
}
