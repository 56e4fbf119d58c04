#include "lib/mdlTypesUtils.h"

#include "rt/Error.h"
#include "rt/Text.h"

namespace mdlTypesUtils {

bool ToBoolean(const rt::Variant& vValue) {
  if (const bool* b = vValue.TryAs<bool>()) return *b;
  if (vValue.IsNull()) return false;
  // A number is true when it is not 0; its text would depend on the
  // regional settings (0,5 has no leading number under a decimal comma).
  if (rt::Variant number; vValue.IsNumeric() && rt::ChangeType(vValue, rt::vbDouble, number))
    return number.As<double>() != 0;
  rt::Variant text;
  if (!rt::ChangeType(vValue, rt::vbString, text)) return false;
  const std::wstring s = rt::UCase(text.As<std::wstring>());
  for (const wchar_t* word : {L"TRUE", L"YES", L"ON", L"ДА", L"ИСТИНА"})
    if (s == word) return true;
  for (const wchar_t* word : {L"FALSE", L"NO", L"OFF", L"НЕТ", L"ЛОЖЬ"})
    if (s == word) return false;
  return rt::LeadingNumber(s) != 0;
}

}  // namespace mdlTypesUtils
