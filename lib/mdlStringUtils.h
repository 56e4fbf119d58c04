// Texts: lists, replacing, layout in lines and columns.
#pragma once

#include <cstdint>
#include <string>

namespace mdlStringUtils {

// Appends sItem to the sDelim-separated sList. With bUnique nothing is added
// when the item is already in the list (iCompare: 0 binary, 1 ignoring case);
// with bSkipEmpty an empty item is not added.
void AppendToList(std::wstring& sList, const std::wstring& sItem, const std::wstring& sDelim = L",",
                  bool bUnique = false, int32_t iCompare = 0, bool bSkipEmpty = false);
// Every occurrence of sFind, ignoring case, becomes sReplacement; true when
// the text changed.
bool ReplaceTextIgnoreCase(std::wstring& sText, const std::wstring& sFind,
                           const std::wstring& sReplacement);

}  // namespace mdlStringUtils
