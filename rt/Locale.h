// The platform's locale-aware number and date services (oleaut32 with the
// user's locale), in one place: the numeric and date tests are the very
// conversions that read the value, so a test never accepts a text that the
// conversion then refuses. Formatting by pattern is VarFormat.
//
// Where Wine's oleaut32 answers otherwise than Windows, or than a number
// field must show, the wrapper corrects it (each at its place in Locale.cpp):
//   * years beyond 9999 are no dates (Wine reads 1.1.202020 as 5412);
//   * a text is formatted as the number or date it reads as (Wine formats
//     the digits of a number text as typed: 0,0001 comes out as 0,001.0000
//     where "," groups thousands);
//   * no decimal separator is left standing when the pattern has no fixed
//     decimal and none is shown (12 with "0.##" or "0." gives 12, not "12.",
//     which Windows gives too).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/Variant.h"

namespace rt {

// Text to number by the user's number format (VarR8FromStr): decimal
// separator, thousands separators, sign, currency sign, exponent, &H/&O.
// False when the text is not such a number; out keeps its value then.
bool ParseNumber(std::wstring_view text, double& out);

// The old run time's numeric test: Empty, numbers and booleans are numeric,
// a text when ParseNumber reads it, nothing else (Null, dates, arrays...).
bool IsNumeric(const Variant& value);
// The value as a double: numbers and booleans as they are, texts through
// ParseNumber, dates as their day count. False for anything else.
bool NumberOf(const Variant& value, double& out);

// Text to date by the user's date order (VarDateFromStr). False when the
// text is not a date; out keeps its value then. As on Windows, a full stop
// separates the parts of a date only where it is the user's date separator
// (Russian); elsewhere it separates hours and minutes (English: 13.02.05 is
// a time, 05.01.2020 no date at all).
bool ParseDate(std::wstring_view text, DateValue& out);
// The old run time's date test: dates, and texts that ParseDate reads.
bool IsDate(const Variant& value);
// The value as a date: dates as they are, texts through ParseDate, numbers
// as day counts. False for anything else.
bool DateOf(const Variant& value, DateValue& out);

// The parts of a date value.
struct DateParts {
  int32_t Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0;
};
DateParts SplitDate(DateValue value);
// The same; false (and out untouched) for a value outside the platform's
// calendar (1.1.100 to 31.12.9999) or no number at all.
bool SplitDate(DateValue value, DateParts& out);
// The date of a day (Month and Day may run over, as the platform allows).
bool MakeDate(int32_t year, int32_t month, int32_t day, DateValue& out);
// Now and today (the local clock).
DateValue Now();
DateValue Today();

// The value formatted with a pattern of the old run time's Format (VarFormat
// with the user's locale). An empty pattern gives the general text (CStr).
// Empty when the value cannot be formatted.
std::wstring Format(const Variant& value, std::wstring_view pattern);

// The user's decimal separator: the second character of 0 formatted "0.0".
std::wstring DecimalSeparator();

// A double as its general number text with up to 15 significant digits and
// the full stop as decimal point, whatever the regional settings (what the
// old run time's Str gives, without the sign blank); LeadingNumber reads it
// back.
std::wstring GeneralNumberText(double value);

// The platform's rounding to digits decimals (VarR8Round); false for a
// negative number of digits.
bool RoundDigits(double value, int32_t digits, double& out);

}  // namespace rt
