#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <string>

#include "lib/mdlTypesUtils.h"
#include "support/TestSupport.h"

using mdlTypesUtils::AmountToWords;
using mdlTypesUtils::NumberToWords;

namespace {

std::wstring Amount(double dAmount, const std::wstring& sUnitName, bool bWithFraction,
                    const std::wstring& sFractionUnitName, int32_t lGender = 0,
                    bool bLastTriadInDigits = false, int16_t iFractionMultiplier = 100) {
  rt::Variant v = AmountToWords(dAmount, sUnitName, bWithFraction, iFractionMultiplier,
                                rt::Variant(sFractionUnitName), lGender, bLastTriadInDigits);
  EXPECT_EQ(v.Type(), rt::vbString);
  return v.Is<std::wstring>() ? v.As<std::wstring>() : std::wstring();
}

// Spelling of 1 to 999 and the scale forms, written down independently of
// the library's tables, by the grammar: 11 to 14 take the genitive plural,
// else a last digit 1 the nominative, 2 to 4 the genitive singular.
const wchar_t* const kOnes[] = {L"",       L"один",   L"два",    L"три",    L"четыре",
                                L"пять",   L"шесть",  L"семь",   L"восемь", L"девять"};
const wchar_t* const kTeens[] = {L"десять",       L"одиннадцать",  L"двенадцать",  L"тринадцать",
                                 L"четырнадцать", L"пятнадцать",   L"шестнадцать", L"семнадцать",
                                 L"восемнадцать", L"девятнадцать"};
const wchar_t* const kTens[] = {L"",          L"",          L"двадцать",  L"тридцать",
                                L"сорок",     L"пятьдесят", L"шестьдесят", L"семьдесят",
                                L"восемьдесят", L"девяносто"};
const wchar_t* const kHundreds[] = {L"",         L"сто",      L"двести",  L"триста",
                                    L"четыреста", L"пятьсот", L"шестьсот", L"семьсот",
                                    L"восемьсот", L"девятьсот"};
const wchar_t* const kScaleForms[][3] = {{L"", L"", L""},
                                         {L"тысяча", L"тысячи", L"тысяч"},
                                         {L"миллион", L"миллиона", L"миллионов"},
                                         {L"миллиард", L"миллиарда", L"миллиардов"},
                                         {L"триллион", L"триллиона", L"триллионов"}};

// gender: 0 masculine, 1 feminine, 2 neuter (the neuter one is "одно").
std::wstring SpellTriad(int t, int gender) {
  std::wstring words = kHundreds[t / 100];
  auto add = [&words](const std::wstring& w) {
    if (w.empty()) return;
    if (!words.empty()) words += L' ';
    words += w;
  };
  const int lastTwo = t % 100;
  if (lastTwo >= 10 && lastTwo < 20) {
    add(kTeens[lastTwo - 10]);
    return words;
  }
  add(kTens[lastTwo / 10]);
  const int unit = t % 10;
  if (unit == 1) add(gender == 0 ? L"один" : gender == 1 ? L"одна" : L"одно");
  else if (unit == 2) add(gender == 1 ? L"две" : L"два");
  else add(kOnes[unit]);
  return words;
}

int ScaleForm(int t) {
  if (t % 100 >= 11 && t % 100 <= 14) return 2;
  if (t % 10 == 1) return 0;
  if (t % 10 >= 2 && t % 10 <= 4) return 1;
  return 2;
}

}  // namespace

TEST(NumberToWords, WorkedExamples) {
  struct Case {
    double number;
    int32_t gender;
    bool lastTriadInDigits;
    const wchar_t* words;
  } cases[] = {
      {1, 0, false, L"один"},
      {1, 1, false, L"одна"},
      {1, 2, false, L"одно"},
      {2, 0, false, L"два"},
      {2, 1, false, L"две"},
      {2, 2, false, L"два"},
      {21, 1, false, L"двадцать одна"},
      {1000, 0, false, L"одна тысяча"},
      {1100, 0, false, L"одна тысяча сто"},
      {11000, 0, false, L"одиннадцать тысяч"},
      {22000, 0, false, L"двадцать две тысячи"},
      {101000, 0, false, L"сто одна тысяча"},
      {1002003, 0, false, L"один миллион две тысячи три"},
      {2000002, 1, false, L"два миллиона две"},
      {1000001, 2, false, L"один миллион одно"},
      {2000000000, 0, false, L"два миллиарда"},
      {1234567890123, 0, false,
       L"один триллион двести тридцать четыре миллиарда пятьсот шестьдесят семь миллионов "
       L"восемьсот девяносто тысяч сто двадцать три"},
      {1001, 0, true, L"одна тысяча 001"},
      {1000, 0, true, L"одна тысяча"},
      // Edge cases: teens in higher triads, the one of 1000 and 1000000, digits
      // only above 1000, the gender of the last word only, rounding to 15 digits.
      {13000000, 0, false, L"тринадцать миллионов"},
      {1000000, 0, false, L"один миллион"},
      {2000, 0, true, L"две тысячи 000"},
      {999, 0, true, L"девятьсот девяносто девять"},
      {1000021, 1, true, L"один миллион 021"},
      {2001, 2, false, L"две тысячи одно"},
      {2001, 1, false, L"две тысячи одна"},
      {11, 1, false, L"одиннадцать"},
      {12, 1, false, L"двенадцать"},
      {1234.9999999999998, 0, false, L"одна тысяча двести тридцать пять"},
      {1234.99, 0, false, L"одна тысяча двести тридцать четыре"},
      {0.999, 0, false, L""},
      {0.9999999999999999, 0, false, L"один"},
      {99.99999999999997, 2, false, L"сто"},
      {0, 1, false, L""},
      {-5, 0, false, L""},
      {-1000, 0, true, L""},
      {999999999999999, 0, false,
       L"девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов "
       L"девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч "
       L"девятьсот девяносто девять"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " gender " << c.gender << " digits "
                                    << c.lastTriadInDigits);
    EXPECT_EQ(tavtest::Utf8(NumberToWords(c.number, c.gender, c.lastTriadInDigits)),
              tavtest::Utf8(c.words));
  }
}

// Every triad value in every scale position, in the three genders: the
// thousands are counted in feminine words, the higher scales in masculine
// ones, and the caller's gender reaches only the last word of the text.
TEST(NumberToWords, EveryTriadInEveryPositionAndGender) {
  for (int position = 0; position < 5; ++position) {
    for (int t = 1; t <= 999; ++t) {
      const double number = t * std::pow(1000.0, position);
      for (int gender = 0; gender <= 2; ++gender) {
        std::wstring expected;
        if (position == 0) {
          expected = SpellTriad(t, gender);
        } else {
          expected = SpellTriad(t, position == 1 ? 1 : 0) + L" " +
                     kScaleForms[position][ScaleForm(t)];
        }
        const std::wstring actual = NumberToWords(number, gender, false);
        if (actual != expected) {
          ADD_FAILURE() << std::fixed << number << " gender " << gender << ": "
                        << tavtest::Utf8(actual) << " != " << tavtest::Utf8(expected);
        }
      }
    }
  }
}

// The triads of a number join with single blanks, zero triads leave no trace.
TEST(NumberToWords, JoinsTriadsWithSingleBlanks) {
  for (int t = 1; t <= 999; t += 7) {
    const double number = t * 1e12 + t * 1e6 + t;
    const std::wstring expected = SpellTriad(t, 0) + L" " + kScaleForms[4][ScaleForm(t)] + L" " +
                                  SpellTriad(t, 0) + L" " + kScaleForms[2][ScaleForm(t)] + L" " +
                                  SpellTriad(t, 0);
    EXPECT_EQ(tavtest::Utf8(NumberToWords(number)), tavtest::Utf8(expected)) << t;
  }
}

// From 10^15 on there are no scale words: the number keeps its general text,
// whatever its lower triads, and is never spelt with a placeholder.
TEST(NumberToWords, LargeNumbersKeepTheirGeneralText) {
  EXPECT_EQ(NumberToWords(1e15), L"1E+15");
  EXPECT_EQ(NumberToWords(2e15, 1), L"2E+15");
  EXPECT_EQ(NumberToWords(1e18, 0, true), L"1E+18");
  EXPECT_EQ(NumberToWords(1e15 + 7), L"1.00000000000001E+15");
  EXPECT_EQ(NumberToWords(1234567890123456.0, 2), L"1.23456789012346E+15");
  EXPECT_EQ(NumberToWords(2001002003004005.0, 0, true), L"2.001002003004E+15");
  EXPECT_EQ(NumberToWords(999999999999999.9), L"1E+15");
  EXPECT_EQ(NumberToWords(5.5e20), L"5.5E+20");
}

TEST(AmountToWords, WorkedExamplesAndEdgeCases) {
  EXPECT_EQ(tavtest::Utf8(Amount(1234.56, L"руб.", true, L"коп.")),
            tavtest::Utf8(L"одна тысяча двести тридцать четыре руб. 56 коп."));
  EXPECT_EQ(tavtest::Utf8(Amount(21.05, L"рублей", true, L"копеек")),
            tavtest::Utf8(L"двадцать один рублей 5 копеек"));
  EXPECT_EQ(tavtest::Utf8(Amount(0.5, L"руб.", true, L"коп.")), tavtest::Utf8(L"руб. 50 коп."));
  EXPECT_EQ(tavtest::Utf8(Amount(2001, L"рубль", false, L"", 0, true)),
            tavtest::Utf8(L"две тысячи 001 рубль"));
  // The fraction is rounded on its own and does not carry into the whole part.
  EXPECT_EQ(tavtest::Utf8(Amount(1.999, L"руб.", true, L"коп.")),
            tavtest::Utf8(L"один руб. 100 коп."));
  // Halves of the fraction go away from zero; no fraction when it rounds to 0.
  EXPECT_EQ(tavtest::Utf8(Amount(3.125, L"руб.", true, L"коп.")),
            tavtest::Utf8(L"три руб. 13 коп."));
  EXPECT_EQ(tavtest::Utf8(Amount(3.004, L"руб.", true, L"коп.")), tavtest::Utf8(L"три руб."));
  EXPECT_EQ(tavtest::Utf8(Amount(3.75, L"руб.", false, L"коп.")), tavtest::Utf8(L"три руб."));
  // The multiplier is the number of fractional units in one unit.
  EXPECT_EQ(tavtest::Utf8(Amount(2.5, L"ч.", true, L"мин.", 0, false, 60)),
            tavtest::Utf8(L"два ч. 30 мин."));
  // The caller's gender and the digits of the last triad.
  EXPECT_EQ(tavtest::Utf8(Amount(1001.01, L"гривна", true, L"копейка", 1)),
            tavtest::Utf8(L"одна тысяча одна гривна 1 копейка"));
  // 0 and negative amounts: nothing at all, not even the unit or fraction.
  EXPECT_EQ(Amount(0, L"руб.", true, L"коп."), L"");
  EXPECT_EQ(Amount(-12.34, L"руб.", true, L"коп."), L"");
  // Beyond the words the general text stands before the unit.
  EXPECT_EQ(Amount(1e15, L"руб.", true, L"коп."), L"1E+15 руб.");
}

TEST(AmountToWords, NeverLeavesDoubleOrOuterBlanks) {
  const std::wstring units[] = {L"руб.", L""};
  for (double amount = 0.01; amount < 3e6; amount = amount * 3.7 + 0.13) {
    for (const std::wstring& unit : units) {
      for (bool digits : {false, true}) {
        const std::wstring s = Amount(amount, unit, true, unit, 0, digits);
        SCOPED_TRACE(testing::Message() << amount << " [" << tavtest::Utf8(unit) << "]");
        EXPECT_EQ(s.find(L"  "), std::wstring::npos) << tavtest::Utf8(s);
        ASSERT_FALSE(s.empty());
        EXPECT_NE(s.front(), L' ');
        EXPECT_NE(s.back(), L' ');
      }
    }
  }
}

// The whole part and the fraction come from the same decimal view of the
// amount: a sum that is one rouble short by binary noise reads as one rouble,
// while 1.999 (whose whole part did not carry) keeps its 100 kopecks.
TEST(AmountToWords, WholeAndFractionFromOneDecimalView) {
  double tenTenths = 0;
  for (int i = 0; i < 10; ++i) tenTenths += 0.1;
  const struct {
    double amount;
    const wchar_t* expected;
  } cases[] = {
      {0.7 + 0.1 + 0.1 + 0.1, L"один руб."},
      {tenTenths, L"один руб."},
      {1234.9999999999998, L"одна тысяча двести тридцать пять руб."},
      {1.999, L"один руб. 100 коп."},
      {0.1 + 0.2, L"руб. 30 коп."},
      // Halves of a kopeck whose binary product falls just below the half.
      {1.005, L"один руб. 1 коп."},
      {2.675, L"два руб. 68 коп."},
      {8.045, L"восемь руб. 5 коп."},
      {0.285, L"руб. 29 коп."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tavtest::Utf8(Amount(c.amount, L"руб.", true, L"коп.")), tavtest::Utf8(c.expected))
        << std::setprecision(17) << c.amount;
  }
}

// Every amount of three decimals gets the kopecks of its decimal value,
// halves rounded up as RoundHalfUp does (2.675 gives 68), and a fraction that
// rounds to a whole rouble stays 100 kopecks.
TEST(AmountToWords, KopecksOfTheDecimalValueHalvesUp) {
  int wrong = 0;
  for (int k = 0; k < 4000; ++k) {
    // n roubles and m thousandths, the double nearest to that decimal.
    const int n = 1 + k * 37 % 5000, m = k % 1000;
    const double amount = (n * 1000.0 + m) / 1000.0;
    const int kopecks = (m + 5) / 10;
    const std::wstring expected = kopecks ? L" " + std::to_wstring(kopecks) + L" коп." : L" руб.";
    const std::wstring s = Amount(amount, L"руб.", true, L"коп.");
    if (s.size() < expected.size() || s.compare(s.size() - expected.size(), expected.size(), expected) != 0) {
      if (++wrong <= 5) ADD_FAILURE() << std::setprecision(17) << amount << ": " << tavtest::Utf8(s);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(mdlTypesUtils::RoundHalfUp(2.675, 2).As<double>(), 2.68);
}
