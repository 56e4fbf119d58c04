// Numbers and money amounts spelt out in Russian words.
#include <cmath>
#include <string_view>

#include "lib/mdlTypesUtils.h"
#include "rt/Locale.h"
#include "rt/Text.h"

namespace mdlTypesUtils {

namespace {

// The number is cut into triads from the right; the words stop at trillions.
constexpr int kTriadCount = 5;
constexpr double kFirstUnspelled = 1e15;

constexpr std::wstring_view kUnits[20] = {
    L"",           L"один",         L"два",          L"три",          L"четыре",
    L"пять",       L"шесть",        L"семь",         L"восемь",       L"девять",
    L"десять",     L"одиннадцать",  L"двенадцать",   L"тринадцать",   L"четырнадцать",
    L"пятнадцать", L"шестнадцать",  L"семнадцать",   L"восемнадцать", L"девятнадцать"};
constexpr std::wstring_view kTens[10] = {L"",          L"",           L"двадцать",
                                         L"тридцать",  L"сорок",      L"пятьдесят",
                                         L"шестьдесят", L"семьдесят", L"восемьдесят",
                                         L"девяносто"};
constexpr std::wstring_view kHundreds[10] = {L"",        L"сто",      L"двести",
                                             L"триста",  L"четыреста", L"пятьсот",
                                             L"шестьсот", L"семьсот", L"восемьсот",
                                             L"девятьсот"};
// Per triad index 1 to 4: the forms for x = 1, x = 2 to 4, x = 0 or 5 to 19.
constexpr std::wstring_view kScales[kTriadCount][3] = {
    {L"", L"", L""},
    {L"тысяча", L"тысячи", L"тысяч"},
    {L"миллион", L"миллиона", L"миллионов"},
    {L"миллиард", L"миллиарда", L"миллиардов"},
    {L"триллион", L"триллиона", L"триллионов"}};

// Appends a word to the text, one blank between words, none for an empty word.
void AppendWord(std::wstring& s, std::wstring_view word) {
  if (word.empty()) return;
  if (!s.empty()) s += L' ';
  s += word;
}

// The word of a value 0 to 19 (the last two digits of the value).
std::wstring_view UnitsToWords(int32_t value, bool bFeminine) {
  value %= 100;
  if (bFeminine && value == 1) return L"одна";
  if (bFeminine && value == 2) return L"две";
  return value < 20 ? kUnits[value] : std::wstring_view();
}

// The words of the triad's last two digits, appended to s.
void TensToWords(int32_t triad, bool bFeminine, std::wstring& s) {
  const int32_t t = triad % 100;
  if (t < 20) {
    AppendWord(s, UnitsToWords(t, bFeminine));
    return;
  }
  AppendWord(s, kTens[t / 10]);
  AppendWord(s, UnitsToWords(t % 10, bFeminine));
}

// The words of the whole triad, appended to s.
void HundredsToWords(int32_t triad, bool bFeminine, std::wstring& s) {
  AppendWord(s, kHundreds[triad % 1000 / 100]);
  TensToWords(triad, bFeminine, s);
}

// The scale word of a triad for the selector x (the last two digits when
// below 20, else the units digit); thousands are counted in feminine words.
std::wstring_view GetScaleWord(int32_t x, int iTriadIndex, bool& bFeminine) {
  bFeminine = false;
  if (iTriadIndex == 0) return {};
  if (iTriadIndex >= kTriadCount) return L"****";
  bFeminine = iTriadIndex == 1;
  if (x == 1) return kScales[iTriadIndex][0];
  if (x >= 2 && x <= 4) return kScales[iTriadIndex][1];
  if (x == 0 || (x >= 5 && x <= 19)) return kScales[iTriadIndex][2];
  return {};
}

// The integer part of the value as its general text shows it, rounded to 15
// significant digits: 1234.9999999999998 counts as 1235. That rounding moves
// a value by less than (its integer part + 1) * 1e-14, so the text is made
// only when the value lies that close below the next whole number.
double WholeOfGeneralText(double d) {
  const double whole = std::trunc(d);
  if (whole >= 0 && whole + 1 - d > (whole + 1) * 1e-14) return whole;
  return std::trunc(rt::LeadingNumber(rt::GeneralNumberText(d)));
}

// The fraction in whole fractional units (kopecks), taken from the same
// 15-digit decimal view of the amount as its whole part, so that the two
// never count one amount twice (0.9999999999999999 is one rouble, not one
// rouble and 100 kopecks). Halves go away from zero on that decimal value:
// the scaled amount plus a half is read back through its 15-digit text, which
// removes the binary noise of 2.675 * 100 = 267.49999999999997. The whole
// part is rounded with the fraction, so a fraction that rounds up to a whole
// unit stays one (1.999 gives 100 kopecks).
double FractionUnits(double dAmount, int16_t iFractionMultiplier) {
  if (!std::isfinite(dAmount) || dAmount <= 0) return 0;
  // The decimal view moves the amount by less than 1e-13 of itself: away
  // from a half of a fractional unit and from the next whole unit the
  // binary amount rounds the same, without making its text.
  if (iFractionMultiplier > 0) {
    const double half = dAmount * iFractionMultiplier + 0.5, whole = std::trunc(dAmount);
    const double margin = 1e-11 * half;
    if (half < 1e14 && half - std::floor(half) > margin && std::ceil(half) - half > margin &&
        whole + 1 - dAmount > 1e-11 * (whole + 1))
      return std::floor(half) - whole * iFractionMultiplier;
  }
  const double amount = rt::LeadingNumber(rt::GeneralNumberText(dAmount));
  const double whole = std::trunc(amount);
  const double scaled = amount * iFractionMultiplier;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e15) return 0;
  const double sign = scaled < 0 ? -1 : 1;
  const double units = sign * std::floor(rt::LeadingNumber(rt::GeneralNumberText(std::fabs(scaled) + 0.5)));
  return units - whole * iFractionMultiplier;
}

// The counted noun's gender on the last word of the text.
void ApplyGender(std::wstring& s, int32_t lGender) {
  if (s.size() <= 2) return;
  auto endsWith = [&s](std::wstring_view ending) {
    return s.size() >= ending.size() && std::wstring_view(s).substr(s.size() - ending.size()) == ending;
  };
  auto replaceEnd = [&s](std::wstring_view ending) {
    s.replace(s.size() - ending.size(), ending.size(), ending);
  };
  if (lGender == 1) {
    if (endsWith(L"два"))
      replaceEnd(L"две");
    else if (endsWith(L"один"))
      replaceEnd(L"одна");
  } else if (lGender == 2) {
    if (s.size() > 3 && endsWith(L"один")) replaceEnd(L"одно");
  }
}

}  // namespace

std::wstring NumberToWords(double dNumber, int32_t lGender, bool bLastTriadInDigits) {
  if (!std::isfinite(dNumber)) return {};
  const double whole = WholeOfGeneralText(dNumber);
  if (whole <= 0) return {};
  // Beyond trillions there are no scale words: the number keeps its general
  // text rather than being spelt with a placeholder for the missing word.
  if (whole >= kFirstUnspelled) return rt::GeneralNumberText(dNumber);
  const int64_t n = static_cast<int64_t>(whole);

  int32_t triads[kTriadCount] = {};
  int top = 0;
  for (int64_t rest = n; rest > 0; rest /= 1000) triads[top++] = static_cast<int32_t>(rest % 1000);

  std::wstring s;
  s.reserve(128);
  for (int i = top - 1; i >= 0; --i) {
    const int32_t t = triads[i];
    if (i == 0 && n > 1000 && bLastTriadInDigits) {
      wchar_t digits[4] = {static_cast<wchar_t>(L'0' + t / 100), static_cast<wchar_t>(L'0' + t / 10 % 10),
                           static_cast<wchar_t>(L'0' + t % 10), 0};
      AppendWord(s, digits);
      continue;
    }
    if (t == 0) continue;
    const int32_t x = t % 100 >= 20 ? t % 10 : t % 100;
    bool bFeminine = false;
    const std::wstring_view scale = GetScaleWord(x, i, bFeminine);
    HundredsToWords(t, bFeminine, s);
    AppendWord(s, scale);
  }
  ApplyGender(s, lGender);
  return s;
}

rt::Variant AmountToWords(double dAmount, const std::wstring& sUnitName, bool bWithFraction,
                          int16_t iFractionMultiplier, const rt::Variant& vFractionUnitName,
                          int32_t lGender, bool bLastTriadInDigits) {
  // Each part joins with a blank and the whole is trimmed after it.
  auto trim = [](std::wstring& s) {
    if (!s.empty() && (s.front() == L' ' || s.back() == L' ')) s = rt::Trim(s);
  };
  std::wstring s = NumberToWords(dAmount, lGender, bLastTriadInDigits);
  if (dAmount > 0) {
    s += L' ';
    s += sUnitName;
    trim(s);
  }
  if (bWithFraction) {
    const double f = FractionUnits(dAmount, iFractionMultiplier);
    if (f > 0) {
      const std::wstring* unit = vFractionUnitName.TryAs<std::wstring>();
      s += L' ';
      s += rt::ToText(static_cast<int64_t>(f));
      s += L' ';
      s += unit ? *unit : rt::CStr(vFractionUnitName);
      trim(s);
    }
  }
  return rt::Variant(std::move(s));
}

}  // namespace mdlTypesUtils
