/*
 * Defines GetImageKey, which hands back the key it receives, unchanged.
 */
#include "lib/mdlConstantsGlobal.h"

namespace mdlConstantsGlobal {

std::wstring GetImageKey(const std::wstring& sKey) { return sKey; }

}  // namespace mdlConstantsGlobal
