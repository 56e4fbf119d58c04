// Dates: which texts are dates (day first), the empty date, the century
// window of two-digit years, the fixed date and time formats, dates in words,
// month names, the calendar and the document date sentences.
#pragma once

#include <cstdint>
#include <string>

#include "rt/Variant.h"

namespace mdlDateUtils {

// A date value, or a text that the platform reads as a date whose day of the
// month is the text's leading number (day first: 05.01.2020 passes, 2020-01-05
// does not). Without bAllowAnyYear a year before 1900 does not pass.
bool IsValidDate(const rt::Variant& vValue, bool bAllowAnyYear = false);
// The empty date is date value 0 (30.12.1899 00:00:00).
bool IsEmptyDate(rt::DateValue dtValue);
// The date of a valid date text or value (any year), else the empty date.
rt::DateValue TextToDate(const std::wstring& sText);
rt::DateValue VariantToDate(const rt::Variant& vValue);
// A date text with its two-digit year put into 1990..2089 (01.02.95 gives
// 01.02.1995, 01.02.05 gives 01.02.2005, 01.02.1985 gives 01.02.2085);
// today's date for a text that is no date. sText is trimmed in place.
rt::DateValue ParseDateWithCentury(std::wstring& sText);
// The date with its year moved into 1990..2089 when it lay in 1900..2099;
// sResultType "Date" gives the date, "String" its text dd.mm.yyyy (or
// dd.mm.yy without bFourDigitYear), anything else Empty.
rt::Variant NormalizeCentury(rt::DateValue dtValue, const std::wstring& sResultType,
                             bool bFourDigitYear = true);
// NormalizeCentury as text of a valid date, else "".
std::wstring FormatDateNormalized(const rt::Variant& vValue, bool bFourDigitYear = true);

// hh:mm or hh:mm:ss of a date or time; Null when vValue is none.
rt::Variant FormatTime(const rt::Variant& vValue, bool bWithSeconds = false);
// The same; a vValue that is no date or time first becomes the current time.
std::wstring FormatTimeOrNow(rt::Variant& vValue, bool bWithSeconds = false);
// dd.mm.yyyy with bWithTime followed by hh:mm or hh:mm:ss; a vValue that is
// no valid date first becomes the current date and time.
std::wstring FormatDateTime(bool bWithTime, bool bWithSeconds, rt::Variant& vValue);

// 5 марта 2021г. (years 1900..1911 come out as 2000..2011).
std::wstring DateToWordsGenitive(rt::DateValue dtValue);
// 5 марта 2021 (bWithYear) or 5 марта; bEnglish: the platform's month name,
// March 5, 2021.
rt::Variant DateToWords(rt::DateValue dtValue, bool bEnglish = false, bool bWithYear = true);
// The month's Russian (or English) name; "" outside 1..12.
std::wstring MonthName(int16_t iMonth, bool bEnglish = false);

// The year's last two digits divisible by 4, except 1900.
bool IsLeapYear(int16_t iYear);
int16_t DaysInYear(int16_t iYear);
// 30 for numbers outside 1..12.
int16_t DaysInMonth(int16_t iMonth, int16_t iYear);

// "Дата оформления <doc> - <date> - отстает от даты передачи - <transfer>."
// ("текущей даты" without a transfer date) and "... - опережает дату
// передачи - <transfer>." ("текущую дату").
std::wstring GetDateLagMessage(const std::wstring& sDocument, const std::wstring& sDate,
                               const std::wstring& sTransferDate);
std::wstring GetDateLeadMessage(const std::wstring& sDocument, const std::wstring& sDate,
                                const std::wstring& sTransferDate);

}  // namespace mdlDateUtils
