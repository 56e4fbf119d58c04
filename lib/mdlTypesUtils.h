// Values: reading, converting, spelling out and testing variants and numbers.
#pragma once

#include <cstdint>
#include <string>

#include "rt/Variant.h"

namespace mdlTypesUtils {

// Any value read as a boolean: booleans as they are, Null false, the words
// TRUE YES ON ДА ИСТИНА and FALSE NO OFF НЕТ ЛОЖЬ (upper-cased, untrimmed),
// else whether the text's leading number is not 0.
bool ToBoolean(const rt::Variant& vValue);

// Amounts in words. NumberToWords spells the integer part of dNumber in
// Russian, lower case, with the counted noun's gender (lGender: 1 feminine,
// 2 neuter, else masculine) on the last word; with bLastTriadInDigits the
// units triad of a number above 1000 is written in three digits. Empty for 0
// and negative numbers; from 10^15 on the number's general text (1E+15).
std::wstring NumberToWords(double dNumber, int32_t lGender = 0, bool bLastTriadInDigits = false);
// The amount in words followed by sUnitName, and with bWithFraction the
// rounded fraction (iFractionMultiplier parts to the unit) in digits followed
// by vFractionUnitName.
rt::Variant AmountToWords(double dAmount, const std::wstring& sUnitName, bool bWithFraction = false,
                          int16_t iFractionMultiplier = 100,
                          const rt::Variant& vFractionUnitName = rt::Variant(),
                          int32_t lGender = 0, bool bLastTriadInDigits = false);

// ---- Value conversion, rounding, type information and regional settings ----

// Type codes: the platform's variant type numbers (rt::VarType).
bool IsTextType(int32_t lVarType);      // 8
bool IsBooleanType(int32_t lVarType);   // 11
bool IsDateType(int32_t lVarType);      // 7
bool IsIntegerType(int32_t lVarType);   // 2, 3, 17
bool IsFloatType(int32_t lVarType);     // 4, 5, 6, 14
bool IsNumericType(int32_t lVarType);   // integer and float types

// A typed value from a text typed by a user. bOK and sErrMsg say whether it
// fitted: "Слишком длинный текст" (text longer than iMaxLen > 0, the result
// cut to it), "Неверная дата" (bAllowAnyYear as for IsValidDate), "Слишком
// большое число" (integer above the type's maximum, still returned). Integers
// come as doubles (the leading number, truncated), floats through
// VariantToDouble, booleans through ToBoolean; a number too large for any
// value (1e400) gives Null with "Слишком большое число" for every numeric
// type. An empty text or the empty date mask gives Null for a date.
rt::Variant ConvertStringToTypeVB(const std::wstring& sText, int32_t lVarType, int16_t iMaxLen,
                                  bool bAllowAnyYear, bool& bOK, std::wstring& sErrMsg,
                                  bool bReturnErrorText = false);
// The same for any value: Null and Empty give the type's default and leave
// bOK and sErrMsg as they were. A value that has no text (an object, an
// array) is a failed conversion: Null, bOK false, and the general error text
// in sErrMsg with bReturnErrorText, else shown in the error box.
rt::Variant ConvertValueToType(const rt::Variant& vValue, int32_t lVarType, int16_t iMaxLen,
                               bool bAllowAnyYear, bool& bOK, std::wstring& sErrMsg,
                               bool bReturnErrorText = false);

// 1 or 0, "true" or "false" by ToBoolean; "true"/"false" and "Да"/"Нет".
int16_t ToBooleanNumber(const rt::Variant& vValue);
std::wstring ToBooleanText(const rt::Variant& vValue);
std::wstring BooleanToText(bool bValue);
std::wstring BooleanToYesNo(bool bValue);

// The value as a number whatever decimal separator it was typed with (1.5
// and 1,5 alike); a number inside free text is found by ExtractNumber.
// Null, Empty and failures give 0.
double VariantToDouble(const rt::Variant& vValue);
// A number or a number text in the user's format by the locale-aware
// conversion, Null 0, anything else its leading number (full stop decimal).
double VariantToDoubleSimple(const rt::Variant& vValue);
// The first (bFromEnd: the last) number in a free text: ДТ-123 from the end
// gives 123, № 10/2020 gives 10 or 2020, .5 кг gives 0.5; 0 when none.
double ExtractNumber(const std::wstring& sText, bool bFromEnd = false);

// The user's decimal separator, one character.
std::wstring GetDecimalSeparator();
// Every "." (Dots), "," (Commas) or both, dots first (Normalize), replaced
// by the user's decimal separator.
std::wstring DotsToDecimalSeparator(const std::wstring& sText);
std::wstring CommasToDecimalSeparator(const std::wstring& sText);
std::wstring NormalizeDecimalSeparator(const std::wstring& sText);
std::wstring CommasToDots(const std::wstring& sText);

// Rounds half away from zero to iDigits decimals (2.5 gives 3, -2.5 gives -3,
// 1.005 gives 1.01). Null gives Null; a failure shows "Ошибка округления."
// and gives Null.
rt::Variant RoundHalfUp(const rt::Variant& vValue, int16_t iDigits);
// Rounds toward plus infinity to iDigits decimals (1.231 gives 1.24, -1.236
// gives -1.23); with bRoundNormally as RoundHalfUp. Null gives Null.
rt::Variant RoundUp(const rt::Variant& vValue, int16_t iDigits, bool bRoundNormally = false);
// |dValue1 - dValue2| < |dValue1 / 10^iDigits|; never true when dValue1 is 0.
bool IsAlmostEqual(double dValue1, double dValue2, int16_t iDigits);

// Ranges of the integer types (2, 3, 17); false for other codes.
bool GetIntegerTypeRange(int32_t lVarType, int32_t& lMin, int32_t& lMax);
// The range of an integer of iBytes bytes; left as it was when it does not
// fit 32 bits.
void GetRangeBySize(int16_t iBytes, bool bSigned, int32_t& lMin, int32_t& lMax);
int32_t GetIntegerTypeMax(int32_t lVarType);
bool IsInTypeRange(int32_t lVarType, const rt::Variant& vValue);
// A text field of size 0 (unlimited) or 256 and more.
bool IsLongTextField(int32_t lVarType, int32_t lSize);
// Characters needed to show a field (iSize: characters for texts, bytes for
// numbers); an unlimited text gives 32650 with bLimitText.
int16_t GetFieldDisplayWidth(int32_t lVarType, int16_t iSize, bool bLimitText = true);

// The empty value of a type: "" for texts and dates, False, 0 of the type
// (16-bit 0 for currency and decimal), Empty for other codes.
rt::Variant GetTypeDefault(int32_t lVarType);
rt::Variant NullToDefault(const rt::Variant& vValue, int32_t lVarType);
rt::Variant NullOrEmptyToDefault(const rt::Variant& vValue, int32_t lVarType);
rt::Variant ZeroToNull(double dValue);
rt::Variant NumericZeroToNull(const rt::Variant& vValue);
// Null, Empty, the type's default, or for dates no valid date or the empty
// date.
bool IsEmptyValue(const rt::Variant& vValue, int32_t lVarType);
// Null, Empty, 0 (bZeroIsEmpty), "" (bEmptyTextIsEmpty), an invalid or empty
// date, a text that is no number for a numeric type (the text is first
// rewritten in vValue with the user's decimal separator).
bool IsEmptyOrInvalidValue(rt::Variant& vValue, int32_t lVarType, bool bZeroIsEmpty = false,
                           bool bEmptyTextIsEmpty = false);

// The smallest / largest numeric element (compared as doubles, the first
// found wins a tie, elements that are not numeric skipped); 0 when none.
rt::Variant MinOfArray(const rt::VariantArray& aValues);
rt::Variant MaxOfArray(const rt::VariantArray& aValues);

// "" for 0, else the value formatted with sFormat (the general number text
// when sFormat is empty).
std::wstring FormatNumberOrEmpty(double dValue, const std::wstring& sFormat = {});
// The upper and lower 16 bits, signed.
int16_t HiWord(int32_t lValue);
int16_t LoWord(int32_t lValue);
// vValue + 1 and vValue - 1 by the platform's variant arithmetic; left as it
// was when that fails.
void IncrementValue(rt::Variant& vValue);
void DecrementValue(rt::Variant& vValue);

// Tells the user, in a plain message box, when the decimal separator is
// neither "." nor "," or the short date format is neither dd.mm.yyyy nor
// dd.mm.yy.
void CheckRegionalSettings();

}  // namespace mdlTypesUtils
