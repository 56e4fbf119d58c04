/*
 * Checks the rt text helpers: a leading number read whatever the C locale, the exact ANSI form,
 * trimming and case, search and replace by compare mode, and conversions under code page 1251. The
 * table-driven tests label each case with SCOPED_TRACE so that a failure names its input.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "rt/Text.h"
#include "support/TestSupport.h"

// The table fixes the parsing rules. Blanks and line feeds inside the number are skipped (" 1 2 3"
// gives 123, "1\n2" gives 12), but a carriage return ends it. D works as an exponent ("1D3" gives
// 1000), and "&HFFFF" gives -1.
TEST(LeadingNumber, ReadsTheLeadingNumberWhateverTheRegionalSettings) {
  struct Case {
    const wchar_t* text;
    double value;
  } cases[] = {
      {L"4.72", 4.72},    {L"6.00", 6},        {L"7.10.2", 7.1},   {L"7,5", 7},
      {L"abc", 0},        {L"", 0},            {L" 1 2 3", 123},   {L"\t-1.5e2x", -150},
      {L"1D3", 1000},     {L"&HFF", 255},      {L"&HFFFF", -1},    {L"&O17", 15},
      {L"+.5", 0.5},      {L".", 0},           {L"1e", 1},         {L"12abc", 12},
      {L"1\r2", 1},        {L"1\n2", 12},       {L"0.1", 0.1},      {L"-0", 0},
      {L"1e400", 0},      {L"5.", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    EXPECT_DOUBLE_EQ(rt::LeadingNumber(c.text), c.value);
  }
}

TEST(LeadingNumber, DoesNotFollowTheCLocale) {
  // strtod reads the decimal separator of setlocale's numeric category.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // When the locale is missing, setlocale changes nothing and the test stops here, so nothing
  // needs restoring.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "Russian_Russia.1251"), nullptr);
  EXPECT_DOUBLE_EQ(rt::LeadingNumber(L"2.5"), 2.5);
  // Both sides add the same two values, so the check is on reading each one and not on how the sum
  // rounds.
  EXPECT_DOUBLE_EQ(rt::LeadingNumber(L"0.1") + rt::LeadingNumber(L"0.2"), 0.1 + 0.2);
  std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(Text, TheExactAnsiFormRefusesEveryStandIn) {
  struct Case {
    std::wstring text;
    bool bName;
    bool ok;
    std::string bytes;
  } cases[] = {
      {L"Папка ё", true, true, "\xCF\xE0\xEF\xEA\xE0 \xB8"},
      {L"€№", true, true, "\x88\xB9"},
      {L"", true, true, ""},
      {L"ü", false, false, ""},           // best fit would give u
      {L"a\u2013b", false, true, "a\x96" "b"},  // en dash: a byte of its own
      {L"\u0100", false, false, ""},      // best fit would give A
      {L"\U0001F600", false, false, ""},
      {L"?", true, true, "?"},
      {std::wstring(L"ab\0cd", 5), false, true, std::string("ab\0cd", 5)},
      {std::wstring(L"ab\0cd", 5), true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    // The sentinel shows that out is overwritten on refusal too: those cases expect it empty.
    std::string out = "sentinel";
    EXPECT_EQ(rt::TryToAnsi(c.text, out, c.bName), c.ok);
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(Text, TrimsBlanksOnlyAndMapsCyrillicCase) {
  EXPECT_EQ(rt::Trim(L"  a b \t "), L"a b \t");
  EXPECT_EQ(rt::UCase(L"да Yes"), L"ДА YES");
  EXPECT_EQ(rt::LCase(L"ИСТИНА"), L"истина");
}

TEST(Text, SearchesAndReplacesByCompareMode) {
  // Positions count from 1. The default compare tells case apart, so only the lowercase "old" at 7
  // matches.
  EXPECT_EQ(rt::InStr(L"OLD=1 old", L"old"), 7u);
  EXPECT_EQ(rt::InStr(L"OLD=1 old", L"old", 1, rt::Compare::Text), 1u);
  EXPECT_EQ(rt::InStrRev(L"a\\b\\c", L"\\"), 4u);
  EXPECT_EQ(rt::ReplaceAll(L"OLD=1 Old", L"old", L"New", rt::Compare::Text), L"New=1 New");
  // Replaced text is not searched again: "aaa" gives "aa", not "a".
  EXPECT_EQ(rt::ReplaceAll(L"aaa", L"aa", L"a"), L"aa");
}

TEST(Text, CrossesTheAnsiBorderInCodePage1251) {
  // ASSERT stops the test under any other code page, since the expected bytes belong to 1251.
  ASSERT_EQ(::GetACP(), 1251u) << "the tests run with code page 1251";
  EXPECT_EQ(rt::ToAnsi(L"Ошибка"), "\xCE\xF8\xE8\xE1\xEA\xE0");
  EXPECT_EQ(rt::FromAnsi("\xC4\xC0"), L"ДА");
  EXPECT_EQ(rt::AnsiCode(L'я'), 0xFF);
  EXPECT_EQ(rt::AnsiChar(0xC0), L'А');
}
