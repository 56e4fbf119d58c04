/*
 * Checks the run-time's locale-dependent number and date handling under the Russian or the English
 * user settings, the only two the tests accept. Expected number texts pass through Local so that c
 * and g become the user's separators. Date patterns with literal separators must give the same
 * text under both settings. Parsing, the numeric and date tests, and the conversions are checked
 * to agree case by case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rt/Locale.h"
#include "support/TestSupport.h"

using rt::DateValue;
using rt::Variant;
using tavtest::Dated;
using tavtest::IsRussianUser;
using tavtest::Local;

namespace {

std::wstring LocaleText(LCTYPE type) {
  // The buffer is zeroed so that a failed lookup returns an empty string.
  wchar_t buffer[80] = {};
  ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 80);
  return buffer;
}

}  // namespace

TEST(Locale, TheTestsRunUnderTheRussianOrTheEnglishUser) {
  const LCID lcid = ::GetUserDefaultLCID();
  EXPECT_TRUE(lcid == 0x0419 || lcid == 0x0409) << std::hex << lcid;
  EXPECT_EQ(rt::DecimalSeparator(), IsRussianUser() ? L"," : L".");
}

TEST(Locale, FormatsNumbersByEveryPatternTheLibraryUses) {
  // A half rounds up, so 1.25 gives 1c3. A 0 among the decimals is required and a # is optional,
  // so 0.000### shows 0.0005 with four decimals. A backslash marks a literal character, and 0000
  // pads to four digits, so 65 gives &#0065;. An empty pattern gives the plain number with the
  // user's separator.
  struct Case {
    double value;
    const wchar_t* pattern;
    const wchar_t* expected;  // c: decimal separator, g: group separator
  } cases[] = {
      {0, L"0.0", L"0c0"},
      {1.25, L"0.0", L"1c3"},
      {-3, L"0.0", L"-3c0"},
      {0, L"###,###,###0", L"0"},
      {999, L"###,###,###0", L"999"},
      {1234567.891, L"###,###,###0", L"1g234g568"},
      {-1234567.891, L"###,###,###0", L"-1g234g568"},
      {1234.5, L"###,###,###0.000", L"1g234c500"},
      {0.0005, L"###,###,###0.000###", L"0c0005"},
      {0.0005, L"###,###,###0.000000", L"0c000500"},
      {1.5, L"###,###,###0.00####", L"1c50"},
      {1.23456, L"###,###,###0.00####", L"1c23456"},
      {12.5, L"###,###,###0.######", L"12c5"},
      // No dangling separator when every decimal is optional and none shows.
      {12.0000001, L"###,###,###0.######", L"12"},
      {0, L"###,###,###0.##", L"0"},
      {1234, L"###,###,###0.##", L"1g234"},
      {-1.4, L"###,###,###0.", L"-1"},
      {1000000000000000, L"###,###,###0", L"1g000g000g000g000g000"},
      {1066, L"\\&\\#0000\\;", L"&#1066;"},
      {65, L"\\&\\#0000\\;", L"&#0065;"},
      {1234.5, L"", L"1234c5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.pattern) + " " + std::to_string(c.value));
    EXPECT_EQ(rt::Format(c.value, c.pattern), Local(c.expected));
  }
}

TEST(Locale, FormatsDatesAndTimesAlikeUnderEitherSettings) {
  const DateValue date{44260.588310185185};  // 05.03.2021 14:07:10
  // mm right after hh means minutes and means the month elsewhere, so hh:mm gives 14:07 and mm
  // alone gives 03. The fraction .588310185185 of a day is 50830 seconds, which is 14:07:10.
  struct Case {
    const wchar_t* pattern;
    const wchar_t* expected;
  } cases[] = {
      {L"dd.mm.yyyy", L"05.03.2021"}, {L"dd.mm.yy", L"05.03.21"},  {L"hh:mm", L"14:07"},
      {L"hh:mm:ss", L"14:07:10"},     {L"d", L"5"},                {L"mm", L"03"},
      {L"yy", L"21"},                 {L"yyyy", L"2021"},          {L", yyyy", L", 2021"},
      {L"dd.mm.yyyy hh:mm", L"05.03.2021 14:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.pattern));
    EXPECT_EQ(rt::Format(date, c.pattern), c.expected);
  }
  // mmmm gives the month name from the user's settings.
  EXPECT_EQ(rt::Format(date, L"mmmm d"), LocaleText(LOCALE_SMONTHNAME3) + L" 5");
  if (!IsRussianUser()) {
    EXPECT_EQ(rt::Format(date, L"mmmm d"), L"March 5");
  }
  // Day 0 is 30.12.1899 at midnight.
  EXPECT_EQ(rt::Format(DateValue{0}, L"dd.mm.yyyy hh:mm:ss"), L"30.12.1899 00:00:00");
}

TEST(Locale, FormatsATextAsTheNumberOrDateItReads) {
  // Read by the user's settings first, then formatted: thousands separators
  // and leading zeros of the text do not leak into the result.
  EXPECT_EQ(rt::Format(Local(L"0c0001"), L"###,###,###0.0000##"), Local(L"0c0001"));
  EXPECT_EQ(rt::Format(Local(L"-0c0004"), L"0.00"), Local(L"-0c00"));
  EXPECT_EQ(rt::Format(Local(L"1234c5"), L"###,###,###0.00"), Local(L"1g234c50"));
  EXPECT_EQ(rt::Format(Dated(L"05.03.2021 14:07:09"), L"hh:mm"), L"14:07");
  // A text that reads as a time alone gets zero seconds. A text that reads as neither number nor
  // date passes through unchanged.
  EXPECT_EQ(rt::Format(L"14:07", L"hh:mm:ss"), L"14:07:00");
  EXPECT_EQ(rt::Format(L"abc", L"0.00"), L"abc");
}

TEST(Locale, TheNumericTestAndTheConversionAgree) {
  // Leading and trailing spaces, group separators, exponents and &H hexadecimal count as numbers.
  // A second decimal point or a trailing unit does not.
  struct Case {
    std::wstring text;
    bool numeric;
    double value;
  } cases[] = {
      {Local(L"1c5"), true, 1.5},        {Local(L" -12c75 "), true, -12.75},
      {Local(L"1g234c5"), true, 1234.5}, {L"1e3", true, 1000},
      {L"&H10", true, 16},               {L"abc", false, 0},
      {L"", false, 0},                   {L"1.5.5", false, 0},
      {L"12 кг", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    double value = -1;
    EXPECT_EQ(rt::IsNumeric(Variant(c.text)), c.numeric);
    EXPECT_EQ(rt::ParseNumber(c.text, value), c.numeric);
    EXPECT_EQ(rt::NumberOf(Variant(c.text), value), c.numeric);
    if (c.numeric) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
  // The other separator is no decimal point of the user's settings.
  double value = 0;
  EXPECT_EQ(rt::ParseNumber(L"1.5", value) && value == 1.5, !IsRussianUser());
  // An empty Variant and a Boolean count as numeric, while Null and a date do not.
  EXPECT_TRUE(rt::IsNumeric(Variant()));
  EXPECT_TRUE(rt::IsNumeric(Variant(true)));
  EXPECT_FALSE(rt::IsNumeric(Variant::Null()));
  EXPECT_FALSE(rt::IsNumeric(Variant(DateValue{1})));
}

TEST(Locale, ReadsDatesInTheUsersDateOrder) {
  // 13.01.2020 can only be day first; 05.01.2020 is read in the user's order.
  // Where the full stop is no date separator it separates hours and minutes,
  // as on Windows.
  struct Case {
    std::wstring text;
    bool date;
    int day, month, year;
  } cases[] = {
      {Dated(L"13.01.2020"), true, 13, 1, 2020},
      {Dated(L"31.12.1989"), true, 31, 12, 1989},
      {Dated(L"05.01.2020"), true, IsRussianUser() ? 5 : 1, IsRussianUser() ? 1 : 5, 2020},
      {L"2020-01-05", true, 5, 1, 2020},
      {L"13.01.2020", IsRussianUser(), 13, 1, 2020},
      {Dated(L"31.02.2021"), false, 0, 0, 0},
      {Dated(L"29.02.2021"), false, 0, 0, 0},
      {L"  .  .    ", false, 0, 0, 0},
      {L"", false, 0, 0, 0},
      {L"abc", false, 0, 0, 0},
  };
  // The raw 13.01.2020 is a date only under the Russian settings. 29.02 is refused in 2021, which
  // has no leap day.
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    DateValue date{-1};
    ASSERT_EQ(rt::ParseDate(c.text, date), c.date);
    EXPECT_EQ(rt::IsDate(Variant(c.text)), c.date);
    if (!c.date) continue;
    const rt::DateParts parts = rt::SplitDate(date);
    EXPECT_EQ(parts.Day, c.day);
    EXPECT_EQ(parts.Month, c.month);
    EXPECT_EQ(parts.Year, c.year);
  }
  DateValue time;
  ASSERT_TRUE(rt::ParseDate(L"00:00:00", time));
  // A time alone has no date part, so midnight is 0.
  EXPECT_EQ(time.Value, 0);
  EXPECT_TRUE(rt::IsDate(Variant(DateValue{0})));
  // A plain number is no date, though a date Variant of 0 is.
  EXPECT_FALSE(rt::IsDate(Variant(43000.0)));
}

TEST(Locale, SplitsAndMakesDates) {
  DateValue date;
  ASSERT_TRUE(rt::MakeDate(2021, 3, 5, date));
  // 44260 days after 30.12.1899 is 05.03.2021.
  EXPECT_EQ(date.Value, 44260);
  const rt::DateParts parts = rt::SplitDate(DateValue{44260.588310185185});
  EXPECT_EQ(parts.Hour, 14);
  EXPECT_EQ(parts.Minute, 7);
  EXPECT_EQ(parts.Second, 10);
  EXPECT_EQ(rt::Today().Value, std::floor(rt::Now().Value));
}

// The text uses a full stop whatever the settings. It switches to E notation, with a sign and two
// exponent digits, for 1e16 and 1e-5.
TEST(Locale, GeneralNumberTextIsTheSameUnderEitherSettings) {
  struct Case {
    double value;
    const wchar_t* text;
  } cases[] = {
      {100.99999999999999, L"101"}, {1.005, L"1.005"}, {-2.5, L"-2.5"},
      {1e16, L"1E+16"},             {1e-5, L"1E-05"},  {0, L"0"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::GeneralNumberText(c.value), c.text) << c.value;
  double r = 0;
  EXPECT_TRUE(rt::RoundDigits(1.0000000000000002, 2, r));
  EXPECT_EQ(r, 1.0);
  // A negative digit count is refused.
  EXPECT_FALSE(rt::RoundDigits(25, -1, r));
}

// 9999 is the last year accepted; five or six digits go past it.
TEST(Locale, RefusesYearsBeyond9999) {
  DateValue date;
  EXPECT_FALSE(rt::ParseDate(Dated(L"1.1.202020"), date));
  EXPECT_FALSE(rt::ParseDate(Dated(L"1.1.10000"), date));
  EXPECT_TRUE(rt::ParseDate(Dated(L"1.1.9999"), date));
}
