// The text toolbox of mdlStringUtils: lists, character classes, quoting,
// comparison, search, replacements, splitting and the number formats of
// declaration fields.
#include "lib/mdlStringUtils.h"

#include "rt/Text.h"

namespace mdlStringUtils {

// ---- Splitting at one occurrence ----
// A separator of several characters counts as a whole: the part after it
// starts behind its last character.

int32_t SplitAtFirst(const std::wstring& sText, const std::wstring& sFind, std::wstring& sBefore,
                     std::wstring& sAfter) {
  sBefore.clear();
  sAfter = sText;
  if (sText.empty() || sFind.empty()) return 0;
  const size_t at = sText.find(sFind);
  if (at == std::wstring::npos) return 0;
  sBefore = sText.substr(0, at);
  if (at + sFind.size() < sText.size()) sAfter = sText.substr(at + sFind.size());
  return static_cast<int32_t>(at);
}

int32_t SplitAtLast(const std::wstring& sText, const std::wstring& sFind, std::wstring& sAfter,
                    std::wstring& sBefore) {
  sAfter.clear();
  sBefore = sText;
  if (sText.empty() || sFind.empty()) return 0;
  const size_t at = sText.rfind(sFind);
  if (at == std::wstring::npos) return 0;
  const size_t tail = sText.size() - at - sFind.size();
  if (tail > 0) sAfter = sText.substr(at + sFind.size());
  if (at > 0) sBefore = sText.substr(0, at);
  return static_cast<int32_t>(tail);
}

}  // namespace mdlStringUtils
