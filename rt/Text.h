// Texts: the ANSI border of the platform calls and the text basics of the
// old run time (blanks-only trimming, case mapping, searching by compare mode).
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

// The system's ANSI code page (CP_ACP) at the border of every A-variant call.
// ToAnsi puts the code page's stand-in (best fit or "?") for a character it
// has no byte for; use it only where a stand-in cannot reach another object.
std::string ToAnsi(std::wstring_view text);
// The exact form: false, with out empty, when a character has no byte of its
// own in the code page (a best fit such as u for the u with umlaut under
// 1251 is no byte of its own), or, with bName, when the text holds a NUL,
// which would cut a name or path short. Names of registry keys and values,
// file and folder paths and INI names go through this form, so that no name
// can alias another one.
bool TryToAnsi(std::wstring_view text, std::string& out, bool bName = false);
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
// skipped wherever they stand (a carriage return is not); sign, digits, one full stop as decimal point
// whatever the regional settings, exponent E or D; &H and &O integers.
// 0 when the text has no leading number, and also when that number does not
// fit a double (1e400); overflow, when given, then says so. Independent of
// the C locale.
double LeadingNumber(std::wstring_view text, bool* overflow = nullptr);

// Records error 7 (out of memory).
void RaiseOutOfMemory();
// Throws std::bad_alloc, to be met within WithinMemory, when bytes exceed
// what the system can still commit: an allocation the system would grant
// only on credit (Wine's) must not fill the memory page by page.
void EnsureMemoryFor(uint64_t bytes);

// Runs body, which sizes a buffer from outside data (a file's size, a count
// or length read from a file or given by a caller): a failed allocation is
// error 7 (out of memory) and false, never the end of the process.
template <typename Body>
bool WithinMemory(Body body) {
  try {
    body();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  RaiseOutOfMemory();
  return false;
}

}  // namespace rt
