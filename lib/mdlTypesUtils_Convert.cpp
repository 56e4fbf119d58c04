// Value conversion, rounding, type information and the regional settings check.
#include <windows.h>
// after windows.h, which it needs
#include <oleauto.h>

#include <algorithm>
#include <cmath>

#include "lib/mdlDateUtils.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlINIUtils.h"
#include "lib/mdlStringUtils.h"
#include "lib/mdlTypesUtils.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/Locale.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlTypesUtils {

// ---- Type codes ----

bool IsTextType(int32_t lVarType) { return lVarType == rt::vbString; }
bool IsBooleanType(int32_t lVarType) { return lVarType == rt::vbBoolean; }
bool IsDateType(int32_t lVarType) { return lVarType == rt::vbDate; }
bool IsIntegerType(int32_t lVarType) {
  return lVarType == rt::vbInteger || lVarType == rt::vbLong || lVarType == rt::vbByte;
}
bool IsFloatType(int32_t lVarType) {
  return lVarType == rt::vbSingle || lVarType == rt::vbDouble || lVarType == rt::vbCurrency ||
         lVarType == rt::vbDecimal;
}
bool IsNumericType(int32_t lVarType) { return IsIntegerType(lVarType) || IsFloatType(lVarType); }

// ---- Conversions ----

namespace {

// The empty date mask of the date entry fields.
constexpr wchar_t kEmptyDateMask[] = L"  .  .    ";

// Every `from` replaced by the decimal separator read by the caller; the
// conversions read it once and hand it down.
std::wstring ToSeparator(const std::wstring& sText, wchar_t from, const std::wstring& separator) {
  // When the separator already is `from` the text is returned without a replace.
  if (separator == std::wstring(1, from)) return sText;
  return rt::ReplaceAll(sText, std::wstring(1, from), separator);
}

// Dots, then commas, to the separator.
std::wstring NormalizeTo(const std::wstring& sText, const std::wstring& separator) {
  // Both marks become the separator, so "1,234.5" under a comma separator becomes "1,234,5", which
  // no longer parses as one number.
  return ToSeparator(ToSeparator(sText, L'.', separator), L',', separator);
}

// Declared ahead so VariantToDouble and ExtractNumber can use it, with the separator read once by
// their caller.
double ExtractNumberWith(const std::wstring& sText, bool bFromEnd, const std::wstring& separator);

}  // namespace

namespace {

// A conversion that failed at run time (the error state holds why), as
// ConvertStringToTypeVB reports it: the general error text in sErrMsg, or
// shown in the error box naming the call; Null and bOK false.
rt::Variant ConversionFailed(const std::wstring& sText, bool& bOK, std::wstring& sErrMsg,
                             bool bReturnErrorText) {
  if (bReturnErrorText)
    sErrMsg = mdlErrorHandle::GetErrorMessage(L"");
  else
    mdlErrorHandle::ShowErrorMessage(L"ConvertStringToTypeVB(" + sText + L")");
  // Clearing after reporting keeps this failure from being seen again by later error checks.
  rt::ClearError();
  bOK = false;
  return rt::Variant::Null();
}

// Unlike the integer above-maximum case, this gives Null rather than the number, since no double
// holds it.
rt::Variant TooLarge(bool& bOK, std::wstring& sErrMsg) {
  bOK = false;
  sErrMsg = L"Слишком большое число";
  return rt::Variant::Null();
}

}  // namespace

rt::Variant ConvertStringToTypeVB(const std::wstring& sText, int32_t lVarType, int16_t iMaxLen,
                                  bool bAllowAnyYear, bool& bOK, std::wstring& sErrMsg,
                                  bool bReturnErrorText) {
  bOK = true;
  sErrMsg.clear();
  if (IsTextType(lVarType)) {
    // A positive iMaxLen is the limit and 0 or less means none; "abcdef" with iMaxLen 4 gives
    // "abcd" with bOK false and the length message.
    if (iMaxLen > 0 && static_cast<size_t>(iMaxLen) < sText.size()) {
      bOK = false;
      sErrMsg = L"Слишком длинный текст";
      return sText.substr(0, static_cast<size_t>(iMaxLen));
    }
    return sText;
  }
  if (IsDateType(lVarType)) {
    // A text that is not a valid date but is empty or the blank mask still gives Null, yet with
    // bOK true and no message, so a cleared date field is not an error.
    if (mdlDateUtils::IsValidDate(sText, bAllowAnyYear)) return mdlDateUtils::TextToDate(sText);
    if (!sText.empty() && sText != kEmptyDateMask) {
      bOK = false;
      sErrMsg = L"Неверная дата";
    }
    return rt::Variant::Null();
  }
  // A boolean conversion never fails, so bOK stays true and sErrMsg stays empty.
  if (IsBooleanType(lVarType)) return ToBoolean(sText);
  // A number too large for any value (1e400, hundreds of digits) is too
  // large for every numeric type, not a 0 or the digits before an exponent.
  if (IsIntegerType(lVarType)) {
    bool overflow = false;
    // The leading number is cut toward zero, so "12.7" gives 12 and "-3.9" gives -3; only overflow
    // of the double itself goes to TooLarge.
    const double value = std::trunc(rt::LeadingNumber(sText, &overflow));
    if (overflow) return TooLarge(bOK, sErrMsg);
    // Only the upper bound is checked, and the value is still returned: Byte (max 255) with "300"
    // gives 300 with bOK false.
    if (value > GetIntegerTypeMax(lVarType)) {
      bOK = false;
      sErrMsg = L"Слишком большое число";
    }
    return value;
  }
  if (IsFloatType(lVarType)) {
    bool overflow = false;
    // The overflow probe reads the trimmed text with commas as dots and discards the number; the
    // value returned comes from VariantToDouble on the untouched text.
    rt::LeadingNumber(CommasToDots(rt::Trim(sText)), &overflow);
    if (overflow) return TooLarge(bOK, sErrMsg);
    return VariantToDouble(sText);
  }
  // Any other type code passes the text through unchanged with bOK true.
  return sText;
}

rt::Variant ConvertValueToType(const rt::Variant& vValue, int32_t lVarType, int16_t iMaxLen,
                               bool bAllowAnyYear, bool& bOK, std::wstring& sErrMsg,
                               bool bReturnErrorText) {
  // This early return leaves bOK and sErrMsg untouched, so the caller must set them before the
  // call if it reads them.
  if (vValue.IsNull() || vValue.IsEmpty()) return GetTypeDefault(lVarType);
  rt::Variant text;
  if (!rt::ChangeType(vValue, rt::vbString, text)) {
    // An object or an array has no text: the conversion fails as a whole.
    rt::RaiseError(rt::err::TypeMismatch);
    return ConversionFailed(L"", bOK, sErrMsg, bReturnErrorText);
  }
  return ConvertStringToTypeVB(text.As<std::wstring>(), lVarType, iMaxLen, bAllowAnyYear, bOK,
                               sErrMsg, bReturnErrorText);
}

int16_t ToBooleanNumber(const rt::Variant& vValue) { return ToBoolean(vValue) ? 1 : 0; }
std::wstring ToBooleanText(const rt::Variant& vValue) { return BooleanToText(ToBoolean(vValue)); }
std::wstring BooleanToText(bool bValue) { return bValue ? L"true" : L"false"; }
std::wstring BooleanToYesNo(bool bValue) { return bValue ? L"Да" : L"Нет"; }

double VariantToDouble(const rt::Variant& vValue) {
  if (vValue.IsNull() || vValue.IsEmpty()) return 0;
  const std::wstring separator = GetDecimalSeparator();
  // Normalizing first lets "1.5" and "1,5" both parse under either separator; only when the whole
  // text is not a number is one searched for inside it.
  const std::wstring s = NormalizeTo(rt::CStr(vValue), separator);
  double value = 0;
  if (rt::ParseNumber(s, value)) return value;
  return ExtractNumberWith(s, false, separator);
}

double VariantToDoubleSimple(const rt::Variant& vValue) {
  if (vValue.IsNull()) return 0;
  double value = 0;
  // A value the platform counts as numeric uses its own number; only other values fall back to the
  // leading number of their text.
  if (rt::IsNumeric(vValue)) return rt::NumberOf(vValue, value) ? value : 0;
  return rt::LeadingNumber(rt::CStr(vValue));
}

double ExtractNumber(const std::wstring& sText, bool bFromEnd) {
  if (sText.empty()) return 0;
  return ExtractNumberWith(sText, bFromEnd, GetDecimalSeparator());
}

namespace {

double ExtractNumberWith(const std::wstring& sText, bool bFromEnd, const std::wstring& separator) {
  if (sText.empty()) return 0;
  double value = 0;
  // A text that is a number as a whole is taken at once; the character scan below is only for
  // numbers inside other text.
  if (rt::ParseNumber(NormalizeTo(rt::Trim(sText), separator), value)) return value;

  const auto isDigit = [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; };
  const size_t n = sText.size();
  std::wstring number;  // built in scanning order: right to left from the end
  bool separatorSeen = false, digitSeen = false;
  // k counts scanned characters and i is the text position, so from the end the digits are
  // collected back to front and reversed after the loop.
  for (size_t k = 0; k < n; ++k) {
    const size_t i = bFromEnd ? n - 1 - k : k;
    const wchar_t ch = sText[i];
    if (isDigit(ch)) {
      number += ch;
      digitSeen = true;
    } else if (ch == L'.' || ch == L',') {
      // A second decimal mark ends the number, so at most one separator is ever taken.
      if (separatorSeen) break;
      if (digitSeen) {
        number += ch;
        separatorSeen = true;
      } else if (i + 1 < n && isDigit(sText[i + 1])) {
        number += std::wstring{L'0', ch};
        separatorSeen = digitSeen = true;
      }
    } else if (ch == L'-' && i == 0) {
      // From the start the sign opens the number; from the end it closes a
      // number that runs up to it (-5 кг gives -5).
      if (bFromEnd) {
        number += ch;
      } else {
        // At position 0 nothing has been collected yet, so the number simply starts as the sign.
        number = L"-";
      }
    } else if (digitSeen) {
      // Other characters are skipped until a digit is seen and end the number after it: "ДТ-123"
      // from the end collects 3, 2, 1 and stops at the hyphen, which is not at position 0, then
      // reverses to 123.
      break;
    }
  }
  if (number.empty()) return 0;
  // The collected marks may be dots or commas; normalizing makes them the separator that
  // ParseNumber expects.
  number = NormalizeTo(number, separator);
  if (bFromEnd) {
    std::reverse(number.begin(), number.end());
    // After reversal, leading zeros are dropped unless a zero is directly followed by the
    // separator: "007" gives "7", "0,5" is kept.
    while (!number.empty() && number[0] == L'0' &&
           !(number.size() > 1 && number.substr(1, 1) == separator))
      number.erase(0, 1);
  }
  return rt::ParseNumber(number, value) ? value : 0;
}

}  // namespace

// ---- Decimal separators ----

std::wstring GetDecimalSeparator() { return rt::DecimalSeparator(); }

std::wstring DotsToDecimalSeparator(const std::wstring& sText) {
  // An empty text is returned at once without reading the regional setting.
  return sText.empty() ? sText : ToSeparator(sText, L'.', GetDecimalSeparator());
}
std::wstring CommasToDecimalSeparator(const std::wstring& sText) {
  return sText.empty() ? sText : ToSeparator(sText, L',', GetDecimalSeparator());
}
std::wstring NormalizeDecimalSeparator(const std::wstring& sText) {
  return sText.empty() ? sText : NormalizeTo(sText, GetDecimalSeparator());
}
std::wstring CommasToDots(const std::wstring& sText) { return rt::ReplaceAll(sText, L",", L"."); }

// ---- Rounding ----

namespace {

// A double read back from its general number text: binary noise such as
// 100.99999999999999 becomes 101.
double Denoised(double value) { return rt::LeadingNumber(rt::GeneralNumberText(value)); }

}  // namespace

rt::Variant RoundHalfUp(const rt::Variant& vValue, int16_t iDigits) {
  if (vValue.IsNull()) return rt::Variant::Null();
  auto handler = [] {
    rt::MsgBox(L"Ошибка округления.", MB_OK);
    return rt::Variant::Null();
  };
  double d = 0;
  if (!rt::NumberOf(vValue, d)) return handler();
  const double p = std::pow(10.0, iDigits);
  // Adding 0.5 to the scaled absolute value and flooring gives half away from zero: 2.5 at 0
  // digits gives floor(3.0) = 3 and -2.5 gives -3.
  const double scaled = std::fabs(d) * p + 0.5;
  if (!std::isfinite(scaled)) return handler();  // overflow
  // 1.005 at 2 digits scales to 100.49999999999999 + 0.5 = 100.99999999999999, which denoises to
  // 101 and floors to 101, so the result is 1.01 and not 1.
  const double a = Denoised(scaled);
  double r = (d < 0 ? -1 : 1) * std::floor(a) / p;
  // When the result prints the same as the input, the input's exact double is kept so the division
  // by p adds no new binary noise.
  if (rt::GeneralNumberText(d) == rt::GeneralNumberText(r)) r = d;
  // The final RoundDigits trims the quotient to iDigits; a non-finite result or a failed trim goes
  // to the same message and Null.
  if (!std::isfinite(r) || !rt::RoundDigits(r, iDigits, r)) return handler();
  return r;
}

rt::Variant RoundUp(const rt::Variant& vValue, int16_t iDigits, bool bRoundNormally) {
  if (vValue.IsNull()) return rt::Variant::Null();
  rt::Variant rounded = RoundHalfUp(vValue, iDigits);
  // A Null here means RoundHalfUp already failed and showed its message, so it is passed on as is.
  if (bRoundNormally || rounded.IsNull()) return rounded;
  double r = rounded.As<double>(), d = 0;
  rt::NumberOf(vValue, d);
  // When half-up rounding went down, one unit of the last digit is added: 1.231 rounds to 1.23,
  // below 1.231, so 1.24; -1.236 rounds to -1.24, below -1.236, so -1.23.
  if (Denoised(r) < Denoised(d)) {
    // The step up is rounded again, so that 1.23 + 0.01 stays 1.24.
    rt::RoundDigits(r + std::pow(0.1, iDigits), iDigits, r);
  }
  return r;
}

bool IsAlmostEqual(double dValue1, double dValue2, int16_t iDigits) {
  // The tolerance is relative to dValue1: 100 and 100.5 at 2 digits compare against 1 and are
  // almost equal.
  return std::fabs(dValue1 - dValue2) < std::fabs(dValue1 / std::pow(10.0, iDigits));
}

// ---- Types: ranges, widths, defaults, empty values ----

void GetRangeBySize(int16_t iBytes, bool bSigned, int32_t& lMin, int32_t& lMax) {
  // Four unsigned bytes would give a maximum of 4294967295, which int32_t cannot hold, so the
  // outputs keep whatever they held before.
  if (iBytes < 1 || iBytes > 4 || (iBytes == 4 && !bSigned)) return;  // beyond 32 bits
  // span is 2^(bits-1) when signed and 2^bits when not: 2 signed bytes give -32768..32767 and 1
  // unsigned byte 0..255.
  const int64_t span = int64_t{1} << (8 * iBytes - (bSigned ? 1 : 0));
  lMax = static_cast<int32_t>(span - 1);
  lMin = bSigned ? static_cast<int32_t>(-span) : 0;
}

bool GetIntegerTypeRange(int32_t lVarType, int32_t& lMin, int32_t& lMax) {
  switch (lVarType) {
    case rt::vbInteger: GetRangeBySize(2, true, lMin, lMax); return true;
    case rt::vbLong: GetRangeBySize(4, true, lMin, lMax); return true;
    case rt::vbByte: GetRangeBySize(1, false, lMin, lMax); return true;
    default: return false;
  }
}

int32_t GetIntegerTypeMax(int32_t lVarType) {
  int32_t lMin = 0, lMax = 0;
  // Any non-integer type code gives a maximum of 0.
  return GetIntegerTypeRange(lVarType, lMin, lMax) ? lMax : 0;
}

bool IsInTypeRange(int32_t lVarType, const rt::Variant& vValue) {
  int32_t lMin = 0, lMax = 0;
  double value = 0;
  // The comparison is on doubles, so a fraction inside the bounds passes (3.5 for Integer) and
  // 255.5 for Byte does not.
  return GetIntegerTypeRange(lVarType, lMin, lMax) && rt::NumberOf(vValue, value) &&
         lMin <= value && value <= lMax;
}

bool IsLongTextField(int32_t lVarType, int32_t lSize) {
  return IsTextType(lVarType) && (lSize == 0 || lSize >= 256);
}

int16_t GetFieldDisplayWidth(int32_t lVarType, int16_t iSize, bool bLimitText) {
  // Widths are never negative, and a field that needs more than the 16-bit
  // result holds gets the largest width rather than a wrapped one.
  const int16_t size = std::max<int16_t>(iSize, 0);
  // A text of 1 to 32650 characters keeps its size; 0 (unlimited) or more than 32650 gives 32650
  // when bLimitText, else the size as is.
  if (IsTextType(lVarType)) return (size > 0 && size < 32651) || !bLimitText ? size : 32650;
  if (IsNumericType(lVarType)) {
    // Decimal digits of an iSize-byte number, 8·iSize·log10 2 rounded: 4 bytes give round(9.63) =
    // 10, 8 bytes give 19, and a float type gets one more, so 20.
    const double digits = std::round(8.0 * size * std::log(2.0) / std::log(10.0)) +
                          (IsFloatType(lVarType) ? 1 : 0);
    // The min caps the result at INT16_MAX before the cast to 16 bits.
    return static_cast<int16_t>(std::min<double>(digits, INT16_MAX));
  }
  if (IsDateType(lVarType)) return 10;
  if (IsBooleanType(lVarType)) return 6;
  return size;
}

rt::Variant GetTypeDefault(int32_t lVarType) {
  switch (lVarType) {
    case rt::vbString: case rt::vbDate: return std::wstring();
    case rt::vbBoolean: return false;
    case rt::vbByte: return uint8_t{0};
    case rt::vbInteger: return int16_t{0};
    case rt::vbLong: return int32_t{0};
    case rt::vbDouble: return 0.0;
    case rt::vbSingle: return 0.0f;
    case rt::vbCurrency: case rt::vbDecimal: return int16_t{0};
    default: return {};
  }
}

rt::Variant NullToDefault(const rt::Variant& vValue, int32_t lVarType) {
  return vValue.IsNull() ? GetTypeDefault(lVarType) : vValue;
}

rt::Variant NullOrEmptyToDefault(const rt::Variant& vValue, int32_t lVarType) {
  return vValue.IsNull() || vValue.IsEmpty() ? GetTypeDefault(lVarType) : vValue;
}

rt::Variant ZeroToNull(double dValue) { return dValue == 0 ? rt::Variant::Null() : rt::Variant(dValue); }

rt::Variant NumericZeroToNull(const rt::Variant& vValue) {
  double value = 0;
  // Only variants whose own type is numeric can become Null; a text "0" is returned unchanged.
  if (IsNumericType(vValue.Type()) && rt::NumberOf(vValue, value) && value == 0)
    return rt::Variant::Null();
  return vValue;
}

namespace {

// The comparison a = b of two variants by the old run time's rules: numbers
// (booleans and dates among them) by value, texts by their characters, a
// number and a text never equal; Empty equals 0 and "".
bool SameValue(const rt::Variant& a, const rt::Variant& b) {
  const auto isNumber = [](const rt::Variant& v) { return v.IsNumeric() || v.Is<rt::DateValue>(); };
  // An Empty b arises when GetTypeDefault has no default for the code; a value then counts as
  // empty only when it is "" or a numeric 0.
  if (b.IsEmpty()) {
    if (const std::wstring* text = a.TryAs<std::wstring>()) return text->empty();
    double value = 0;
    return isNumber(a) && rt::NumberOf(a, value) && value == 0;
  }
  if (a.Is<std::wstring>() && b.Is<std::wstring>()) return a.As<std::wstring>() == b.As<std::wstring>();
  double x = 0, y = 0;
  return isNumber(a) && isNumber(b) && rt::NumberOf(a, x) && rt::NumberOf(b, y) && x == y;
}

}  // namespace

bool IsEmptyValue(const rt::Variant& vValue, int32_t lVarType) {
  if (vValue.IsNull() || vValue.IsEmpty()) return true;
  if (IsDateType(lVarType)) {
    // Here any year is allowed for validity, through IsValidDate's second argument.
    return !mdlDateUtils::IsValidDate(vValue, true) ||
           mdlDateUtils::IsEmptyDate(mdlDateUtils::VariantToDate(vValue));
  }
  // A value only equals the default of its own kind: for an Integer field 0 and 0.0 are empty, but
  // the text "0" is not, since a number and a text never compare equal.
  return SameValue(vValue, GetTypeDefault(lVarType));
}

bool IsEmptyOrInvalidValue(rt::Variant& vValue, int32_t lVarType, bool bZeroIsEmpty,
                           bool bEmptyTextIsEmpty) {
  if (vValue.IsNull() || vValue.IsEmpty()) return true;
  double value = 0;
  if (bZeroIsEmpty && IsNumericType(lVarType) && rt::NumberOf(vValue, value) && value == 0)
    return true;
  const std::wstring* text = vValue.TryAs<std::wstring>();
  if (bEmptyTextIsEmpty && text && text->empty()) return true;
  if (IsDateType(lVarType)) {
    return !mdlDateUtils::IsValidDate(vValue) ||
           mdlDateUtils::IsEmptyDate(mdlDateUtils::VariantToDate(vValue));
  }
  if (IsNumericType(lVarType)) {
    // The caller's variant is rewritten even when the result is false; under a decimal comma "1.5"
    // becomes "1,5".
    if (text) vValue = NormalizeDecimalSeparator(*text);
    return !rt::IsNumeric(vValue);
  }
  return false;
}

namespace {

// The first numeric element that better beats every earlier one.
template <typename Better>
rt::Variant PickOfArray(const rt::VariantArray& aValues, Better better) {
  const rt::Variant* best = nullptr;
  double bestValue = 0;
  for (const rt::Variant& item : aValues.Items) {
    double value = 0;
    if (!rt::IsNumeric(item) || !rt::NumberOf(item, value)) continue;
    // The strict comparison keeps the earlier element on a tie.
    if (!best || better(value, bestValue)) {
      best = &item;
      bestValue = value;
    }
  }
  // The chosen element is returned itself with its own type, and an array without numeric elements
  // gives an Integer 0.
  return best ? *best : rt::Variant(int16_t{0});
}

}  // namespace

rt::Variant MinOfArray(const rt::VariantArray& aValues) {
  return PickOfArray(aValues, [](double a, double b) { return a < b; });
}

rt::Variant MaxOfArray(const rt::VariantArray& aValues) {
  return PickOfArray(aValues, [](double a, double b) { return a > b; });
}

// ---- Small operations ----

std::wstring FormatNumberOrEmpty(double dValue, const std::wstring& sFormat) {
  return dValue == 0 ? std::wstring() : rt::Format(dValue, sFormat);
}

// The shift is done unsigned so no sign bits come in: -65535 (0xFFFF0001) gives HiWord -1 and
// LoWord 1.
int16_t HiWord(int32_t lValue) { return static_cast<int16_t>(static_cast<uint32_t>(lValue) >> 16); }
int16_t LoWord(int32_t lValue) { return static_cast<int16_t>(static_cast<uint32_t>(lValue) & 0xFFFF); }

namespace {

// vValue = vValue + step by the platform's variant arithmetic (VarAdd keeps
// the type where the sum fits and widens it where it does not).
void AddToValue(rt::Variant& vValue, int16_t step) {
  // owned holds the platform copy of vValue and releases it on return, as sum does for the result
  // of VarAdd.
  const rt::unique_variant owned(rt::ToPlatformVariant(vValue));
  VARIANT value = owned.get(), one;  // read, not changed
  ::VariantInit(&one);
  V_VT(&one) = VT_I2;
  V_I2(&one) = step;
  rt::unique_variant sum;
  // When VarAdd fails, such as for a text that is no number, vValue is left as it was.
  if (SUCCEEDED(::VarAdd(&value, &one, sum.addressof()))) vValue = rt::FromPlatformVariant(sum.get());
}

}  // namespace

void IncrementValue(rt::Variant& vValue) { AddToValue(vValue, 1); }
void DecrementValue(rt::Variant& vValue) { AddToValue(vValue, -1); }

// ---- Regional settings ----

void CheckRegionalSettings() {
  const auto quoted = [](const std::wstring& x) { return L"\"" + x + L"\""; };
  std::wstring message;
  const std::wstring sep = GetDecimalSeparator();
  if (sep != L"." && sep != L",") {
    message = L"WINDOWS настроена так, что дробная часть чисел отделяется от целой части символом " +
              quoted(sep) + L"\r\n" +
              L"Корректность работы программы обеспечивается только для разделителей " +
              quoted(L"точка") + L" и " + quoted(L"запятая") + L".";
  }
  // The short date format is read from the intl section of win.ini; a missing entry defaults to
  // dd.mm.yy and so passes, and upper-casing makes the check case-blind.
  const std::wstring fmt = rt::UCase(mdlINIUtils::ReadWinIniValue(L"sShortDate", L"dd.mm.yy", L"intl"));
  if (fmt != rt::UCase(L"dd.mm.yyyy") && fmt != rt::UCase(L"dd.mm.yy")) {
    // The date message is added after any separator message with a blank line between them.
    mdlStringUtils::AppendToList(
        message,
        L"В WINDOWS установлен краткий формат даты " + quoted(fmt) + L"\r\n" +
            L"Корректность работы программы обеспечивается только для форматов " +
            quoted(L"dd.mm.yyyy") + L" и " + quoted(L"dd.mm.yy") + L".",
        L"\r\n\r\n", false, 0, true);
  }
  // Nothing is shown when both settings pass.
  if (message.empty()) return;
  message += L"\r\n\r\nРекомендуем изменить настройки WINDOWS.";
  rt::MsgBox(message, MB_OK | MB_ICONINFORMATION);
}

}  // namespace mdlTypesUtils
