// Controls reached by the names of their properties. Every control (and the
// few objects of a control that are not windows, such as a grid's columns)
// names its kind as the old forms package did; the properties that the
// library reads and writes by name are kept for each kind in one table
// (forms/Properties.cpp), so that one helper serves every kind that has them.
#pragma once

#include <string>
#include <string_view>

#include "rt/Variant.h"

namespace forms {

// Anything that has a kind and properties.
class Object {
 public:
  virtual ~Object() = default;
  // The kind as the old forms package named it ("CommandButton", "TreeView", ...).
  virtual const char* TypeName() const = 0;
};

// Reads the property name (letter case ignored) of obj into value; index
// selects an element of an indexed property (ItemData(i), Selected(i),
// List(i)). false when obj's kind has no such property.
bool GetProperty(const Object& obj, std::wstring_view name, rt::Variant& value, int index = -1);
// Writes it; false when the kind has no such property or it is read-only.
bool SetProperty(Object& obj, std::wstring_view name, const rt::Variant& value, int index = -1);
bool HasProperty(const Object& obj, std::wstring_view name);

// Shortcuts for the common value types; fallback when the property is missing.
int32_t GetLongProperty(const Object& obj, std::wstring_view name, int32_t fallback = 0,
                        int index = -1);
std::wstring GetTextProperty(const Object& obj, std::wstring_view name, int index = -1);

}  // namespace forms
