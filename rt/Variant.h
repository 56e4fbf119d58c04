// The tagged value of the old run time: Empty, Null, the numbers, Date, text,
// Boolean, object references and one-dimensional arrays that keep their lower
// bound and an "allocated" state. Conversions follow the platform's own rules
// (oleaut32, with the user's locale), so that a numeric test and a conversion
// always agree.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rt {

// The platform's variant type codes.
enum VarType : int16_t {
  vbEmpty = 0,
  vbNull = 1,
  vbInteger = 2,
  vbLong = 3,
  vbSingle = 4,
  vbDouble = 5,
  vbCurrency = 6,
  vbDate = 7,
  vbString = 8,
  vbObject = 9,
  vbError = 10,
  vbBoolean = 11,
  vbVariant = 12,
  vbDataObject = 13,
  vbDecimal = 14,
  vbByte = 17,
  vbArray = 8192,
};

struct EmptyValue {
  bool operator==(const EmptyValue&) const = default;
};
struct NullValue {
  bool operator==(const NullValue&) const = default;
};
// Currency: the value times 10 000, as the platform keeps it.
struct CurrencyValue {
  int64_t Scaled = 0;
  bool operator==(const CurrencyValue&) const = default;
};
struct DecimalValue {
  DECIMAL Value{};
  bool operator==(const DecimalValue& o) const;
};
// Date: days since 30.12.1899, the time of day as the fraction.
struct DateValue {
  double Value = 0;
  bool operator==(const DateValue&) const = default;
};

// Base of everything a variant can refer to as an object.
class Object {
 public:
  virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

class Variant;

// A one-dimensional array with its lower bound. A never-dimensioned array is
// not allocated (its length reads -1 where the library asks).
struct VariantArray {
  bool Allocated = false;
  int32_t LBound = 0;
  std::vector<Variant> Items;
  int32_t UBound() const { return LBound + static_cast<int32_t>(Items.size()) - 1; }
  bool operator==(const VariantArray&) const;
};

class Variant {
 public:
  using Storage = std::variant<EmptyValue, NullValue, int16_t, int32_t, uint8_t, float, double,
                               CurrencyValue, DecimalValue, DateValue, std::wstring, bool,
                               ObjectRef, VariantArray>;

  Variant() = default;
  Variant(EmptyValue) {}
  Variant(NullValue v) : v_(v) {}
  Variant(int16_t v) : v_(v) {}
  Variant(int32_t v) : v_(v) {}
  Variant(uint8_t v) : v_(v) {}
  Variant(float v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(CurrencyValue v) : v_(v) {}
  Variant(DecimalValue v) : v_(v) {}
  Variant(DateValue v) : v_(v) {}
  Variant(std::wstring v) : v_(std::move(v)) {}
  Variant(const wchar_t* v) : v_(std::wstring(v)) {}
  Variant(bool v) : v_(v) {}
  Variant(ObjectRef v) : v_(std::move(v)) {}
  Variant(VariantArray v) : v_(std::move(v)) {}

  static Variant Null() { return Variant(NullValue{}); }

  VarType Type() const;  // vbArray + vbVariant for arrays
  const Storage& Value() const { return v_; }
  Storage& Value() { return v_; }

  template <typename T>
  bool Is() const { return std::holds_alternative<T>(v_); }
  template <typename T>
  const T& As() const { return std::get<T>(v_); }
  template <typename T>
  T& As() { return std::get<T>(v_); }
  template <typename T>
  const T* TryAs() const { return std::get_if<T>(&v_); }

  bool IsEmpty() const { return Is<EmptyValue>(); }
  bool IsNull() const { return Is<NullValue>(); }
  bool IsObject() const { return Is<ObjectRef>(); }
  bool IsArray() const { return Is<VariantArray>(); }
  bool IsNumeric() const;  // a number type (not a text that reads as one)

  bool operator==(const Variant& o) const { return v_ == o.v_; }

 private:
  Storage v_;
};

// Conversions by the platform's rules with the user's locale. False, with
// ErrorState() set (13 type mismatch, 6 overflow, 94 invalid use of Null),
// when the value does not convert; out keeps its value then.
bool ChangeType(const Variant& value, VarType type, Variant& out);

// The same, giving the converted value or fallback.
std::wstring CStr(const Variant& value, const std::wstring& fallback = {});
int32_t CLng(const Variant& value, int32_t fallback = 0);

// The platform's VARIANT and ours; arrays cross as SAFEARRAYs of VARIANT.
// The VARIANT returned belongs to the caller, who holds it in an
// rt::unique_variant.
VARIANT ToPlatformVariant(const Variant& value);
Variant FromPlatformVariant(const VARIANT& value);

// ---- Two-dimensional arrays ----
// A two-dimensional array of variants with the lower bound of each index;
// element (i, j) is Items[(i - LBound1) * Count2 + (j - LBound2)]. A
// never-dimensioned array is not allocated.
struct VariantArray2D {
  bool Allocated = false;
  int32_t LBound1 = 0, LBound2 = 0;
  int32_t Count1 = 0, Count2 = 0;
  std::vector<Variant> Items;

  // Dimensions the array (lbound1 To ubound1, lbound2 To ubound2), every
  // element Empty. Bounds that memory cannot hold are error 7 and leave the
  // array as it was.
  void ReDim(int32_t lbound1, int32_t ubound1, int32_t lbound2, int32_t ubound2);
  int32_t UBound1() const { return LBound1 + Count1 - 1; }
  int32_t UBound2() const { return LBound2 + Count2 - 1; }
  bool InRange(int32_t i, int32_t j) const {
    return Allocated && i >= LBound1 && i <= UBound1() && j >= LBound2 && j <= UBound2();
  }
  // The element; only for (i, j) InRange.
  Variant& At(int32_t i, int32_t j) { return Items[Offset(i, j)]; }
  const Variant& At(int32_t i, int32_t j) const { return Items[Offset(i, j)]; }

 private:
  size_t Offset(int32_t i, int32_t j) const {
    return static_cast<size_t>(i - LBound1) * static_cast<size_t>(Count2) +
           static_cast<size_t>(j - LBound2);
  }
};

}  // namespace rt
