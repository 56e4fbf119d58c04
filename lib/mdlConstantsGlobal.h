// Constants shared by the library's modules and their one operation.
#pragma once

#include <string>

namespace mdlConstantsGlobal {

// The key of an image in the image lists: sKey as it is (no image has an
// alternative under sKey followed by "_LC").
std::wstring GetImageKey(const std::wstring& sKey);

}  // namespace mdlConstantsGlobal
