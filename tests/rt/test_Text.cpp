#include <gtest/gtest.h>

#include "rt/Text.h"
#include "support/TestSupport.h"

TEST(LeadingNumber, ReadsTheLeadingNumberWhateverTheRegionalSettings) {
  struct Case {
    const wchar_t* text;
    double value;
  } cases[] = {
      {L"4.72", 4.72},    {L"6.00", 6},        {L"7.10.2", 7.1},   {L"7,5", 7},
      {L"abc", 0},        {L"", 0},            {L" 1 2 3", 123},   {L"\t-1.5e2x", -150},
      {L"1D3", 1000},     {L"&HFF", 255},      {L"&HFFFF", -1},    {L"&O17", 15},
      {L"+.5", 0.5},      {L".", 0},           {L"1e", 1},         {L"12abc", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    EXPECT_DOUBLE_EQ(rt::LeadingNumber(c.text), c.value);
  }
}

TEST(Text, TrimsBlanksOnlyAndMapsCyrillicCase) {
  EXPECT_EQ(rt::Trim(L"  a b \t "), L"a b \t");
  EXPECT_EQ(rt::UCase(L"да Yes"), L"ДА YES");
  EXPECT_EQ(rt::LCase(L"ИСТИНА"), L"истина");
}

TEST(Text, SearchesAndReplacesByCompareMode) {
  EXPECT_EQ(rt::InStr(L"OLD=1 old", L"old"), 7u);
  EXPECT_EQ(rt::InStr(L"OLD=1 old", L"old", 1, rt::Compare::Text), 1u);
  EXPECT_EQ(rt::InStrRev(L"a\\b\\c", L"\\"), 4u);
  EXPECT_EQ(rt::ReplaceAll(L"OLD=1 Old", L"old", L"New", rt::Compare::Text), L"New=1 New");
  EXPECT_EQ(rt::ReplaceAll(L"aaa", L"aa", L"a"), L"aa");
}

TEST(Text, CrossesTheAnsiBorderInCodePage1251) {
  ASSERT_EQ(::GetACP(), 1251u) << "the tests run with code page 1251";
  EXPECT_EQ(rt::ToAnsi(L"Ошибка"), "\xCE\xF8\xE8\xE1\xEA\xE0");
  EXPECT_EQ(rt::FromAnsi("\xC4\xC0"), L"ДА");
  EXPECT_EQ(rt::AnsiCode(L'я'), 0xFF);
  EXPECT_EQ(rt::AnsiChar(0xC0), L'А');
}
