#include "rt/Locale.h"

#include <oleauto.h>

#include <cmath>
#include <cstdio>

#include "rt/Handles.h"

namespace rt {

namespace {

unique_bstr MakeBstr(std::wstring_view text) {
  return unique_bstr(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

std::wstring TextOf(const unique_bstr& text) {
  return text ? std::wstring(text.get(), ::SysStringLen(text.get())) : std::wstring();
}

}  // namespace

bool ParseNumber(std::wstring_view text, double& out) {
  const unique_bstr s = MakeBstr(text);
  double value = 0;
  if (FAILED(::VarR8FromStr(s.get(), LOCALE_USER_DEFAULT, 0, &value))) return false;
  out = value;
  return true;
}

bool IsNumeric(const Variant& value) {
  if (value.IsEmpty() || value.IsNumeric()) return true;
  double ignored;
  if (const std::wstring* text = value.TryAs<std::wstring>()) return ParseNumber(*text, ignored);
  return false;
}

bool NumberOf(const Variant& value, double& out) {
  if (const std::wstring* text = value.TryAs<std::wstring>()) return ParseNumber(*text, out);
  if (value.IsEmpty()) {
    out = 0;
    return true;
  }
  if (!value.IsNumeric() && !value.Is<DateValue>()) return false;
  Variant converted;
  if (!ChangeType(value, vbDouble, converted)) return false;
  out = converted.As<double>();
  return true;
}

bool ParseDate(std::wstring_view text, DateValue& out) {
  // The platform's dates end with the year 9999, and Windows reads no year
  // beyond it; Wine reads 1.1.202020 as a day of the year 5412.
  size_t digits = 0;
  for (wchar_t ch : text) {
    digits = (ch >= L'0' && ch <= L'9') ? digits + 1 : 0;
    if (digits > 4) return false;
  }
  const unique_bstr s = MakeBstr(text);
  DATE value = 0;
  if (FAILED(::VarDateFromStr(s.get(), LOCALE_USER_DEFAULT, 0, &value))) return false;
  out.Value = value;
  return true;
}

bool IsDate(const Variant& value) {
  if (value.Is<DateValue>()) return true;
  DateValue ignored;
  if (const std::wstring* text = value.TryAs<std::wstring>()) return ParseDate(*text, ignored);
  return false;
}

bool DateOf(const Variant& value, DateValue& out) {
  if (const DateValue* date = value.TryAs<DateValue>()) {
    out = *date;
    return true;
  }
  if (const std::wstring* text = value.TryAs<std::wstring>()) return ParseDate(*text, out);
  double number = 0;
  if (!value.IsNumeric() || !NumberOf(value, number)) return false;
  out.Value = number;
  return true;
}

bool SplitDate(DateValue value, DateParts& out) {
  UDATE u{};
  if (!std::isfinite(value.Value) || FAILED(::VarUdateFromDate(value.Value, 0, &u))) return false;
  out.Year = u.st.wYear;
  out.Month = u.st.wMonth;
  out.Day = u.st.wDay;
  out.Hour = u.st.wHour;
  out.Minute = u.st.wMinute;
  out.Second = u.st.wSecond;
  return true;
}

DateParts SplitDate(DateValue value) {
  DateParts parts;
  SplitDate(value, parts);
  return parts;
}

bool MakeDate(int32_t year, int32_t month, int32_t day, DateValue& out) {
  UDATE u{};
  u.st.wYear = static_cast<WORD>(year);
  u.st.wMonth = static_cast<WORD>(month);
  u.st.wDay = static_cast<WORD>(day);
  DATE value = 0;
  if (year < 100 || year > 9999 || FAILED(::VarDateFromUdate(&u, 0, &value))) return false;
  out.Value = value;
  return true;
}

DateValue Now() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  st.wMilliseconds = 0;
  DATE value = 0;
  ::SystemTimeToVariantTime(&st, &value);
  return DateValue{value};
}

DateValue Today() { return DateValue{std::floor(Now().Value)}; }

namespace {

// True when the pattern has a decimal point but no fixed decimal ("0.##",
// "0.").
bool HasOnlyOptionalDecimals(std::wstring_view pattern) {
  size_t point = pattern.find(L'.');
  return point != std::wstring_view::npos &&
         pattern.find_first_not_of(L'#', point + 1) == std::wstring_view::npos;
}

}  // namespace

std::wstring Format(const Variant& value, std::wstring_view pattern) {
  // A text is formatted as the number or date that it reads as, by the
  // readers above: Wine formats the digits of a number text as they stand
  // (0,0001, where "," groups thousands, comes out as 0,001.0000).
  Variant subject = value;
  if (const std::wstring* text = value.TryAs<std::wstring>(); text && !pattern.empty()) {
    double number = 0;
    DateValue date;
    if (ParseNumber(*text, number)) {
      subject = number;
    } else if (ParseDate(*text, date)) {
      subject = date;
    }
  }
  const unique_variant in(ToPlatformVariant(subject));
  VARIANT source = in.get();  // read, not changed
  const unique_bstr format = MakeBstr(pattern);
  unique_bstr out;
  if (FAILED(::VarFormat(&source, pattern.empty() ? nullptr : format.get(), 1, 1, 0, out.addressof())))
    return {};
  std::wstring result = TextOf(out);
  // The platform leaves the decimal separator standing when the pattern
  // has no fixed decimal and no decimal is shown (12 with "0.##" or "0."
  // gives "12."); a number ends with its last digit.
  if (!result.empty() && HasOnlyOptionalDecimals(pattern) && subject.IsNumeric()) {
    const std::wstring separator = DecimalSeparator();
    if (result.back() == separator[0]) result.pop_back();
  }
  return result;
}

std::wstring DecimalSeparator() {
  std::wstring zero = Format(0.0, L"0.0");
  return zero.size() > 1 ? zero.substr(1, 1) : L".";
}

std::wstring GeneralNumberText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::wstring text(buffer, buffer + std::char_traits<char>::length(buffer));
  // Two exponent digits at least, none more than needed: 1E+16, 1E-05.
  size_t e = text.find(L'E');
  if (e != std::wstring::npos && e + 2 < text.size()) {
    size_t first = e + 2;
    while (text.size() - first > 2 && text[first] == L'0') text.erase(first, 1);
  }
  return text;
}

bool RoundDigits(double value, int32_t digits, double& out) {
  if (digits < 0) return false;
  double rounded = 0;
  if (FAILED(::VarR8Round(value, digits, &rounded))) return false;
  out = rounded;
  return true;
}

}  // namespace rt
