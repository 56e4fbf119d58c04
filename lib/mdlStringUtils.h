// Texts: lists, replacing, layout in lines and columns.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rt/Collection.h"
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

// Blank . , ) ; : ! ? / ' " CR LF, in this order.
std::wstring GetWordDelimiters();

// Lists.
std::wstring AppendToListCopy(std::wstring sList, const std::wstring& sItem,
                              const std::wstring& sDelim = L",", bool bUnique = false,
                              int32_t iCompare = 0, bool bSkipEmpty = false);
std::wstring JoinArrayToList(const std::vector<std::wstring>& aItems, const std::wstring& sDelim,
                             bool bUnique = false, int32_t iCompare = 0, bool bSkipEmpty = false);
// bDefault for an empty list; else whether the item stands whole in it.
bool IsInDelimitedList(const std::wstring& sList, const rt::Variant& vItem, bool bDefault,
                       const std::wstring& sDelim = L",");
// The parts' texts joined; empty as soon as one is Null or an empty text.
std::wstring ConcatOrEmpty(const rt::VariantArray& aParts);
// The trimmed text split at sDelim (no pieces for an empty text).
std::vector<std::wstring> SplitTrimmed(const std::wstring& sText, const std::wstring& sDelim);
// Split with a limit of pieces (-1 none) and a compare mode; one piece, the
// text itself, for an empty text.
std::vector<std::wstring> SplitToArray(const std::wstring& sText, const std::wstring& sDelim,
                                       int32_t lLimit = -1, int32_t lCompare = 0);
// An array's elements as texts at the same indexes from 0; empty otherwise.
std::vector<std::wstring> ToStringArray(const rt::Variant& vArray);
int32_t MaxWordLength(const std::wstring& sText);
// "k1=v1;k2=v2" into a collection of values keyed by key (first key wins).
rt::CollectionRef ParseKeyValueList(const std::wstring& sText, const std::wstring& sPairDelim = L";",
                                    const std::wstring& sKeyValueDelim = L"=");

// Empty texts.
bool IsEmptyText(const std::wstring& sText);
std::wstring TextOrDefault(const std::wstring& sText, const std::wstring& sDefault);
// Empty, or "ОТСУТСТВУЕТ" in any letter case.
bool IsAbsentText(const std::wstring& sText);
bool TryGetText(const rt::Variant& vValue, std::wstring& sText);

// Character classes of a one-character text (a longer text is compared as a
// whole with the class's bounds) or of an ANSI code.
bool IsDigitChar(const std::wstring& sChar);
bool IsLatinLetter(const std::wstring& sChar);
bool IsCyrillicLetter(const std::wstring& sChar);
bool IsAlphaNumeric(const std::wstring& sChar);
// True, or Empty when not a letter.
rt::Variant IsLetter(const std::wstring& sChar);
bool IsNumberChar(const std::wstring& sChar, bool bDigitsOnly = false);
bool IsDigitCode(int16_t iCode);
bool IsLatinLetterCode(int16_t iCode);
bool IsCyrillicLetterCode(int16_t iCode);
bool IsAlphaNumericCode(int16_t iCode);
bool IsLetterCode(int16_t iCode);
bool IsNumberCharCode(int16_t iCode);
bool IsPrintableAnsiCode(int16_t iCode);
bool StartsWithCapital(const std::wstring& sText);
// From iStart (below 1 becomes 1, also in the caller's variable).
int16_t FindFirstLatinLetter(const std::wstring& sText, int16_t& iStart);
int16_t FindAlphaNumeric(const std::wstring& sText, bool bFromEnd = false, bool bFindOther = false);

// Buffers for platform calls.
void MakeNullBuffer(std::wstring& sBuffer, int32_t lLen);
void MakeNullBuffer255(std::wstring& sBuffer);
void TruncateAtNull(std::wstring& sText);
std::wstring TruncateAtNullCopy(const std::wstring& sText);
void TrimTrailingNulls(std::wstring& sText);

// Quoting and small edits.
std::wstring QuoteText(const std::wstring& sText);
std::wstring SingleQuoteText(const std::wstring& sText);
std::wstring QuoteIfNotEmpty(const std::wstring& sText);
std::wstring BracketText(const std::wstring& sText);
std::wstring AngleBracketText(const std::wstring& sText);
std::wstring ParenthesizeIfNotEmpty(const std::wstring& sText);
std::wstring EnsureTrailingDot(const std::wstring& sText);
std::wstring StripOuterChars(const std::wstring& sText);
std::wstring ReverseText(const std::wstring& sText);
std::wstring UpperFirst(const std::wstring& sText);
std::wstring LowerFirst(const std::wstring& sText);
std::wstring RepeatText(int16_t iCount, const std::wstring& sText);

// Comparison modes: 0 equal, 1 starts with the shorter pattern, 2 ends with
// it, 3 contains, 4 greater, 5 greater or equal, 6 less, 7 less or equal,
// 8 never; the answer negated unless bExpected.
bool CompareTexts(const std::wstring& sText, const std::wstring& sPattern, bool bExpected = true,
                  int32_t iMode = 0, bool bCaseSensitive = false);
bool TextsEqualIgnoreCase(const std::wstring& sText1, const std::wstring& sText2);
// Every character of sDelims (empty: the word delimiters, written back)
// becomes sReplacement.
std::wstring ReplaceDelimiters(const std::wstring& sText, std::wstring& sDelims,
                               const std::wstring& sReplacement);
bool TextsEqualIgnoringDelimiters(const std::wstring& sText1, const std::wstring& sText2,
                                  std::wstring sDelims = {});
bool TextContainsIgnoringDelimiters(const std::wstring& sText1, const std::wstring& sText2,
                                    std::wstring sDelims = {});
// The first occurrence of sWord not preceded by a character of sNotBefore
// nor followed by one of sNotAfter (empty: sNotBefore, written back).
int16_t FindWord(const std::wstring& sText, const std::wstring& sWord, const std::wstring& sNotBefore,
                 std::wstring& sNotAfter);
std::wstring TextBetween(const std::wstring& sText, const std::wstring& sStart, const std::wstring& sEnd);
// The path before its last "\\", pieces 0 to iLevels each followed by sDelim.
std::wstring PathHead(const std::wstring& sPath, const std::wstring& sDelim, int16_t iLevels);
// "СМ" and "ГРАФУ" in the text, and sBox (or "2") when one is given.
bool IsBoxReference(const std::wstring& sText, const std::wstring& sBox);
// A fragment without its possibly broken first and last words.
std::wstring TrimPartialWords(const std::wstring& sText, bool bAddEllipsis);

// Replacements.
std::wstring ReplaceTabs(const std::wstring& sText, const std::wstring& sReplacement);
// Codes 0 to 31 except LF and CR.
std::wstring ReplaceControlChars(const std::wstring& sText, const std::wstring& sReplacement);
// "&#" + the code in four digits + ";" for codes 0 to 255, else empty.
std::wstring CharRef(int16_t iCode);
std::wstring RemoveControlCharRefs(const std::wstring& sText);
std::wstring LatinToCyrillicLookAlikes(const std::wstring& sText);
// Text read from code page 866 through the ANSI code page, as code page 1251.
std::wstring DosToWinCyrillic(const std::wstring& sText);
std::wstring ReplaceAll(const std::wstring& sText, const std::wstring& sReplacement,
                        const std::vector<std::wstring>& aFinds);

// Number formats of declaration fields, chosen by the field's name.
rt::Variant FormatFieldValue(const rt::Variant& vValue, const std::wstring& sFieldName);
int16_t GetFieldFormat(const rt::Variant& vValue, const std::wstring& sFieldName, bool& bIsWeight,
                       bool& bFixed, bool& bApply);
int32_t GetDecimalDigitsForField(const std::wstring& sTaggedName, const rt::Variant& vValue);
rt::Variant FormatNumberForField(const rt::Variant& vValue, int16_t& iDigits, bool bFixed,
                                 int16_t iMinDigits);
bool IsWholeNumber(const rt::Variant& vValue);

}  // namespace mdlStringUtils
