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

// Rounds half away from zero to iDigits decimals (2.5 gives 3, -2.5 gives -3,
// 1.005 gives 1.01). Null gives Null; a failure shows "Ошибка округления."
// and gives Null.
rt::Variant RoundHalfUp(const rt::Variant& vValue, int16_t iDigits);
// Rounds toward plus infinity to iDigits decimals (1.231 gives 1.24, -1.236
// gives -1.23); with bRoundNormally as RoundHalfUp. Null gives Null.
rt::Variant RoundUp(const rt::Variant& vValue, int16_t iDigits, bool bRoundNormally = false);
// |dValue1 - dValue2| < |dValue1 / 10^iDigits|; never true when dValue1 is 0.
bool IsAlmostEqual(double dValue1, double dValue2, int16_t iDigits);

// The smallest / largest numeric element (compared as doubles, the first
// found wins a tie, elements that are not numeric skipped); 0 when none.
rt::Variant MinOfArray(const rt::VariantArray& aValues);
rt::Variant MaxOfArray(const rt::VariantArray& aValues);

}  // namespace mdlTypesUtils
