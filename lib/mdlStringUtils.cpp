/*
 * Builds delimited lists and replaces text regardless of letter case; both change the caller's
 * text in place.
 */
#include "lib/mdlStringUtils.h"

#include "rt/Text.h"

namespace mdlStringUtils {

void AppendToList(std::wstring& sList, const std::wstring& sItem, const std::wstring& sDelim,
                  bool bUnique, int32_t iCompare, bool bSkipEmpty) {
  if (sItem.empty() && bSkipEmpty) return;
  // Delimiters around both list and item match whole items only: list "a,ab" with item "b"
  // searches ",a,ab," for ",b,", which is absent.
  if (!sDelim.empty() && bUnique &&
      rt::InStr(sDelim + sList + sDelim, sDelim + sItem + sDelim, 1,
                iCompare == 1 ? rt::Compare::Text : rt::Compare::Binary) != 0)
    return;
  if (!sList.empty()) sList += sDelim;
  sList += sItem;
}

bool ReplaceTextIgnoreCase(std::wstring& sText, const std::wstring& sFind,
                           const std::wstring& sReplacement) {
  std::wstring replaced = rt::ReplaceAll(sText, sFind, sReplacement, rt::Compare::Text);
  // An unchanged text reports false and leaves sText untouched.
  if (replaced == sText) return false;
  sText = std::move(replaced);
  return true;
}

}  // namespace mdlStringUtils
