/*
 * Checks the date helpers: reading text dates day first with a year limit, the two-digit-year
 * window 1990–2089, time and date formatting, dates in words, calendar arithmetic and the document
 * date sentences. Many texts pass through Dated, and many expectations depend on IsRussianUser, so
 * a case can hold only under one date order. Some tests check side effects as well as results: the
 * caller's string is trimmed in place, and a variable holding no date is overwritten with the
 * current moment. Values outside the calendar show exactly one error box and leave no error state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lib/mdlDateUtils.h"
#include "rt/Error.h"
#include "rt/Locale.h"
#include "support/TestSupport.h"

using namespace mdlDateUtils;
using rt::DateValue;
using rt::Variant;
using tavtest::Dated;
using tavtest::IsRussianUser;

namespace {

// Builds a DateValue through rt::MakeDate. A false return is recorded as a test failure, but the
// default date is still returned, so a bad literal fails here rather than as a confusing mismatch
// later.
DateValue Date(int year, int month, int day) {
  DateValue date;
  EXPECT_TRUE(rt::MakeDate(year, month, day, date));
  return date;
}

// Returns the wide string held in v, or the marker "<not text>", so a result that is not text
// compares unequal to any expected text instead of failing on As.
std::wstring Text(const Variant& v) { return v.Is<std::wstring>() ? v.As<std::wstring>() : L"<not text>"; }

}  // namespace

TEST(DateUtils, ValidDatesAreReadDayFirst) {
  // Under month-first settings the platform reads 05.01.2020 as 1 May, whose
  // day is not the text's leading number.
  struct Case {
    std::wstring text;
    bool anyYear, valid;
  } cases[] = {
      {Dated(L"05.01.2020"), false, IsRussianUser()},
      {Dated(L"5.01.2020"), false, IsRussianUser()},
      {Dated(L"13.01.2020"), false, true},
      {Dated(L" 13.01.2020"), false, true},
      {Dated(L"29.02.2020"), false, true},
      {Dated(L"31.02.2021"), false, false},
      {Dated(L"29.02.2021"), false, false},
      {L"2020-01-05", false, false},
      {Dated(L"12.31.2020"), false, false},
      {Dated(L"01.01.1850"), true, true},
      {Dated(L"01.01.1850"), false, false},
      {L"13.01.2020", false, IsRussianUser()},
      {L"  .  .    ", true, false},
      {L"", true, false},
      {L"abc", true, false},
  };
  // With anyYear true the year limit is lifted, so 01.01.1850 is valid only with it. The same
  // digits 13.01.2020 are always valid when passed through Dated, but raw they are valid only for
  // a Russian user.
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    EXPECT_EQ(IsValidDate(Variant(c.text), c.anyYear), c.valid);
  }
  // A date value passes without the day-first test; the year still counts.
  EXPECT_TRUE(IsValidDate(Variant(Date(2020, 1, 5))));
  EXPECT_TRUE(IsValidDate(Variant(Date(1850, 1, 1)), true));
  EXPECT_FALSE(IsValidDate(Variant(Date(1850, 1, 1)), false));
  // A bare number is not taken as a date even with anyYear true, and neither is Null.
  EXPECT_FALSE(IsValidDate(Variant(43000.0), true));
  EXPECT_FALSE(IsValidDate(Variant::Null(), true));
}

// Only the value 0 counts as empty. TextToDate and VariantToDate give 0 for an impossible date,
// Null or a time-only text, and they keep a fractional time part such as the .5 in 44260.5.
TEST(DateUtils, EmptyDateAndConversions) {
  EXPECT_TRUE(IsEmptyDate(DateValue{0}));
  EXPECT_FALSE(IsEmptyDate(DateValue{1}));
  EXPECT_EQ(TextToDate(Dated(L"13.01.2020")), Date(2020, 1, 13));
  EXPECT_EQ(TextToDate(Dated(L"01.01.1850")), Date(1850, 1, 1));
  EXPECT_EQ(TextToDate(Dated(L"31.02.2021")), DateValue{0});
  EXPECT_EQ(VariantToDate(Variant(DateValue{44260.5})), DateValue{44260.5});
  EXPECT_EQ(VariantToDate(Variant::Null()), DateValue{0});
  EXPECT_EQ(VariantToDate(Variant(L"00:00:00")), DateValue{0});
}

// Each expectation applies the window: a year ending 90–99 lands in the 1990s and one ending 00–89
// lands in the 2000s. The window applies even to a four-digit year, as 1985 becomes 2085. Text
// that gives no date yields today rather than an empty date.
TEST(DateUtils, TwoDigitYearsFallInto1990To2089) {
  const DateValue today = rt::Today();
  struct Case {
    std::wstring text;
    DateValue expected;
  } cases[] = {
      {Dated(L"31.12.89"), Date(2089, 12, 31)},
      {Dated(L"13.01.90"), Date(1990, 1, 13)},
      {Dated(L"13.02.1985"), Date(2085, 2, 13)},
      // Day first in the user's order: 01.02.95 is 1 February only there.
      {Dated(L"01.02.95"), IsRussianUser() ? Date(1995, 2, 1) : today},
      // 8 characters taken as dd.mm.yy: 1.1.20 + 2020 is no date.
      {Dated(L"1.1.2020"), today},
      {Dated(L"1.01.2020"), Date(2020, 1, 1)},
      {Dated(L"1.1.20"), today},
      {L"abcdefgh", today},
      {Dated(L"31.02.2021"), today},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    // Copied because ParseDateWithCentury takes the text by non-const reference and rewrites it,
    // as the padded case below shows.
    std::wstring text = c.text;
    EXPECT_EQ(ParseDateWithCentury(text), c.expected);
  }
  // Checked only under day-first order, where 13 is the day; month-first order would read 13 as
  // the month.
  if (IsRussianUser()) {
    std::wstring text = Dated(L"13.02.05");
    EXPECT_EQ(ParseDateWithCentury(text), Date(2005, 2, 13));
  }
  // The surrounding blanks are removed from the caller's own string.
  std::wstring padded = Dated(L"  31.12.89 ");
  ParseDateWithCentury(padded);
  EXPECT_EQ(padded, Dated(L"31.12.89"));
}

// With kind "String" the result is text; true gives a four-digit year and false a two-digit one.
// 1975 moves up to 2075 and 2095 moves down to 1995, but 1890 is returned unchanged.
TEST(DateUtils, NormalizeCenturyMovesTheYearInto1990To2089) {
  EXPECT_EQ(Text(NormalizeCentury(Date(1975, 6, 15), L"String", true)), L"15.06.2075");
  EXPECT_EQ(Text(NormalizeCentury(Date(2095, 6, 15), L"String", true)), L"15.06.1995");
  EXPECT_EQ(Text(NormalizeCentury(Date(1890, 6, 15), L"String", true)), L"15.06.1890");
  EXPECT_EQ(Text(NormalizeCentury(Date(1990, 6, 15), L"String", false)), L"15.06.90");
  EXPECT_EQ(Text(NormalizeCentury(Date(1975, 6, 15), L"String", false)), L"15.06.75");
  // Built from the date's parts: day and month stay under either date order.
  EXPECT_EQ(NormalizeCentury(DateValue{Date(1975, 6, 5).Value + 0.5}, L"Date"), Variant(Date(2075, 6, 5)));
  // The kind is compared exactly, so a lower-case "date" gives Empty.
  EXPECT_TRUE(NormalizeCentury(Date(1975, 6, 5), L"date").IsEmpty());
  // FormatDateNormalized accepts a date or date text, applies the same window, and gives "" for
  // text that is no date.
  EXPECT_EQ(FormatDateNormalized(Variant(Dated(L"15.06.1975"))), L"15.06.2075");
  EXPECT_EQ(FormatDateNormalized(Variant(Date(2095, 6, 15)), false), L"15.06.95");
  EXPECT_EQ(FormatDateNormalized(Variant(Dated(L"31.02.2021"))), L"");
}

// The default format is hh:mm and true adds seconds. Time text passes through unchanged, while
// non-time text and the bare number 0.5 give Null.
TEST(DateUtils, FormatsTimesAndDates) {
  const Variant when(DateValue{44260.588310185185});  // 05.03.2021 14:07:10
  EXPECT_EQ(FormatTime(when), Variant(L"14:07"));
  EXPECT_EQ(FormatTime(when, true), Variant(L"14:07:10"));
  EXPECT_EQ(FormatTime(Variant(L"14:07")), Variant(L"14:07"));
  EXPECT_TRUE(FormatTime(Variant(L"abc")).IsNull());
  EXPECT_TRUE(FormatTime(Variant(0.5)).IsNull());

  // Passed by reference: the first flag adds the time, and the second adds seconds only when the
  // time is shown. A valid date is left unchanged.
  Variant value = when;
  EXPECT_EQ(FormatDateTime(true, false, value), L"05.03.2021 14:07");
  EXPECT_EQ(FormatDateTime(true, true, value), L"05.03.2021 14:07:10");
  EXPECT_EQ(FormatDateTime(false, true, value), L"05.03.2021");
  EXPECT_EQ(value, when);
  value = Variant(Dated(L"13.01.2020"));
  EXPECT_EQ(FormatDateTime(false, false, value), L"13.01.2020");
}

// A variable holding no time is replaced with a time-only value (below 1.0, so no date part), and
// the returned text is that value formatted hh:mm:ss.
TEST(DateUtils, FormattingANonDateStoresTheCurrentMomentInTheCallersVariable) {
  Variant time(L"not a time");
  const std::wstring text = FormatTimeOrNow(time, true);
  ASSERT_TRUE(time.Is<DateValue>());
  EXPECT_LT(time.As<DateValue>().Value, 1.0);
  EXPECT_EQ(text, rt::Format(time, L"hh:mm:ss"));

  // For an impossible date the variable is replaced by a moment no earlier than the one taken just
  // before, so the stamp starts with today's date.
  Variant moment(Dated(L"31.02.2021"));
  const double before = rt::Now().Value;
  const std::wstring stamp = FormatDateTime(true, false, moment);
  ASSERT_TRUE(moment.Is<DateValue>());
  EXPECT_GE(moment.As<DateValue>().Value, before);
  EXPECT_EQ(stamp.substr(0, 10), rt::Format(rt::Today(), L"dd.mm.yyyy"));
}

TEST(DateUtils, DatesInWords) {
  // The genitive form appends "г.". The expected results keep 1912 and 2099 as they are but turn
  // 1905 into 2005.
  EXPECT_EQ(DateToWordsGenitive(Date(2021, 3, 5)), L"5 марта 2021г.");
  EXPECT_EQ(DateToWordsGenitive(Date(1905, 1, 1)), L"1 января 2005г.");
  EXPECT_EQ(DateToWordsGenitive(Date(2011, 11, 7)), L"7 ноября 2011г.");
  EXPECT_EQ(DateToWordsGenitive(Date(1912, 12, 31)), L"31 декабря 1912г.");
  EXPECT_EQ(DateToWordsGenitive(Date(2099, 8, 15)), L"15 августа 2099г.");

  // Default words are day, genitive month and year without "г."; false, false drops the year.
  EXPECT_EQ(DateToWords(Date(2021, 3, 5)), Variant(L"5 марта 2021"));
  EXPECT_EQ(DateToWords(Date(2021, 5, 9), false, false), Variant(L"9 мая"));
  EXPECT_EQ(DateToWords(Date(2021, 8, 1)), Variant(L"1 августа 2021"));
  EXPECT_EQ(DateToWords(Date(2021, 1, 31)), Variant(L"31 января 2021"));
  EXPECT_EQ(DateToWords(Date(2021, 6, 2), false, false), Variant(L"2 июня"));
  // The platform's month name for the user's locale (checked in rt.Locale).
  const std::wstring march = rt::Format(Date(2021, 3, 5), L"mmmm");
  // true switches to the platform month name in "month day, year" order.
  EXPECT_EQ(DateToWords(Date(2021, 3, 5), true), Variant(march + L" 5, 2021"));
  // For a non-Russian user the platform name is expected to be the English one.
  if (!IsRussianUser()) {
    EXPECT_EQ(DateToWords(Date(2021, 3, 5), true), Variant(L"March 5, 2021"));
  }
  EXPECT_EQ(DateToWords(Date(2021, 3, 5), true, false), Variant(march + L" 5"));
}

// A value outside the calendar is never turned into another date: the
// genitive words report it and give "", the other words give "", and the
// century window gives Empty.
TEST(DateUtils, ValuesBeyondTheCalendarAreNoDates) {
  // Each value lies beyond the calendar on one side or the other. The recorder is created anew for
  // each value, so exactly one box must come from the genitive call alone.
  for (double value : {1e9, -700000.0, 2958466.0, -657435.0}) {
    SCOPED_TRACE(value);
    tavtest::MessageBoxRecorder boxes;
    EXPECT_EQ(DateToWordsGenitive(DateValue{value}), L"");
    ASSERT_EQ(boxes.Calls.size(), 1u);
    // The box reports error 5 with an empty context before the colon, and the error state is
    // cleared afterwards.
    EXPECT_EQ(boxes.Calls[0].Text.rfind(L"Ошибка 5 :", 0), 0u) << tavtest::Utf8(boxes.Calls[0].Text);
    EXPECT_EQ(rt::ErrorState().Number, 0);
    EXPECT_EQ(DateToWords(DateValue{value}), Variant(L""));
    EXPECT_EQ(DateToWords(DateValue{value}, false, false), Variant(L""));
    EXPECT_EQ(DateToWords(DateValue{value}, true), Variant(L""));
    EXPECT_TRUE(NormalizeCentury(DateValue{value}, L"Date").IsEmpty());
    EXPECT_TRUE(NormalizeCentury(DateValue{value}, L"String").IsEmpty());
    // Still one box: the other calls return "" or Empty without showing anything.
    EXPECT_EQ(boxes.Calls.size(), 1u);
  }
  // The calendar's first and last days are still dates.
  EXPECT_EQ(DateToWords(Date(100, 1, 1)), Variant(L"1 января 100"));
  // 31.12.9999 is a real date and is left unchanged by the century window.
  EXPECT_EQ(DateToWords(Date(9999, 12, 31)), Variant(L"31 декабря 9999"));
  EXPECT_EQ(Text(NormalizeCentury(Date(9999, 12, 31), L"String")), L"31.12.9999");
}

TEST(DateUtils, MonthNamesAndTheCalendar) {
  // Nominative, English and genitive names of every month; the genitive of
  // the dates in words is derived from the nominative and must agree.
  const struct {
    const wchar_t *nominative, *english, *genitive;
  } months[] = {
      {L"Январь", L"January", L"января"},     {L"Февраль", L"February", L"февраля"},
      {L"Март", L"March", L"марта"},          {L"Апрель", L"April", L"апреля"},
      {L"Май", L"May", L"мая"},               {L"Июнь", L"June", L"июня"},
      {L"Июль", L"July", L"июля"},            {L"Август", L"August", L"августа"},
      {L"Сентябрь", L"September", L"сентября"}, {L"Октябрь", L"October", L"октября"},
      {L"Ноябрь", L"November", L"ноября"},    {L"Декабрь", L"December", L"декабря"},
  };
  // months is indexed from 0, hence month - 1.
  for (int16_t month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    const auto& names = months[month - 1];
    EXPECT_EQ(MonthName(month), names.nominative);
    EXPECT_EQ(MonthName(month, true), names.english);
    EXPECT_EQ(DateToWordsGenitive(Date(2021, month, 5)), std::wstring(L"5 ") + names.genitive + L" 2021г.");
    EXPECT_EQ(DateToWords(Date(2021, month, 5)), Variant(std::wstring(L"5 ") + names.genitive + L" 2021"));
  }
  // Month numbers outside 1–12 give "" in either language.
  EXPECT_EQ(MonthName(0), L"");
  EXPECT_EQ(MonthName(13, true), L"");
  // The expected leap years include 2100 and 1800 while excluding 1900.
  for (int16_t year : {2000, 2024, 2100, 1800}) EXPECT_TRUE(IsLeapYear(year)) << year;
  for (int16_t year : {1900, 2023, 2021}) EXPECT_FALSE(IsLeapYear(year)) << year;
  EXPECT_EQ(DaysInYear(2024), 366);
  EXPECT_EQ(DaysInYear(1900), 365);
  const int16_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The lengths are checked for 2021, a non-leap year; February 2020 then gives 29, and
  // out-of-range months give 30.
  for (int16_t month = 1; month <= 12; ++month) EXPECT_EQ(DaysInMonth(month, 2021), lengths[month - 1]);
  EXPECT_EQ(DaysInMonth(2, 2020), 29);
  EXPECT_EQ(DaysInMonth(13, 2020), 30);
  EXPECT_EQ(DaysInMonth(0, 2020), 30);
}

TEST(DateUtils, DocumentDateSentences) {
  // An empty third argument compares with the current date; otherwise the sentence names the
  // transfer date.
  EXPECT_EQ(GetDateLagMessage(L"ДТ", L"01.02.2021", L""),
            L"Дата оформления ДТ - 01.02.2021 - отстает от текущей даты.");
  EXPECT_EQ(GetDateLagMessage(L"ДТ", L"01.02.2021", L"03.02.2021"),
            L"Дата оформления ДТ - 01.02.2021 - отстает от даты передачи - 03.02.2021.");
  EXPECT_EQ(GetDateLeadMessage(L"ДТ", L"01.02.2021", L""),
            L"Дата оформления ДТ - 01.02.2021 - опережает текущую дату.");
  EXPECT_EQ(GetDateLeadMessage(L"ДТ", L"01.02.2021", L"03.02.2021"),
            L"Дата оформления ДТ - 01.02.2021 - опережает дату передачи - 03.02.2021.");
}
