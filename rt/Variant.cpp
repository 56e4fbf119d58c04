/*
 * Bridges rt::Variant and the platform's VARIANT and routes every conversion through oleaut32.
 * ToPlatformVariant and FromPlatformVariant translate in each direction, handling arrays element
 * by element and recursively. ChangeType converts a value by handing it out, calling
 * VariantChangeTypeEx and reading the result back, and CStr and CLng wrap it with a fallback.
 * Platform failures become run-time errors through RaiseFromHresult. VariantArray2D::ReDim builds
 * its storage aside and installs it only once the allocation has succeeded.
 */
#include "rt/Variant.h"

#include <oleauto.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/Text.h"

namespace rt {

bool DecimalValue::operator==(const DecimalValue& o) const {
  // VarDecCmp takes non-const pointers, so both values are copied. It compares numerically, so
  // equal values of different scale count as equal.
  DECIMAL a = Value, b = o.Value;
  return ::VarDecCmp(&a, &b) == VARCMP_EQ;
}

bool VariantArray::operator==(const VariantArray& o) const {
  return Allocated == o.Allocated && LBound == o.LBound && Items == o.Items;
}

VarType Variant::Type() const {
  // The order must match the alternatives of Variant::Storage, because index() picks the entry.
  // VariantArray, the last alternative, has no entry and is handled before the lookup.
  static constexpr VarType kTypes[] = {vbEmpty,  vbNull,    vbInteger, vbLong,   vbByte,
                                       vbSingle, vbDouble,  vbCurrency, vbDecimal, vbDate,
                                       vbString, vbBoolean, vbObject};
  if (IsArray()) return static_cast<VarType>(vbArray | vbVariant);
  return kTypes[v_.index()];
}

bool Variant::IsNumeric() const {
  switch (Type()) {
    // Boolean counts as numeric, while Empty, Date and String do not.
    case vbInteger: case vbLong: case vbByte: case vbSingle: case vbDouble:
    case vbCurrency: case vbDecimal: case vbBoolean:
      return true;
    default:
      return false;
  }
}

VARIANT ToPlatformVariant(const Variant& value) {
  VARIANT v;
  ::VariantInit(&v);
  std::visit(
      [&v](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, EmptyValue>) {
          V_VT(&v) = VT_EMPTY;
        } else if constexpr (std::is_same_v<T, NullValue>) {
          V_VT(&v) = VT_NULL;
        } else if constexpr (std::is_same_v<T, int16_t>) {
          V_VT(&v) = VT_I2; V_I2(&v) = x;
        } else if constexpr (std::is_same_v<T, int32_t>) {
          V_VT(&v) = VT_I4; V_I4(&v) = x;
        } else if constexpr (std::is_same_v<T, uint8_t>) {
          V_VT(&v) = VT_UI1; V_UI1(&v) = x;
        } else if constexpr (std::is_same_v<T, float>) {
          V_VT(&v) = VT_R4; V_R4(&v) = x;
        } else if constexpr (std::is_same_v<T, double>) {
          V_VT(&v) = VT_R8; V_R8(&v) = x;
        } else if constexpr (std::is_same_v<T, CurrencyValue>) {
          V_VT(&v) = VT_CY; V_CY(&v).int64 = x.Scaled;
        } else if constexpr (std::is_same_v<T, DecimalValue>) {
          // The DECIMAL overlays the whole VARIANT, including the place of vt, so vt is set after
          // it or it would be overwritten.
          V_DECIMAL(&v) = x.Value; V_VT(&v) = VT_DECIMAL;
        } else if constexpr (std::is_same_v<T, DateValue>) {
          V_VT(&v) = VT_DATE; V_DATE(&v) = x.Value;
        } else if constexpr (std::is_same_v<T, std::wstring>) {
          V_VT(&v) = VT_BSTR;
          // The length is passed, so embedded NULs survive.
          V_BSTR(&v) = ::SysAllocStringLen(x.data(), static_cast<UINT>(x.size()));
        } else if constexpr (std::is_same_v<T, bool>) {
          V_VT(&v) = VT_BOOL; V_BOOL(&v) = x ? VARIANT_TRUE : VARIANT_FALSE;
        } else if constexpr (std::is_same_v<T, ObjectRef>) {
          V_VT(&v) = VT_DISPATCH; V_DISPATCH(&v) = nullptr;  // objects do not cross
        } else if constexpr (std::is_same_v<T, VariantArray>) {
          // One dimension of Items.size() elements starting at LBound; an empty Items gives an
          // array of zero elements.
          SAFEARRAYBOUND bound{static_cast<ULONG>(x.Items.size()), x.LBound};
          SAFEARRAY* sa = ::SafeArrayCreate(VT_VARIANT, 1, &bound);
          for (size_t i = 0; sa && i < x.Items.size(); ++i) {
            LONG index = x.LBound + static_cast<LONG>(i);
            // Each element is converted recursively, and item frees it after SafeArrayPutElement;
            // copied exists only to give the call a non-const pointer.
            const unique_variant item(ToPlatformVariant(x.Items[i]));
            VARIANT copied = item.get();  // the array takes its own copy
            ::SafeArrayPutElement(sa, &index, &copied);
          }
          V_VT(&v) = VT_ARRAY | VT_VARIANT; V_ARRAY(&v) = sa;
        }
      },
      value.Value());
  return v;
}

Variant FromPlatformVariant(const VARIANT& v) {
  switch (V_VT(&v)) {
    case VT_EMPTY: return {};
    case VT_NULL: return Variant::Null();
    case VT_I2: return V_I2(&v);
    // V_I4 is a LONG, which would match several Variant constructors, so it is cast to int32_t.
    case VT_I4: return static_cast<int32_t>(V_I4(&v));
    case VT_UI1: return V_UI1(&v);
    case VT_R4: return V_R4(&v);
    case VT_R8: return V_R8(&v);
    case VT_CY: return CurrencyValue{V_CY(&v).int64};
    case VT_DECIMAL: return DecimalValue{V_DECIMAL(&v)};
    case VT_DATE: return DateValue{V_DATE(&v)};
    case VT_BSTR:
      // A null BSTR reads as empty text, and SysStringLen keeps embedded NULs.
      return V_BSTR(&v) ? std::wstring(V_BSTR(&v), ::SysStringLen(V_BSTR(&v))) : std::wstring();
    case VT_BOOL: return V_BOOL(&v) != VARIANT_FALSE;
    // Types without a case, such as VT_DISPATCH, fall through to the array test and otherwise
    // become Empty.
    default: break;
  }
  if ((V_VT(&v) & VT_ARRAY) && V_ARRAY(&v)) {
    SAFEARRAY* sa = V_ARRAY(&v);
    VariantArray array;
    array.Allocated = true;
    // The presets leave hi below lo, so the loop is empty when the bound calls fail. Only the
    // first dimension is read.
    LONG lo = 0, hi = -1;
    ::SafeArrayGetLBound(sa, 1, &lo);
    ::SafeArrayGetUBound(sa, 1, &hi);
    array.LBound = lo;
    VARTYPE element = V_VT(&v) & VT_TYPEMASK;
    for (LONG i = lo; i <= hi; ++i) {
      unique_variant item;
      VARIANT* raw = item.addressof();
      if (element == VT_VARIANT) {
        ::SafeArrayGetElement(sa, &i, raw);
      } else {
        // A typed element is written straight into the value union with vt set to its type, so
        // item then owns and frees it like any VARIANT.
        V_VT(raw) = element;
        ::SafeArrayGetElement(sa, &i, &V_UI1(raw));
      }
      array.Items.push_back(FromPlatformVariant(item.get()));
    }
    return array;
  }
  return {};
}

namespace {

void RaiseFromHresult(HRESULT hr) {
  switch (hr) {
    // Overflow is error 6, out of memory is 7, and every other failure is a type mismatch.
    case DISP_E_OVERFLOW: RaiseError(err::Overflow); break;
    case E_OUTOFMEMORY: RaiseError(err::OutOfMemory); break;
    default: RaiseError(err::TypeMismatch); break;
  }
}

}  // namespace

bool ChangeType(const Variant& value, VarType type, Variant& out) {
  // Null converts only to Variant or Null; a vbNull target goes on to the platform call.
  if (value.IsNull() && type != vbVariant && type != vbNull) {
    RaiseError(err::InvalidUseOfNull, L"Invalid use of Null");
    return false;
  }
  // Variant keeps the value as it is, arrays and objects included.
  if (type == vbVariant) {
    out = value;
    return true;
  }
  // An object would cross as a null dispatch and an array as a SAFEARRAY, so neither reaches the
  // platform conversion.
  if (value.IsArray() || value.IsObject()) {
    RaiseError(err::TypeMismatch);
    return false;
  }
  const unique_variant in(ToPlatformVariant(value));
  // VariantChangeTypeEx takes a non-const source, while in keeps ownership and frees it.
  VARIANT source = in.get();  // read, not changed
  unique_variant res;
  // Booleans read as "True" and "False", as the old run time writes them.
  HRESULT hr = ::VariantChangeTypeEx(res.addressof(), &source, LOCALE_USER_DEFAULT, VARIANT_ALPHABOOL,
                                     static_cast<VARTYPE>(type));
  // On failure out is left untouched.
  if (FAILED(hr)) {
    RaiseFromHresult(hr);
    return false;
  }
  out = FromPlatformVariant(res.get());
  return true;
}

namespace {
template <typename T>
T ConvertOr(const Variant& value, VarType type, T fallback) {
  // A value that already holds T is returned without a platform call.
  if (const T* same = value.TryAs<T>()) return *same;
  Variant out;
  // On failure the fallback comes back, and ChangeType has recorded the error.
  return ChangeType(value, type, out) ? out.As<T>() : fallback;
}
}  // namespace

std::wstring CStr(const Variant& value, const std::wstring& fallback) {
  return ConvertOr<std::wstring>(value, vbString, fallback);
}
int32_t CLng(const Variant& value, int32_t fallback) { return ConvertOr<int32_t>(value, vbLong, fallback); }

// ---- Two-dimensional arrays ----
void VariantArray2D::ReDim(int32_t lbound1, int32_t ubound1, int32_t lbound2, int32_t ubound2) {
  // The bounds are the caller's: an array larger than memory (or than the
  // counts can hold) is error 7 and leaves the array as it was.
  const int64_t count1 = std::max<int64_t>(int64_t{ubound1} - lbound1 + 1, 0);
  // The 64-bit arithmetic keeps ubound - lbound + 1 from overflowing. Reversed bounds give 0, so 1
  // To 0 is an empty but allocated dimension.
  const int64_t count2 = std::max<int64_t>(int64_t{ubound2} - lbound2 + 1, 0);
  std::vector<Variant> items;
  if (!WithinMemory([&] {
        const uint64_t elements = static_cast<uint64_t>(count1) * static_cast<uint64_t>(count2);
        // A count above INT32_MAX cannot go into Count1 or Count2; INT32_MIN To INT32_MAX is 2^32
        // elements. The division test keeps elements * sizeof(Variant) from wrapping before
        // EnsureMemoryFor sees it.
        if (count1 > INT32_MAX || count2 > INT32_MAX || elements > UINT64_MAX / sizeof(Variant))
          throw std::bad_alloc();
        EnsureMemoryFor(elements * sizeof(Variant));
        items.resize(static_cast<size_t>(elements));
      }))
    return;
  // This point is reached only after the allocation succeeded, so a failed ReDim leaves the
  // bounds, counts and items as they were.
  LBound1 = lbound1;
  LBound2 = lbound2;
  Count1 = static_cast<int32_t>(count1);
  Count2 = static_cast<int32_t>(count2);
  Items = std::move(items);
  Allocated = true;
}

}  // namespace rt
