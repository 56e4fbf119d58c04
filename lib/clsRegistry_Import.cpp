// clsRegistry: the keys and values of a REGEDIT4 file written into the
// registry through the current key.
#include "lib/clsRegistry.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlRegistry.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

namespace {

bool StartsWithIgnoreCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() &&
         rt::TextEquals(text.substr(0, prefix.size()), prefix, rt::Compare::Text);
}

int HexDigit(wchar_t ch) {
  if (ch >= L'0' && ch <= L'9') return ch - L'0';
  if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
  return -1;
}

}  // namespace

int32_t clsRegistry::HexToLong(std::wstring_view sText) {
  // Blanks are skipped wherever they stand; the number ends at the first
  // other character that is not a hexadecimal digit.
  uint64_t value = 0;
  for (wchar_t ch : sText) {
    if (ch == L' ') continue;
    int digit = HexDigit(ch);
    if (digit < 0) break;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return 0;  // does not fit in 32 bits
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool clsRegistry::ImportKeysFromRegFile(const std::wstring& sRegFile) {
  auto handler = [] {
    ShowMessage(ErrorNo(rt::ErrorState().Number) + L" в функции ImportKeysFromRegFile: " +
                rt::ErrorState().Description);
    return false;
  };
  if (!mdlDirAndFileUtilities::IsFileExist(sRegFile)) {
    ShowMessage(L"Ошибка в функции ImportKeysFromRegFile: файл " + sRegFile + L" не найден.");
    return false;
  }
  rt::File file;
  if (!file.Open(sRegFile, rt::OpenMode::Input)) return handler();

  std::wstring sLine;
  std::vector<uint8_t> bytes;
  while (file.LineInput(sLine)) {
    if (sLine.empty()) continue;

    if (sLine.front() == L'[' && sLine.back() == L']') {
      const std::wstring sKey = rt::Trim(std::wstring_view(sLine).substr(1, sLine.size() - 2));
      if (sKey.empty()) continue;  // the current key stays
      const size_t slash = sKey.find(L'\\');
      HKEY hRoot = mdlRegistry::GetRootKeyHandle(sKey.substr(0, slash));
      if (hRoot)
        CreateCurrentKey(hRoot, slash == std::wstring::npos ? std::wstring() : sKey.substr(slash + 1));
      else
        CloseCurrentKey();  // its values must not reach the key of an earlier key line
      continue;
    }

    if (!CurrentKeyExists()) continue;
    const size_t equals = sLine.find(L'=');
    if (equals == std::wstring::npos) continue;
    const std::wstring sNamePart = rt::Trim(std::wstring_view(sLine).substr(0, equals));
    if (sNamePart.size() < 3 || sNamePart.front() != L'"' || sNamePart.back() != L'"') continue;
    const std::wstring sName = rt::Trim(std::wstring_view(sNamePart).substr(1, sNamePart.size() - 2));
    std::wstring_view data = std::wstring_view(sLine).substr(equals + 1);
    if (data.size() > 1 && data.front() == L'"' && data.back() == L'"')
      data = data.substr(1, data.size() - 2);

    if (StartsWithIgnoreCase(data, L"dword:")) {
      PutCurrentNumber(sName, HexToLong(data.substr(6)));
    } else if (StartsWithIgnoreCase(data, L"hex:")) {
      std::wstring_view groups = data.substr(4);
      if (groups.empty()) continue;  // no group at all
      bytes.clear();
      for (;;) {
        const size_t comma = groups.find(L',');
        const int32_t byte = HexToLong(groups.substr(0, comma));
        if (byte < 0 || byte > 255) {
          rt::RaiseError(rt::err::Overflow);
          return handler();
        }
        bytes.push_back(static_cast<uint8_t>(byte));
        if (comma == std::wstring_view::npos) break;
        groups.remove_prefix(comma + 1);
      }
      PutCurrentBinary(sName, bytes);
    } else {
      PutCurrentString(sName, rt::ReplaceAll(data, L"\\\\", L"\\"));
    }
  }
  // The loop ends at the end of the file (error 62) or at a failed read.
  if (rt::ErrorState().Number != rt::err::InputPastEnd) return handler();
  CloseCurrentKey();
  return true;
}
