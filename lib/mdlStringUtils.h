// Texts: lists, replacing, layout in lines and columns.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "rt/Variant.h"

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

// ---- Text layout: lines of a given width, line breaks, tabs, columns ----
// Lines are separated by CR LF; widths and positions count characters, from 1.

// Breaks sText into lines of at most iWidth characters after blanks and
// joins them with CR LF. iMaxLines 0 and iMaxTotalLen 0 mean no limit; short
// lines are padded with blanks unless bNoPadding; with bFillLastLine the last
// allowed line is filled from what follows; what did not fit goes to sRest.
// bReflowLongLines re-flows the whole text as one paragraph when a line is
// longer than iWidth; with bTotalLenOnLastLine the last line takes whatever
// the total limit leaves. iFirstLineWidth below 1 becomes iWidth. A word
// longer than the width is cut at the width, or with bEmptyIfNoBreak ends
// the wrapping.
std::wstring WrapText(const std::wstring& sText, int16_t iMaxLines, int16_t iWidth,
                      int16_t iMaxTotalLen, bool bNoPadding, bool bFillLastLine, std::wstring& sRest,
                      bool bReflowLongLines, bool bTotalLenOnLastLine, int16_t& iFirstLineWidth,
                      bool bEmptyIfNoBreak);
// Takes the first line off sText: at a word boundary (bWordWrap) or at length.
std::wstring TakeLine(bool bWordWrap, std::wstring& sText, int16_t iMaxLen, bool bEmptyIfNoBreak);
// The first line of at most iMaxLen characters, ending after its last blank
// (a line break in the text ends it earlier); it and one line break after it
// are removed from sText. iMaxLen 0 or less takes the whole text.
std::wstring TakeLineAtWordBoundary(std::wstring& sText, int16_t iMaxLen, bool bEmptyIfNoBreak);
// The first vMaxLen characters, or the text before a line break within them;
// sText keeps what follows that line and its line break. vMaxLen 0 or less
// gives the whole text and leaves sText as it is.
std::wstring TakeLineAtLength(std::wstring& sText, const rt::Variant& vMaxLen);
// Removes sHead from the front of sText, and one line break after it.
void CutHeadAndLineBreak(const std::wstring& sHead, std::wstring& sText);

// Lines split at LF (CR LF counts once, CR alone does not break); the empty
// text has 1. A trailing empty line counts only with bCountTrailingEmpty.
int32_t GetLineCount(const std::wstring& sText, bool bCountTrailingEmpty);
// The text before the first / after the last CR LF.
std::wstring GetFirstLine(const std::wstring& sText);
std::wstring GetLastLine(const std::wstring& sText);

// Every line break becomes one blank, merging with a blank beside it;
// bPairsOnly merges only CR LF pairs; bTrimTrailingBreaks drops trailing
// breaks (and then trailing blanks) first.
std::wstring LineBreaksToBlanks(const std::wstring& sText, bool bPairsOnly, bool bTrimTrailingBreaks);
// Removes trailing CR LF pairs (and with bPairsOnly false single CR or LF);
// with bRightTrim trailing blanks too, when a break was removed.
std::wstring TrimTrailingLineBreaks(const std::wstring& sText, bool bPairsOnly, bool bRightTrim);
// Removes CR and LF, and blanks (bSpaces) and tabs (bTabs), from the front;
// blanks at both ends go with every removal.
std::wstring TrimLeadingWhitespace(const std::wstring& sText, bool bSpaces, bool bTabs);
// Removes CR and LF, and blanks (bSpaces) and tabs (bTabs), from the end.
std::wstring TrimTrailingWhitespace(const std::wstring& sText, bool bSpaces, bool bTabs);
// Trims (only on the right with bRightTrimOnly), leaves no double blank and
// no blank before a CR.
std::wstring CollapseBlanks(const std::wstring& sText, bool bRightTrimOnly);

// Tabs become blanks up to the next stop of every 8 columns.
std::wstring ExpandTabs(const std::wstring& sText);
// ExpandTabs line by line; empty lines are dropped.
std::wstring ExpandTabsInLines(const std::wstring& sText);

// The items' texts joined with iGap blanks (empty items skipped); vPositions
// receives the column where each item starts.
std::wstring JoinWithGaps(const rt::VariantArray& vItems, int16_t iGap, rt::VariantArray& vPositions);
// Texts side by side in columns starting at vPositions; a column wraps its
// text to its width; the last column reaches iRightEdge (0: no limit).
std::wstring FormatColumns(const rt::VariantArray& vTexts, const rt::VariantArray& vPositions,
                           int16_t iRightEdge);

// The line under the caret of the text box (an EDIT control).
std::wstring GetCurrentLine(HWND hTextBox);

// ---- Toolbox: lists, character classes, quoting, comparison, search,
// replacements, splitting, declaration field formats ----
// Positions count characters from 1; 0 means not found.

// sText split at the first sFind: sBefore the text before it, sAfter the text
// after it (the whole text when nothing follows). Result: the length of
// sBefore, 0 when sFind is not there (sBefore empty, sAfter the whole text).
int32_t SplitAtFirst(const std::wstring& sText, const std::wstring& sFind, std::wstring& sBefore,
                     std::wstring& sAfter);
// sText split at the last sFind: sAfter the text after it, sBefore the text
// before it (the whole text when sFind starts it). Result: the length of
// sAfter, 0 when sFind is not there (sAfter empty, sBefore the whole text).
int32_t SplitAtLast(const std::wstring& sText, const std::wstring& sFind, std::wstring& sAfter,
                    std::wstring& sBefore);

}  // namespace mdlStringUtils
