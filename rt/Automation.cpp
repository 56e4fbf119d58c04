/*
 * Bridges the library's variants to IDispatch. A call resolves a member name to a DISPID, passes
 * the converted arguments and turns the answer back into a Variant, wrapping any returned object
 * in a shared AutoObject. Each failure goes through RecordHresult, so callers only see false with
 * the error state set.
 */
#include "rt/Automation.h"

#include <windows.h>

#include "rt/Error.h"

namespace rt {

namespace {

// For DISP_E_EXCEPTION, the object's own scode is used, or its wCode when scode is zero. A
// FACILITY_CONTROL code carries the object's error number in its low word, so 0x800A0035 raises
// 53. Unimplemented or unknown members raise ActionNotSupported, and anything else raises
// AutomationError. It returns false so callers can return it directly.
bool RecordHresult(HRESULT hr, const EXCEPINFO* info = nullptr) {
  HRESULT code = hr;
  if (hr == DISP_E_EXCEPTION && info) code = info->scode ? info->scode : static_cast<HRESULT>(info->wCode);
  std::wstring description;
  if (info && info->bstrDescription) description = info->bstrDescription;
  int32_t number = err::AutomationError;
  if (HRESULT_FACILITY(code) == FACILITY_CONTROL)
    number = HRESULT_CODE(code);  // the object's own run-time error
  else if (code == E_NOTIMPL || code == DISP_E_MEMBERNOTFOUND || code == DISP_E_UNKNOWNNAME)
    number = err::ActionNotSupported;
  CaptureLastDllError(static_cast<DWORD>(code));
  RaiseError(number, description);
  return false;
}

// The value of an answer; an object's reference passes to its AutoObject.
Variant Wrap(unique_variant v) {
  // An object answer is released from its owner rather than copied, so the AutoObject takes over
  // that one reference; a null dispatch becomes an empty Variant.
  if (V_VT(&v.get()) == VT_DISPATCH) {
    VARIANT object = v.release();
    IDispatch* d = V_DISPATCH(&object);
    return d ? Variant(ObjectRef(std::make_shared<AutoObject>(d))) : Variant();
  }
  return FromPlatformVariant(v.get());
}

bool Invoke(const AutoRef& object, const wchar_t* name, WORD flags, std::initializer_list<Variant> args,
            Variant* result) {
  if (!object || !object->get()) {
    RaiseError(err::ObjectRequired);
    return false;
  }
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->get()->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return RecordHresult(hr);
  // Arguments go in reverse order; the call reads them from copies of what
  // the owners hold.
  std::vector<unique_variant> owned;
  std::vector<VARIANT> argv;
  for (auto it = args.end(); it != args.begin();) {
    owned.emplace_back(ToPlatformVariant(*--it));
    argv.push_back(owned.back().get());
  }
  DISPPARAMS params{argv.data(), nullptr, static_cast<UINT>(argv.size()), 0};
  DISPID named = DISPID_PROPERTYPUT;
  // A property put must name its single argument DISPID_PROPERTYPUT, as the dispatch rules for
  // assignment require.
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  unique_variant answer;
  EXCEPINFO info{};
  hr = object->get()->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, answer.addressof(), &info,
                             nullptr);
  // The exception's strings are given to owners here so they are freed on every path, after
  // RecordHresult has read the description.
  const unique_bstr source(info.bstrSource), description(info.bstrDescription), helpFile(info.bstrHelpFile);
  const bool ok = SUCCEEDED(hr) || RecordHresult(hr, &info);
  if (ok && result) *result = Wrap(std::move(answer));
  return ok;
}

}  // namespace

AutoRef CreateObject(const std::wstring& progId) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // once per thread; later calls only count
  CLSID clsid;
  IDispatch* dispatch = nullptr;
  HRESULT hr = ::CLSIDFromProgID(progId.c_str(), &clsid);
  if (SUCCEEDED(hr))
    hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                            reinterpret_cast<void**>(&dispatch));
  // An unknown ProgID and a failed creation both end as error 429, with the HRESULT kept as the
  // last DLL error.
  if (FAILED(hr) || !dispatch) {
    CaptureLastDllError(static_cast<DWORD>(hr));
    RaiseError(err::CannotCreateObject, L"ActiveX component can't create object");
    return nullptr;
  }
  return std::make_shared<AutoObject>(dispatch);
}

AutoRef AsAutoObject(const Variant& value) {
  const ObjectRef* object = value.TryAs<ObjectRef>();
  return object ? std::dynamic_pointer_cast<AutoObject>(*object) : nullptr;
}

bool CallMethod(const AutoRef& object, const wchar_t* name, std::initializer_list<Variant> args, Variant& result) {
  // Passing both the method and the property-get flags lets a name resolve to either kind of
  // member, as late-bound calls do.
  return Invoke(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &result);
}

bool GetProperty(const AutoRef& object, const wchar_t* name, Variant& result) {
  return Invoke(object, name, DISPATCH_PROPERTYGET, {}, &result);
}

bool PutProperty(const AutoRef& object, const wchar_t* name, const Variant& value) {
  return Invoke(object, name, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

bool EnumerateItems(const AutoRef& collection, std::vector<Variant>& items) {
  items.clear();
  if (!collection || !collection->get()) {
    RaiseError(err::ObjectRequired);
    return false;
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // The enumerator comes from the collection's DISPID_NEWENUM member and is asked for IEnumVARIANT
  // through QueryInterface.
  unique_com<IEnumVARIANT> en;
  {
    unique_variant answer;
    HRESULT hr = collection->get()->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                                           DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, answer.addressof(),
                                           nullptr, nullptr);
    if (FAILED(hr)) return RecordHresult(hr);
    const VARIANT& enumerator = answer.get();  // an object that gives none is told, not followed
    if ((V_VT(&enumerator) == VT_UNKNOWN || V_VT(&enumerator) == VT_DISPATCH) && V_UNKNOWN(&enumerator))
      hr = V_UNKNOWN(&enumerator)->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(en.addressof()));
    else
      hr = E_NOINTERFACE;
    // A success code that still leaves no interface counts as E_NOINTERFACE.
    if (FAILED(hr) || !en) return RecordHresult(FAILED(hr) ? hr : E_NOINTERFACE);
  }
  unique_variant item;
  ULONG fetched = 0;
  // Items are fetched one per call, and the loop stops at the first answer other than S_OK, so an
  // enumerator that fails partway just ends the list.
  while (en.get()->Next(1, item.addressof(), &fetched) == S_OK && fetched == 1)
    items.push_back(Wrap(std::move(item)));
  return true;
}

}  // namespace rt
