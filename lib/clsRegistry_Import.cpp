// clsRegistry: the keys and values of a REGEDIT4 file written into the
// registry through the current key.
#include <algorithm>
#include <optional>
#include <set>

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

bool HasControlCharacter(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t ch) { return ch < L' '; });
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
  // Every ending of the import leaves no current key.
  auto handler = [this] {
    CloseCurrentKey();
    ShowMessage(ErrorNo(rt::ErrorState().Number) + L" в функции ImportKeysFromRegFile: " +
                rt::ErrorState().Description);
    return false;
  };
  if (!mdlDirAndFileUtilities::IsFileExist(sRegFile)) {
    CloseCurrentKey();
    ShowMessage(L"Ошибка в функции ImportKeysFromRegFile: файл " + sRegFile + L" не найден.");
    return false;
  }
  rt::File file;
  if (!file.Open(sRegFile, rt::OpenMode::Input)) return handler();
  // regedit's own export is UTF-16 with a byte-order mark: read as ANSI it
  // would import nothing, or names that are not the file's.
  const std::string_view start = file.Peek(3);
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF") ||
      start.starts_with("\xEF\xBB\xBF")) {
    CloseCurrentKey();
    ShowMessage(L"Ошибка в функции ImportKeysFromRegFile: файл " + sRegFile +
                L" записан в Юникоде, а не в кодировке ANSI (REGEDIT4); ничего не импортировано.");
    return false;
  }

  std::wstring sLine;
  std::vector<uint8_t> bytes;
  // In a key that the import has just created no value exists yet, so the
  // existence test is left out there, except for a name written twice.
  bool bFreshKey = false;
  std::set<std::wstring> sWritten;
  // The number of the last line read; a line read ahead waits in sPending.
  int64_t lLine = 0;
  std::optional<std::wstring> sPending;
  auto nextLine = [&](std::wstring& line) {
    if (sPending) {
      line = std::move(*sPending);
      sPending.reset();
      return true;
    }
    if (!file.LineInput(line, true)) return false;
    ++lLine;
    return true;
  };
  // False when a value was left out because its byte list broke off.
  bool bWhole = true;
  auto refuseControl = [&](std::wstring_view sName) {
    if (!HasControlCharacter(sName)) return false;
    ShowMessage(L"Ошибка в функции ImportKeysFromRegFile: имя содержит управляющий символ, строка " +
                rt::ToText(lLine) + L" пропущена.");
    return true;
  };
  while (nextLine(sLine)) {
    if (sLine.empty()) continue;

    if (sLine.front() == L'[') {
      // A line that is no usable key line closes the current key, so that
      // the value lines after it reach no earlier key.
      if (sLine.back() != L']') {
        CloseCurrentKey();
        continue;
      }
      const std::wstring sKey = rt::Trim(std::wstring_view(sLine).substr(1, sLine.size() - 2));
      if (sKey.empty()) continue;  // the current key stays
      CloseCurrentKey();
      bFreshKey = false;
      sWritten.clear();
      if (refuseControl(sKey)) continue;
      const size_t slash = sKey.find(L'\\');
      HKEY hRoot = mdlRegistry::GetRootKeyHandle(sKey.substr(0, slash));
      if (!hRoot) continue;  // an unknown root: its values go nowhere
      DWORD disposition = 0;
      if (lCreateKey(hRoot, slash == std::wstring::npos ? std::wstring() : sKey.substr(slash + 1),
                     hCurrentKey, true, &disposition))
        bFreshKey = disposition == REG_CREATED_NEW_KEY;
      continue;
    }

    if (!CurrentKeyExists()) continue;
    const size_t equals = sLine.find(L'=');
    if (equals == std::wstring::npos) continue;
    const std::wstring sNamePart = rt::Trim(std::wstring_view(sLine).substr(0, equals));
    if (sNamePart.size() < 3 || sNamePart.front() != L'"' || sNamePart.back() != L'"') continue;
    const std::wstring sName = rt::Trim(std::wstring_view(sNamePart).substr(1, sNamePart.size() - 2));
    if (refuseControl(sName)) continue;
    std::wstring sData = sLine.substr(equals + 1);

    // Only data outside quotation marks are numbers or bytes.
    if (sData.size() > 1 && sData.front() == L'"' && sData.back() == L'"') {
      lPutValue(hCurrentKey.get(), sName,
                rt::ReplaceAll(std::wstring_view(sData).substr(1, sData.size() - 2), L"\\\\", L"\\"),
                REG_SZ, true, false, bFreshKey && sWritten.insert(rt::UCase(sName)).second);
      continue;
    }
    // A byte list (hex: or regedit's hex(n):) may go on over the next lines,
    // each but the last ending with a backslash, each continuation indented:
    // they are read as one. A list that breaks off (the end of the file, or
    // a line that is not indented, which is then read as a line of its own)
    // is not written at all.
    bool bBroken = false;
    if (StartsWithIgnoreCase(sData, L"hex")) {
      for (std::wstring sNext; !rt::RTrim(sData).empty() && rt::RTrim(sData).back() == L'\\';) {
        if (!nextLine(sNext)) {
          if (file.Failed()) return handler();
          bBroken = true;
          break;
        }
        if (sNext.empty() || (sNext.front() != L' ' && sNext.front() != L'\t')) {
          sPending = std::move(sNext);
          bBroken = true;
          break;
        }
        sData = rt::RTrim(sData);
        sData.pop_back();
        sData += rt::Trim(sNext);
      }
    }
    if (bBroken) {
      ShowMessage(L"Ошибка в функции ImportKeysFromRegFile: список байтов параметра " + sName +
                  L" оборван в строке " + rt::ToText(lLine) + L", параметр не записан.");
      bWhole = false;
      continue;
    }
    const bool bKnownAbsent = bFreshKey && sWritten.insert(rt::UCase(sName)).second;
    if (StartsWithIgnoreCase(sData, L"dword:")) {
      lPutValue(hCurrentKey.get(), sName, HexToLong(std::wstring_view(sData).substr(6)), REG_DWORD, true,
                false, bKnownAbsent);
    } else if (StartsWithIgnoreCase(sData, L"hex:")) {
      std::wstring_view groups = std::wstring_view(sData).substr(4);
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
      lPutValue(hCurrentKey.get(), sName, BytesToValue(bytes), REG_BINARY, true, false, bKnownAbsent);
    } else {
      lPutValue(hCurrentKey.get(), sName, rt::ReplaceAll(sData, L"\\\\", L"\\"), REG_SZ, true, false,
                bKnownAbsent);
    }
  }
  // The loop ends at the end of the file or at a failed read.
  if (file.Failed()) return handler();
  CloseCurrentKey();
  if (!bWhole) return false;  // each value left out has been reported
  rt::ClearError();
  return true;
}
