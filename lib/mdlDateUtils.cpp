/*
 * Implements the date helpers over the rt runtime's date values, variants and formatting.
 * IsValidDate is the gate most functions pass through: it accepts date values and day-first date
 * texts, and VariantToDate, ParseDateWithCentury and FormatDateNormalized build on it. Two-digit
 * years are windowed in two ways: ParseDateWithCentury picks the century from the text's last two
 * digits, while NormalizeCentury moves an already split year through CenturyWindowYear. Output
 * uses the fixed dd.mm.yyyy and hh:mm patterns and the Russian and English month tables.
 */
#include "lib/mdlDateUtils.h"

#include <cmath>

#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/Locale.h"
#include "rt/Text.h"

namespace mdlDateUtils {

namespace {

constexpr wchar_t kDatePattern[] = L"dd.mm.yyyy";
constexpr wchar_t kShortDatePattern[] = L"dd.mm.yy";
constexpr wchar_t kTimePattern[] = L"hh:mm";
constexpr wchar_t kTimeWithSecondsPattern[] = L"hh:mm:ss";
constexpr int32_t kEarliestYear = 1900;

constexpr const wchar_t* kMonthsRussian[] = {L"Январь", L"Февраль", L"Март",     L"Апрель",
                                             L"Май",    L"Июнь",    L"Июль",     L"Август",
                                             L"Сентябрь", L"Октябрь", L"Ноябрь", L"Декабрь"};
constexpr const wchar_t* kMonthsEnglish[] = {L"January", L"February", L"March",     L"April",
                                             L"May",     L"June",     L"July",      L"August",
                                             L"September", L"October", L"November", L"December"};
// Keyed by the month as two digits, "01" to "12".
constexpr const wchar_t* kMonthsGenitive[] = {L"января",   L"февраля", L"марта",  L"апреля",
                                              L"мая",      L"июня",    L"июля",   L"августа",
                                              L"сентября", L"октября", L"ноября", L"декабря"};

// The year of a date placed into the century window 1990..2089 when it lies
// in 1900..2099.
int32_t CenturyWindowYear(int32_t year) {
  // Worked: 1985 has 85 < 90 and becomes 2085; 2095 has 95 >= 90 and becomes 1995; 1990 and 2089
  // stay; years outside 1900..2099 pass through.
  if (year >= 1900 && year <= 1999 && year % 100 < 90) return year + 100;
  if (year >= 2000 && year <= 2099 && year % 100 >= 90) return year - 100;
  return year;
}

}  // namespace

bool IsValidDate(const rt::Variant& vValue, bool bAllowAnyYear) {
  rt::DateValue date;
  if (!rt::IsDate(vValue) || !rt::DateOf(vValue, date)) return false;
  // Only a text gets the day check; a date value carries no written order that could put the month
  // first.
  if (const std::wstring* text = vValue.TryAs<std::wstring>()) {
    // The day must come first: the text's leading number is the day read.
    const double day = rt::LeadingNumber(rt::LTrim(*text).substr(0, 2));
    // Example: "5.01.2020" trimmed gives "5.", read as 5, which must equal the parsed day;
    // "2020-01-05" reads 20 against day 5 and fails.
    if (day != rt::SplitDate(date).Day) return false;
  }
  return bAllowAnyYear || rt::SplitDate(date).Year >= kEarliestYear;
}

bool IsEmptyDate(rt::DateValue dtValue) { return dtValue.Value == 0; }

rt::DateValue TextToDate(const std::wstring& sText) { return VariantToDate(sText); }

rt::DateValue VariantToDate(const rt::Variant& vValue) {
  rt::DateValue date;
  // Any year is allowed here, so a date before 1900 still converts; anything else gives a
  // default-constructed date value.
  if (!IsValidDate(vValue, true) || !rt::DateOf(vValue, date)) return {};
  return date;
}

rt::DateValue ParseDateWithCentury(std::wstring& sText) {
  rt::DateValue result = rt::Today();
  sText = rt::Trim(sText);
  // Seven characters or fewer, or a text that is no date, keeps today's date as the result.
  if (sText.size() <= 7 || !IsValidDate(sText, true)) return result;
  if (sText.size() == 8 || sText.size() == 10) {
    const std::wstring yy = sText.substr(sText.size() - 2);
    double year = 0;
    // A year part that is not a number counts as late and gets 19; "01.02.89" has 89 < 90 and is
    // parsed as "01.02.2089", the first six characters being kept as the day and month.
    const bool late = !rt::ParseNumber(yy, year) || std::trunc(year) >= 90;
    rt::ParseDate(sText.substr(0, 6) + (late ? L"19" : L"20") + yy, result);
    return result;
  }
  // Other lengths, such as 9 characters, are parsed as they stand with no century change.
  rt::ParseDate(sText, result);
  return result;
}

rt::Variant NormalizeCentury(rt::DateValue dtValue, const std::wstring& sResultType,
                             bool bFourDigitYear) {
  // The result type is compared case-sensitively, so "date" gives Empty.
  if (sResultType != L"Date" && sResultType != L"String") return {};
  // Built from the date's parts rather than read back from its text, so that
  // a month-first date order does not swap day and month. A value outside
  // the calendar has no text to normalise: it gives Empty, never another date.
  rt::DateParts parts;
  if (!rt::SplitDate(dtValue, parts)) return {};
  rt::DateValue date = dtValue;
  rt::MakeDate(CenturyWindowYear(parts.Year), parts.Month, parts.Day, date);
  if (sResultType == L"Date") return date;
  return rt::Format(date, bFourDigitYear ? kDatePattern : kShortDatePattern);
}

std::wstring FormatDateNormalized(const rt::Variant& vValue, bool bFourDigitYear) {
  if (!IsValidDate(vValue, true)) return {};
  rt::DateValue date;
  rt::DateOf(vValue, date);
  rt::Variant text = NormalizeCentury(date, L"String", bFourDigitYear);
  // NormalizeCentury gives Empty for a value it cannot split, which becomes the empty text here.
  return text.Is<std::wstring>() ? text.As<std::wstring>() : std::wstring();
}

rt::Variant FormatTime(const rt::Variant& vValue, bool bWithSeconds) {
  if (!rt::IsDate(vValue)) return rt::Variant::Null();
  return rt::Format(vValue, bWithSeconds ? kTimeWithSecondsPattern : kTimePattern);
}

std::wstring FormatTimeOrNow(rt::Variant& vValue, bool bWithSeconds) {
  if (!rt::IsDate(vValue)) {
    const double now = rt::Now().Value;
    // Keeps only the fractional part of now, the time of day, so the stored value is a pure time
    // whose date part is 0.
    vValue = rt::DateValue{now - std::floor(now)};
  }
  return rt::Format(vValue, bWithSeconds ? kTimeWithSecondsPattern : kTimePattern);
}

std::wstring FormatDateTime(bool bWithTime, bool bWithSeconds, rt::Variant& vValue) {
  if (!IsValidDate(vValue, true)) vValue = rt::Now();
  std::wstring pattern = kDatePattern;
  if (bWithTime) pattern += std::wstring(L" ") + (bWithSeconds ? kTimeWithSecondsPattern : kTimePattern);
  return rt::Format(vValue, pattern);
}

std::wstring DateToWordsGenitive(rt::DateValue dtValue) {
  const std::wstring day = rt::Format(dtValue, L"d");
  const std::wstring month = rt::Format(dtValue, L"mm");
  // A month text that is not two characters reads as 0 and takes the error path below.
  const double monthNumber = month.size() == 2 ? rt::LeadingNumber(month) : 0;
  if (monthNumber < 1 || monthNumber > 12) {
    // A date beyond the platform's calendar has no month to look up.
    rt::RaiseError(rt::err::InvalidCall);
    // The raised error is shown and then cleared, so the caller gets only the empty text and no
    // pending error.
    mdlErrorHandle::ShowErrorMessage(L"");
    rt::ClearError();
    return {};
  }
  const std::wstring yy = rt::Format(dtValue, L"yy");
  // A yy of "21" is above 11, so the four-digit year is formatted; "05" gives "2005" whatever the
  // century.
  const std::wstring year = rt::LeadingNumber(yy) > 11 ? rt::Format(dtValue, L"yyyy") : L"20" + yy;
  return day + L" " + kMonthsGenitive[static_cast<int>(monthNumber) - 1] + L" " + year + L"г.";
}

rt::Variant DateToWords(rt::DateValue dtValue, bool bEnglish, bool bWithYear) {
  if (bEnglish) {
    rt::DateParts parts;
    // The split only checks that the value lies within the calendar; the English text itself comes
    // from the platform's formatting.
    if (!rt::SplitDate(dtValue, parts)) return std::wstring();
    return rt::Format(dtValue, L"mmmm d") + (bWithYear ? rt::Format(dtValue, L", yyyy") : L"");
  }
  // A value outside the calendar has no day or month: the empty text, as
  // every formatting here answers a failure, never a made-up date.
  rt::DateParts parts;
  if (!rt::SplitDate(dtValue, parts)) return std::wstring();
  // The genitive from the nominative: Март gives Марта, Январь Января, Май Мая.
  std::wstring month = MonthName(static_cast<int16_t>(parts.Month));
  if (month.empty() || month.back() == L'т') {
    month += L"а";
  } else {
    month.back() = L'я';
  }
  // The day and year come from the split parts without padding, so day 5 reads "5", not "05".
  std::wstring text = rt::ToText(parts.Day) + L" " + rt::LCase(month);
  if (bWithYear) text += L" " + rt::ToText(parts.Year);
  return text;
}

std::wstring MonthName(int16_t iMonth, bool bEnglish) {
  if (iMonth < 1 || iMonth > 12) return {};
  // The range check above keeps iMonth - 1 inside 0..11 for both tables.
  return (bEnglish ? kMonthsEnglish : kMonthsRussian)[iMonth - 1];
}

bool IsLeapYear(int16_t iYear) {
  const std::wstring text = rt::ToText(iYear);
  const int lastTwo = static_cast<int>(rt::LeadingNumber(text.substr(text.size() > 2 ? text.size() - 2 : 0)));
  return lastTwo % 4 == 0 && iYear != 1900;
}

int16_t DaysInYear(int16_t iYear) { return IsLeapYear(iYear) ? 366 : 365; }

int16_t DaysInMonth(int16_t iMonth, int16_t iYear) {
  switch (iMonth) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 2:
      return IsLeapYear(iYear) ? 29 : 28;
    default:
      return 30;
  }
}

std::wstring GetDateLagMessage(const std::wstring& sDocument, const std::wstring& sDate,
                               const std::wstring& sTransferDate) {
  // An empty sTransferDate selects the current-date wording; the argument texts are inserted as
  // given, without trimming or formatting.
  return L"Дата оформления " + sDocument + L" - " + sDate + L" - отстает от " +
         (sTransferDate.empty() ? L"текущей даты" : L"даты передачи - " + sTransferDate) + L".";
}

std::wstring GetDateLeadMessage(const std::wstring& sDocument, const std::wstring& sDate,
                                const std::wstring& sTransferDate) {
  return L"Дата оформления " + sDocument + L" - " + sDate + L" - опережает " +
         (sTransferDate.empty() ? L"текущую дату" : L"дату передачи - " + sTransferDate) + L".";
}

}  // namespace mdlDateUtils
