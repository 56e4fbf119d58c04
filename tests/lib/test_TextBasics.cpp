/*
 * Checks the general helpers: reading Variants as booleans, adding to delimited lists,
 * case-insensitive replacement, telling filled from empty values, the self-inverse text scrambler,
 * the mouse pointer setting and the program name. Most tests run tables of cases in a loop and
 * name the failing row in the message.
 */
#include <gtest/gtest.h>

#include "lib/mdlCommonUtils.h"
#include "lib/mdlStringUtils.h"
#include "lib/mdlTypesUtils.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using rt::Variant;

// Words are matched regardless of case, but a leading blank already fails. Numeric texts, like
// numbers of any type, are true when not 0. "0.0" is false, and Null, empty and arrays are false.
TEST(ToBoolean, ReadsWordsNumbersAndTypes) {
  struct Case {
    Variant value;
    bool expected;
  } cases[] = {
      {true, true},           {false, false},         {Variant::Null(), false},
      {L"YES", true},         {L" YES", false},       {L"да", true},
      {L"TRUE", true},        {L"true", true},
      {L"Истина", true},      {L"ложь", false},       {L"on", true},
      {L"OFF", false},        {L"-1", true},          {L"2", true},
      {L"1", true},           {L"0", false},          {L"0.0", false},
      {L"abc", false},        {L"", false},           {int32_t{-1}, true},
      {int16_t{0}, false},    {Variant(), false},     {rt::VariantArray{}, false},
      // A number is true when it is not 0, whatever the decimal separator.
      {0.5, true},            {0.5f, true},           {-0.25, true},
      {rt::CurrencyValue{5000}, true},                {0.0, false},
      {rt::CurrencyValue{0}, false},                  {1e-300, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(mdlTypesUtils::ToBoolean(cases[i].value), cases[i].expected);
  }
}

// Uniqueness is judged by whole items: "b" is added beside "bc". Compare 0 is case-sensitive,
// while 1 finds "B". An empty list gets no leading delimiter, and an empty delimiter simply
// concatenates.
TEST(AppendToList, AddsByDelimiterUniqueAndEmptyRules) {
  struct Case {
    const wchar_t* list;
    const wchar_t* item;
    const wchar_t* delim;
    bool unique;
    int32_t compare;
    bool skipEmpty;
    const wchar_t* expected;
  } cases[] = {
      {L"a,b,c", L"b", L",", true, 0, false, L"a,b,c"},
      {L"a,bc", L"b", L",", true, 0, false, L"a,bc,b"},
      {L"a,B,c", L"b", L",", true, 0, false, L"a,B,c,b"},
      {L"a,B,c", L"b", L",", true, 1, false, L"a,B,c"},
      {L"a", L"", L",", false, 0, false, L"a,"},
      {L"a", L"", L",", false, 0, true, L"a"},
      {L"", L"x", L";", false, 0, false, L"x"},
      {L"x", L"x", L"", true, 0, false, L"xx"},
  };
  for (const Case& c : cases) {
    std::wstring list = c.list;
    mdlStringUtils::AppendToList(list, c.item, c.delim, c.unique, c.compare, c.skipEmpty);
    EXPECT_EQ(list, c.expected) << tavtest::Utf8(c.list) << " + " << tavtest::Utf8(c.item);
  }
}

TEST(ReplaceTextIgnoreCase, ReplacesInPlaceAndTellsWhetherItChanged) {
  std::wstring text = L"OLD=1, old=2";
  EXPECT_TRUE(mdlStringUtils::ReplaceTextIgnoreCase(text, L"Old", L"New"));
  EXPECT_EQ(text, L"New=1, New=2");
  EXPECT_FALSE(mdlStringUtils::ReplaceTextIgnoreCase(text, L"absent", L"x"));
  EXPECT_EQ(text, L"New=1, New=2");
  std::wstring cyrillic = L"Ключ=ДА";
  EXPECT_TRUE(mdlStringUtils::ReplaceTextIgnoreCase(cyrillic, L"да", L"НЕТ"));
  EXPECT_EQ(cyrillic, L"Ключ=НЕТ");
}

// Zero, false and a blank count as filled. Only an empty, Null or empty-text value, or a null
// object, does not.
TEST(IsFilledValue, TellsEmptyFromFilled) {
  EXPECT_FALSE(mdlCommonUtils::IsFilledValue(Variant()));
  EXPECT_FALSE(mdlCommonUtils::IsFilledValue(Variant::Null()));
  EXPECT_FALSE(mdlCommonUtils::IsFilledValue(L""));
  EXPECT_FALSE(mdlCommonUtils::IsFilledValue(rt::ObjectRef()));
  EXPECT_TRUE(mdlCommonUtils::IsFilledValue(rt::ObjectRef(std::make_shared<rt::Object>())));
  EXPECT_TRUE(mdlCommonUtils::IsFilledValue(int32_t{0}));
  EXPECT_TRUE(mdlCommonUtils::IsFilledValue(false));
  EXPECT_TRUE(mdlCommonUtils::IsFilledValue(L" "));
}

// Character n is XORed with n. "a" (97) at position 1 becomes 96, "`", and "b" is XORed with 2, so
// a second pass restores every code from 1 to 255.
TEST(ScrambleText, IsItsOwnInverseOverEveryAnsiCode) {
  std::wstring all;
  for (int code = 1; code < 256; ++code) all += rt::AnsiChar(static_cast<unsigned char>(code));
  std::wstring scrambled = mdlCommonUtils::ScrambleText(all);
  EXPECT_EQ(scrambled.size(), all.size());
  EXPECT_NE(scrambled, all);
  EXPECT_EQ(mdlCommonUtils::ScrambleText(scrambled), all);
  EXPECT_EQ(mdlCommonUtils::ScrambleText(L"ab"), std::wstring(L"`") + wchar_t(L'b' ^ 2));
}

TEST(ScrambleText, DropsCharactersWhoseCodeWouldLeaveTheByteRange) {
  // Of 300 characters only 255 survive.
  std::wstring longText(300, L'a');
  // Positions 256 and later XOR a ninth bit into every code.
  EXPECT_EQ(mdlCommonUtils::ScrambleText(longText).size(), 255u);
}

// The busy call leaves 11, and the default call leaves 0.
TEST(MousePointer, SetsReadsDefaultAndBusy) {
  mdlCommonUtils::SetBusyMousePointer();
  EXPECT_EQ(mdlCommonUtils::GetMousePointer(), 11);
  mdlCommonUtils::SetMousePointer(2);
  EXPECT_EQ(mdlCommonUtils::GetMousePointer(), 2);
  mdlCommonUtils::SetDefaultMousePointer();
  EXPECT_EQ(mdlCommonUtils::GetMousePointer(), 0);
}

TEST(GetExeName, IsTheProgramsNameWithoutFolderOrExtension) {
  EXPECT_EQ(mdlCommonUtils::GetExeName(), L"test_TextBasics");
}
