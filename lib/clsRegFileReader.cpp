// The REGEDIT4 reader: lines of a registry file turned into records.
#include "lib/clsRegFileReader.h"

#include <windows.h>

#include <algorithm>

#include "rt/Text.h"

namespace {

// The data forms' prefixes are ASCII words (prefix in lower case): only the
// ASCII letters of any code page equal them regardless of case, so no
// comparison of the user's locale is asked for each line.
bool StartsWithIgnoreCase(std::wstring_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const wchar_t ch = text[i] >= L'A' && text[i] <= L'Z' ? text[i] - L'A' + L'a' : text[i];
    if (ch != static_cast<wchar_t>(prefix[i])) return false;
  }
  return true;
}

bool HasControlCharacter(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t ch) { return ch < L' '; });
}

int RegFileHexDigit(wchar_t ch) {
  if (ch >= L'0' && ch <= L'9') return ch - L'0';
  if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
  return -1;
}

bool EndsWithBackslash(std::wstring_view text) {
  const size_t last = text.find_last_not_of(L' ');
  return last != std::wstring_view::npos && text[last] == L'\\';
}

}  // namespace

bool clsRegFileReader::IsUnicode(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
         bytes.starts_with("\xEF\xBB\xBF");
}

int32_t clsRegFileReader::HexToLong(std::wstring_view sText) {
  uint64_t value = 0;
  for (wchar_t ch : sText) {
    if (ch == L' ') continue;
    const int digit = RegFileHexDigit(ch);
    if (digit < 0) break;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return 0;  // does not fit in 32 bits
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool clsRegFileReader::NextLine(std::wstring& line) {
  if (bPending_) {
    bPending_ = false;
    line = std::move(sPending_);
    return true;
  }
  if (rest_.empty()) return false;
  const size_t end = rest_.find_first_of("\r\n");
  line = rt::FromAnsi(rest_.substr(0, end));
  if (end == std::string_view::npos) {
    rest_ = {};
  } else {
    const bool bCrLf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
    rest_.remove_prefix(end + (bCrLf ? 2 : 1));
  }
  ++lLine_;
  return true;
}

bool clsRegFileReader::Next(Record& record) {
  for (std::wstring line; NextLine(line);) {
    if (line.empty()) continue;
    record = Record();
    record.lLine = lLine_;
    if (line.front() == L'[' ? KeyLine(line, record) : ValueLine(line, record)) return true;
  }
  return false;
}

bool clsRegFileReader::KeyLine(const std::wstring& line, Record& record) {
  if (line.back() != L']') {
    record.kind = Record::Kind::NotAKey;
    return true;
  }
  record.sName = rt::Trim(std::wstring_view(line).substr(1, line.size() - 2));
  if (record.sName.empty()) return false;  // "[ ]": the current key stays
  record.kind = HasControlCharacter(record.sName) ? Record::Kind::KeyWithControl : Record::Kind::Key;
  return true;
}

bool clsRegFileReader::ValueLine(const std::wstring& line, Record& record) {
  const size_t equals = line.find(L'=');
  if (equals == std::wstring::npos) return false;
  const std::wstring sNamePart = rt::Trim(std::wstring_view(line).substr(0, equals));
  if (sNamePart.size() < 3 || sNamePart.front() != L'"' || sNamePart.back() != L'"') return false;
  record.sName = rt::Trim(std::wstring_view(sNamePart).substr(1, sNamePart.size() - 2));
  if (HasControlCharacter(record.sName)) {
    record.kind = Record::Kind::NameWithControl;
    return true;
  }
  std::wstring sData = line.substr(equals + 1);

  // Only data outside quotation marks are numbers or bytes.
  if (sData.size() > 1 && sData.front() == L'"' && sData.back() == L'"') {
    record.lType = REG_SZ;
    record.sText = rt::ReplaceAll(std::wstring_view(sData).substr(1, sData.size() - 2), L"\\\\", L"\\");
    return true;
  }
  // A byte list (hex: or regedit's hex(n):) may go on over the next lines,
  // each but the last ending with a backslash, each continuation indented:
  // they are read as one. A list that breaks off (the end of the file, or a
  // line that is not indented, which is then read as a line of its own)
  // gives no value.
  if (StartsWithIgnoreCase(sData, "hex")) {
    for (std::wstring sNext; EndsWithBackslash(sData);) {
      if (!NextLine(sNext)) {
        record.kind = Record::Kind::ListBrokenOff;
        record.lLine = lLine_;
        return true;
      }
      if (sNext.empty() || (sNext.front() != L' ' && sNext.front() != L'\t')) {
        record.kind = Record::Kind::ListBrokenOff;
        record.lLine = lLine_;
        sPending_ = std::move(sNext);
        bPending_ = true;
        return true;
      }
      // The backslash and the blanks after it go, and the indent of the
      // continuation, tabs included (a tab before a group would end it).
      sData.resize(sData.find_last_not_of(L' '));
      const size_t indent = sNext.find_first_not_of(L" \t");
      if (indent != std::wstring::npos) sData += rt::RTrim(std::wstring_view(sNext).substr(indent));
    }
  }
  if (StartsWithIgnoreCase(sData, "dword:")) {
    record.lType = REG_DWORD;
    record.lNumber = HexToLong(std::wstring_view(sData).substr(6));
    return true;
  }
  if (StartsWithIgnoreCase(sData, "hex:")) {
    std::wstring_view groups = std::wstring_view(sData).substr(4);
    if (groups.empty()) return false;  // no group at all
    for (;;) {
      const size_t comma = groups.find(L',');
      const int32_t byte = HexToLong(groups.substr(0, comma));
      if (byte < 0 || byte > 255) {
        record.kind = Record::Kind::ByteOutOfRange;
        record.bytes.clear();
        return true;
      }
      record.bytes.push_back(static_cast<uint8_t>(byte));
      if (comma == std::wstring_view::npos) break;
      groups.remove_prefix(comma + 1);
    }
    record.lType = REG_BINARY;
    return true;
  }
  record.lType = REG_SZ;
  record.sText = rt::ReplaceAll(sData, L"\\\\", L"\\");
  return true;
}
