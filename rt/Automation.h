// Automation objects (IDispatch) as the old run time's CreateObject and late
// bound calls gave them: properties and methods by name, the items of a
// collection object. Failures are recorded in ErrorState(): a run-time error
// raised inside the object keeps its number (0x800A0035 is 53), a method
// the object lacks is 445.
#pragma once

#include <oaidl.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "rt/Handles.h"
#include "rt/Variant.h"

namespace rt {

// One reference to an automation object, held by variants as an object.
class AutoObject : public Object {
 public:
  explicit AutoObject(IDispatch* dispatch) : dispatch_(dispatch) {}  // takes over the reference
  IDispatch* get() const { return dispatch_.get(); }

 private:
  unique_com<IDispatch> dispatch_;
};
using AutoRef = std::shared_ptr<AutoObject>;

// The object of progId (COM is started for the thread first); nullptr with
// error 429 when it cannot be made.
AutoRef CreateObject(const std::wstring& progId);
// The automation object a variant holds, or nullptr.
AutoRef AsAutoObject(const Variant& value);

// A method call or property get by name; result receives the answer (objects
// as AutoObject references). False with the error state set on failure.
bool CallMethod(const AutoRef& object, const wchar_t* name, std::initializer_list<Variant> args, Variant& result);
bool GetProperty(const AutoRef& object, const wchar_t* name, Variant& result);
bool PutProperty(const AutoRef& object, const wchar_t* name, const Variant& value);
// The items of a collection object, through its enumerator.
bool EnumerateItems(const AutoRef& collection, std::vector<Variant>& items);

}  // namespace rt
