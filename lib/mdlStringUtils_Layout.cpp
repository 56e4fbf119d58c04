// Plain text laid out in lines and columns.
//
// The line-taking steps work on a view of the text and move its front on,
// so that wrapping a long text copies each character once, however many
// lines it makes.
#include <algorithm>
#include <string_view>
#include <vector>

#include "lib/mdlStringUtils.h"
#include "lib/mdlTypesUtils.h"
#include "rt/Locale.h"
#include "rt/Text.h"
#include "rt/WindowText.h"

namespace mdlStringUtils {

namespace {

constexpr std::wstring_view kCrLf = L"\r\n";
constexpr size_t npos = std::wstring_view::npos;

bool StartsWith(std::wstring_view text, std::wstring_view head) {
  return text.substr(0, head.size()) == head;
}

// Drops headLength characters and then one line break (CR LF, LF CR, CR or LF).
void CutHead(size_t headLength, std::wstring_view& text) {
  if (headLength >= text.size()) {
    text = {};
    return;
  }
  text.remove_prefix(headLength);
  if (StartsWith(text, L"\r\n") || StartsWith(text, L"\n\r"))
    text.remove_prefix(2);
  else if (!text.empty() && (text[0] == L'\r' || text[0] == L'\n'))
    text.remove_prefix(1);
}

// 1-based position of the first CR, or of the first LF when the text holds
// no CR at all (bHasCr), if it lies within the first `window` characters; 0
// otherwise. Looking no further keeps the cost of a line to its width.
size_t FirstBreakWithin(std::wstring_view text, size_t window, bool bHasCr) {
  const std::wstring_view head = text.substr(0, window);
  size_t p = head.find(L'\r');
  if (p == npos && !bHasCr) p = head.find(L'\n');
  return p == npos ? 0 : p + 1;
}

// TakeLineAtWordBoundary on a view: the line is a view of the text's front.
std::wstring_view TakeWordBoundaryLine(std::wstring_view& text, int32_t maxLen, bool bEmptyIfNoBreak,
                                       bool bHasCr) {
  if (maxLen <= 0) {
    const std::wstring_view line = text;
    text = {};
    return line;
  }
  if (text.empty()) return {};
  const size_t width = static_cast<size_t>(maxLen);
  const size_t p = FirstBreakWithin(text, width + 1, bHasCr);
  std::wstring_view line;
  if (p > 0 && p - 1 < width) {
    line = text.substr(0, p - 1);
  } else if (text.size() <= width) {
    line = text;
  } else {
    line = text.substr(0, width);
    if (p != width + 1 && text[width] != L' ') {
      const size_t blank = line.rfind(L' ');
      if (blank != npos)
        line = line.substr(0, blank + 1);
      else if (bEmptyIfNoBreak)
        line = {};
    }
  }
  CutHead(line.size(), text);
  return line;
}

// The last allowed line filled from the rest: one trailing blank goes, then
// the rest's characters follow after one blank, each CR LF coming to the
// front of the rest turned into a blank, as many as fit into the width.
// restStore keeps the rest when a blank has to stand in front of it.
void FillLastLine(std::wstring& line, std::wstring_view& rest, size_t width, std::wstring& restStore) {
  if (!line.empty() && line.back() == L' ') line.pop_back();
  bool first = true;
  bool pendingBlank = false;
  for (;;) {
    if (!pendingBlank && StartsWith(rest, kCrLf)) {
      rest.remove_prefix(2);
      pendingBlank = !rest.empty() && rest[0] != L' ';
    }
    if (!pendingBlank && rest.empty()) break;
    const wchar_t ch = pendingBlank ? L' ' : rest[0];
    const bool separate = first && !line.empty() && ch != L' ';
    if (line.size() + (separate ? 2 : 1) > width) break;
    if (separate) line += L' ';
    line += ch;
    first = false;
    if (pendingBlank)
      pendingBlank = false;
    else
      rest.remove_prefix(1);
  }
  if (pendingBlank) {
    restStore = L" ";
    restStore += rest;
    rest = restStore;
  }
}

bool HasLineLongerThan(std::wstring_view text, size_t width) {
  for (;;) {
    const size_t end = text.find(kCrLf);
    if (std::min(end, text.size()) > width) return true;
    if (end == npos) return false;
    text.remove_prefix(end + 2);
  }
}

// The text before the first CR LF; the text moves on behind it.
std::wstring_view TakeUpToCrLf(std::wstring_view& text) {
  const size_t end = text.find(kCrLf);
  const std::wstring_view line = text.substr(0, end);
  text.remove_prefix(end == npos ? text.size() : end + 2);
  return line;
}

}  // namespace

void CutHeadAndLineBreak(const std::wstring& sHead, std::wstring& sText) {
  std::wstring_view rest = sText;
  CutHead(sHead.size(), rest);
  sText.erase(0, sText.size() - rest.size());
}

std::wstring TakeLineAtWordBoundary(std::wstring& sText, int16_t iMaxLen, bool bEmptyIfNoBreak) {
  std::wstring_view rest = sText;
  std::wstring line(TakeWordBoundaryLine(rest, iMaxLen, bEmptyIfNoBreak, sText.find(L'\r') != npos));
  sText.erase(0, sText.size() - rest.size());
  return line;
}

std::wstring TakeLineAtLength(std::wstring& sText, const rt::Variant& vMaxLen) {
  const int32_t maxLen = rt::CLng(vMaxLen);
  if (maxLen <= 0) return sText;
  if (sText.empty()) return {};
  size_t p = sText.find(L'\r');
  if (p == npos) p = sText.find(L'\n');
  // The line ends at a break within the limit; either way the text keeps
  // what follows the line and the one line break after it.
  std::wstring line = sText.substr(0, p != npos && p < static_cast<size_t>(maxLen) ? p : maxLen);
  CutHeadAndLineBreak(line, sText);
  return line;
}

std::wstring TakeLine(bool bWordWrap, std::wstring& sText, int16_t iMaxLen, bool bEmptyIfNoBreak) {
  if (bWordWrap) return TakeLineAtWordBoundary(sText, iMaxLen, bEmptyIfNoBreak);
  return TakeLineAtLength(sText, rt::Variant(iMaxLen));
}

std::wstring WrapText(const std::wstring& sText, int16_t iMaxLines, int16_t iWidth,
                      int16_t iMaxTotalLen, bool bNoPadding, bool bFillLastLine, std::wstring& sRest,
                      bool bReflowLongLines, bool bTotalLenOnLastLine, int16_t& iFirstLineWidth,
                      bool bEmptyIfNoBreak) {
  if (iFirstLineWidth < 1) iFirstLineWidth = iWidth;
  std::wstring reflowed;
  std::wstring_view text = sText;
  if (bReflowLongLines && HasLineLongerThan(sText, std::max<int16_t>(iWidth, 0))) {
    reflowed = LineBreaksToBlanks(sText, false, false);
    text = reflowed;
  }
  const size_t lastCr = text.rfind(L'\r');
  std::wstring_view rest = text;
  std::wstring restStore;
  std::wstring result;
  result.reserve(text.size() + text.size() / static_cast<size_t>(std::max<int16_t>(iWidth, 1)) * 2);
  int32_t n = 0;
  while (!rest.empty() && (iMaxLines == 0 || n < iMaxLines)) {
    int64_t w = n == 0 ? iFirstLineWidth : iWidth;
    if (iMaxTotalLen > 0) {
      const int64_t room = int64_t{iMaxTotalLen} - static_cast<int64_t>(result.size()) - 2;
      if (n + 1 == iMaxLines && bTotalLenOnLastLine) {
        w = room;
        bFillLastLine = true;
      } else if (iMaxTotalLen < static_cast<int64_t>(result.size()) + 2 + iWidth) {
        w = room;
      }
    }
    if (w < 1) break;
    const size_t before = rest.size();
    const bool hasCr = lastCr != npos && static_cast<size_t>(rest.data() - text.data()) <= lastCr;
    std::wstring line(TakeWordBoundaryLine(rest, static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)),
                                           bEmptyIfNoBreak, hasCr));
    if (line.empty() && bEmptyIfNoBreak) {
      // A word that does not fit stops the wrapping when it stands in the
      // last remaining line.
      if (rest.size() > static_cast<size_t>(w) && rest.find(L'\n') == npos) break;
      // Without a line limit nothing else would stop a step that takes
      // nothing: end there too, unless a narrower first line left its word
      // for the wider lines that follow.
      if (iMaxLines == 0 && rest.size() == before && !(n == 0 && iWidth > w)) break;
    }
    if (!rest.empty() && rest[0] == L' ') rest.remove_prefix(1);
    ++n;
    if (n == iMaxLines && static_cast<int64_t>(line.size()) < w && bFillLastLine)
      FillLastLine(line, rest, static_cast<size_t>(w), restStore);
    if (static_cast<int64_t>(line.size()) < w && w <= iWidth && !bNoPadding)
      line.append(static_cast<size_t>(w) - line.size(), L' ');
    if (!result.empty()) result += kCrLf;
    result += line;
  }
  sRest = rest;
  return result;
}

int32_t GetLineCount(const std::wstring& sText, bool bCountTrailingEmpty) {
  if (sText.empty()) return 1;
  int32_t count = 1 + static_cast<int32_t>(std::count(sText.begin(), sText.end(), L'\n'));
  if (count >= 2 && !bCountTrailingEmpty && sText.back() == L'\n') --count;
  return count;
}

std::wstring GetFirstLine(const std::wstring& sText) {
  return sText.substr(0, sText.find(kCrLf));
}

std::wstring GetLastLine(const std::wstring& sText) {
  const size_t last = sText.rfind(kCrLf);
  return last == npos ? sText : sText.substr(last + 2);
}

std::wstring TrimTrailingLineBreaks(const std::wstring& sText, bool bPairsOnly, bool bRightTrim) {
  std::wstring_view s = sText;
  for (;;) {
    if (s.ends_with(kCrLf))
      s.remove_suffix(2);
    else if (!bPairsOnly && !s.empty() && (s.back() == L'\r' || s.back() == L'\n'))
      s.remove_suffix(1);
    else
      break;
  }
  if (bRightTrim && s.size() != sText.size()) return rt::RTrim(s);
  return std::wstring(s);
}

std::wstring LineBreaksToBlanks(const std::wstring& sText, bool bPairsOnly, bool bTrimTrailingBreaks) {
  std::wstring s = bTrimTrailingBreaks ? TrimTrailingLineBreaks(sText, bPairsOnly, true) : sText;
  if (s.find_first_of(L"\r\n") == npos) return s;
  std::vector<std::wstring_view> sequences = {L" \r\n", L"\r\n "};
  if (!bPairsOnly)
    sequences.insert(sequences.end(), {L" \n\r", L"\n\r ", L" \r", L"\r ", L" \n", L"\n "});
  sequences.insert(sequences.end(), {L"\r\n", L"\n", L"\r"});
  for (std::wstring_view sequence : sequences) s = rt::ReplaceAll(s, sequence, L" ");
  return s;
}

std::wstring TrimTrailingWhitespace(const std::wstring& sText, bool bSpaces, bool bTabs) {
  size_t end = sText.size();
  for (; end > 0; --end) {
    const wchar_t ch = sText[end - 1];
    if (!(ch == L'\r' || ch == L'\n' || (bSpaces && ch == L' ') || (bTabs && ch == L'\t'))) break;
  }
  return sText.substr(0, end);
}

std::wstring TrimLeadingWhitespace(const std::wstring& sText, bool bSpaces, bool bTabs) {
  std::wstring_view s = sText;
  bool removed = false;
  while (!s.empty() &&
         (s[0] == L'\r' || s[0] == L'\n' || (bSpaces && s[0] == L' ') || (bTabs && s[0] == L'\t'))) {
    s.remove_prefix(1);
    removed = true;
    while (!s.empty() && s[0] == L' ') s.remove_prefix(1);
  }
  return removed ? rt::RTrim(s) : std::wstring(s);
}

std::wstring CollapseBlanks(const std::wstring& sText, bool bRightTrimOnly) {
  const std::wstring trimmed = bRightTrimOnly ? rt::RTrim(sText) : rt::Trim(sText);
  std::wstring s;
  s.reserve(trimmed.size());
  for (size_t i = 0; i < trimmed.size(); ++i) {
    const wchar_t next = i + 1 < trimmed.size() ? trimmed[i + 1] : L'\0';
    if (trimmed[i] == L' ' && (next == L' ' || next == L'\r')) continue;
    s += trimmed[i];
  }
  return s;
}

std::wstring ExpandTabs(const std::wstring& sText) {
  if (sText.find_first_not_of(L' ') == npos) return sText;
  std::wstring s = sText;
  for (size_t i = s.find(L'\t'); i != npos; i = s.find(L'\t', i)) {
    const int32_t p = static_cast<int32_t>(i) + 1;
    const rt::Variant stops = mdlTypesUtils::RoundUp(rt::Variant(p / 8.0), 0);
    const double* stop = stops.TryAs<double>();
    const int32_t blanks = stop ? 8 * static_cast<int32_t>(*stop) - p + 1 : 0;
    if (blanks < 1) {
      ++i;  // a failed step leaves the tab as it is
      continue;
    }
    s.replace(i, 1, static_cast<size_t>(blanks), L' ');
    i += static_cast<size_t>(blanks);
  }
  return s;
}

std::wstring ExpandTabsInLines(const std::wstring& sText) {
  std::wstring result;
  std::wstring_view rest = sText;
  while (!rest.empty()) {
    AppendToList(result, ExpandTabs(std::wstring(TakeUpToCrLf(rest))), std::wstring(kCrLf), false, 0,
                 true);
  }
  return result;
}

std::wstring JoinWithGaps(const rt::VariantArray& vItems, int16_t iGap, rt::VariantArray& vPositions) {
  const std::wstring gap(static_cast<size_t>(std::max<int16_t>(iGap, 0)), L' ');
  std::wstring result;
  vPositions = rt::VariantArray{true, vItems.LBound, {}};
  for (size_t i = 0; i < vItems.Items.size(); ++i) {
    const int64_t position = i == 0 ? 1 : static_cast<int64_t>(result.size()) + iGap + 1;
    vPositions.Items.push_back(position <= INT16_MAX ? rt::Variant(static_cast<int16_t>(position))
                                                     : rt::Variant());
    AppendToList(result, rt::CStr(vItems.Items[i]), gap, false, 0, true);
  }
  return result;
}

std::wstring FormatColumns(const rt::VariantArray& vTexts, const rt::VariantArray& vPositions,
                           int16_t iRightEdge) {
  const size_t count = vTexts.Items.size();
  auto position = [&vPositions](size_t i) {
    return i < vPositions.Items.size() ? rt::CLng(vPositions.Items[i]) : 0;
  };
  std::vector<int32_t> widths(count);
  for (size_t i = 0; i < count; ++i) {
    if (i + 1 < count)
      widths[i] = position(i + 1) - position(i);
    else
      widths[i] = iRightEdge > 0 ? iRightEdge + 1 - position(i) : 0;
  }
  std::vector<std::wstring> columns(count);
  rt::VariantArray lineCounts{true, 0, {}};
  for (size_t i = 0; i < count; ++i) {
    columns[i] = LineBreaksToBlanks(rt::CStr(vTexts.Items[i]), false, false);
    if (widths[i] >= 1 && columns[i].size() > static_cast<size_t>(widths[i])) {
      std::wstring rest;
      int16_t firstLineWidth = 0;
      columns[i] = WrapText(columns[i], 0, static_cast<int16_t>(std::min<int32_t>(widths[i], INT16_MAX)),
                            0, true, true, rest, false, false, firstLineWidth, false);
    }
    lineCounts.Items.push_back(rt::Variant(GetLineCount(columns[i], false)));
  }
  double maxLines = 0;
  rt::NumberOf(mdlTypesUtils::MaxOfArray(lineCounts), maxLines);
  const int32_t rows = std::max(1, static_cast<int32_t>(maxLines));

  // Each row takes one line of every column; a column whose lines are used
  // up gives an empty line.
  std::vector<std::wstring_view> rests(columns.begin(), columns.end());
  std::wstring result;
  for (int32_t row = 0; row < rows; ++row) {
    std::wstring line;
    for (size_t i = 0; i < count; ++i) {
      const std::wstring_view part = TakeUpToCrLf(rests[i]);
      line += part;
      if (static_cast<int64_t>(part.size()) < widths[i]) line.append(widths[i] - part.size(), L' ');
    }
    AppendToList(result, line, std::wstring(kCrLf), false, 0, true);
  }
  return result;
}

std::wstring GetCurrentLine(HWND hTextBox) {
  const std::wstring text = rt::WindowText(hTextBox);
  if (text.empty()) return {};
  DWORD selStart = 0;
  ::SendMessageA(hTextBox, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), 0);
  // k: the 1-based position right after the caret, or at it at the very end.
  const size_t caret = selStart;
  const size_t k = caret + 1 > text.size() ? caret : caret + 1;
  // The line break before the line lies wholly within the first k
  // characters; the one after it starts at k or later.
  const size_t before = k >= 2 ? text.rfind(kCrLf, k - 2) : npos;
  const size_t after = text.find(kCrLf, k - 1);
  const size_t from = before == npos ? 0 : before + 2;
  const size_t to = after == npos ? text.size() : after;
  return from <= to ? text.substr(from, to - from) : std::wstring();
}

}  // namespace mdlStringUtils
