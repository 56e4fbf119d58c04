// GUIDs as texts in the registry form.
#pragma once

#include <guiddef.h>

#include <string>

namespace mdlAPIUtils_GUID {

// A new GUID in upper case, "{8-4-4-4-12}" or, without braces, its 36
// characters; empty (after a message) when none can be made.
std::wstring CreateGuidString(bool bWithBraces);

// The registry form of a GUID in upper case, with or without the braces.
std::wstring GuidToString(const GUID& guid, bool bWithBraces);

}  // namespace mdlAPIUtils_GUID
