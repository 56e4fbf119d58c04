/*
 * Converts between UTF-16 and the system's ANSI code page or UTF-8 through the platform's
 * conversion calls, trims blanks, maps case, searches by the two compare modes and reads a leading
 * number the way the old run time does. InStr is the search that ReplaceAll finds each match
 * through, and EqualAt gives InStr, InStrRev and TextEquals one comparison for both modes.
 * EnsureMemoryFor and RaiseOutOfMemory serve the WithinMemory guard in the header: the first
 * throws before an oversized allocation, and the second records error 7 once the guard has caught
 * it.
 */
#include "rt/Text.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "rt/Error.h"

namespace rt {

void RaiseOutOfMemory() { RaiseError(err::OutOfMemory); }

// A request larger than size_t can hold throws at once; otherwise it throws when it exceeds the
// page file still available. If GlobalMemoryStatusEx fails, only the size_t test applies.
void EnsureMemoryFor(uint64_t bytes) {
  MEMORYSTATUSEX status{};
  // GlobalMemoryStatusEx requires dwLength to be set before the call.
  status.dwLength = sizeof status;
  if (bytes > SIZE_MAX || (::GlobalMemoryStatusEx(&status) && bytes > status.ullAvailPageFile)) throw std::bad_alloc();
}

namespace {
// Two calls: the first, with no buffer, returns the byte count, and the second fills a string of
// exactly that size. The length is passed, so embedded NULs are converted too.
std::string Encode(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  int n = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}
}  // namespace

std::string ToAnsi(std::wstring_view text) { return Encode(text, CP_ACP); }

// out is cleared first, so every false return leaves it empty, and an empty text succeeds with an
// empty out. WC_NO_BEST_FIT_CHARS with usedDefault catches the default character, and the round
// trip through FromAnsi at the end rejects any other byte that does not read back as the same
// character.
bool TryToAnsi(std::wstring_view text, std::string& out, bool bName) {
  out.clear();
  if (text.empty()) return true;
  if (bName && text.find(L'\0') != std::wstring_view::npos) return false;
  const int length = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0,
                                nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return false;
  std::string bytes(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), n,
                        nullptr, &usedDefault);
  // The bytes must read back as the same text: no stand-in of any kind.
  if (usedDefault || FromAnsi(bytes) != text) return false;
  out = std::move(bytes);
  return true;
}
std::string ToUtf8(std::wstring_view text) { return Encode(text, CP_UTF8); }

std::wstring FromAnsi(std::string_view text) {
  // A failed conversion returns 0, and the resize below then leaves the result empty.
  if (text.empty()) return {};
  // One pass: no code page makes more UTF-16 units than it has bytes.
  std::wstring out(text.size(), L'\0');
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// A null pointer reads as an empty text.
std::wstring FromAnsiZ(const char* text) { return text ? FromAnsi(std::string_view(text)) : L""; }

unsigned char AnsiCode(wchar_t ch) {
  // The preset '?' remains when the call writes no byte.
  char byte = '?';
  ::WideCharToMultiByte(CP_ACP, 0, &ch, 1, &byte, 1, nullptr, nullptr);
  return static_cast<unsigned char>(byte);
}

wchar_t AnsiChar(unsigned char code) {
  // 0 remains when the call writes no character.
  wchar_t ch = 0;
  char byte = static_cast<char>(code);
  ::MultiByteToWideChar(CP_ACP, 0, &byte, 1, &ch, 1);
  return ch;
}

std::wstring LTrim(std::wstring_view text) {
  // Only U+0020 counts, so tabs stay; an empty or all-blank text gives an empty result.
  size_t b = text.find_first_not_of(L' ');
  return b == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(b));
}

std::wstring RTrim(std::wstring_view text) {
  size_t e = text.find_last_not_of(L' ');
  return e == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(0, e + 1));
}

std::wstring Trim(std::wstring_view text) { return LTrim(RTrim(text)); }

namespace {
std::wstring MapCase(std::wstring_view text, DWORD flags) {
  if (text.empty()) return {};
  // The output buffer has the input's length, and LCMapStringW writes the mapped text into it.
  std::wstring out(text.size(), L'\0');
  ::LCMapStringW(LOCALE_USER_DEFAULT, flags, text.data(), static_cast<int>(text.size()), out.data(),
                 static_cast<int>(out.size()));
  return out;
}

// Binary compares code units exactly, and compare clamps the count to what is left of text, so a
// match running past its end fails. Text mode reads what.size() units at pos with no such clamp,
// so callers must keep pos + what.size() <= text.size(), as InStr, InStrRev and TextEquals do.
bool EqualAt(std::wstring_view text, size_t pos, std::wstring_view what, Compare mode) {
  if (mode == Compare::Binary) return text.compare(pos, what.size(), what) == 0;
  return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.data() + pos,
                          static_cast<int>(what.size()), what.data(),
                          static_cast<int>(what.size())) == CSTR_EQUAL;
}
}  // namespace

std::wstring UCase(std::wstring_view text) { return MapCase(text, LCMAP_UPPERCASE); }
std::wstring LCase(std::wstring_view text) { return MapCase(text, LCMAP_LOWERCASE); }

bool TextEquals(std::wstring_view a, std::wstring_view b, Compare mode) {
  // The sizes are compared first, which also keeps EqualAt within a.
  return a.size() == b.size() && EqualAt(a, 0, b, mode);
}

// Positions are 1-based both in and out. A start below 1 counts as 1, and a start past text.size()
// + 1 finds nothing. An empty what matches at start itself: InStr(L"abc", L"", 4) is 4, and with
// start 5 it is 0.
size_t InStr(std::wstring_view text, std::wstring_view what, size_t start, Compare mode) {
  if (start < 1) start = 1;
  if (start > text.size() + 1) return 0;
  if (what.empty()) return start;
  if (mode == Compare::Binary) {
    const size_t at = text.find(what, start - 1);
    return at == std::wstring_view::npos ? 0 : at + 1;
  }
  // Text mode tries each position in turn, because the locale comparison has no search of its own.
  for (size_t pos = start - 1; pos + what.size() <= text.size(); ++pos)
    if (EqualAt(text, pos, what, mode)) return pos + 1;
  return 0;
}

size_t InStrRev(std::wstring_view text, std::wstring_view what, Compare mode) {
  if (what.size() > text.size()) return 0;
  // An empty what gives the length of text, for example 3 for L"abc" and 0 for L"".
  if (what.empty()) return text.size();
  // pos begins one past the last possible start and is decremented before use, so the loop ends at
  // 0 without wrapping. For L"abab" and L"ab" it tries 2 first and returns 3.
  for (size_t pos = text.size() - what.size() + 1; pos-- > 0;)
    if (EqualAt(text, pos, what, mode)) return pos + 1;
  return 0;
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view what, std::wstring_view by,
                        Compare mode) {
  // An empty what would match at every position, so the text comes back unchanged.
  if (what.empty()) return std::wstring(text);
  // Sized once from the number of matches, so a long text is not copied over
  // and over as it grows.
  size_t matches = 0;
  // Each match moves at to its last character, so the next search starts just after it and matches
  // never overlap. For L"aaaa" and L"aa" the hits are 1 and 3, and the search from 5 then finds
  // nothing: 2 matches.
  for (size_t at = 0; (at = InStr(text, what, at + 1, mode)) != 0; at += what.size() - 1) ++matches;
  std::wstring out;
  out.reserve(text.size() - matches * what.size() + matches * by.size());
  size_t from = 0;
  // from is the 0-based index just after the previous match; the text from there to the new match
  // is copied unchanged before by.
  for (size_t at; (at = InStr(text, what, from + 1, mode)) != 0; from = at - 1 + what.size()) {
    out.append(text.substr(from, at - 1 - from));
    out.append(by);
  }
  // This is the rest after the last match, or the whole text when nothing matched.
  out.append(text.substr(from));
  return out;
}

std::wstring ToText(int64_t value) { return std::to_wstring(value); }

double LeadingNumber(std::wstring_view text, bool* overflow) {
  if (overflow) *overflow = false;
  // Blanks, tabs and line feeds are dropped wherever they stand.
  std::string s;
  s.reserve(text.size());
  for (wchar_t ch : text) {
    if (ch == L' ' || ch == L'\t' || ch == L'\n') continue;
    // Characters above 127 become 0x7F, which no branch below accepts, so they end the number like
    // any other non-digit. With the blanks dropped, "1 2" reads as 12.
    s.push_back(ch < 128 ? static_cast<char>(ch) : '\x7f');
  }
  // &H is hexadecimal and &O octal, and any other letter after & gives 0. Digits stop at the first
  // one that does not fit the base, so &O78 reads as 7.
  if (s.size() >= 2 && s[0] == '&') {
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
    if (base == 0) return 0;
    size_t i = 2;
    uint64_t v = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
      int d = std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0'
              : (base == 16 && std::isxdigit(static_cast<unsigned char>(s[i])))
                  ? std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 10
                  : -1;
      if (d < 0 || d >= base) break;
      v = v * base + static_cast<uint64_t>(d);
      any = true;
    }
    if (!any) return 0;
    // Like the old run time, a value that fits 16 or 32 bits is read as a
    // signed integer of that size (&HFFFF is -1).
    if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
    // &H10000 gives 65536 and &HFFFFFFFF gives -1.
    if (v <= 0xFFFFFFFFull) return static_cast<int32_t>(static_cast<uint32_t>(v));
    // Above 32 bits the value stays unsigned: &H100000000 is 4294967296.
    return static_cast<double>(v);
  }
  std::string num;
  size_t i = 0;
  // A leading minus is kept and a plus is dropped, because from_chars rejects a plus.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') num.push_back('-');  // from_chars takes no plus sign
    ++i;
  }
  bool digits = false, dot = false;
  // Only the first full stop is taken, so "1.2.3" reads as 1.2.
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      num.push_back(s[i]);
      digits = true;
    } else if (s[i] == '.' && !dot) {
      num.push_back('.');
      dot = true;
    } else {
      break;
    }
  }
  // A text with no digit, such as "." or "-", has no number.
  if (!digits) return 0;
  // E and D both mark the exponent and become e for from_chars. An exponent letter with no digits
  // after it is left out, so "12E" and "12E+" read as 12.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    size_t k = j;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) exp.push_back(s[k++]);
    if (k > j) num += exp;
  }
  // from_chars reads the full stop whatever setlocale says.
  double v = 0;
  const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Too large, or so small that it reads as 0: the place of the first
    // significant digit, moved by the exponent, tells which.
    const size_t e = num.find('e');
    const std::string mantissa = num.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    // place is the power of ten of the first significant digit: "123.4" gives 2 and "0.005" gives
    // -3. For "1e400" the sum is 0 + 400, which sets overflow; for "0.001e-400" it is -3 - 400,
    // and the result is 0 without the flag.
    long long place = first < point ? static_cast<long long>(point - first) - 1
                                    : -static_cast<long long>(first - point);
    if (e != std::string::npos) {
      const std::string exponent = num.substr(e + 1);
      const bool negative = !exponent.empty() && exponent[0] == '-';
      long long magnitude = 0;
      for (char c : exponent) {
        // Capping at 100000 keeps the sum from overflowing long long, while still lying far beyond
        // a double's range.
        if (c >= '0' && c <= '9') magnitude = std::min(magnitude * 10 + (c - '0'), 100000LL);
      }
      place += negative ? -magnitude : magnitude;
    }
    if (place > 0 && overflow) *overflow = true;
    return 0;
  }
  // Any other error, or text that from_chars did not consume, gives 0.
  if (ec != std::errc() || end != num.data() + num.size()) return 0;
  return v;
}

}  // namespace rt
