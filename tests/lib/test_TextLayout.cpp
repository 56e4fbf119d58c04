#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lib/mdlStringUtils.h"
#include "rt/Handles.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlStringUtils;

namespace {

struct Wrapped {
  std::wstring text;
  std::wstring rest;
};

struct WrapArgs {
  int16_t maxLines = 0;
  int16_t width = 10;
  int16_t maxTotalLen = 0;
  bool noPadding = true;
  bool fillLastLine = false;
  bool reflowLongLines = false;
  bool totalLenOnLastLine = false;
  int16_t firstLineWidth = 0;
  bool emptyIfNoBreak = false;
};

Wrapped Wrap(const std::wstring& text, WrapArgs a) {
  Wrapped w;
  w.rest = L"(untouched)";
  w.text = WrapText(text, a.maxLines, a.width, a.maxTotalLen, a.noPadding, a.fillLastLine, w.rest,
                    a.reflowLongLines, a.totalLenOnLastLine, a.firstLineWidth, a.emptyIfNoBreak);
  return w;
}

std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t from = 0;
  for (size_t at; (at = text.find(L"\r\n", from)) != std::wstring::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  return lines;
}

rt::VariantArray Array(std::initializer_list<rt::Variant> items) {
  return rt::VariantArray{true, 0, std::vector<rt::Variant>(items)};
}

}  // namespace

TEST(WrapText, BreaksAfterBlanksAndCutsOnlyOverlongWords) {
  struct Case {
    const wchar_t* text;
    WrapArgs args;
    const wchar_t* wrapped;
    const wchar_t* rest;
  } cases[] = {
      // Shorter than the width: unchanged, padded only when asked.
      {L"ab cd", {.width = 10}, L"ab cd", L""},
      {L"ab", {.width = 5, .noPadding = false}, L"ab   ", L""},
      // The blank the line was broken at stays at its end; a blank right
      // after the width ends the line there and is dropped.
      {L"aaa bbb ccc ddd", {.width = 8}, L"aaa bbb \r\nccc ddd", L""},
      {L"aaa bbb ccc ddd", {.width = 3}, L"aaa\r\nbbb\r\nccc\r\nddd", L""},
      {L"aaa bbb ccc", {.width = 5, .noPadding = false}, L"aaa  \r\nbbb  \r\nccc  ", L""},
      // A word longer than the width is cut at the width.
      {L"abcdefghijkl mn", {.width = 5}, L"abcde\r\nfghij\r\nkl mn", L""},
      // Line breaks in the text start new lines.
      {L"ab\r\ncd ef\r\n\r\ngh", {.width = 10}, L"ab\r\ncd ef\r\n\r\ngh", L""},
      // The line limit: what did not fit, without the blank after the last line.
      {L"aaa bbb ccc ddd", {.maxLines = 2, .width = 3}, L"aaa\r\nbbb", L"ccc ddd"},
      // The last allowed line filled from the rest, line breaks turned to blanks.
      {L"aa\r\nbb\r\ncc dd", {.maxLines = 2, .width = 10, .fillLastLine = true}, L"aa\r\nbb cc dd", L""},
      {L"aa\r\nbb\r\ncc\r\ndd ee", {.maxLines = 2, .width = 10, .fillLastLine = true},
       L"aa\r\nbb cc dd e", L"e"},
      {L"aaa bbb ccc", {.maxLines = 1, .width = 6, .fillLastLine = true}, L"aaa bb", L"b ccc"},
      // The fill never makes a blank at the front of a line, a double blank
      // or a blank at its end: an empty last line starts with the first
      // moved character, a rest that begins with a blank brings no second
      // one, and a final CR LF adds nothing.
      {L"a\r\n\r\nb c", {.maxLines = 2, .width = 10, .fillLastLine = true}, L"a\r\nb c", L""},
      {L"aa\r\n  bb", {.maxLines = 1, .width = 10, .fillLastLine = true}, L"aa bb", L""},
      {L"x\r\ny\r\n", {.maxLines = 1, .width = 10, .fillLastLine = true}, L"x y", L""},
      {L"x\r\ny\r\n", {.maxLines = 1, .width = 3, .fillLastLine = true}, L"x y", L""},
      // The total limit narrows the lines; with bTotalLenOnLastLine the last
      // line takes what is left of it, filled.
      {L"aaa bbb ccc ddd", {.width = 7, .maxTotalLen = 12}, L"aaa bbb\r\nccc", L"ddd"},
      {L"aaa bbb ccc ddd", {.maxLines = 2, .width = 7, .maxTotalLen = 14, .totalLenOnLastLine = true},
       L"aaa bbb\r\nccc d", L"dd"},
      // Re-flow only when a line is longer than the width.
      {L"aaa\r\nbbbbbbbbbbbb ccc", {.width = 10, .reflowLongLines = true},
       L"aaa \r\nbbbbbbbbbb\r\nbb ccc", L""},
      {L"aaa\r\nbb", {.width = 10, .reflowLongLines = true}, L"aaa\r\nbb", L""},
      // A narrower first line.
      {L"aaa bbb ccc", {.width = 7, .firstLineWidth = 3}, L"aaa\r\nbbb ccc", L""},
      // bEmptyIfNoBreak: a word that does not fit into the last remaining
      // line stops the wrapping and stays in the rest.
      {L"ab abcdefghij", {.width = 5, .emptyIfNoBreak = true}, L"ab ", L"abcdefghij"},
      // ... and, with no line limit, so does one with further lines after
      // it, where nothing else would ever stop the wrapping.
      {L"abcdefghij\r\nxy", {.width = 5, .emptyIfNoBreak = true}, L"", L"abcdefghij\r\nxy"},
      {L"ab cd\r\nabcdefghij\r\nxy", {.width = 5, .emptyIfNoBreak = true}, L"ab cd",
       L"abcdefghij\r\nxy"},
      // A narrower first line may leave its word to the wider lines.
      {L"abcdef ghi\r\nxy", {.width = 10, .firstLineWidth = 3, .emptyIfNoBreak = true},
       L"abcdef ghi\r\nxy", L""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << tavtest::Utf8(c.text));
    const Wrapped w = Wrap(c.text, c.args);
    EXPECT_EQ(tavtest::Utf8(w.text), tavtest::Utf8(c.wrapped));
    EXPECT_EQ(tavtest::Utf8(w.rest), tavtest::Utf8(c.rest));
  }
}

TEST(WrapText, WritesTheFirstLineWidthBack) {
  std::wstring rest;
  int16_t first = 0;
  WrapText(L"a b", 0, 12, 0, true, false, rest, false, false, first, false);
  EXPECT_EQ(first, 12);
  first = 4;
  WrapText(L"a b", 0, 12, 0, true, false, rest, false, false, first, false);
  EXPECT_EQ(first, 4);
}

// The message box's own call: at most 100 lines of at most 110 characters,
// broken after blanks, a word longer than the width cut, the 100th line
// filled with as much of the remaining text as fits, the rest dropped.
TEST(WrapText, MessageBoxText) {
  std::wstring text;
  for (int i = 0; text.size() < 30000; ++i) {
    if (i % 37 == 36) text += L"\r\n";
    else if (!text.empty()) text += L' ';
    if (i == 50) text += std::wstring(150, L'ж');
    text += std::wstring(1 + (i * 7) % 13, static_cast<wchar_t>(L'а' + i % 32));
  }
  std::wstring rest;
  int16_t first = 0;
  const std::wstring wrapped = WrapText(text, 100, 110, 0, true, true, rest, false, false, first, false);
  const std::vector<std::wstring> lines = SplitLines(wrapped);
  ASSERT_EQ(lines.size(), 100u);
  std::wstring_view source = text;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "line " << i + 1 << ": " << tavtest::Utf8(lines[i]));
    ASSERT_LE(lines[i].size(), 110u);
    ASSERT_EQ(source.substr(0, lines[i].size()), lines[i]);
    source.remove_prefix(lines[i].size());
    if (source.starts_with(L"\r\n") || source.starts_with(L" "))
      source.remove_prefix(source[0] == L' ' ? 1 : 2);
    else  // broken after a blank or, inside an overlong word, at the width
      EXPECT_TRUE(lines[i].back() == L' ' || lines[i].size() == 110u);
  }
  const std::wstring& last = lines.back();
  EXPECT_EQ(last.size(), 110u);
  EXPECT_EQ(last.find_first_of(L"\r\n"), std::wstring::npos);
  EXPECT_EQ(rt::ReplaceAll(source, L"\r\n", L" ").substr(0, 110), last);
  EXPECT_TRUE(std::wstring_view(text).ends_with(rest));
  EXPECT_FALSE(rest.empty());
}

TEST(WrapText, ShortMessageStaysAsItIs) {
  const std::wstring text = L"Ошибка 53 в функции Копирование:\r\n\r\nФайл не найден\r\n";
  std::wstring rest;
  int16_t first = 0;
  EXPECT_EQ(WrapText(text, 100, 110, 0, true, true, rest, false, false, first, false),
            L"Ошибка 53 в функции Копирование:\r\n\r\nФайл не найден");
  EXPECT_EQ(rest, L"");
}

TEST(TakeLine, AtWordBoundaryAndAtLength) {
  struct Case {
    bool wordWrap;
    int16_t maxLen;
    bool emptyIfNoBreak;
    const wchar_t* text;
    const wchar_t* line;
    const wchar_t* rest;
  } cases[] = {
      // At a word boundary: a line break right after the width is removed and
      // keeps the line whole; otherwise the line ends after its last blank.
      {true, 10, false, L"0123456789\r\nabc", L"0123456789", L"abc"},
      {true, 10, false, L"01234 6789\r\nabc", L"01234 6789", L"abc"},
      {true, 10, false, L"01234 6789abc", L"01234 ", L"6789abc"},
      {true, 10, true, L"0123456789abc", L"", L"0123456789abc"},
      {true, 10, false, L"ab\ncd", L"ab", L"cd"},
      {true, 5, false, L"abc de", L"abc ", L"de"},
      // Width 0: the whole text, taken off by the one, left by the other.
      {true, 0, false, L"ab cd", L"ab cd", L""},
      {false, 0, false, L"ab cd", L"ab cd", L"ab cd"},
      // At length: a line break within the limit ends the line, and the
      // text keeps all of the next line.
      {false, 5, false, L"ab\r\ncdef\r\ngh", L"ab", L"cdef\r\ngh"},
      {false, 5, false, L"cdef\r\ngh", L"cdef", L"gh"},
      {false, 3, false, L"abcdefg", L"abc", L"defg"},
      {false, 3, false, L"abc\r\nde", L"abc", L"de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << tavtest::Utf8(c.text) << " width " << c.maxLen);
    std::wstring text = c.text;
    EXPECT_EQ(TakeLine(c.wordWrap, text, c.maxLen, c.emptyIfNoBreak), c.line);
    EXPECT_EQ(text, c.rest);
  }
  std::wstring text = L"ab\r\ncd";
  EXPECT_EQ(TakeLineAtLength(text, rt::Variant(L"4")), L"ab");
  EXPECT_EQ(text, L"cd");
}

TEST(TakeLine, CutHeadAndLineBreak) {
  struct Case {
    const wchar_t* head;
    const wchar_t* text;
    const wchar_t* rest;
  } cases[] = {
      {L"ab", L"ab\r\ncd", L"cd"}, {L"ab", L"ab\n\rcd", L"cd"}, {L"ab", L"ab\r\rcd", L"\rcd"},
      {L"ab", L"ab\ncd", L"cd"},   {L"ab", L"abcd", L"cd"},     {L"abcde", L"abc", L""},
  };
  for (const Case& c : cases) {
    std::wstring text = c.text;
    CutHeadAndLineBreak(c.head, text);
    EXPECT_EQ(text, c.rest) << tavtest::Utf8(c.text);
  }
}

TEST(Lines, CountFirstAndLast) {
  EXPECT_EQ(GetLineCount(L"a\r\nb\r\n", false), 2);
  EXPECT_EQ(GetLineCount(L"a\r\nb\r\n", true), 3);
  EXPECT_EQ(GetLineCount(L"", false), 1);
  EXPECT_EQ(GetLineCount(L"\r\n", false), 1);
  EXPECT_EQ(GetLineCount(L"a\rb", true), 1);
  EXPECT_EQ(GetLineCount(L"a\nb\r\nc", false), 3);

  EXPECT_EQ(GetFirstLine(L"\r\nabc"), L"");
  EXPECT_EQ(GetFirstLine(L"ab\r\ncd\r\nef"), L"ab");
  EXPECT_EQ(GetFirstLine(L"abc"), L"abc");
  EXPECT_EQ(GetLastLine(L"ab\r\ncd\r\nef"), L"ef");
  EXPECT_EQ(GetLastLine(L"ab\r\n"), L"");
  EXPECT_EQ(GetLastLine(L"abc"), L"abc");
  // One character after the last line break is a line of its own.
  EXPECT_EQ(GetLastLine(L"ab\r\nc"), L"c");
}

TEST(Lines, BreaksToBlanksAndTrimming) {
  EXPECT_EQ(LineBreaksToBlanks(L"a \r\nb\r\n c\r\nd", false, false), L"a b c d");
  EXPECT_EQ(LineBreaksToBlanks(L"a\nb\rc\n\rd", false, false), L"a b c  d");
  EXPECT_EQ(LineBreaksToBlanks(L"a \nb", false, false), L"a b");
  EXPECT_EQ(LineBreaksToBlanks(L"a \nb", true, false), L"a  b");
  EXPECT_EQ(LineBreaksToBlanks(L"a\r\nb \r\n\r\n", false, true), L"a b");
  EXPECT_EQ(LineBreaksToBlanks(L"a\r\nb\n", true, true), L"a b ");

  EXPECT_EQ(TrimTrailingLineBreaks(L"a\r\n\r\n", true, false), L"a");
  EXPECT_EQ(TrimTrailingLineBreaks(L"a\n", true, false), L"a\n");
  EXPECT_EQ(TrimTrailingLineBreaks(L"a\n\r\r\n", false, false), L"a");
  EXPECT_EQ(TrimTrailingLineBreaks(L"a \r\n", true, true), L"a");
  EXPECT_EQ(TrimTrailingLineBreaks(L"a ", true, true), L"a ");

  EXPECT_EQ(TrimTrailingWhitespace(L"a \t\r\n", true, true), L"a");
  EXPECT_EQ(TrimTrailingWhitespace(L"a \t\r\n", true, false), L"a \t");
  EXPECT_EQ(TrimTrailingWhitespace(L"a\t \n", false, true), L"a\t ");

  // Blanks after a removed line break go even without bSpaces, and the
  // trailing ones with them.
  EXPECT_EQ(TrimLeadingWhitespace(L"\r\n  a ", false, false), L"a");
  EXPECT_EQ(TrimLeadingWhitespace(L" a", false, false), L" a");
  EXPECT_EQ(TrimLeadingWhitespace(L"\t \ta", false, true), L"a");
  EXPECT_EQ(TrimLeadingWhitespace(L"\t\r\n b", false, false), L"\t\r\n b");
  EXPECT_EQ(TrimLeadingWhitespace(L" \r\n\t b", true, false), L"\t b");

  EXPECT_EQ(CollapseBlanks(L"a  b \r\n", false), L"a b\r\n");
  EXPECT_EQ(CollapseBlanks(L"  a   b   \r\nc ", false), L"a b\r\nc");
  EXPECT_EQ(CollapseBlanks(L"  a  b  ", true), L" a b");
}

TEST(Tabs, ExpandToStopsOfEightColumns) {
  EXPECT_EQ(ExpandTabs(L"\tx"), std::wstring(8, L' ') + L"x");
  EXPECT_EQ(ExpandTabs(L"1234567\tx"), L"1234567 x");
  EXPECT_EQ(ExpandTabs(L"12345678\tx"), L"12345678        x");
  EXPECT_EQ(ExpandTabs(L"a\tbc\t\td"), L"a       bc" + std::wstring(14, L' ') + L"d");
  EXPECT_EQ(ExpandTabs(L"   "), L"   ");
  EXPECT_EQ(ExpandTabs(L""), L"");
  EXPECT_EQ(ExpandTabsInLines(L"a\tb\r\n\r\n\tc\r\n"), L"a       b\r\n        c");
}

TEST(Columns, JoinWithGaps) {
  rt::VariantArray positions;
  EXPECT_EQ(JoinWithGaps(Array({L"ab", L"cd", L"e"}), 1, positions), L"ab cd e");
  EXPECT_EQ(positions, Array({int16_t{1}, int16_t{4}, int16_t{7}}));
  EXPECT_EQ(JoinWithGaps(Array({L"ab", L"", L"cde"}), 2, positions), L"ab  cde");
  EXPECT_EQ(positions, Array({int16_t{1}, int16_t{5}, int16_t{5}}));
}

TEST(Columns, FormatColumnsWrapsEachColumnToItsWidth) {
  EXPECT_EQ(FormatColumns(Array({L"Name", L"A long\r\ndescription that wraps", L"x"}),
                          Array({int16_t{1}, int16_t{7}, int16_t{20}}), 25),
            L"Name  A long       x     \r\n"
            L"      description        \r\n"
            L"      that wraps         ");
  // One line of every column in each row, however many lines a column has;
  // the last column without a right edge is not padded.
  EXPECT_EQ(FormatColumns(Array({L"1", L"aa bb cc dd ee"}), Array({int16_t{1}, int16_t{3}}), 4),
            L"1 aa\r\n  bb\r\n  cc\r\n  dd\r\n  ee");
  EXPECT_EQ(FormatColumns(Array({L"ab", L"cd ef"}), Array({int16_t{1}, int16_t{4}}), 0),
            L"ab cd ef");
}

// The line under the caret of a real EDIT control.
TEST(GetCurrentLine, ReadsTheLineUnderTheCaret) {
  rt::unique_hwnd edit(::CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | ES_MULTILINE, 0, 0, 300,
                                         200, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
  ASSERT_TRUE(edit) << ::GetLastError();
  EXPECT_EQ(GetCurrentLine(edit.get()), L"");

  const std::wstring text = L"первая\r\nвторая\r\nтретья";
  ASSERT_TRUE(::SetWindowTextA(edit.get(), rt::ToAnsi(text).c_str()));
  struct Case {
    int caret;
    const wchar_t* line;
  } cases[] = {
      {0, L"первая"}, {3, L"первая"}, {6, L"первая"},   // the end of the first line
      {8, L"вторая"}, {14, L"вторая"}, {16, L"третья"}, {22, L"третья"},
  };
  for (const Case& c : cases) {
    ::SendMessageA(edit.get(), EM_SETSEL, c.caret, c.caret);
    EXPECT_EQ(tavtest::Utf8(GetCurrentLine(edit.get())), tavtest::Utf8(c.line)) << "caret " << c.caret;
  }
  ASSERT_TRUE(::SetWindowTextA(edit.get(), rt::ToAnsi(L"одна\r\n").c_str()));
  ::SendMessageA(edit.get(), EM_SETSEL, 6, 6);
  EXPECT_EQ(GetCurrentLine(edit.get()), L"");
  ::SendMessageA(edit.get(), EM_SETSEL, 2, 2);
  EXPECT_EQ(GetCurrentLine(edit.get()), L"одна");
}
