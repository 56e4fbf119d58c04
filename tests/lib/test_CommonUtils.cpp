// Common utilities: number lists and their messages, document references,
// pattern lists, the working-time setting, base 36, bits, sorting, arrays,
// collections, objects, fonts, waiting and the event log.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "RegistryTestSupport.h"
#include "forms/Form.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlConstantsGlobal.h"
#include "rt/Error.h"
#include "rt/Hook.h"
#include "rt/Locale.h"
#include "support/TestSupport.h"
#include "ui/ImageListContainerForm.h"
#include "ui/mdlCommonUtils_HandCursor.h"

using namespace mdlCommonUtils;
using tavtest::Utf8;

namespace {

// Builds an array with the given lower bound and items, marked allocated so that it compares as a
// dimensioned array rather than as one never dimensioned, such as the one checked at the end of
// the first sorting test.
rt::VariantArray Array(std::initializer_list<rt::Variant> items, int32_t lbound = 0) {
  rt::VariantArray array;
  array.Allocated = true;
  array.LBound = lbound;
  array.Items = items;
  return array;
}

// Adds each item in order and without a key, so the items are reachable only by position or value.
rt::CollectionRef Items(std::initializer_list<rt::Variant> items) {
  rt::CollectionRef collection = rt::NewCollection();
  for (const rt::Variant& item : items) collection->Add(item);
  return collection;
}

const std::wstring kWarn = L"exclamation";

}  // namespace

// ExpandNumberList turns ranges into a comma list and returns 0 on success, -1 when nothing is
// left to use, 1 when the maximum is passed and 2 for a malformed item. The current number is
// dropped from the list, so "4-6" with current "5" gives "4,6", and "5" alone gives -1. A reversed
// range such as "3-1" yields nothing.
TEST(NumberLists, ExpandGivesStateListAndMessage) {
  struct {
    const wchar_t* text;
    int16_t max;
    bool zero;
    const wchar_t* current;
    int16_t state;
    const wchar_t* list;
    const wchar_t* message;  // nullptr: none
  } cases[] = {
      {L"1,3,5-8", 0, false, L"", 0, L"1,3,5,6,7,8", nullptr},
      {L" 7 - 9 ,, 2 ,2", 0, false, L"", 0, L"7,8,9,2,2", nullptr},
      {L"3-1", 0, false, L"", -1, L"", L"Номер должен отличаться от текущего"},
      {L"", 0, false, L"", -1, L"", L"Номер должен отличаться от текущего"},
      {L"2,x", 0, false, L"", 2, L"", L"Номер \"x\" указан неверно."},
      {L"1-20", 10, false, L"", 1, L"", L"Номер в данном случае не должен превышать 10"},
      {L"5", 0, false, L"5", -1, L"", L"Номер должен отличаться от текущего"},
      {L"4-6", 0, false, L"5", 0, L"4,6", nullptr},
      {L"0", 0, false, L"", 2, L"", L"Номер \"0\" указан неверно."},
      {L"0", 0, true, L"", 0, L"0", nullptr},
      {L"-5", 0, true, L"", 2, L"", L"Номер \"\" указан неверно."},
      {L"1.5", 0, false, L"", 2, L"", L"Номер \"1.5\" указан неверно."},
      {L"1-40000", 0, false, L"", 2, L"", L"Номер \"40000\" указан неверно."},
      // No maximum: a range past 16 bits is an invalid item, at once.
      {L"1-2000000000", 0, false, L"", 2, L"", L"Номер \"2000000000\" указан неверно."},
      // Many valid ranges together stop at every 16-bit number once.
      {L"1-32767,1-32767,1-32767", 0, false, L"", 2, L"",
       L"Номер \"1-32767\" указан неверно."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    tavtest::MessageBoxRecorder boxes;
    // Preset so the test can tell that every call, failing ones included, replaces the output:
    // every failing case expects "" here.
    std::wstring result = L"old";
    // The fourth argument asks for a message box, and the fifth allows 0 as a number, which turns
    // "0" from state 2 into the list "0".
    EXPECT_EQ(ExpandNumberList(c.text, result, c.max, true, c.zero, false, c.current), c.state);
    EXPECT_EQ(result, c.list);
    if (!c.message) {
      EXPECT_TRUE(boxes.Calls.empty());
      continue;
    }
    // A failure shows exactly one box, an OK box with the exclamation icon.
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, c.message);
    EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    // Without bShowMessage the same state and nothing shown.
    std::wstring quiet;
    // Same text again without a message: the recorder's count must stay at the one box from the
    // first call.
    EXPECT_EQ(ExpandNumberList(c.text, quiet, c.max, false, c.zero, false, c.current), c.state);
    EXPECT_EQ(boxes.Calls.size(), 1u);
  }
}

// NormalizeNumberList sorts the numbers, adds the current number and writes runs of three or more
// as "a-b". For example, "1,2,3" with current 5 gives "1-3,5", and "7,8" with 9 becomes the run
// "7-9". A run of two stays a list, as in "2,3", and unreadable text gives "" even when a current
// number is given.
TEST(NumberLists, NormalizeRangeTextAndCount) {
  struct {
    const wchar_t* text;
    int16_t current;
    const wchar_t* expected;
  } lists[] = {
      {L"1,2,3", 5, L"1-3,5"}, {L"7,8", 9, L"7-9"},  {L"", 4, L"4"},
      {L"3,1,2,5,7,8", 5, L"1-3,5,7,8"}, {L"5,6,7", 1, L"1,5-7"}, {L"4", 4, L"4"},
      {L"x", 4, L""},           {L"10,9", 1, L"1,9,10"},
      // The current number inside a run, also at its first or last number.
      {L"1-7", 4, L"1-7"},      {L"1-10", 5, L"1-10"}, {L"3,4,5,6", 5, L"3-6"},
      {L"1,2,3,4", 2, L"1-4"},  {L"1,2,3", 3, L"1-3"}, {L"2,3", 2, L"2,3"},
  };
  for (const auto& c : lists)
    EXPECT_EQ(NormalizeNumberList(c.text, c.current), c.expected) << Utf8(c.text);
  // GetRangeText orders its ends itself. Two adjacent numbers are joined by a comma, longer spans
  // by a dash, and equal ends give the single number.
  EXPECT_EQ(GetRangeText(4, 5), L"4,5");
  EXPECT_EQ(GetRangeText(5, 4), L"4,5");
  EXPECT_EQ(GetRangeText(7, 3), L"3-7");
  EXPECT_EQ(GetRangeText(6, 6), L"6");
  // The ends next to INT32_MAX check that the adjacency test does not overflow.
  EXPECT_EQ(GetRangeText(INT32_MAX - 1, INT32_MAX), L"2147483646,2147483647");
  // Only the numeric parts count: 123 to 130 gives 130 - 123 + 1 = 8. A reversed pair and empty
  // texts give 1, not zero or a negative count.
  EXPECT_EQ(CountInNumberRange(L"ДТ-123", L"ДТ-130"), 8);
  EXPECT_EQ(CountInNumberRange(L"130", L"123"), 1);
  EXPECT_EQ(CountInNumberRange(L"", L""), 1);
}

// ParseDocumentReference splits "prefix № number от date". Text with neither marker becomes the
// number, and the result is false for empty text and for a date that is not a date.
TEST(DocumentReferences, ParseAndFormat) {
  struct {
    const wchar_t* text;
    bool result;
    const wchar_t *prefix, *number, *date;
  } cases[] = {
      {L"Контракт № 15 от 01.02.2020", true, L"Контракт", L"15", L"01.02.2020"},
      {L"просто текст", true, L"", L"просто текст", L""},
      {L"№ 7", true, L"", L"7", L""},
      {L" от 01.02.2020", true, L"", L"", L"01.02.2020"},
      {L"№ от когда-то", false, L"", L"", L"когда-то"},
      {L"", false, L"", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    // Preset to "x" so that each case shows all three outputs are rewritten, also when the parse
    // fails.
    std::wstring prefix = L"x", number = L"x", date = L"x";
    EXPECT_EQ(ParseDocumentReference(c.text, prefix, number, date), c.result);
    EXPECT_EQ(prefix, c.prefix);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(date, c.date);
  }
  rt::DateValue date;
  ASSERT_TRUE(rt::MakeDate(2020, 2, 1, date));
  // The code goes in parentheses after the prefix, and the date is written as dd.mm.yyyy.
  EXPECT_EQ(FormatDocumentReference(L"Контракт", L"15", date, true, L"03"),
            L"Контракт (код 03) № 15 от 01.02.2020");
  // An empty number and a value that is not a date both leave the prefix alone, with no "№" or
  // "от".
  EXPECT_EQ(FormatDocumentReference(L"Счёт", L"", L"не дата", true, L""), L"Счёт");
  EXPECT_EQ(FormatDocumentReference(L"", L"15", rt::Variant(), false, L""), L"15");
}

// The patterns are comma separated and may hold wildcards. "12__" accepts 1234 but not 12a4, "a*"
// does not match "Abc", so case counts, and the third argument inverts the result. An empty list
// gives true either way, while a list of blanks and commas matches nothing. The long "aaa…b" case
// must end with false, not hang in backtracking.
TEST(PatternLists, WildcardsAndExactTexts) {
  struct {
    const wchar_t *text, *patterns;
    bool noMatch, exact, expected;
  } cases[] = {
      {L"1234", L"12__, 99*", false, false, true},  {L"1234", L"12__, 99*", true, false, false},
      {L"12a4", L"12__", false, false, false},      {L"x", L"", true, false, true},
      {L"x", L"", false, false, true},              {L"Abc", L"a*", false, false, false},
      {L"Abc", L"[A-C]?[!d]", false, false, true},  {L"a*c", L"a*c", false, true, true},
      {L"abc", L"a*c", false, true, false},         {L"Таможня", L"*мож*", false, false, true},
      {L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", L"*a*a*a*a*a*a*a*c", false, false, false},
      {L"", L"*", false, false, true},              {L"x", L" , ,", false, false, false},
  };
  // With the fourth argument true, patterns compare literally: "a*c" matches only itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(std::wstring(c.text) + L" / " + c.patterns));
    EXPECT_EQ(MatchesPatternList(c.text, c.patterns, c.noMatch, c.exact), c.expected);
  }
}

// The setting lives in the registry under the current user. The test tree is deleted before and
// after, so the first read sees no value and must give false. Each setter call must succeed
// without showing a message.
TEST(WorkingTimeSetting, KeptBelowTheProgramsRoot) {
  const std::wstring root = L"Software\\KEL\\TEST_COMMONUTILS";
  ::RegDeleteTreeA(HKEY_CURRENT_USER, regtest::A(root).c_str());
  tavtest::MessageBoxRecorder boxes;
  EXPECT_EQ(GetOutsideScheduleKeyPath(), root + L"\\MAIN\\ЭД-2");
  EXPECT_FALSE(GetOutsideWorkingTimeSchedule());
  EXPECT_TRUE(SetOutsideWorkingTimeSchedule(true));
  EXPECT_TRUE(GetOutsideWorkingTimeSchedule());
  EXPECT_TRUE(SetOutsideWorkingTimeSchedule(false));
  EXPECT_FALSE(GetOutsideWorkingTimeSchedule());
  EXPECT_TRUE(boxes.Calls.empty());
  ::RegDeleteTreeA(HKEY_CURRENT_USER, regtest::A(root).c_str());
}

// Digits run 0–9 then A–Z, and a minus sign leads negative values. INT32_MIN gives -ZIK0ZK, one
// past INT32_MAX's ZIK0ZJ, so its magnitude must not overflow while converting.
TEST(Numbers, Base36AndBits) {
  struct {
    int32_t value;
    const wchar_t* text;
  } cases[] = {{0, L"0"},    {35, L"Z"},          {36, L"10"},       {1295, L"ZZ"},
               {-1, L"-1"},   {-36, L"-10"},       {-2147483647, L"-ZIK0ZJ"},
               {INT32_MAX, L"ZIK0ZJ"}, {INT32_MIN, L"-ZIK0ZK"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToBase36(c.value), c.text) << c.value;
    EXPECT_EQ(FromBase36(c.text), c.value) << c.value;
  }
  // Lower-case digits are read as upper-case ones, and empty text reads as 0.
  EXPECT_EQ(FromBase36(L"zz"), 1295);
  EXPECT_EQ(FromBase36(L""), 0);
  // A step that would overflow 32 bits is left out: 36^6 here.
  EXPECT_EQ(FromBase36(L"1000001"), 1);

  // Bits are numbered 1 to 8 from the least significant, so bit 1 is mask 1 and bit 8 is mask 128.
  // Numbers 0 and 9 give mask 0, so IsBitSet is false and SetBit returns 0xA5 unchanged.
  for (int bit = 0; bit <= 9; ++bit) {
    const uint8_t mask = bit >= 1 && bit <= 8 ? static_cast<uint8_t>(1 << (bit - 1)) : 0;
    EXPECT_EQ(GetBitMask(static_cast<uint8_t>(bit)), mask) << bit;
    EXPECT_EQ(IsBitSet(0xA5, static_cast<uint8_t>(bit)), (0xA5 & mask) != 0) << bit;
    EXPECT_EQ(SetBit(0xA5, static_cast<uint8_t>(bit), true), 0xA5 | mask) << bit;
    // `~mask` is an int, so `& 0xFF` keeps the expected value within a byte.
    EXPECT_EQ(SetBit(0xA5, static_cast<uint8_t>(bit), false), 0xA5 & ~mask & 0xFF) << bit;
  }
}

// Texts compare by code unit, so "10" sorts before "9" and "B" before "a" before "Я". Descending
// is the exact reverse, and the lower bound 1 is kept.
TEST(Sorting, ArraysByVariantOrLeadingNumber) {
  rt::VariantArray texts = Array({L"b", L"B", L"a", L"Я", L"10", L"9"}, 1);
  SortArray(texts, true);
  EXPECT_EQ(texts, Array({L"10", L"9", L"B", L"a", L"b", L"Я"}, 1));
  SortArray(texts, false);
  EXPECT_EQ(texts, Array({L"Я", L"b", L"a", L"B", L"9", L"10"}, 1));
  // Numbers by value, a number before a text, Empty as 0.
  rt::VariantArray mixed = Array({L"x", int32_t(10), 2.5, rt::Variant(), int16_t(-1)});
  SortArray(mixed, true);
  EXPECT_EQ(mixed, Array({int16_t(-1), rt::Variant(), 2.5, int32_t(10), L"x"}));

  // SortNumberArray orders by the number a text begins with, and "x" counts as 0. Both directions
  // keep "9" before "9 b", the order of their input, since their keys are equal.
  rt::VariantArray numbers = Array({L"10 шт", L"9", L"x", L"-2.5", L"9 b"});
  SortNumberArray(numbers, true);
  EXPECT_EQ(numbers, Array({L"-2.5", L"x", L"9", L"9 b", L"10 шт"}));
  SortNumberArray(numbers, false);
  EXPECT_EQ(numbers, Array({L"10 шт", L"9", L"9 b", L"x", L"-2.5"}));
  // An array never dimensioned is left as it is, not allocated by the sort.
  rt::VariantArray never;
  SortArray(never);
  EXPECT_FALSE(never.Allocated);
}

// Sort2DArray takes the key field, whether records run along the second index, numeric comparison
// and ascending order.
TEST(Sorting, TwoDimensionalRecordsAlongEitherIndex) {
  // Records (1 To 3, 0 To 1): a name and a number.
  rt::VariantArray2D rows;
  rows.ReDim(1, 3, 0, 1);
  const wchar_t* names[] = {L"в", L"а", L"б"};
  const wchar_t* counts[] = {L"10", L"9", L"10"};
  for (int r = 1; r <= 3; ++r) {
    rows.At(r, 0) = names[r - 1];
    rows.At(r, 1) = counts[r - 1];
  }
  // Lists one field of every record, each followed by "|", along whichever index holds the
  // records.
  auto column = [](const rt::VariantArray2D& a, int field, bool second) {
    std::wstring s;
    const int first = second ? a.LBound2 : a.LBound1, last = second ? a.UBound2() : a.UBound1();
    for (int r = first; r <= last; ++r) s += rt::CStr(second ? a.At(field, r) : a.At(r, field)) + L"|";
    return s;
  };
  Sort2DArray(rows, 0, false, false, true);
  EXPECT_EQ(column(rows, 0, false), L"а|б|в|");
  EXPECT_EQ(column(rows, 1, false), L"9|10|10|");
  // Equal keys keep their order.
  Sort2DArray(rows, 1, false, true, false);
  EXPECT_EQ(column(rows, 0, false), L"б|в|а|");
  // As texts 10 comes before 9.
  Sort2DArray(rows, 1, false, false, true);
  EXPECT_EQ(column(rows, 0, false), L"б|в|а|");

  // Field 1 holds each record's starting index, so the sorted 6,7,5 shows the whole record moved
  // with its name.
  rt::VariantArray2D cols;  // records along the second index
  cols.ReDim(0, 1, 5, 7);
  for (int r = 5; r <= 7; ++r) {
    cols.At(0, r) = names[r - 5];
    cols.At(1, r) = int32_t(r);
  }
  Sort2DArray(cols, 0, true, false, true);
  EXPECT_EQ(column(cols, 0, true), L"а|б|в|");
  EXPECT_EQ(column(cols, 1, true), L"6|7|5|");
  // A key outside the other index, and no records: left alone.
  const rt::VariantArray2D before = cols;
  // Key 5 is past the field index range 0 to 1, so the items must stay exactly as copied.
  Sort2DArray(cols, 5, true, false, false);
  EXPECT_EQ(cols.Items, before.Items);
  rt::VariantArray2D none;
  Sort2DArray(none, 0);
  EXPECT_FALSE(none.Allocated);
}

// Each size below is beyond memory or overflows a count. ReDim must raise error 7 and keep the old
// bounds and items rather than leave a half-resized table.
TEST(Arrays, DimensionsBeyondMemoryAreErrorSevenAndKeepTheArray) {
  rt::VariantArray2D table;
  table.ReDim(1, 2, 0, 0);
  table.At(1, 0) = L"первая";
  table.At(2, 0) = int32_t(2);
  const std::vector<rt::Variant> items = table.Items;
  const struct {
    int32_t lbound1, ubound1, lbound2, ubound2;
  } cases[] = {
      {0, (1 << 20) - 1, 0, (1 << 20) - 1},      // 2^40 elements
      {0, 65535, 0, 65535},                      // 2^32 elements: past a 32-bit size
      {INT32_MIN, INT32_MAX, 0, 0},              // 2^32 along one index: past its count
      {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ubound1 << " " << c.ubound2);
    // Cleared each time, so the number checked comes from this ReDim alone.
    rt::ClearError();
    table.ReDim(c.lbound1, c.ubound1, c.lbound2, c.ubound2);
    EXPECT_EQ(rt::ErrorState().Number, 7);
    EXPECT_EQ(table.Items, items);
    EXPECT_EQ(table.LBound1, 1);
    EXPECT_EQ(table.UBound1(), 2);
    EXPECT_EQ(table.LBound2, 0);
    EXPECT_EQ(table.UBound2(), 0);
  }
  rt::ClearError();
}

TEST(Arrays, LongListsSortAsAStableSortDoes) {
  // Many equal keys and long cycles of the permutation: the records move
  // whole, equal keys keep their order, both ways and along either index.
  std::mt19937 random(7);
  const int n = 5000;
  std::vector<std::wstring> keys;
  for (int i = 0; i < n; ++i) keys.push_back(L"ключ " + std::to_wstring(random() % 700));
  for (bool ascending : {true, false}) {
    SCOPED_TRACE(ascending);
    std::vector<std::pair<std::wstring, int>> expected;
    for (int i = 0; i < n; ++i) expected.emplace_back(keys[i], i);
    // std::wstring's operator< compares by code unit, the order SortArray is expected to use.
    // stable_sort keeps equal keys in input order in both directions.
    std::stable_sort(expected.begin(), expected.end(), [ascending](const auto& a, const auto& b) {
      return ascending ? a.first < b.first : b.first < a.first;
    });

    rt::VariantArray list;
    list.Allocated = true;
    for (const std::wstring& key : keys) list.Items.emplace_back(key);
    SortArray(list, ascending);
    for (int i = 0; i < n; ++i) ASSERT_EQ(rt::CStr(list.Items[i]), expected[i].first) << i;

    for (bool second : {false, true}) {
      rt::VariantArray2D table;
      if (second)
        table.ReDim(0, 1, 1, n);
      else
        table.ReDim(1, n, 0, 1);
      // Maps a 0-based record to its 1-based place along whichever index holds records. Field 0
      // keeps the record's original position, to check that records moved whole and ties kept
      // their order.
      auto cell = [&](int record, int field) -> rt::Variant& {
        return second ? table.At(field, record + 1) : table.At(record + 1, field);
      };
      for (int i = 0; i < n; ++i) {
        cell(i, 0) = int32_t(i);
        cell(i, 1) = keys[i];
      }
      Sort2DArray(table, 1, second, false, ascending);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(rt::CStr(cell(i, 1)), expected[i].first) << i;
        ASSERT_EQ(cell(i, 0), rt::Variant(int32_t(expected[i].second))) << i;
      }
    }
  }
}

TEST(Arrays, LengthAppendFindJoinAndRelease) {
  rt::VariantArray array;
  // An undimensioned array and a non-array value both report length -1, not 0.
  EXPECT_FALSE(IsArrayAllocated(rt::Variant(array)));
  EXPECT_EQ(GetArrayLength(rt::Variant(array)), -1);
  EXPECT_EQ(GetArrayLength(rt::Variant(L"текст")), -1);
  // On an undimensioned array the first append lands at index 1 and leaves index 0 Empty, as the
  // next comparison shows.
  EXPECT_EQ(AppendToArray(array, L"один", 1), 1);
  EXPECT_EQ(array, Array({rt::Variant(), L"один"}));
  EXPECT_EQ(AppendToArray(array, int32_t(2), 1), 2);
  EXPECT_EQ(GetArrayLength(rt::Variant(array)), 3);

  rt::VariantArray from1 = Array({L"a", L"b"}, 1);  // elements keep their indices
  // Appending to a 1-based array returns the new index 3. The array now starts at 0 with an Empty
  // element there, while a, b and c keep indices 1 to 3.
  EXPECT_EQ(AppendTextToArray(from1, L"c"), 3);
  EXPECT_EQ(from1, Array({rt::Variant(), L"a", L"b", L"c"}));
  // With the flag true, empty text is refused and -1 returned. With false it is appended at 4.
  EXPECT_EQ(AppendTextToArray(from1, L"", true), -1);
  EXPECT_EQ(AppendTextToArray(from1, L"", false), 4);
  rt::VariantArray belowZero = Array({L"-2", L"-1", L"0", L"1"}, -2);
  // An array starting at -2 keeps its lower bound, and the append returns the new upper index 2.
  EXPECT_EQ(AppendTextToArray(belowZero, L"2"), 2);
  EXPECT_EQ(belowZero, Array({L"-2", L"-1", L"0", L"1", L"2"}, -2));

  const rt::VariantArray texts = Array({L"Альфа", L"бета", L"альфа"});
  // With true the case must match, so the index is 2. With false the first match ignoring case,
  // index 0, is returned.
  EXPECT_EQ(FindInTextArray(texts, L"альфа", true), 2);
  EXPECT_EQ(FindInTextArray(texts, L"альфа", false), 0);
  EXPECT_EQ(FindInTextArray(texts, L"гамма", false), -1);
  EXPECT_TRUE(IsInTextArray(texts, L"БЕТА"));
  // A one-element array is searched, as FindInVariantArray does.
  EXPECT_EQ(FindInTextArray(Array({L"x"}), L"x"), 0);
  // The index is given within the array's own bounds: lower bound 3, so "x" is at 4.
  EXPECT_EQ(FindInVariantArray(rt::Variant(Array({int32_t(5), L"x"}, 3)), L"x"), 4);
  EXPECT_EQ(FindInVariantArray(rt::Variant(L"x"), L"x"), -1);
  EXPECT_FALSE(IsInVariantArray(rt::Variant(Array({int32_t(5)})), L"6"));
  EXPECT_TRUE(ArrayContains(rt::Variant(Array({L"1", int32_t(2)})), int32_t(2)));
  // Null does not equal Null here, so an array holding Null does not contain it.
  EXPECT_FALSE(ArrayContains(rt::Variant(Array({rt::Variant::Null()})), rt::Variant::Null()));
  EXPECT_FALSE(ArrayContains(rt::Variant(int32_t(2)), int32_t(2)));
  // Empty joins as an empty text, which leaves the trailing "; ".
  EXPECT_EQ(JoinArray(rt::Variant(Array({L"a", int32_t(1), rt::Variant()})), L"; "), L"a; 1; ");

  rt::VariantArray objects = Array({rt::ObjectRef(rt::NewCollection()), L"x"});
  // Releasing clears the array to undimensioned with no items.
  ReleaseObjectArray(objects);
  EXPECT_FALSE(objects.Allocated);
  EXPECT_TRUE(objects.Items.empty());

  rt::Variant a = rt::ObjectRef(rt::NewCollection()), b = L"text";
  const rt::Variant objectA = a;
  SwapValues(a, b);
  EXPECT_EQ(a, rt::Variant(L"text"));
  EXPECT_EQ(b, objectA);  // the same reference
  rt::Variant target;
  AssignValue(objectA, target);
  EXPECT_EQ(rt::AsCollection(target), rt::AsCollection(objectA));
}

// PutInCollection matches keys ignoring case, and three puts leave two items. Lookups by key
// report the key holding Empty as missing.
TEST(Collections, KeysCopiesListsAndPairs) {
  rt::CollectionRef keyed = rt::NewCollection();
  PutInCollection(keyed, L"Ключ", L"один");
  PutInCollection(keyed, L"КЛЮЧ", L"два");  // replaces, keys ignore case
  PutInCollection(keyed, L"пусто", rt::Variant());
  EXPECT_EQ(keyed->Count(), 2);
  EXPECT_TRUE(CollectionHasKey(rt::Variant(rt::ObjectRef(keyed)), L"ключ"));
  EXPECT_FALSE(CollectionHasKey(rt::Variant(rt::ObjectRef(keyed)), L"пусто"));
  EXPECT_FALSE(CollectionHasKey(rt::Variant(rt::ObjectRef(keyed)), L"нет"));
  EXPECT_FALSE(CollectionHasKey(rt::Variant(), L"ключ"));
  rt::Variant value;
  EXPECT_TRUE(TryGetCollectionItem(keyed, L"ключ", value));
  EXPECT_EQ(value, rt::Variant(L"два"));
  EXPECT_FALSE(TryGetCollectionItem(keyed, L"пусто", value));
  EXPECT_FALSE(TryGetCollectionItem(keyed, L"нет", value));
  // An integer key is read as a 1-based position, and 3 is past the two items.
  EXPECT_TRUE(TryGetCollectionItem(keyed, int32_t(1), value));
  EXPECT_FALSE(TryGetCollectionItem(keyed, int32_t(3), value));

  // Values compare across numeric types: integer 1 matches 1.0.
  rt::CollectionRef items = Items({L"a", int32_t(1), L"a", L"", L"b"});
  EXPECT_TRUE(CollectionContains(items, L"b"));
  EXPECT_TRUE(CollectionContains(items, 1.0));
  EXPECT_FALSE(CollectionContains(items, L"c"));
  // Unquoted, the empty item is left out of the list. Quoted, it appears as "".
  EXPECT_EQ(CollectionToList(items, L","), L"a,1,a,b");
  EXPECT_EQ(CollectionToList(items, L";", true), L"\"a\";\"1\";\"a\";\"\";\"b\"");
  // DistinctCollection keeps the first occurrence of each value, in order.
  EXPECT_EQ(CollectionToList(DistinctCollection(items), L","), L"a,1,b");
  EXPECT_EQ(CollectionToArray(items), Array({L"a", L"1", L"a", L"", L"b"}));
  EXPECT_EQ(CollectionToList(JoinCollections(items, Items({L"c"})), L","), L"a,1,a,b,c");
  // An object equals only itself.
  const rt::Variant object1(rt::ObjectRef(Items({}))), object2(rt::ObjectRef(Items({})));
  EXPECT_EQ(DistinctCollection(Items({object1, object2, int32_t(5), object1}))->Count(), 3);
  EXPECT_TRUE(CollectionContains(Items({object1}), object1));
  for (const rt::Variant& other : {object2, rt::Variant(L"текст"), rt::Variant(int32_t(5)),
                                   rt::Variant(Array({int32_t(5)}))}) {
    EXPECT_FALSE(CollectionContains(Items({object1}), other));
    EXPECT_FALSE(ArrayContains(rt::Variant(Array({object1})), other));
  }
  // Nested arrays compare element by element and by numeric value: 5 matches 5.0.
  EXPECT_TRUE(ArrayContains(rt::Variant(Array({Array({int32_t(5)})})), Array({5.0})));
  rt::CollectionRef copy;
  // The copy is a new collection holding the same items in order.
  CopyCollection(keyed, copy);
  EXPECT_NE(copy, keyed);
  EXPECT_EQ(copy->Count(), 2);
  EXPECT_FALSE(copy->HasKey(L"ключ"));  // keys are not copied
  // TrimCollection keeps the first n items, and -1 removes them all.
  TrimCollection(rt::Variant(rt::ObjectRef(items)), 2);
  EXPECT_EQ(CollectionToList(items, L","), L"a,1");
  TrimCollection(rt::Variant(rt::ObjectRef(items)), -1);
  EXPECT_EQ(items->Count(), 0);

  // Records are read along the second index from 1, with the key at first index 1 and the value at
  // 2. Index 0 of either dimension is skipped, as is an empty key, and a repeated key ignoring
  // case keeps its first value.
  rt::VariantArray2D pairs;
  pairs.ReDim(0, 2, 0, 3);
  pairs.At(1, 1) = L"Код";
  pairs.At(2, 1) = int32_t(643);
  pairs.At(1, 2) = L"";
  pairs.At(2, 2) = L"пропущено";
  pairs.At(1, 3) = L"код";  // the same key again: the first stays
  pairs.At(2, 3) = int32_t(0);
  pairs.At(1, 0) = L"нулевой";  // index 0 is not read
  rt::CollectionRef fromPairs = CollectionFromPairs(pairs);
  ASSERT_EQ(fromPairs->Count(), 1);
  EXPECT_EQ(*fromPairs->Item(L"КОД"), rt::Variant(int32_t(643)));
  rt::VariantArray2D narrow;
  // With no first index 2 there are no values to read, so nothing is added.
  narrow.ReDim(0, 1, 0, 3);
  EXPECT_EQ(CollectionFromPairs(narrow)->Count(), 0);
}

namespace {

// Items by key as a recordset's fields give them: a missing one fails with
// 3265, a broken source with another number.
class Fields : public ItemSource {
 public:
  // The comma expression assigns the field, then returns true. "сломано" raises 3021 instead of
  // 3265, to stand for a failure other than a missing item.
  bool DefaultItem(const std::wstring& sKey, rt::ObjectRef& oItem) override {
    if (sKey == L"Сумма") return oItem = field, true;
    rt::RaiseError(sKey == L"сломано" ? 3021 : 3265, L"Item not found in this collection.");
    return false;
  }
  // A fresh collection, so the tests can check by identity that this exact object was returned.
  rt::ObjectRef field = rt::NewCollection();
};

}  // namespace

// A missing item, error 3265, makes TryFindItemInObjects return false with a null item and no
// message. Any other error number is shown once by FindItemInObjects, whose text starts with the
// number and the function name.
TEST(Objects, ItemsByKeyAndTheirErrors) {
  auto fields = std::make_shared<Fields>();
  tavtest::MessageBoxRecorder boxes;
  rt::ObjectRef item;
  EXPECT_TRUE(TryFindItemInObjects(L"Сумма", fields, item));
  EXPECT_EQ(item, fields->field);
  EXPECT_FALSE(TryFindItemInObjects(L"Нет", fields, item));
  EXPECT_EQ(item, nullptr);
  EXPECT_TRUE(boxes.Calls.empty());
  EXPECT_EQ(FindItemInObjects(L"сломано", fields), nullptr);
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text.rfind(L"Ошибка 3021 FindItemInObjects:", 0), 0u) << Utf8(boxes.Calls[0].Text);

  rt::CollectionRef controls = rt::NewCollection();
  controls->Add(rt::ObjectRef(fields), std::wstring(L"Поля"));
  // Within a collection, objects are found by key ignoring case. A missing key gives null and adds
  // no message box.
  EXPECT_EQ(FindItemInObjects(L"поля", controls), fields);
  EXPECT_EQ(FindItemInObjects(L"нет", controls), nullptr);
  EXPECT_EQ(boxes.Calls.size(), 1u);
}

TEST(Basics, ErrorStateDevelopmentMarkerFontsAndImageKeys) {
  rt::ClearError();
  // ClearError reports whether an error was pending: false after a clear, true after error 53, and
  // the number is 0 afterwards.
  EXPECT_FALSE(ClearError());
  rt::RaiseError(53);
  EXPECT_TRUE(ClearError());
  EXPECT_EQ(rt::ErrorState().Number, 0);

  // The marker file in the executable's folder decides whether the run counts as a development
  // run. Deleting it turns the answer back to false.
  const std::wstring marker = tavtest::ExeDir() + L"Проект.vbp";
  EXPECT_FALSE(IsDevelopmentRun(true));
  tavtest::WriteTextFile(marker, L"Type=Exe");
  EXPECT_TRUE(IsDevelopmentRun(false));
  ::DeleteFileA(rt::ToAnsi(marker).c_str());
  EXPECT_FALSE(IsDevelopmentRun(false));

  auto f1 = std::make_shared<StdFont>(), f2 = std::make_shared<StdFont>();
  f1->Name = L"Tahoma";
  f1->Size = 8.25;
  f1->Bold = true;
  f1->Weight = 700;
  f1->Underline = true;
  f1->Charset = 204;
  // FontsEqual compares every property set here, and Strikethrough as well. A null font never
  // equals one.
  EXPECT_FALSE(FontsEqual(f1, f2));
  CopyFont(f1, f2);
  EXPECT_TRUE(FontsEqual(f1, f2));
  f2->Strikethrough = true;
  EXPECT_FALSE(FontsEqual(f1, f2));
  EXPECT_FALSE(FontsEqual(f1, nullptr));
  // Copying from null leaves the target's properties as they were.
  CopyFont(nullptr, f2);
  EXPECT_EQ(f2->Name, L"Tahoma");

  EXPECT_EQ(mdlConstantsGlobal::GetImageKey(L"Папка"), L"Папка");
}

TEST(Waiting, LetsMessagesRunAndSleepsBetweenThem) {
  // A message posted before the wait runs during it.
  HWND window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // The timer callback captures nothing, since it must convert to a plain function pointer, so it
  // signals through this static flag.
  static bool ran = false;
  ran = false;
  ::SetTimer(window, 1, 50, [](HWND hwnd, UINT, UINT_PTR id, DWORD) CALLBACK {
    ran = true;
    ::KillTimer(hwnd, id);
  });
  FILETIME created, exited, kernelBefore, userBefore, kernelAfter, userAfter;
  ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernelBefore, &userBefore);
  const auto start = std::chrono::steady_clock::now();
  Wait(0.5f);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernelAfter, &userAfter);
  EXPECT_TRUE(ran);
  // Wait must last the full half second, give or take about 10 ms of clock granularity, and must
  // not run far over.
  EXPECT_GE(elapsed, std::chrono::milliseconds(490));
  EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
  // Joins the two halves of a FILETIME into one count of 100 ns units.
  auto ticks = [](const FILETIME& f) { return (uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  const uint64_t busy = ticks(kernelAfter) - ticks(kernelBefore) + ticks(userAfter) - ticks(userBefore);
  // 1,000,000 units is 0.1 s of processor time against 0.5 s of wall time, so Wait must sleep
  // rather than spin while it lets messages run.
  EXPECT_LT(busy, 1000000u) << "processor time in 100 ns: " << busy;  // well under the wall time
  ::DestroyWindow(window);
  // Zero and negative waits must return; otherwise the test hangs.
  Wait(0);
  Wait(-1);
}

TEST(Pointer, HandCursorOverARealControl) {
  class LinkForm : public forms::Form {
   public:
    LinkForm() : Form("HandCursor", {0, 0, 3000, 1500}) {}
    forms::Label lblLink{*this, "lblLink", {120, 120, 1500, 255}};
  } form;
  form.Show();
  // Clears the cursor, then sends WM_SETCURSOR as a mouse move over the label's client area would.
  // The cursor read back is the one the label's handler chose.
  auto cursorOver = [&form] {
    const HWND hwnd = form.lblLink.hWnd();
    ::SetCursor(nullptr);
    ::SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
  };
  const HCURSOR hand = ImageListContainerForm::Instance().HandCursor(),
                arrow = ::LoadCursor(nullptr, IDC_ARROW), cross = ::LoadCursor(nullptr, IDC_CROSS);
  ASSERT_NE(hand, nullptr);
  SetHandCursor(true, form.lblLink);
  // Pointer 99 is the custom pointer the label uses while the hand is on.
  EXPECT_EQ(form.lblLink.MousePointer(), 99);
  EXPECT_EQ(cursorOver(), hand) << "the program's hand";
  // A cursor given as the third argument replaces the program's own hand.
  SetHandCursor(true, form.lblLink, cross);
  EXPECT_EQ(cursorOver(), cross) << "the icon given";
  // Turning it off resets the pointer to 0, so the system arrow returns.
  SetHandCursor(false, form.lblLink, cross);
  EXPECT_EQ(form.lblLink.MousePointer(), 0);
  EXPECT_EQ(cursorOver(), arrow);
  form.Unload();
}

TEST(EventLog, OneStringNoDataAndTheSourceReleased) {
  struct Call {
    std::string what, text;
    WORD type = 0, count = 0;
    DWORD id = 0, size = 0;
    void* data = nullptr;
  };
  // The lambdas capture nothing, so they record into this static vector and compare handles
  // against a static value.
  static std::vector<Call> calls;
  calls.clear();
  // A made-up handle that is only compared, never used. Report succeeds only when given the handle
  // that register returned.
  static const HANDLE fake = reinterpret_cast<HANDLE>(0x1234);
  detail::EventLogCalls recorder{
      [](const char* server, const char* source) {
        calls.push_back({"register", std::string(server ? "server" : "") + source});
        return fake;
      },
      [](HANDLE log, WORD type, WORD, DWORD id, PSID, WORD count, DWORD size, const char** strings,
         void* data) {
        calls.push_back({"report", strings[0], type, count, id, size, data});
        return log == fake;
      },
      [](HANDLE log) {
        calls.push_back({"deregister", log == fake ? "fake" : "other"});
        return TRUE;
      }};
  {
    // The hook holds only inside this block. After it the real platform calls are restored for the
    // second part.
    rt::ScopedHook<detail::EventLogCalls> hook(detail::EventLogHook(), recorder);
    WriteEventLog(L"ТавСервис", 42, L"Служба запущена", 4);
  }
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].text, rt::ToAnsi(L"ТавСервис"));
  EXPECT_EQ(calls[1].text, rt::ToAnsi(L"Служба запущена"));
  EXPECT_EQ(calls[1].type, 4);
  EXPECT_EQ(calls[1].id, 42u);
  // Exactly one string is passed, with no raw data and the type and event id unchanged.
  EXPECT_EQ(calls[1].count, 1);
  EXPECT_EQ(calls[1].size, 0u);
  EXPECT_EQ(calls[1].data, nullptr);
  // The handle from register is the one released, after the report.
  EXPECT_EQ(calls[2].what, "deregister");
  EXPECT_EQ(calls[2].text, "fake");

  // The platform's own calls: Wine's event log keeps nothing to read back,
  // but the calls succeed and nothing is left pending.
  rt::ClearError();
  WriteEventLog(L"TavTest", 1, L"Проверка", 2);
  EXPECT_EQ(rt::ErrorState().Number, 0);
}
