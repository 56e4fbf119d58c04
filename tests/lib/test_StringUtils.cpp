/*
 * Exercises the mdlStringUtils helpers family by family: list building and splitting, character
 * classes by text and by narrow code, buffers and quoting, comparison modes, delimiter-insensitive
 * matching, replacements, and the number formats of declaration fields. Most tests run a table of
 * cases in a loop, with SCOPED_TRACE naming the failing input. Values pass through rt::Variant, so
 * the tests also pin how Null, empty, numbers and text given where a number is expected are
 * treated. The field formats expect Russian regional settings. The no-break blank used between
 * thousands is turned into an ordinary blank before comparing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/mdlStringUtils.h"
#include "rt/Collection.h"
#include "rt/Error.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlStringUtils;
using rt::Variant;
using tavtest::Utf8;
using Texts = std::vector<std::wstring>;

TEST(StringToolbox, ListsSplittingAndKeyValues) {
  EXPECT_EQ(AppendToListCopy(L"a,b", L"c"), L"a,b,c");
  // The result shows both the empty item and "A", a case-only repeat of "a", left out of the
  // joined text.
  EXPECT_EQ(JoinArrayToList({L"a", L"", L"A", L"b"}, L";", true, 1, true), L"a;b");
  EXPECT_TRUE(IsInDelimitedList(L"ab,c", Variant(L"c"), false));
  // "b" is only part of the item "ab", and only whole items match. An empty list, as in the next
  // line, counts as containing the item.
  EXPECT_FALSE(IsInDelimitedList(L"ab,c", Variant(L"b"), true));
  EXPECT_TRUE(IsInDelimitedList(L"", Variant(L"x"), true));
  // A numeric Variant is matched against the text items with a custom delimiter.
  EXPECT_TRUE(IsInDelimitedList(L"1;22", Variant(int32_t{22}), false, L";"));

  // A Null item or an empty text item turns the whole concatenation into the empty text, as the
  // next three checks trace.
  rt::VariantArray parts{true, 0, {Variant(L"a"), Variant(int32_t{1})}};
  EXPECT_EQ(ConcatOrEmpty(parts), L"a1");
  parts.Items.push_back(Variant::Null());
  EXPECT_EQ(ConcatOrEmpty(parts), L"");
  EXPECT_EQ(ConcatOrEmpty(rt::VariantArray{true, 0, {Variant(L"a"), Variant(L"")}}), L"");

  // The whole text is trimmed, but items are not, so " b " keeps its blanks. A text of blanks
  // gives no items at all.
  EXPECT_EQ(SplitTrimmed(L"  a; b ;c  ", L";"), (Texts{L"a", L" b ", L"c"}));
  EXPECT_TRUE(SplitTrimmed(L"   ", L";").empty());
  // Unlike SplitTrimmed, splitting the empty text gives one empty item.
  EXPECT_EQ(SplitToArray(L"", L","), (Texts{L""}));
  // With a limit of 2 the second item takes the rest, separator included.
  EXPECT_EQ(SplitToArray(L"a,b,c", L",", 2), (Texts{L"a", L"b,c"}));
  // Comparison mode 1 splits at both "X" and "x", while mode 0 splits only at the exact "x".
  EXPECT_EQ(SplitToArray(L"aXbxc", L"x", -1, 1), (Texts{L"a", L"b", L"c"}));
  EXPECT_EQ(SplitToArray(L"aXbxc", L"x", -1, 0), (Texts{L"aXb", L"c"}));
  // This array's second field is 1, and the result starts with an empty entry before "5" and "x".
  // A non-array Variant gives no entries.
  EXPECT_EQ(ToStringArray(Variant(rt::VariantArray{true, 1, {Variant(int32_t{5}), Variant(L"x")}})),
            (Texts{L"", L"5", L"x"}));
  EXPECT_TRUE(ToStringArray(Variant(L"not an array")).empty());
  EXPECT_EQ(MaxWordLength(L"ab  abcd a"), 4);
  EXPECT_EQ(MaxWordLength(L""), 0);

  // Keys match regardless of case, and the first "a" wins over "a=3". The pairs "junk" and the
  // empty one are skipped, and in "c=4=5" the value ends at the second "=", leaving 3 keys.
  rt::CollectionRef pairs = ParseKeyValueList(L"a=1; b = 2 ;a=3;junk;;c=4=5", L";", L"=");
  ASSERT_EQ(pairs->Count(), 3);
  ASSERT_TRUE(pairs->HasKey(L"A") && pairs->HasKey(L"c"));
  EXPECT_EQ(pairs->Item(L"A")->As<std::wstring>(), L"1");
  // Only the whole text and each pair are trimmed, not key and value.
  ASSERT_TRUE(pairs->HasKey(L"B "));
  EXPECT_EQ(pairs->Item(L"b ")->As<std::wstring>(), L" 2");
  EXPECT_EQ(pairs->Item(L"c")->As<std::wstring>(), L"4");
  EXPECT_EQ(ParseKeyValueList(L"", L";", L"=")->Count(), 0);
}

// Each row gives a character's expected classes by text. The same classes are then checked through
// its narrow code, with the combined tests derived from the single ones. Ё and ё fall in no letter
// class here. "-", "," and "." count as number characters only when digits-only is off.
TEST(StringToolbox, CharacterClassesByTextAndCode) {
  struct Case {
    const wchar_t* ch;
    bool digit, latin, cyrillic, number, numberDigitsOnly;
  } cases[] = {
      {L"0", true, false, false, true, true},     {L"9", true, false, false, true, true},
      {L"a", false, true, false, false, false},   {L"Z", false, true, false, false, false},
      {L"я", false, false, true, false, false},   {L"А", false, false, true, false, false},
      {L"Ё", false, false, false, false, false},  {L"ё", false, false, false, false, false},
      {L"-", false, false, false, true, false},   {L",", false, false, false, true, false},
      {L".", false, false, false, true, false},   {L"", false, false, false, false, false},
      {L"12", true, false, false, true, true},    {L"_", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.ch));
    EXPECT_EQ(IsDigitChar(c.ch), c.digit);
    EXPECT_EQ(IsLatinLetter(c.ch), c.latin);
    EXPECT_EQ(IsCyrillicLetter(c.ch), c.cyrillic);
    EXPECT_EQ(IsAlphaNumeric(c.ch), c.digit || c.latin || c.cyrillic);
    // IsLetter answers with true or an empty Variant, not false.
    EXPECT_EQ(IsLetter(c.ch), (c.latin || c.cyrillic) ? Variant(true) : Variant());
    EXPECT_EQ(IsNumberChar(c.ch), c.number);
    EXPECT_EQ(IsNumberChar(c.ch, true), c.numberDigitsOnly);
    // Codes are checked only for one-character texts. The empty text and "12" have no single code.
    if (std::wstring(c.ch).size() == 1) {
      const int16_t code = rt::AnsiCode(c.ch[0]);
      EXPECT_EQ(IsDigitCode(code), c.digit);
      EXPECT_EQ(IsLatinLetterCode(code), c.latin);
      EXPECT_EQ(IsCyrillicLetterCode(code), c.cyrillic);
      EXPECT_EQ(IsAlphaNumericCode(code), c.digit || c.latin || c.cyrillic);
      EXPECT_EQ(IsLetterCode(code), c.latin || c.cyrillic);
      EXPECT_EQ(IsNumberCharCode(code), c.number);
    }
  }
  // Codes 31 and 127, a few within 128–191, and anything outside 0–255 are not printable. The next
  // line pins the printable edges, including 145, 146, 160 and 192–255.
  for (int16_t code : {31, 127, 144, 147, 168, 184, 191, 256, -1}) EXPECT_FALSE(IsPrintableAnsiCode(code)) << code;
  for (int16_t code : {32, 126, 145, 146, 160, 192, 255}) EXPECT_TRUE(IsPrintableAnsiCode(code)) << code;
  EXPECT_FALSE(IsDigitCode(300));

  EXPECT_TRUE(StartsWithCapital(L"Дом"));
  EXPECT_FALSE(StartsWithCapital(L"дом"));
  EXPECT_FALSE(StartsWithCapital(L"1Дом"));
  // The start position is in/out. -3 is raised to 1 and written back, and the Latin "c" is found
  // at the 1-based position 5. A start past the end gives 0.
  int16_t start = -3;
  EXPECT_EQ(FindFirstLatinLetter(L"12абc", start), 5);
  EXPECT_EQ(start, 1);
  start = 6;
  EXPECT_EQ(FindFirstLatinLetter(L"12абc", start), 0);
  // The positions are 1-based. By default the first alphanumeric is found, at 3. The second flag
  // gives 4, the "b". The third flag looks for a non-alphanumeric: 3 in "ab  ", and 0 in "ab",
  // which has none.
  EXPECT_EQ(FindAlphaNumeric(L"  ab  "), 3);
  EXPECT_EQ(FindAlphaNumeric(L"  ab  ", true), 4);
  EXPECT_EQ(FindAlphaNumeric(L"ab  ", false, true), 3);
  EXPECT_EQ(FindAlphaNumeric(L"ab", true, true), 0);
}

TEST(StringToolbox, BuffersQuotingAndSmallEdits) {
  std::wstring buffer = L"x";
  // The old content is replaced, not kept, leaving exactly 4 NULs. The 255 variant sizes the
  // buffer the same way.
  MakeNullBuffer(buffer, 4);
  EXPECT_EQ(buffer, std::wstring(4, L'\0'));
  MakeNullBuffer255(buffer);
  EXPECT_EQ(buffer.size(), 255u);
  std::wstring text(L"ab\0cd\0\0", 7);
  EXPECT_EQ(TruncateAtNullCopy(text), L"ab");
  // Only the NULs at the end go. The inner NUL survives until TruncateAtNull cuts the text there
  // in place.
  TrimTrailingNulls(text);
  EXPECT_EQ(text, std::wstring(L"ab\0cd", 5));
  TruncateAtNull(text);
  EXPECT_EQ(text, L"ab");

  struct Case {
    std::wstring (*fn)(const std::wstring&);
    const wchar_t *in, *out;
  } cases[] = {
      {QuoteText, L"a", L"\"a\""},         {SingleQuoteText, L"", L"''"},
      {QuoteIfNotEmpty, L"", L""},         {QuoteIfNotEmpty, L"a", L"\"a\""},
      {BracketText, L"a", L"[a]"},         {AngleBracketText, L"a", L"<a>"},
      {ParenthesizeIfNotEmpty, L"", L""},  {ParenthesizeIfNotEmpty, L"a", L"(a)"},
      {EnsureTrailingDot, L"", L""},       {EnsureTrailingDot, L"a.", L"a."},
      {EnsureTrailingDot, L"a", L"a."},    {StripOuterChars, L"a", L"a"},
      {StripOuterChars, L"ab", L""},       {StripOuterChars, L"[ab]", L"ab"},
      {ReverseText, L"абв", L"вба"},       {UpperFirst, L"дом Дом", L"Дом Дом"},
      {UpperFirst, L"ж", L"Ж"},            {LowerFirst, L"ДОМ", L"дОМ"},
      {LowerFirst, L"Ж", L"ж"},            {LowerFirst, L"", L""},
  };
  // StripOuterChars drops the first and last character, but leaves a one-character text as it is.
  // UpperFirst and LowerFirst touch only the first character, Cyrillic included.
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << Utf8(c.in);
  EXPECT_EQ(RepeatText(3, L"ab"), L"ababab");
  EXPECT_EQ(RepeatText(0, L"ab"), L"");
  EXPECT_EQ(RepeatText(-2, L"ab"), L"");
  // A result larger than memory is the neutral empty one, and raises nothing.
  EXPECT_EQ(RepeatText(32767, std::wstring(10000000, L'x')), L"");
  // The failed allocation for 327,670,000 characters left no error set behind.
  EXPECT_EQ(rt::ErrorState().Number, 0);
}

// Mode 0 tests equality. Modes 1 and 2 test a strictly shorter prefix or suffix, so an equal text
// fails. Mode 3 tests containment, and 4–7 order the two texts (greater, greater-or-equal, less,
// less-or-equal). Mode 8 tests inequality, and an unknown mode such as 42 answers true. Each row
// is also run with the third argument false, which must flip every answer.
TEST(StringToolbox, CompareTextsInEveryMode) {
  struct Case {
    const wchar_t *text, *pattern;
    int32_t mode;
    bool caseSensitive, answer;
  } cases[] = {
      {L"Abc", L"aBC", 0, false, true},  {L"Abc", L"aBC", 0, true, false},  {L"abc", L"abc", 1, false, false},
      {L"abc", L"AB", 1, false, true},   {L"abc", L"BC", 2, false, true},   {L"abc", L"abc", 2, false, false},
      {L"abc", L"B", 3, false, true},    {L"abc", L"d", 3, false, false},   {L"b", L"a", 4, false, true},
      {L"a", L"a", 4, false, false},     {L"a", L"a", 5, false, true},      {L"a", L"b", 6, false, true},
      {L"a", L"a", 7, false, true},      {L"b", L"a", 7, false, false},     {L"a", L"a", 8, false, false},
      {L"a", L"a", 42, false, true},     {L"Ёж", L"ёЖ", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(std::wstring(c.text) + L"/" + c.pattern + L" mode " + std::to_wstring(c.mode)));
    EXPECT_EQ(CompareTexts(c.text, c.pattern, true, c.mode, c.caseSensitive), c.answer);
    EXPECT_EQ(CompareTexts(c.text, c.pattern, false, c.mode, c.caseSensitive), !c.answer);
  }
  EXPECT_TRUE(TextsEqualIgnoreCase(L"Дом", L"дОМ"));
}

TEST(StringToolbox, DelimitersWordsAndFragments) {
  std::wstring delims;
  // An empty delimiter set is filled with the default word delimiters and handed back. Each
  // delimiter character is replaced on its own, so ", " becomes two underscores.
  EXPECT_EQ(ReplaceDelimiters(L"a, b.c", delims, L"_"), L"a__b_c");
  EXPECT_EQ(delims, GetWordDelimiters());
  EXPECT_EQ(GetWordDelimiters(), L" .,);:!?/'\"\r\n");
  std::wstring mine = L"-";
  EXPECT_EQ(ReplaceDelimiters(L"a-b c", mine, L""), L"ab c");
  // Delimiters are dropped and case is ignored, so quotes, a final dot and letter case make no
  // difference.
  EXPECT_TRUE(TextsEqualIgnoringDelimiters(L"ООО \"Ромашка\"", L"ооо ромашка."));
  EXPECT_TRUE(TextContainsIgnoringDelimiters(L"Ул. Ленина, д. 5", L"ленина д"));
  EXPECT_FALSE(TextContainsIgnoringDelimiters(L"Ул. Ленина", L"Пушкина"));

  const std::wstring word = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring notAfter;
  // The position is 1-based, and the empty notAfter set is filled with the word characters. In the
  // second text "concat" and "cats" are skipped because a word character touches them, leaving the
  // final "cat" at 13.
  EXPECT_EQ(FindWord(L"cat concat cat.", L"cat", word, notAfter), 1);
  EXPECT_EQ(notAfter, word);
  EXPECT_EQ(FindWord(L"concat cats cat", L"cat", word, notAfter), 13);
  EXPECT_EQ(FindWord(L"concat", L"cat", word, notAfter), 0);

  // Only the first pair is taken. A missing end, or an end that comes before the start, gives the
  // empty text.
  EXPECT_EQ(TextBetween(L"a<b>c<d>", L"<", L">"), L"b");
  EXPECT_EQ(TextBetween(L"a<b", L"<", L">"), L"");
  EXPECT_EQ(TextBetween(L"a>b", L"<", L">"), L"");
  EXPECT_EQ(PathHead(L"C:\\a\\b\\c\\file.txt", L"\\", 1), L"C:\\a\\");
  // A count beyond the number of separators still stops at the last folder.
  EXPECT_EQ(PathHead(L"C:\\a\\file.txt", L"\\", 5), L"C:\\a\\");

  // An empty number accepts any box, the prefix is matched regardless of case, and a text without
  // "см." is no reference.
  EXPECT_TRUE(IsBoxReference(L"см. графу 31", L""));
  EXPECT_TRUE(IsBoxReference(L"См. графу 31", L"31"));
  EXPECT_TRUE(IsBoxReference(L"См. графу 2", L"44"));
  EXPECT_FALSE(IsBoxReference(L"См. графу 31", L"44"));
  EXPECT_FALSE(IsBoxReference(L"графа 31", L""));

  // With the flag set, the cut words at both edges become "..."; without it they are dropped. A
  // single word is kept as it is.
  EXPECT_EQ(TrimPartialWords(L"llo big wor", true), L"...big...");
  EXPECT_EQ(TrimPartialWords(L"одно", false), L"одно");
  EXPECT_EQ(TrimPartialWords(L"ab, cd ef", false), L"cd");
}

TEST(StringToolbox, ReplacementsReferencesLookAlikesAndDos) {
  EXPECT_EQ(ReplaceTabs(L"a\tb\t", L"  "), L"a  b  ");
  // Carriage return and line feed are kept. Tab, the code 1 and the NUL are each replaced.
  EXPECT_EQ(ReplaceControlChars(std::wstring(L"a\x01\r\n\tb\0", 7), L"?"), L"a?\r\n?b?");
  // The code is written as four decimal digits. Anything outside 0–255 gives the empty text.
  EXPECT_EQ(CharRef(9), L"&#0009;");
  EXPECT_EQ(CharRef(255), L"&#0255;");
  EXPECT_EQ(CharRef(256), L"");
  EXPECT_EQ(CharRef(-1), L"");
  // Only references below 32 that end with ";" are removed. "&#0032;" and the unterminated
  // "&#0010" stay.
  EXPECT_EQ(RemoveControlCharRefs(L"a&#0009;b&#0031;c&#0032;d&#0010"), L"abc&#0032;d&#0010");
  EXPECT_EQ(LatinToCyrillicLookAlikes(L"CEO"), L"СЕО");
  // Only the listed letters change, so "a", "A" and "y" stay Latin. In ReplaceAll below, the empty
  // search text is skipped.
  EXPECT_EQ(LatinToCyrillicLookAlikes(L"BeEkKMHoOpPcCTxX aAy"), L"ВеЕкКМНоОрРсСТхХ aAy");
  EXPECT_EQ(ReplaceAll(L"a-b+c", L"", {L"-", L"+", L""}), L"abc");

  // Code page 866 bytes read through 1251: "Привет" and the DOS Ё, ё dropped.
  std::string dos = "\x8f\xe0\xa8\xa2\xa5\xe2\xf0\xf1!";
  EXPECT_EQ(DosToWinCyrillic(rt::FromAnsi(dos)), L"Привет!");
}

TEST(StringToolbox, DeclarationFieldFormatsForEveryTag) {
  // Russian settings: decimal comma, a no-break blank between thousands.
  struct Case {
    const wchar_t* field;
    Variant value;
    const wchar_t* text;
  } cases[] = {
      {L"G35_1", 1234.5, L"1 234,500"},
      {L"G38", 0.0005, L"0,000500"},
      {L"G38", 0.0, L"0,000000"},
      {L"G38", L"12,5", L"12,500"},
      {L"G42PerUnit", 1.5, L"1,500000"},
      {L"G472", 1.5, L"1,50"},
      {L"G472", 1.23456, L"1,23456"},
      {L"G472", int32_t{100}, L"100,00"},
      {L"G41", 0.005, L"0,005000"},
      {L"G41", 12.345, L"12,35"},
      {L"G315A", 3.0, L"3,00"},
      {L"G31Length", int32_t{12}, L"12"},
      {L"G31Length", 12.5, L"12,5"},
      {L"G31_TrackedCargoCount", 3.0, L"3"},
      {L"G31GroupsQuantity", 2.25, L"2,25"},
      {L"G31Width", 0.1234567, L"0,123457"},
      {L"G31Height", 1.0, L"1"},
      {L"G315C", 7.5, L"7,5"},
      {L"G31_9", 1000.0, L"1 000"},
      {L"G31DiamMin", 1.5, L"1,5"},
      {L"G31DiamMax2", 1.5, L"1,5"},
      {L"G31DiamMax", 2.5, L"2,5"},
      {L"G31DiamMin2", 2.5, L"2,5"},
      {L"Other", 1234.5, L"1 234,50"},
      {L"Other", -1234.567, L"-1 234,57"},
      {L"Other", L"нет", L"нет"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(std::wstring(c.field) + L" " + rt::CStr(c.value)));
    // Each value is formatted by its field tag and compared as text. G38 accepts the text "12,5"
    // as a number. G472 keeps at least two decimals, and G41 uses six decimals for 0.005 but two
    // for 12.345. Unknown tags give two decimals, and their text values pass through unchanged.
    std::wstring got = rt::CStr(FormatFieldValue(c.value, c.field));
    for (wchar_t& ch : got)
      if (ch == L'\u00a0') ch = L' ';
    EXPECT_EQ(got, c.text);
  }
  bool weight = false, fixed = false, apply = false;
  // The return value is the digit count, and the three flags are written back. For G31Length the
  // weight and fixed flags come back false.
  EXPECT_EQ(GetFieldFormat(Variant(1.0), L"G38", weight, fixed, apply), 3);
  EXPECT_TRUE(weight && fixed && apply);
  EXPECT_EQ(GetFieldFormat(Variant(1.0), L"G31Length", weight, fixed, apply), 6);
  EXPECT_FALSE(weight || fixed);
  // A value that is not a number leaves the digits to the name's first part: 2 for Weight and 6
  // for MaxSix.
  EXPECT_EQ(GetDecimalDigitsForField(L"Weight;x", Variant(L"не число")), 2);
  EXPECT_EQ(GetDecimalDigitsForField(L"MaxSix;x", Variant(L"не число")), 6);
  int16_t digits = 6;
  // The digits argument is in/out. Starting from 6, the value 2.5 is written with two decimals,
  // and 4 is left in digits.
  EXPECT_EQ(rt::CStr(FormatNumberForField(Variant(2.5), digits, true, 2)), L"2,50");
  EXPECT_EQ(digits, 4);
  EXPECT_TRUE(IsWholeNumber(Variant(3.0)));
  EXPECT_FALSE(IsWholeNumber(Variant(3.5)));
  // A non-numeric value counts as whole.
  EXPECT_TRUE(IsWholeNumber(Variant(L"нет")));
}

TEST(StringToolbox, EmptyAbsentAndFilledTexts) {
  EXPECT_TRUE(IsEmptyText(L""));
  EXPECT_FALSE(IsEmptyText(L" "));
  EXPECT_EQ(TextOrDefault(L"", L"d"), L"d");
  EXPECT_EQ(TextOrDefault(L"a", L"d"), L"a");
  EXPECT_TRUE(IsAbsentText(L"отсутствует"));
  EXPECT_TRUE(IsAbsentText(L""));
  EXPECT_FALSE(IsAbsentText(L"есть"));
  std::wstring text = L"old";
  // A value that converts gives true and its text. Null gives false and also clears the old text.
  // The empty text gives false.
  EXPECT_TRUE(TryGetText(Variant(int32_t{5}), text));
  EXPECT_EQ(text, L"5");
  EXPECT_FALSE(TryGetText(Variant::Null(), text));
  EXPECT_EQ(text, L"");
  EXPECT_FALSE(TryGetText(Variant(L""), text));
}
