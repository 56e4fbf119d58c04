/*
 * Tests the type and number helpers of mdlTypesUtils: rounding, array minimum and maximum, turning
 * text or values into a typed Variant with the library's own messages, reading numbers under
 * either decimal separator, classifying type codes with their ranges and display widths, defaults
 * and empty checks, small word and Boolean operations, and the regional settings check.
 * tavtest::MessageBoxRecorder captures the boxes the library would show, so tests can count them
 * and read their text and style. ScopedRegionalSettings changes the user's decimal separator and
 * short date format for one scope and puts the saved ones back when it ends. Expectations that
 * depend on the machine's locale branch on IsRussianUser.
 */
#include <gtest/gtest.h>

#include "lib/mdlTypesUtils.h"
#include "rt/Error.h"
#include "rt/Locale.h"
#include "support/TestSupport.h"

using namespace mdlTypesUtils;
using rt::DateValue;
using rt::Variant;
using tavtest::Dated;
using tavtest::IsRussianUser;
using tavtest::Local;

namespace {

// Unwraps a rounding result as a double, so the table can compare it with plain numbers.
double D(const Variant& v) { return v.As<double>(); }

}  // namespace

// halfUp rounds halves away from zero (-2.5 gives -3), up rounds toward plus infinity (-2.5 gives
// -2, -1.236 at two digits gives -1.23). The row 1.005 expects 1.01 from both, although the
// nearest double lies just below 1.005. The row -0.5 expects -0.0, which compares equal to 0.
TEST(Rounding, RoundsHalfAwayFromZeroAndUpTowardPlusInfinity) {
  struct Case {
    double value;
    int16_t digits;
    double halfUp, up;
  } cases[] = {
      {2.5, 0, 3, 3},         {-2.5, 0, -3, -2},      {1.005, 2, 1.01, 1.01},
      {-0.5, 0, -1, -0.0},    {1.231, 2, 1.23, 1.24}, {-1.236, 2, -1.24, -1.23},
      {0.125, 0, 0, 1},       {2.0001, 2, 2, 2.01},   {2, 2, 2, 2},
      {100.995, 2, 101, 101}, {1234.5678, 3, 1234.568, 1234.568},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " digits " << c.digits);
    EXPECT_EQ(D(mdlTypesUtils::RoundHalfUp(c.value, c.digits)), c.halfUp);
    EXPECT_EQ(D(mdlTypesUtils::RoundUp(c.value, c.digits)), c.up);
    // With true as the third argument RoundUp rounds half away from zero, so every row expects the
    // halfUp column here.
    EXPECT_EQ(D(mdlTypesUtils::RoundUp(c.value, c.digits, true)), c.halfUp);
  }
  // Null passes through as Null and is not treated as a failure.
  EXPECT_TRUE(mdlTypesUtils::RoundHalfUp(Variant::Null(), 2).IsNull());
  EXPECT_TRUE(mdlTypesUtils::RoundUp(Variant::Null(), 2).IsNull());
}

// Three kinds of failure: text that is not a number, a negative digit count, and a value at the
// top of the double range. Each gives Null and shows one box.
TEST(Rounding, FailureShowsTheMessageAndGivesNull) {
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(mdlTypesUtils::RoundHalfUp(Variant(L"abc"), 2).IsNull());
  EXPECT_TRUE(mdlTypesUtils::RoundHalfUp(Variant(125.0), -1).IsNull());
  EXPECT_TRUE(mdlTypesUtils::RoundUp(Variant(1e308), 2).IsNull());
  // Exactly one box per failure; only the first box's text and style are checked.
  ASSERT_EQ(boxes.Calls.size(), 3u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка округления.");
  EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK));
}

// Text and Null items are skipped; Integer, Long, Single and Double items are compared by their
// numeric values.
TEST(Arrays, MinAndMaxSkipWhatIsNotNumeric) {
  rt::VariantArray values{true, 0, {Variant(L"x"), Variant(int16_t{3}), Variant(7.5),
                                   Variant::Null(), Variant(int32_t{7}), Variant(7.5f), Variant(-2.0)}};
  EXPECT_EQ(mdlTypesUtils::MaxOfArray(values), Variant(7.5));
  EXPECT_EQ(mdlTypesUtils::MinOfArray(values), Variant(-2.0));
  // With no numeric item at all, the result is Integer 0 rather than Null or Empty.
  EXPECT_EQ(mdlTypesUtils::MaxOfArray(rt::VariantArray{true, 0, {Variant(L"x")}}), Variant(int16_t{0}));
}

// A row's result is what the call returns even when ok is false: 70000 as Integer still comes back
// as the Double 70000 with the message, and a String longer than maxLen comes back cut to maxLen.
// Long drops the fraction toward zero (-12.7 gives -12), either separator is read, text with no
// number gives 0 with ok true, a blank date mask or empty text gives Null, and the unknown type 99
// returns the text unchanged.
TEST(ConvertStringToType, ConvertsTypedTextsWithTheLibrarysMessages) {
  struct Case {
    std::wstring text;
    int32_t type;
    int16_t maxLen;
    Variant result;
    bool ok;
    const wchar_t* message;
  } cases[] = {
      {L"70000", rt::vbInteger, 0, 70000.0, false, L"Слишком большое число"},
      {L"-70000", rt::vbInteger, 0, -70000.0, true, L""},
      {L"255", rt::vbByte, 0, 255.0, true, L""},
      {L"256", rt::vbByte, 0, 256.0, false, L"Слишком большое число"},
      {L"12,7", rt::vbLong, 0, 12.0, true, L""},
      {L"-12.7", rt::vbLong, 0, -12.0, true, L""},
      {L"abc", rt::vbLong, 0, 0.0, true, L""},
      {L"12,7", rt::vbDouble, 0, 12.7, true, L""},
      {L"12.7", rt::vbDouble, 0, 12.7, true, L""},
      {L"12.7 кг", rt::vbCurrency, 0, 12.7, true, L""},
      {L"абвгде", rt::vbString, 3, L"абв", false, L"Слишком длинный текст"},
      {L"абвгде", rt::vbString, 0, L"абвгде", true, L""},
      {L"абв", rt::vbString, 3, L"абв", true, L""},
      {L"  .  .    ", rt::vbDate, 0, Variant::Null(), true, L""},
      {L"", rt::vbDate, 0, Variant::Null(), true, L""},
      {Dated(L"31.02.2020"), rt::vbDate, 0, Variant::Null(), false, L"Неверная дата"},
      {Dated(L"13.01.1850"), rt::vbDate, 0, Variant::Null(), false, L"Неверная дата"},
      {Dated(L"13.01.2020"), rt::vbDate, 0, DateValue{43843}, true, L""},
      {L"да", rt::vbBoolean, 0, true, true, L""},
      {L"0", rt::vbBoolean, 0, false, true, L""},
      {L"x", 99, 0, L"x", true, L""},
      // A number that no value can hold is too large for every numeric type.
      {L"1e400", rt::vbInteger, 0, Variant::Null(), false, L"Слишком большое число"},
      {L"1e400", rt::vbLong, 0, Variant::Null(), false, L"Слишком большое число"},
      {L"-1e400", rt::vbByte, 0, Variant::Null(), false, L"Слишком большое число"},
      {std::wstring(311, L'9'), rt::vbLong, 0, Variant::Null(), false, L"Слишком большое число"},
      {L"1e400", rt::vbDouble, 0, Variant::Null(), false, L"Слишком большое число"},
      {std::wstring(311, L'9'), rt::vbCurrency, 0, Variant::Null(), false, L"Слишком большое число"},
      {L"1e-400", rt::vbDouble, 0, 0.0, true, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text) + " type " + std::to_string(c.type));
    // ok starts as the opposite of the expected value and the message as "stale", so each row
    // proves that both outputs are written.
    bool ok = !c.ok;
    std::wstring message = L"stale";
    EXPECT_EQ(ConvertStringToTypeVB(c.text, c.type, c.maxLen, false, ok, message), c.result);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(message, c.message);
  }
  bool ok = false;
  std::wstring message;
  // With true as the fourth argument the 1850 date that failed above is accepted and comes back as
  // a negative date serial.
  EXPECT_EQ(ConvertStringToTypeVB(Dated(L"13.01.1850"), rt::vbDate, 0, true, ok, message), Variant(DateValue{-18248}));
  EXPECT_TRUE(ok);
}

// Null and Empty give the type's default and leave the message as it was, with ok false after
// them. A Long 40000 asked for as Integer fails and returns the Double 40000 with the too-large
// message.
TEST(ConvertStringToType, ValuesGoThroughTheirTextAndNullGivesTheDefault) {
  bool ok = false;
  std::wstring message = L"kept";
  EXPECT_EQ(ConvertValueToType(Variant::Null(), rt::vbLong, 0, false, ok, message), Variant(int32_t{0}));
  EXPECT_EQ(ConvertValueToType(Variant(), rt::vbString, 0, false, ok, message), Variant(L""));
  EXPECT_FALSE(ok);
  EXPECT_EQ(message, L"kept");
  EXPECT_EQ(ConvertValueToType(Variant(12.5), rt::vbDouble, 0, false, ok, message), Variant(12.5));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ConvertValueToType(Variant(int32_t{40000}), rt::vbInteger, 0, false, ok, message), Variant(40000.0));
  EXPECT_FALSE(ok);
  EXPECT_EQ(message, L"Слишком большое число");
}

// A value without a text fails the conversion: the general error text in
// sErrMsg, or the error box naming the call; never a 0 that looks fine.
TEST(ConvertStringToType, AValueWithoutTextIsAFailedConversion) {
  // An array has no text form, so it must fail rather than read as 0.
  rt::VariantArray array;
  array.Items = {Variant(1.0)};
  for (bool returnText : {true, false}) {
    SCOPED_TRACE(returnText);
    tavtest::MessageBoxRecorder boxes;
    bool ok = true;
    std::wstring message = L"stale";
    EXPECT_TRUE(ConvertValueToType(Variant(array), rt::vbLong, 0, false, ok, message, returnText).IsNull());
    EXPECT_FALSE(ok);
    if (returnText) {
      // With the text returned, the general error 13 heading starts sMessage and no box appears.
      EXPECT_EQ(message.rfind(L"Ошибка 13 :\r\n\r\n", 0), 0u) << tavtest::Utf8(message);
      EXPECT_TRUE(boxes.Calls.empty());
    } else {
      ASSERT_EQ(boxes.Calls.size(), 1u);
      // Without it, one box appears whose text names the conversion call.
      EXPECT_EQ(boxes.Calls[0].Text.rfind(L"Ошибка 13 ConvertStringToTypeVB():", 0), 0u)
          << tavtest::Utf8(boxes.Calls[0].Text);
    }
    // The runtime error state is cleared after either path, so no pending error is left for the
    // next call.
    EXPECT_EQ(rt::ErrorState().Number, 0);
  }
}

// Either separator, blanks around the number, and a unit before or after it all read as 1.5.
TEST(Numbers, ReadWhateverDecimalSeparatorWasTyped) {
  for (const wchar_t* text : {L"1.5", L"1,5", L" 1.5 ", L"1,5 кг", L"кг 1.5"}) {
    SCOPED_TRACE(tavtest::Utf8(text));
    EXPECT_EQ(VariantToDouble(Variant(text)), 1.5);
  }
  EXPECT_EQ(VariantToDouble(Variant(2.25)), 2.25);
  EXPECT_EQ(VariantToDouble(Variant(int16_t{-7})), -7);
  // Null, Empty and text without a number all read as 0.
  EXPECT_EQ(VariantToDouble(Variant::Null()), 0);
  EXPECT_EQ(VariantToDouble(Variant()), 0);
  EXPECT_EQ(VariantToDouble(Variant(L"abc")), 0);

  // VariantToDoubleSimple reads a leading number with the user's separator ("2.5x" gives 2.5) and
  // gives -1 for True.
  EXPECT_EQ(VariantToDoubleSimple(Variant(Local(L"1c5"))), 1.5);
  EXPECT_EQ(VariantToDoubleSimple(Variant(L"2.5x")), 2.5);
  EXPECT_EQ(VariantToDoubleSimple(Variant(L"abc")), 0);
  EXPECT_EQ(VariantToDoubleSimple(Variant::Null()), 0);
  EXPECT_EQ(VariantToDoubleSimple(Variant(true)), -1);
  // The other separator: a thousands separator under the English settings.
  EXPECT_EQ(VariantToDoubleSimple(Variant(L"1,5")), IsRussianUser() ? 1.5 : 15);
}

// fromEnd picks the last number of the text ("№ 10/2020" gives 2020). A second separator ends the
// number ("1.234,5" gives 1.234), a leading separator starts one (".5" gives 0.5), and in these
// rows a minus counts only at the very start of the text ("ДТ-123" and "12-5" give positive
// numbers).
TEST(Numbers, ExtractsTheFirstOrLastNumberOfAText) {
  struct Case {
    const wchar_t* text;
    bool fromEnd;
    double value;
  } cases[] = {
      {L"ДТ-123", true, 123},     {L"ДТ-123", false, 123},    {L"№ 10/2020", false, 10},
      {L"№ 10/2020", true, 2020}, {L".5 кг", false, 0.5},     {L"1.234,5", false, 1.234},
      {L"12-5", false, 12},       {L"12-5", true, 5},         {L"x007", true, 7},
      {L"x0,5", true, 0.5},       {L"a 1,25 b", true, 1.25},  {L"-5 кг", false, -5},
      {L"-5 кг", true, -5},       {L"-abc", true, 0},         {L"", false, 0},
      {L"abc", false, 0},         {L" 7,5 ", false, 7.5},     {L"x.y", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text) + (c.fromEnd ? " from the end" : " from the start"));
    EXPECT_DOUBLE_EQ(ExtractNumber(c.text, c.fromEnd), c.value);
  }
}

// The expected separator follows the machine's locale: a comma for the Russian user, otherwise a
// dot.
TEST(Numbers, DecimalSeparators) {
  const std::wstring sep = IsRussianUser() ? L"," : L".";
  EXPECT_EQ(GetDecimalSeparator(), sep);
  // DotsToDecimalSeparator rewrites only dots, CommasToDecimalSeparator only commas, and
  // NormalizeDecimalSeparator both.
  EXPECT_EQ(DotsToDecimalSeparator(L"1.5,2"), IsRussianUser() ? L"1,5,2" : L"1.5,2");
  EXPECT_EQ(CommasToDecimalSeparator(L"1.5,2"), IsRussianUser() ? L"1.5,2" : L"1.5.2");
  EXPECT_EQ(NormalizeDecimalSeparator(L"1.5,2"), L"1" + sep + L"5" + sep + L"2");
  EXPECT_EQ(NormalizeDecimalSeparator(L""), L"");
  EXPECT_EQ(CommasToDots(L"1,5,2"), L"1.5.2");
}

// With two digits, 100.5 counts as almost equal to 100 but 101 does not, and for negative values
// as well. A first value of 0 is never almost equal, not even to 0.
TEST(Numbers, AlmostEqualIsRelativeToTheFirstValue) {
  EXPECT_FALSE(IsAlmostEqual(0, 0, 2));
  EXPECT_FALSE(IsAlmostEqual(0, 0, -5));
  EXPECT_TRUE(IsAlmostEqual(100, 100.5, 2));
  EXPECT_FALSE(IsAlmostEqual(100, 101, 2));
  EXPECT_TRUE(IsAlmostEqual(-100, -100.5, 2));
}

// Each type code falls into at most one class; numeric means integer or floating, and vbVariant is
// in none.
TEST(Types, CodesRangesAndWidths) {
  struct Case {
    int32_t type;
    bool text, boolean, date, integer, floating;
  } cases[] = {
      {rt::vbString, true, false, false, false, false},  {rt::vbBoolean, false, true, false, false, false},
      {rt::vbDate, false, false, true, false, false},    {rt::vbInteger, false, false, false, true, false},
      {rt::vbLong, false, false, false, true, false},    {rt::vbByte, false, false, false, true, false},
      {rt::vbSingle, false, false, false, false, true},  {rt::vbDouble, false, false, false, false, true},
      {rt::vbCurrency, false, false, false, false, true}, {rt::vbDecimal, false, false, false, false, true},
      {rt::vbVariant, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(IsTextType(c.type), c.text);
    EXPECT_EQ(IsBooleanType(c.type), c.boolean);
    EXPECT_EQ(IsDateType(c.type), c.date);
    EXPECT_EQ(IsIntegerType(c.type), c.integer);
    EXPECT_EQ(IsFloatType(c.type), c.floating);
    EXPECT_EQ(IsNumericType(c.type), c.integer || c.floating);
  }

  // Both bounds start at 1, so each call proves it writes both of them.
  int32_t lMin = 1, lMax = 1;
  EXPECT_TRUE(GetIntegerTypeRange(rt::vbInteger, lMin, lMax));
  EXPECT_EQ(lMin, -32768);
  EXPECT_EQ(lMax, 32767);
  EXPECT_TRUE(GetIntegerTypeRange(rt::vbLong, lMin, lMax));
  EXPECT_EQ(lMin, INT32_MIN);
  EXPECT_EQ(lMax, INT32_MAX);
  EXPECT_TRUE(GetIntegerTypeRange(rt::vbByte, lMin, lMax));
  EXPECT_EQ(lMin, 0);
  EXPECT_EQ(lMax, 255);
  EXPECT_FALSE(GetIntegerTypeRange(rt::vbDouble, lMin, lMax));
  GetRangeBySize(4, false, lMin, lMax);  // beyond 32 bits: left as it was
  EXPECT_EQ(lMax, 255);
  EXPECT_EQ(GetIntegerTypeMax(rt::vbInteger), 32767);
  EXPECT_EQ(GetIntegerTypeMax(rt::vbString), 0);
  // The value is checked against the integer range of the type; a type with no integer range is
  // never in range.
  EXPECT_TRUE(IsInTypeRange(rt::vbByte, Variant(255.0)));
  EXPECT_FALSE(IsInTypeRange(rt::vbByte, Variant(int16_t{256})));
  EXPECT_FALSE(IsInTypeRange(rt::vbByte, Variant(int16_t{-1})));
  EXPECT_FALSE(IsInTypeRange(rt::vbDouble, Variant(1.0)));

  // A String of size 0, or above 255, counts as long text.
  EXPECT_TRUE(IsLongTextField(rt::vbString, 0));
  EXPECT_TRUE(IsLongTextField(rt::vbString, 256));
  EXPECT_FALSE(IsLongTextField(rt::vbString, 255));
  EXPECT_FALSE(IsLongTextField(rt::vbLong, 0));

  // Width rows: String with the limit is capped at 32650 and takes the cap when its size is 0;
  // without the limit a size of 0 or less gives 0. The unknown type 99 gives its size back.
  struct Width {
    int32_t type;
    int16_t size;
    bool limit;
    int16_t width;
  } widths[] = {
      {rt::vbString, 0, true, 32650},     {rt::vbString, 0, false, 0},   {rt::vbString, -5, false, 0},
      {rt::vbString, 40, true, 40},       {rt::vbString, 32651, true, 32650},
      {rt::vbString, 32651, false, 32651}, {rt::vbByte, 1, true, 2},      {rt::vbInteger, 2, true, 5},
      {rt::vbLong, 4, true, 10},          {rt::vbSingle, 4, true, 11},   {rt::vbDouble, 8, true, 20},
      {rt::vbDate, 8, true, 10},          {rt::vbBoolean, 2, true, 6},   {99, 7, true, 7},
  };
  for (const Width& w : widths) {
    EXPECT_EQ(GetFieldDisplayWidth(w.type, w.size, w.limit), w.width) << w.type << " " << w.size;
  }
  // Over every size: never negative, and a larger size never a smaller width.
  for (int32_t type : {int32_t{rt::vbString}, int32_t{rt::vbByte}, int32_t{rt::vbLong},
                       int32_t{rt::vbDouble}, int32_t{rt::vbDate}, int32_t{99}}) {
    for (bool limit : {true, false}) {
      int16_t previous = 0;
      // Sweeps every int16 size. String with the limit is exempt at sizes 0 and 1, because size 0
      // gives the 32650 cap and size 1 drops back below it.
      for (int32_t size = INT16_MIN; size <= INT16_MAX; ++size) {
        const int16_t width = GetFieldDisplayWidth(type, static_cast<int16_t>(size), limit);
        ASSERT_GE(width, 0) << type << " " << size;
        if (!(type == rt::vbString && limit && (size == 0 || size == 1))) {
          ASSERT_GE(width, previous) << type << " " << size;
        }
        previous = width;
      }
    }
  }
  EXPECT_EQ(GetFieldDisplayWidth(rt::vbLong, 32767), 32767);
}

// Date defaults to empty text, Currency and Decimal default to Integer 0, and Object to Empty.
TEST(Types, DefaultsAndEmptyValues) {
  EXPECT_EQ(GetTypeDefault(rt::vbString), Variant(L""));
  EXPECT_EQ(GetTypeDefault(rt::vbDate), Variant(L""));
  EXPECT_EQ(GetTypeDefault(rt::vbBoolean), Variant(false));
  EXPECT_EQ(GetTypeDefault(rt::vbByte), Variant(uint8_t{0}));
  EXPECT_EQ(GetTypeDefault(rt::vbInteger), Variant(int16_t{0}));
  EXPECT_EQ(GetTypeDefault(rt::vbLong), Variant(int32_t{0}));
  EXPECT_EQ(GetTypeDefault(rt::vbDouble), Variant(0.0));
  EXPECT_EQ(GetTypeDefault(rt::vbSingle), Variant(0.0f));
  EXPECT_EQ(GetTypeDefault(rt::vbCurrency), Variant(int16_t{0}));
  EXPECT_EQ(GetTypeDefault(rt::vbDecimal), Variant(int16_t{0}));
  EXPECT_TRUE(GetTypeDefault(rt::vbObject).IsEmpty());

  // NullToDefault replaces only Null and keeps Empty; NullOrEmptyToDefault replaces both and keeps
  // any other value.
  EXPECT_EQ(NullToDefault(Variant::Null(), rt::vbLong), Variant(int32_t{0}));
  EXPECT_TRUE(NullToDefault(Variant(), rt::vbLong).IsEmpty());
  EXPECT_EQ(NullOrEmptyToDefault(Variant(), rt::vbLong), Variant(int32_t{0}));
  EXPECT_EQ(NullOrEmptyToDefault(Variant(L"x"), rt::vbLong), Variant(L"x"));
  EXPECT_TRUE(ZeroToNull(0).IsNull());
  EXPECT_EQ(ZeroToNull(2.5), Variant(2.5));
  // Only a numeric zero becomes Null; the text "0" and False stay as they are.
  EXPECT_TRUE(NumericZeroToNull(Variant(int16_t{0})).IsNull());
  EXPECT_TRUE(NumericZeroToNull(Variant(0.0)).IsNull());
  EXPECT_EQ(NumericZeroToNull(Variant(L"0")), Variant(L"0"));
  EXPECT_EQ(NumericZeroToNull(Variant(false)), Variant(false));
  EXPECT_EQ(NumericZeroToNull(Variant(int32_t{3})), Variant(int32_t{3}));

  // Zero numbers, empty text, False, date serial 0 and unreadable date text count as empty. The
  // text "0" for Long and the 1850 date do not.
  struct Case {
    Variant value;
    int32_t type;
    bool empty;
  } cases[] = {
      {Variant::Null(), rt::vbLong, true},      {Variant(), rt::vbString, true},
      {Variant(int32_t{0}), rt::vbLong, true},  {Variant(0.0), rt::vbInteger, true},
      {Variant(int32_t{5}), rt::vbLong, false}, {Variant(L""), rt::vbString, true},
      {Variant(L"0"), rt::vbLong, false},       {Variant(false), rt::vbBoolean, true},
      {Variant(true), rt::vbBoolean, false},    {Variant(L""), 99, true},
      {Variant(DateValue{0}), rt::vbDate, true}, {Variant(L"abc"), rt::vbDate, true},
      {Variant(DateValue{44260}), rt::vbDate, false}, {Variant(Dated(L"13.01.1850")), rt::vbDate, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(IsEmptyValue(cases[i].value, cases[i].type), cases[i].empty) << "row " << i;
  }
}

// The value is passed by reference. With the third argument a zero counts as empty, and with the
// fourth an empty String does. Impossible dates, the 1850 date and serial 0 all count as invalid
// here.
TEST(Types, EmptyOrInvalidValuesAndTheRewrittenNumberText) {
  Variant value = Variant::Null();
  EXPECT_TRUE(IsEmptyOrInvalidValue(value, rt::vbLong));
  value = Variant(0.0);
  EXPECT_TRUE(IsEmptyOrInvalidValue(value, rt::vbDouble, true));
  EXPECT_FALSE(IsEmptyOrInvalidValue(value, rt::vbDouble, false));
  value = Variant(L"0");
  EXPECT_TRUE(IsEmptyOrInvalidValue(value, rt::vbDouble, true));
  value = Variant(L"");
  EXPECT_TRUE(IsEmptyOrInvalidValue(value, rt::vbString, false, true));
  EXPECT_FALSE(IsEmptyOrInvalidValue(value, rt::vbString));
  value = Variant(Dated(L"31.02.2021"));
  EXPECT_TRUE(IsEmptyOrInvalidValue(value, rt::vbDate));
  value = Variant(Dated(L"13.01.1850"));
  EXPECT_TRUE(IsEmptyOrInvalidValue(value, rt::vbDate));
  value = Variant(DateValue{0});
  EXPECT_TRUE(IsEmptyOrInvalidValue(value, rt::vbDate));
  value = Variant(Dated(L"13.01.2020"));
  EXPECT_FALSE(IsEmptyOrInvalidValue(value, rt::vbDate));
  // A number text is rewritten with the user's separator, whichever was typed.
  for (const wchar_t* typed : {L"1.5", L"1,5"}) {
    value = Variant(typed);
    EXPECT_FALSE(IsEmptyOrInvalidValue(value, rt::vbDouble));
    EXPECT_EQ(value, Variant(Local(L"1c5")));
  }
  value = Variant(L"abc");
  EXPECT_TRUE(IsEmptyOrInvalidValue(value, rt::vbDouble, true));
  EXPECT_FALSE(IsEmptyOrInvalidValue(value, rt::vbString));
}

TEST(SmallOperations, FormatsWordsBooleansAndArithmetic) {
  // Zero formats as empty text; other numbers use the given format with the user's separator.
  EXPECT_EQ(FormatNumberOrEmpty(0, L"0.00"), L"");
  EXPECT_EQ(FormatNumberOrEmpty(1234.5, L"0.00"), Local(L"1234c50"));
  EXPECT_EQ(FormatNumberOrEmpty(1234.5), Local(L"1234c5"));
  EXPECT_EQ(HiWord(0x12345678), 0x1234);
  EXPECT_EQ(LoWord(0x12345678), 0x5678);
  // HiWord and LoWord give signed 16-bit halves, so 0xFFFF8000 splits into -1 and -32768.
  EXPECT_EQ(HiWord(static_cast<int32_t>(0xFFFF8000)), -1);
  EXPECT_EQ(LoWord(static_cast<int32_t>(0xFFFF8000)), -32768);

  EXPECT_EQ(ToBooleanNumber(Variant(L"да")), 1);
  EXPECT_EQ(ToBooleanNumber(Variant(L"нет")), 0);
  EXPECT_EQ(ToBooleanText(Variant(L"ON")), L"true");
  EXPECT_EQ(ToBooleanText(Variant::Null()), L"false");
  EXPECT_EQ(BooleanToText(true), L"true");
  EXPECT_EQ(BooleanToYesNo(true), L"Да");
  EXPECT_EQ(BooleanToYesNo(false), L"Нет");

  // Incrementing Integer 32767 widens it to Long 32768. Empty steps as Integer 0, while Null and
  // text are left unchanged.
  struct Step {
    Variant before, incremented, decremented;
  } steps[] = {
      {Variant(int16_t{5}), Variant(int16_t{6}), Variant(int16_t{4})},
      {Variant(int16_t{32767}), Variant(int32_t{32768}), Variant(int16_t{32766})},
      {Variant(1.5), Variant(2.5), Variant(0.5)},
      {Variant(), Variant(int16_t{1}), Variant(int16_t{-1})},
      {Variant::Null(), Variant::Null(), Variant::Null()},
      {Variant(L"abc"), Variant(L"abc"), Variant(L"abc")},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    Variant up = steps[i].before, down = steps[i].before;
    IncrementValue(up);
    DecrementValue(down);
    EXPECT_EQ(up, steps[i].incremented) << "row " << i;
    EXPECT_EQ(down, steps[i].decremented) << "row " << i;
  }
}

namespace {

// Sets the user's decimal separator and short date format (as the platform's
// profile of WIN.INI holds it) for as long as it lives.
class ScopedRegionalSettings {
 public:
  // Saves the current separator and short date format first, so the destructor can restore them
  // even when an ASSERT leaves the test early.
  ScopedRegionalSettings(const wchar_t* decimal, const char* shortDate) {
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_, 8);
    ::GetProfileStringA("intl", "sShortDate", "", shortDate_, sizeof shortDate_);
    ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal);
    ::WriteProfileStringA("intl", "sShortDate", shortDate);
  }
  ~ScopedRegionalSettings() {
    ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_);
    ::WriteProfileStringA("intl", "sShortDate", shortDate_);
  }

 private:
  // Eight wide characters, the size passed to GetLocaleInfoW for the saved separator.
  wchar_t decimal_[8] = {};
  char shortDate_[80] = {};
};

// The box texts as the check builds them; a box with both problems joins the two texts with a
// blank line.
const std::wstring kDecimalMessage =
    L"WINDOWS настроена так, что дробная часть чисел отделяется от целой части символом \";\"\r\n"
    L"Корректность работы программы обеспечивается только для разделителей \"точка\" и \"запятая\".";
std::wstring DateMessage(const std::wstring& format) {
  return L"В WINDOWS установлен краткий формат даты \"" + format + L"\"\r\n" +
         L"Корректность работы программы обеспечивается только для форматов \"dd.mm.yyyy\" и \"dd.mm.yy\".";
}
const std::wstring kClosing = L"\r\n\r\nРекомендуем изменить настройки WINDOWS.";

}  // namespace

// The box repeats the date format in upper case. Case alone never makes a format fail ("DD.MM.YY"
// and "dd.mm.yy" pass), and a failing format and a failing separator share a single box.
TEST(RegionalSettings, TheCheckSpeaksOnlyOfWhatDoesNotFit) {
  struct Case {
    const wchar_t* decimal;
    const char* shortDate;
    std::wstring message;  // empty: no box
  } cases[] = {
      {L",", "dd.MM.yyyy", L""},
      {L".", "dd.MM.yyyy", L""},
      {L".", "DD.MM.YY", L""},
      {L",", "d/M/yyyy", DateMessage(L"D/M/YYYY") + kClosing},
      {L";", "dd.mm.yy", kDecimalMessage + kClosing},
      {L";", "yyyy-MM-dd", kDecimalMessage + L"\r\n\r\n" + DateMessage(L"YYYY-MM-DD") + kClosing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shortDate) + " " + tavtest::Utf8(c.decimal));
    ScopedRegionalSettings settings(c.decimal, c.shortDate);
    // Confirms that the new separator took effect before judging the check.
    ASSERT_EQ(GetDecimalSeparator(), c.decimal);
    tavtest::MessageBoxRecorder boxes;
    CheckRegionalSettings();
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.Calls.empty());
      continue;
    }
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, c.message) << tavtest::Utf8(boxes.Calls[0].Text);
    // The box has only an OK button and an information icon.
    EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  }
}

// On the Russian user's machine there is no box. Any other machine is expected to have the
// "M/D/YYYY" short date format and a dot separator.
TEST(RegionalSettings, TheUsersOwnSettings) {
  tavtest::MessageBoxRecorder boxes;
  CheckRegionalSettings();
  if (IsRussianUser()) {
    EXPECT_TRUE(boxes.Calls.empty());
  } else {
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, DateMessage(L"M/D/YYYY") + kClosing) << tavtest::Utf8(boxes.Calls[0].Text);
  }
}

// A conversion takes the decimal separator the user has at its time: a
// separator changed in the regional settings is the one the next
// conversion reads by, whichever of the two was typed.
TEST(RegionalSettings, ConversionsFollowAChangedDecimalSeparator) {
  // The test needs a comma that can act as the decimal separator.
  if (!IsRussianUser()) GTEST_SKIP() << "the English settings group digits by commas: a comma is no decimal there";
  // The separator goes back to the dot after the comma, so the test also proves the third
  // conversion does not reuse the value read in the first pass.
  for (const wchar_t* decimal : {L".", L",", L"."}) {
    ScopedRegionalSettings settings(decimal, "dd.MM.yyyy");
    SCOPED_TRACE(tavtest::Utf8(decimal));
    EXPECT_EQ(GetDecimalSeparator(), decimal);
    for (const wchar_t* text : {L"1.5", L"1,5 кг", L"кг 1.5"}) {
      SCOPED_TRACE(tavtest::Utf8(text));
      EXPECT_EQ(VariantToDouble(Variant(text)), 1.5);
      EXPECT_EQ(ExtractNumber(text, true), 1.5);
    }
    // Normalizing follows the separator in force at the moment of the call.
    EXPECT_EQ(NormalizeDecimalSeparator(L"2,25"), std::wstring(L"2") + decimal + L"25");
  }
}
