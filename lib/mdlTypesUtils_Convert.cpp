// Value conversion, rounding, type information and the regional settings check.
#include <windows.h>

#include <cmath>

#include "lib/mdlTypesUtils.h"
#include "rt/App.h"
#include "rt/Locale.h"
#include "rt/Text.h"

namespace mdlTypesUtils {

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
  const double a = Denoised(std::fabs(d) * p + 0.5);
  double r = (d < 0 ? -1 : 1) * std::floor(a) / p;
  if (rt::GeneralNumberText(d) == rt::GeneralNumberText(r)) r = d;
  if (!std::isfinite(r) || !rt::RoundDigits(r, iDigits, r)) return handler();
  return r;
}

rt::Variant RoundUp(const rt::Variant& vValue, int16_t iDigits, bool bRoundNormally) {
  if (vValue.IsNull()) return rt::Variant::Null();
  rt::Variant rounded = RoundHalfUp(vValue, iDigits);
  if (bRoundNormally || rounded.IsNull()) return rounded;
  double r = rounded.As<double>(), d = 0;
  rt::NumberOf(vValue, d);
  if (Denoised(r) < Denoised(d)) {
    // The step up is rounded again, so that 1.23 + 0.01 stays 1.24.
    rt::RoundDigits(r + std::pow(0.1, iDigits), iDigits, r);
  }
  return r;
}

bool IsAlmostEqual(double dValue1, double dValue2, int16_t iDigits) {
  return std::fabs(dValue1 - dValue2) < std::fabs(dValue1 / std::pow(10.0, iDigits));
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
    if (!best || better(value, bestValue)) {
      best = &item;
      bestValue = value;
    }
  }
  return best ? *best : rt::Variant(int16_t{0});
}

}  // namespace

rt::Variant MinOfArray(const rt::VariantArray& aValues) {
  return PickOfArray(aValues, [](double a, double b) { return a < b; });
}

rt::Variant MaxOfArray(const rt::VariantArray& aValues) {
  return PickOfArray(aValues, [](double a, double b) { return a > b; });
}

}  // namespace mdlTypesUtils
