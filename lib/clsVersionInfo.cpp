#include "lib/clsVersionInfo.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/MsgBox.h"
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
  std::vector<char> block(size + 1);
  if (!::GetFileVersionInfoA(name.c_str(), handle, size, block.data())) {
    rt::CaptureLastDllError();
    return;
  }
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
