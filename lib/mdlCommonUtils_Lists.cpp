// mdlCommonUtils: number lists, document references, pattern lists, the
// working-time setting, base 36 and bits.
#include <algorithm>
#include <cmath>

#include "lib/clsRegistry.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlDateUtils.h"
#include "lib/mdlRegistry.h"
#include "lib/mdlStringUtils.h"
#include "lib/mdlTypesUtils.h"
#include "rt/Like.h"
#include "rt/Locale.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlCommonUtils {

namespace {

// Every 16-bit number once: no valid list expands to more.
constexpr int64_t kMaxExpandedNumbers = 65536;

// One end of a range: a number in the user's format whose leading number is
// a 16-bit whole number, not 0 or negative unless allowed.
bool ReadListNumber(const std::wstring& sText, bool bAllowZero, bool bAllowNegative,
                    int32_t& number) {
  // The whole text must be numeric before its leading number is read. Examples: "2.5" fails the
  // whole-number test below, and "40000" fails the 16-bit range.
  if (sText.empty() || !rt::IsNumeric(rt::Variant(sText))) return false;
  const double value = rt::LeadingNumber(sText);
  if (value != std::floor(value) || value < INT16_MIN || value > INT16_MAX) return false;
  if ((value < 0 && !bAllowNegative) || (value == 0 && !bAllowZero)) return false;
  number = static_cast<int32_t>(value);
  return true;
}

std::vector<std::wstring> SplitText(const std::wstring& sText, wchar_t delim) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  // Empty parts are kept: "1,,2" gives "1", "", "2", and an empty text gives a single empty part.
  for (size_t at; (at = sText.find(delim, start)) != std::wstring::npos; start = at + 1)
    parts.push_back(sText.substr(start, at - start));
  parts.push_back(sText.substr(start));
  return parts;
}

}  // namespace

int16_t ExpandNumberList(const std::wstring& sText, std::wstring& sResult, int16_t iMax,
                         bool bShowMessage, bool bAllowZero, bool bAllowNegative,
                         const std::wstring& sCurrent) {
  int16_t state = 0;
  std::wstring list, message;
  int64_t expanded = 0;
  if (!sText.empty()) {
    for (const std::wstring& item : SplitText(rt::Trim(sText), L',')) {
      if (item.empty()) continue;
      std::wstring from = item, to = item;
      // Only the first dash splits an item. An item without a dash is a single number, with from
      // equal to to.
      const size_t dash = item.find(L'-');
      if (dash != std::wstring::npos) {
        from = rt::Trim(item.substr(0, dash));
        to = rt::Trim(item.substr(dash + 1));
      }
      int32_t first = 0, last = 0;
      if (!ReadListNumber(from, bAllowZero, bAllowNegative, first)) {
        state = 2;
        message = L"Номер " + mdlStringUtils::QuoteText(from) + L" указан неверно.";
      } else if (!ReadListNumber(to, bAllowZero, bAllowNegative, last)) {
        state = 2;
        message = L"Номер " + mdlStringUtils::QuoteText(to) + L" указан неверно.";
      } else if (last >= first && expanded + (last - first + 1) > kMaxExpandedNumbers) {
        // More numbers than a list of distinct 16-bit numbers can hold.
        state = 2;
        message = L"Номер " + mdlStringUtils::QuoteText(item) + L" указан неверно.";
      }
      if (state == 0) {
        for (int32_t j = first; j <= last; ++j) {
          // The expansion stops at the first number over iMax. The numbers already listed are then
          // discarded, because the state is no longer 0.
          if (iMax > 0 && j > iMax) {
            state = 1;
            break;
          }
          const std::wstring number = rt::ToText(j);
          // sCurrent is compared as text. Example: list "4-6" with sCurrent "5" gives "4,6".
          if (number == sCurrent) continue;
          mdlStringUtils::AppendToList(list, number, L",", false, 0, true);
          // Only numbers actually added count towards the limit.
          ++expanded;
        }
      }
      if (state != 0) break;
    }
  }
  int16_t result = state;
  // The result is -1 when there was no error and nothing is left, including for an empty sText.
  // Example: "5" with sCurrent "5".
  if (state != 0 || !list.empty()) {
    if (state == 1) message = L"Номер в данном случае не должен превышать " + rt::ToText(iMax);
  } else {
    message = L"Номер должен отличаться от текущего";
    result = -1;
  }
  if (!message.empty() && bShowMessage) rt::MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
  sResult = result == 0 ? list : std::wstring();
  return result;
}

std::wstring NormalizeNumberList(const std::wstring& sText, int16_t iCurrent) {
  if (sText.empty()) return rt::ToText(iCurrent);
  std::wstring expanded;
  // iCurrent is added as one more item, with no message and no zero or negatives allowed. An
  // iCurrent of 0 or below, or any invalid item, makes the expansion empty, and the result is then
  // "".
  ExpandNumberList(sText + L"," + rt::ToText(iCurrent), expanded, 0, false, false, false, L"");
  if (expanded.empty()) return {};
  rt::VariantArray numbers;
  numbers.Allocated = true;
  for (const std::wstring& item : SplitText(expanded, L',')) numbers.Items.emplace_back(item);
  // A numeric sort is needed because a text sort would put "10" before "9".
  SortNumberArray(numbers, true);
  std::vector<int32_t> a;
  for (const rt::Variant& item : numbers.Items)
    a.push_back(static_cast<int32_t>(rt::LeadingNumber(rt::CStr(item))));
  // The current number may already be in the list: each number once.
  a.erase(std::unique(a.begin(), a.end()), a.end());
  // Runs of three or more consecutive numbers become first-last; shorter
  // runs stay listed.
  std::wstring result;
  for (size_t first = 0; first < a.size();) {
    size_t last = first;
    while (last + 1 < a.size() && static_cast<int64_t>(a[last + 1]) == int64_t{a[last]} + 1) ++last;
    if (!result.empty()) result += L",";
    // Example: 1,2,3,5,6,9 gives "1-3,5,6,9".
    if (last - first >= 2) {
      result += rt::ToText(a[first]) + L"-" + rt::ToText(a[last]);
    } else {
      result += rt::ToText(a[first]);
      if (last > first) result += L"," + rt::ToText(a[last]);
    }
    first = last + 1;
  }
  return result;
}

std::wstring GetRangeText(int32_t lFrom, int32_t lTo) {
  if (lFrom > lTo) return GetRangeText(lTo, lFrom);
  if (lFrom == lTo) return rt::ToText(lFrom);
  // Example: 4 and 5 give "4,5". 3 and 7 fall through to "3-7".
  if (static_cast<int64_t>(lTo) == static_cast<int64_t>(lFrom) + 1)
    return rt::ToText(lFrom) + L"," + rt::ToText(lTo);
  return rt::ToText(lFrom) + L"-" + rt::ToText(lTo);
}

int32_t CountInNumberRange(const std::wstring& sFrom, const std::wstring& sTo) {
  const double a = std::trunc(mdlTypesUtils::ExtractNumber(sFrom, true));
  const double b = std::trunc(mdlTypesUtils::ExtractNumber(sTo, true));
  // A negative start, or an end below the start, gives 1. Example: 10 and 12 give 3.
  if (a < 0 || b < a) return 1;
  const double count = b - a + 1;
  // A count beyond 32 bits gives 0.
  return count > INT32_MAX ? 0 : static_cast<int32_t>(count);
}

bool ParseDocumentReference(const std::wstring& sText, std::wstring& sPrefix, std::wstring& sNumber,
                            std::wstring& sDate) {
  sPrefix.clear();
  sNumber.clear();
  sDate.clear();
  if (sText.empty()) return false;
  // Only the first " от ", with its spaces, splits the number from the date text.
  const size_t at = sText.find(L" от ");
  if (at != std::wstring::npos) {
    sNumber = sText.substr(0, at);
    sDate = sText.substr(at + 4);
  } else {
    sNumber = sText;
  }
  const size_t sign = sNumber.find(L'№');
  // Text before "№" becomes the prefix, and both sides are trimmed.
  if (sign != std::wstring::npos) {
    sPrefix = rt::Trim(sNumber.substr(0, sign));
    sNumber = rt::Trim(sNumber.substr(sign + 1));
  }
  // Parsing succeeds with a number, or, failing that, with a valid date.
  if (!sNumber.empty()) return true;
  return mdlDateUtils::IsValidDate(rt::Variant(sDate), true);
}

std::wstring FormatDocumentReference(const std::wstring& sName, const std::wstring& sNumber,
                                     const rt::Variant& vDate, bool bWithNumberSign,
                                     const std::wstring& sCode) {
  std::wstring s = sName;
  if (!sCode.empty()) s += L" (код " + sCode + L")";
  s = rt::Trim(s);
  std::wstring number = sNumber;
  // With the sign, an empty number stays empty instead of becoming a bare "№".
  if (bWithNumberSign) number = sNumber.empty() ? L"" : L"№ " + sNumber;
  mdlStringUtils::AppendToList(s, number, L" ", false, 0, true);
  // Only a valid date is added; anything else is left out.
  if (!vDate.IsEmpty() && mdlDateUtils::IsValidDate(vDate, true)) s += L" от " + rt::CStr(vDate);
  return s;
}

bool MatchesPatternList(const std::wstring& sText, const std::wstring& sPatterns,
                        bool bNoMatchResult, bool bExact) {
  // No patterns at all gives true, whatever bNoMatchResult is.
  if (sPatterns.empty()) return true;
  for (const std::wstring& item : SplitText(rt::Trim(sPatterns), L',')) {
    std::wstring pattern = rt::Trim(item);
    if (pattern.empty()) continue;
    bool matched = false;
    if (bExact) {
      matched = sText == pattern;
    } else {
      // "_" becomes Like's digit wildcard "#".
      for (wchar_t& ch : pattern)
        if (ch == L'_') ch = L'#';
      matched = rt::Like(sText, pattern);
    }
    // The first matching pattern decides the result.
    if (matched) return !bNoMatchResult;
  }
  return bNoMatchResult;
}

std::wstring GetOutsideScheduleKeyPath() {
  std::wstring code;
  // The code returned beside the path is not used.
  return mdlRegistry::GetProductRegPath(L"MAIN\\ЭД-2", code);
}

bool GetOutsideWorkingTimeSchedule() {
  return mdlRegistry::SharedRegistry().GetValueAsBoolean(
      HKEY_CURRENT_USER, GetOutsideScheduleKeyPath(), L"OutsideWorkingTimeSchedule", false);
}

bool SetOutsideWorkingTimeSchedule(bool bValue) {
  return mdlRegistry::SharedRegistry().PutBoolean(HKEY_CURRENT_USER, GetOutsideScheduleKeyPath(),
                                                  L"OutsideWorkingTimeSchedule", bValue);
}

std::wstring ToBase36(int32_t lValue) {
  static const wchar_t kDigits[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The value is widened to 64 bits so that negating INT32_MIN cannot overflow. Example: 71 is
  // 1·36 + 35, which gives "1Z".
  int64_t value = lValue;
  const bool negative = value < 0;
  if (negative) value = -value;
  std::wstring text;
  // The do-while writes "0" for 0.
  do {
    text.insert(text.begin(), kDigits[value % 36]);
    value /= 36;
  } while (value != 0);
  return negative ? L"-" + text : text;
}

int32_t FromBase36(const std::wstring& sText) {
  int32_t result = 0;
  const size_t length = sText.size();
  // The "-" that ToBase36 writes before a negative number: its digits count
  // down from 0, so the smallest number reads back too.
  const bool negative = length > 1 && sText[0] == L'-';
  for (size_t i = negative ? 1 : 0; i < length; ++i) {
    const wchar_t ch = sText[i];
    // Letters of either case count from 10: "a" and "A" both give 10, and "Z" gives 35.
    const int digit = ch >= L'0' && ch <= L'9' ? ch - L'0' : rt::UCase(std::wstring(1, ch))[0] - 65 + 10;
    // The digit's place value counts from the right end of the text.
    const double step = digit * std::pow(36.0, static_cast<double>(length - 1 - i));
    const double sum = negative ? result - step : result + step;
    // A step that would leave the 32-bit range is skipped, and the later digits are still added.
    if (sum >= INT32_MIN && sum <= INT32_MAX) result = static_cast<int32_t>(sum);
  }
  return result;
}

uint8_t GetBitMask(uint8_t byBit) {
  // Bit 1 is the lowest bit. Example: bit 3 gives 4.
  return byBit >= 1 && byBit <= 8 ? static_cast<uint8_t>(1u << (byBit - 1)) : 0;
}

bool IsBitSet(uint8_t byValue, uint8_t byBit) { return (byValue & GetBitMask(byBit)) != 0; }

uint8_t SetBit(uint8_t byValue, uint8_t byBit, bool bOn) {
  const uint8_t mask = GetBitMask(byBit);
  // A mask of 0, from a bit number outside 1 to 8, leaves the value unchanged.
  return bOn ? static_cast<uint8_t>(byValue | mask) : static_cast<uint8_t>(byValue & ~mask);
}

}  // namespace mdlCommonUtils
