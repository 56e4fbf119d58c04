// Texts: the ANSI border of the platform calls and the text basics of the
// old run time (blanks-only trimming, case mapping, searching by compare mode).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// The system's ANSI code page (CP_ACP) at the border of every A-variant call.
std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view text);
// UTF-8, for what leaves the system as bytes of that encoding (logs).
std::string ToUtf8(std::wstring_view text);
// A NUL-terminated ANSI buffer filled by the platform.
std::wstring FromAnsiZ(const char* text);
// A character's single byte in the ANSI code page ('?' when it has none),
// and the character that a byte stands for.
unsigned char AnsiCode(wchar_t ch);
wchar_t AnsiChar(unsigned char code);

// Blanks only (U+0020), as the old run time trims.
std::wstring Trim(std::wstring_view text);
std::wstring LTrim(std::wstring_view text);
std::wstring RTrim(std::wstring_view text);

// Case mapping by the user's locale (Cyrillic included).
std::wstring UCase(std::wstring_view text);
std::wstring LCase(std::wstring_view text);

// Compare modes of the old run time.
enum class Compare : int32_t { Binary = 0, Text = 1 };

// 1-based position of what in text from start on, 0 when absent.
size_t InStr(std::wstring_view text, std::wstring_view what, size_t start = 1,
             Compare mode = Compare::Binary);
// 1-based position of the last occurrence, 0 when absent.
size_t InStrRev(std::wstring_view text, std::wstring_view what, Compare mode = Compare::Binary);
bool TextEquals(std::wstring_view a, std::wstring_view b, Compare mode);
// Every occurrence of what replaced by by, left to right, not rescanned.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view what, std::wstring_view by,
                        Compare mode = Compare::Binary);

// Decimal text of integers, as the run time's Str without the sign blank.
std::wstring ToText(int64_t value);

// The value of a text's leading number: blanks, tabs and line feeds are
// skipped wherever they stand; sign, digits, one full stop as decimal point
// whatever the regional settings, exponent E or D; &H and &O integers.
// 0 when the text has no leading number, and also when that number does not
// fit a double (1e400); overflow, when given, then says so.
double LeadingNumber(std::wstring_view text, bool* overflow = nullptr);

}  // namespace rt
