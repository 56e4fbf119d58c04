// The text toolbox of mdlStringUtils: lists, character classes, quoting,
// comparison, search, replacements, splitting and the number formats of
// declaration fields.
#include "lib/mdlStringUtils.h"

#include <algorithm>
#include <cwchar>

#include "lib/mdlCommonUtils.h"
#include "lib/mdlTypesUtils.h"
#include "rt/Error.h"
#include "rt/Locale.h"
#include "rt/Text.h"

namespace mdlStringUtils {

// ---- Splitting at one occurrence ----
// A separator of several characters counts as a whole: the part after it
// starts behind its last character.

int32_t SplitAtFirst(const std::wstring& sText, const std::wstring& sFind, std::wstring& sBefore,
                     std::wstring& sAfter) {
  // Before any search the outputs are set to the no-match state: sBefore empty and sAfter the
  // whole text. The result is the 0-based position of the first match. For example, "ab=cd" split
  // at "=" gives sBefore "ab", sAfter "cd" and 2.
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
  // The outputs start as the no-match state: sAfter empty and sBefore the whole text. The result
  // is the number of characters behind the last match, not its position. For example, "a.b.cd"
  // split at "." gives sAfter "cd", sBefore "a.b" and 2.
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

// CR and LF are part of the set, so ReplaceDelimiters, which uses this set when given none, also
// treats line breaks as delimiters.
std::wstring GetWordDelimiters() { return L" .,);:!?/'\"\r\n"; }

// ---- Lists ----

std::wstring AppendToListCopy(std::wstring sList, const std::wstring& sItem, const std::wstring& sDelim,
                              bool bUnique, int32_t iCompare, bool bSkipEmpty) {
  // sList arrives by value, so the caller's list is left unchanged and the grown copy is returned.
  AppendToList(sList, sItem, sDelim, bUnique, iCompare, bSkipEmpty);
  return sList;
}

std::wstring JoinArrayToList(const std::vector<std::wstring>& aItems, const std::wstring& sDelim,
                             bool bUnique, int32_t iCompare, bool bSkipEmpty) {
  std::wstring list;
  // Each item goes through AppendToList against the list built so far, so bUnique and bSkipEmpty
  // act across the whole array.
  for (const std::wstring& item : aItems) AppendToList(list, item, sDelim, bUnique, iCompare, bSkipEmpty);
  return list;
}

bool IsInDelimitedList(const std::wstring& sList, const rt::Variant& vItem, bool bDefault,
                       const std::wstring& sDelim) {
  // Wrapping both the list and the item in the delimiter means only whole items match. The list
  // "A;B" becomes ";A;B;", which holds ";B;" but not ";A;B" for the item "A;B" joined wrongly. An
  // empty list returns bDefault whatever the item is.
  if (sList.empty()) return bDefault;
  return (sDelim + sList + sDelim).find(sDelim + rt::CStr(vItem) + sDelim) != std::wstring::npos;
}

std::wstring ConcatOrEmpty(const rt::VariantArray& aParts) {
  std::wstring text;
  for (const rt::Variant& part : aParts.Items) {
    // A null part empties the whole result, and so does a part that is an empty string. Parts of
    // other types that convert to empty text are simply skipped over.
    if (part.IsNull()) return {};
    std::wstring piece = rt::CStr(part);
    if (piece.empty() && part.Is<std::wstring>()) return {};
    text += piece;
  }
  return text;
}

namespace {
// The run time's Split: at every sDelim (compare mode lCompare), at most
// lLimit pieces (the last takes the rest); no piece for an empty text, the
// whole text for an empty delimiter.
std::vector<std::wstring> Split(const std::wstring& sText, const std::wstring& sDelim, int32_t lLimit,
                                rt::Compare mode) {
  std::vector<std::wstring> pieces;
  if (sText.empty() || lLimit == 0) return pieces;
  if (sDelim.empty() || lLimit == 1) return {sText};
  // In text mode the search runs on upper-cased copies, but the pieces are cut from sText at the
  // positions found there, so they keep their own case.
  const std::wstring text = mode == rt::Compare::Text ? rt::UCase(sText) : std::wstring();
  const std::wstring delim = mode == rt::Compare::Text ? rt::UCase(sDelim) : sDelim;
  const std::wstring& hay = mode == rt::Compare::Text ? text : sText;
  // The pieces are counted first, so the list is allocated once.
  size_t count = 1;
  // Counting stops at lLimit pieces. For example, "a,b,c" with limit 2 counts 2, so the reserve
  // matches what the loop below pushes.
  for (size_t at = hay.find(delim); at != std::wstring::npos && (lLimit < 0 || count < static_cast<size_t>(lLimit));
       at = hay.find(delim, at + delim.size()))
    ++count;
  pieces.reserve(count);
  size_t from = 0;
  for (;;) {
    // Once lLimit-1 pieces are taken, the loop stops and the push below makes the rest the last
    // piece. For example, "a,b,c" with limit 2 gives "a" and "b,c".
    if (lLimit > 0 && static_cast<int32_t>(pieces.size()) == lLimit - 1) break;
    const size_t at = hay.find(delim, from);
    if (at == std::wstring::npos) break;
    pieces.push_back(sText.substr(from, at - from));
    from = at + delim.size();
  }
  // The piece behind the last delimiter is always added, even when it is empty: "a," gives "a" and
  // "".
  pieces.push_back(sText.substr(from));
  return pieces;
}
}  // namespace

std::vector<std::wstring> SplitTrimmed(const std::wstring& sText, const std::wstring& sDelim) {
  // Only the outer blanks of the whole text are trimmed, not those of each piece. A text that is
  // all blanks gives no pieces.
  return Split(rt::Trim(sText), sDelim, -1, rt::Compare::Binary);
}

std::vector<std::wstring> SplitToArray(const std::wstring& sText, const std::wstring& sDelim, int32_t lLimit,
                                       int32_t lCompare) {
  std::vector<std::wstring> pieces =
      Split(sText, sDelim, lLimit, lCompare == 1 ? rt::Compare::Text : rt::Compare::Binary);
  // Unlike Split, the result is never empty: an empty text or a limit of 0 gives the input text as
  // its one piece. An lCompare of 1 selects text comparison; any other value selects binary.
  if (pieces.empty()) pieces.push_back(sText);
  return pieces;
}

std::vector<std::wstring> ToStringArray(const rt::Variant& vArray) {
  const rt::VariantArray* array = vArray.TryAs<rt::VariantArray>();
  if (!array || !array->Allocated || array->UBound() < 0) return {};
  // Each result index equals the array's own index. With LBound 2 and UBound 3 the result has four
  // entries, and the first two stay empty. Elements at negative indexes are left out.
  std::vector<std::wstring> texts(static_cast<size_t>(array->UBound()) + 1);
  for (int32_t i = std::max(array->LBound, 0); i <= array->UBound(); ++i)
    texts[static_cast<size_t>(i)] = rt::CStr(array->Items[static_cast<size_t>(i - array->LBound)]);
  return texts;
}

int32_t MaxWordLength(const std::wstring& sText) {
  size_t longest = 0;
  // Words are split at single blanks only, so tabs and line breaks count as part of a word. Runs
  // of blanks give empty pieces, which do not change the maximum. An empty text gives 0.
  for (const std::wstring& word : Split(sText, L" ", -1, rt::Compare::Binary))
    longest = std::max(longest, word.size());
  return static_cast<int32_t>(longest);
}

rt::CollectionRef ParseKeyValueList(const std::wstring& sText, const std::wstring& sPairDelim,
                                    const std::wstring& sKeyValueDelim) {
  rt::CollectionRef result = rt::NewCollection();
  // Only each pair as a whole is trimmed. In "a = 1; b = 2" split at ";" and "=", the second pair
  // yields the key "b " and the value " 2".
  for (const std::wstring& pair : SplitTrimmed(sText, sPairDelim)) {
    if (pair.empty()) continue;
    std::vector<std::wstring> parts = SplitTrimmed(pair, sKeyValueDelim);
    // A pair without the key-value delimiter is skipped. In a pair with more than one delimiter,
    // such as "a=b=c", the second piece is the value.
    if (parts.size() < 2) continue;
    if (!result->Add(parts[1], parts[0])) rt::ClearError();  // a repeated key keeps the first value
  }
  return result;
}

// ---- Empty texts ----

bool IsEmptyText(const std::wstring& sText) { return sText.empty(); }

std::wstring TextOrDefault(const std::wstring& sText, const std::wstring& sDefault) {
  return sText.empty() ? sDefault : sText;
}

// The fixed word is compared after upper-casing, so it matches in any case.
bool IsAbsentText(const std::wstring& sText) { return sText.empty() || rt::UCase(sText) == L"ОТСУТСТВУЕТ"; }

bool TryGetText(const rt::Variant& vValue, std::wstring& sText) {
  // sText is cleared first, so every false result leaves it empty. Values that IsFilledValue
  // rejects and values the run time cannot convert to a string both give false.
  sText.clear();
  if (!mdlCommonUtils::IsFilledValue(vValue)) return false;
  rt::Variant text;
  if (!rt::ChangeType(vValue, rt::vbString, text)) {
    rt::ClearError();
    return false;
  }
  sText = text.As<std::wstring>();
  return true;
}

// ---- Character classes ----

namespace {
bool Between(const std::wstring& s, const wchar_t* low, const wchar_t* high) {
  // The whole text is compared in code order, not a single character. "12" lies between "0" and
  // "9", while "9x" is above "9", and an empty text is below every bound.
  return s.compare(low) >= 0 && s.compare(high) <= 0;
}
std::wstring CodeText(int16_t iCode) {
  // Codes outside 0..255 give an empty text, which the class tests built on it reject.
  if (iCode < 0 || iCode > 255) return {};
  return std::wstring(1, rt::AnsiChar(static_cast<unsigned char>(iCode)));
}
bool IsAlnumAt(const std::wstring& sText, size_t i) { return IsAlphaNumeric(sText.substr(i, 1)); }
}  // namespace

bool IsDigitChar(const std::wstring& sChar) { return Between(sChar, L"0", L"9"); }
bool IsLatinLetter(const std::wstring& sChar) { return Between(rt::UCase(sChar), L"A", L"Z"); }
// The range runs in code order from А to Я, so Ё, which lies below А, does not count as a letter
// here.
bool IsCyrillicLetter(const std::wstring& sChar) { return Between(rt::UCase(sChar), L"А", L"Я"); }
bool IsAlphaNumeric(const std::wstring& sChar) {
  return IsDigitChar(sChar) || IsLatinLetter(sChar) || IsCyrillicLetter(sChar);
}
// The result is true for a letter and Empty otherwise, so callers test IsEmpty rather than a
// boolean.
rt::Variant IsLetter(const std::wstring& sChar) {
  if (IsLatinLetter(sChar) || IsCyrillicLetter(sChar)) return true;
  return {};
}
bool IsNumberChar(const std::wstring& sChar, bool bDigitsOnly) {
  if (IsDigitChar(sChar)) return true;
  // When bDigitsOnly is false, a dot, a comma and a minus sign count as number characters too.
  return !bDigitsOnly && (sChar == L"." || sChar == L"," || sChar == L"-");
}

bool IsDigitCode(int16_t iCode) { return IsDigitChar(CodeText(iCode)); }
bool IsLatinLetterCode(int16_t iCode) { return IsLatinLetter(CodeText(iCode)); }
bool IsCyrillicLetterCode(int16_t iCode) { return IsCyrillicLetter(CodeText(iCode)); }
bool IsAlphaNumericCode(int16_t iCode) { return IsAlphaNumeric(CodeText(iCode)); }
bool IsLetterCode(int16_t iCode) { return !IsLetter(CodeText(iCode)).IsEmpty(); }
bool IsNumberCharCode(int16_t iCode) { return IsNumberChar(CodeText(iCode), false); }
bool IsPrintableAnsiCode(int16_t iCode) {
  // The code is tested directly rather than through CodeText, so values outside 0..255 are simply
  // false.
  return (iCode >= 32 && iCode <= 126) || iCode == 145 || iCode == 146 || iCode == 160 ||
         (iCode >= 192 && iCode <= 255);
}

bool StartsWithCapital(const std::wstring& sText) {
  if (sText.empty()) return false;
  const std::wstring first = sText.substr(0, 1);
  // The first character must be a letter and must be equal to its own upper case.
  return !IsLetter(first).IsEmpty() && rt::UCase(first) == first;
}

int16_t FindFirstLatinLetter(const std::wstring& sText, int16_t& iStart) {
  // iStart is 1-based and is written back to the caller after being raised to 1. The result is a
  // 1-based position or 0. For example, "12ab" from 1 gives 3.
  if (iStart < 1) iStart = 1;
  for (size_t i = static_cast<size_t>(iStart) - 1; i < sText.size(); ++i)
    if (IsLatinLetter(sText.substr(i, 1))) return static_cast<int16_t>(i + 1);
  return 0;
}

// With bFindOther false it finds the first alphanumeric character, and with true the first other
// character. bFromEnd scans from the back. For example, "..ab" searched forward for alphanumerics
// gives 3.
int16_t FindAlphaNumeric(const std::wstring& sText, bool bFromEnd, bool bFindOther) {
  const size_t n = sText.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = bFromEnd ? n - 1 - k : k;
    if (IsAlnumAt(sText, i) != bFindOther) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

// ---- Buffers ----

void MakeNullBuffer(std::wstring& sBuffer, int32_t lLen) {
  // A negative length gives an empty buffer.
  sBuffer.assign(static_cast<size_t>(std::max(lLen, 0)), L'\0');
}
void MakeNullBuffer255(std::wstring& sBuffer) { MakeNullBuffer(sBuffer, 255); }
void TruncateAtNull(std::wstring& sText) {
  const size_t at = sText.find(L'\0');
  if (at != std::wstring::npos) sText.resize(at);
}
std::wstring TruncateAtNullCopy(const std::wstring& sText) {
  std::wstring copy = sText;
  TruncateAtNull(copy);
  return copy;
}
void TrimTrailingNulls(std::wstring& sText) {
  while (!sText.empty() && sText.back() == L'\0') sText.pop_back();
}

// ---- Quoting and small edits ----

std::wstring QuoteText(const std::wstring& sText) { return L"\"" + sText + L"\""; }
std::wstring SingleQuoteText(const std::wstring& sText) { return L"'" + sText + L"'"; }
std::wstring QuoteIfNotEmpty(const std::wstring& sText) { return sText.empty() ? sText : QuoteText(sText); }
std::wstring BracketText(const std::wstring& sText) { return L"[" + sText + L"]"; }
std::wstring AngleBracketText(const std::wstring& sText) { return L"<" + sText + L">"; }
std::wstring ParenthesizeIfNotEmpty(const std::wstring& sText) {
  return sText.empty() ? sText : L"(" + sText + L")";
}
std::wstring EnsureTrailingDot(const std::wstring& sText) {
  return sText.empty() || sText.back() == L'.' ? sText : sText + L".";
}
std::wstring StripOuterChars(const std::wstring& sText) {
  // The first and last characters are dropped whatever they are, so "[x]" becomes "x". Texts
  // shorter than two characters come back unchanged.
  return sText.size() < 2 ? sText : sText.substr(1, sText.size() - 2);
}
std::wstring ReverseText(const std::wstring& sText) { return std::wstring(sText.rbegin(), sText.rend()); }
std::wstring UpperFirst(const std::wstring& sText) {
  return sText.empty() ? sText : rt::UCase(sText.substr(0, 1)) + sText.substr(1);
}
// A one-character text is lower-cased too, as every longer text's first
// character is.
std::wstring LowerFirst(const std::wstring& sText) {
  return sText.empty() ? sText : rt::LCase(sText.substr(0, 1)) + sText.substr(1);
}
// For example, a count of 3 and "ab" give "ababab"; a count of 0 or less gives an empty text.
std::wstring RepeatText(int16_t iCount, const std::wstring& sText) {
  std::wstring text;
  if (iCount <= 0) return text;
  // A result larger than memory is the neutral empty one.
  if (!rt::WithinMemory([&] {
        // The size is checked in bytes before reserve allocates, so a product too large fails
        // inside WithinMemory rather than later.
        rt::EnsureMemoryFor(static_cast<uint64_t>(sText.size()) * static_cast<uint64_t>(iCount) * sizeof(wchar_t));
        text.reserve(sText.size() * static_cast<size_t>(iCount));
        for (int16_t i = 0; i < iCount; ++i) text += sText;
      })) {
    rt::ClearError();
    return {};
  }
  return text;
}

// ---- Comparison and search ----

bool CompareTexts(const std::wstring& sText, const std::wstring& sPattern, bool bExpected, int32_t iMode,
                  bool bCaseSensitive) {
  // Ignoring case works by upper-casing both texts. Modes 1 and 2 need the text to be strictly
  // longer than the pattern: "ABC" starts with "AB" under mode 1, but not with "ABC". Modes 4 to 7
  // use code order, mode 8 is always false, and any other mode tests equality. bExpected false
  // inverts the answer.
  const std::wstring text = bCaseSensitive ? sText : rt::UCase(sText);
  const std::wstring pattern = bCaseSensitive ? sPattern : rt::UCase(sPattern);
  const int order = text.compare(pattern);
  bool answer;
  switch (iMode) {
    case 1: answer = pattern.size() < text.size() && text.starts_with(pattern); break;
    case 2: answer = pattern.size() < text.size() && text.ends_with(pattern); break;
    case 3: answer = text.find(pattern) != std::wstring::npos; break;
    case 4: answer = order > 0; break;
    case 5: answer = order >= 0; break;
    case 6: answer = order < 0; break;
    case 7: answer = order <= 0; break;
    case 8: answer = false; break;
    default: answer = order == 0; break;
  }
  return bExpected ? answer : !answer;
}

bool TextsEqualIgnoreCase(const std::wstring& sText1, const std::wstring& sText2) {
  // Mode 0 falls to the default case, which tests equality.
  return CompareTexts(sText1, sText2, true, 0, false);
}

std::wstring ReplaceDelimiters(const std::wstring& sText, std::wstring& sDelims, const std::wstring& sReplacement) {
  // sDelims is an in-out argument. When it is empty, it is filled with the word delimiters and
  // that set goes back to the caller.
  if (sDelims.empty()) sDelims = GetWordDelimiters();
  std::wstring text;
  text.reserve(sText.size());
  // Each delimiter character is replaced by sReplacement, which may be empty. For example, "a, b"
  // with the defaults and an empty replacement becomes "ab".
  for (wchar_t c : sText) {
    if (sDelims.find(c) != std::wstring::npos)
      text += sReplacement;
    else
      text += c;
  }
  return text;
}

bool TextsEqualIgnoringDelimiters(const std::wstring& sText1, const std::wstring& sText2, std::wstring sDelims) {
  // sDelims arrives by value, so the default filled in by the first call stays local and is reused
  // by the second. "Hello, world" and "hello world" both reduce to "helloworld" when case is
  // ignored, and so they count as equal.
  const std::wstring a = ReplaceDelimiters(sText1, sDelims, {});
  return TextsEqualIgnoreCase(a, ReplaceDelimiters(sText2, sDelims, {}));
}

bool TextContainsIgnoringDelimiters(const std::wstring& sText1, const std::wstring& sText2, std::wstring sDelims) {
  const std::wstring a = ReplaceDelimiters(sText1, sDelims, {});
  return CompareTexts(a, ReplaceDelimiters(sText2, sDelims, {}), true, 3, false);
}

int16_t FindWord(const std::wstring& sText, const std::wstring& sWord, const std::wstring& sNotBefore,
                 std::wstring& sNotAfter) {
  // sNotAfter is an in-out argument that takes sNotBefore when it arrives empty.
  if (sNotAfter.empty()) sNotAfter = sNotBefore;
  if (sWord.empty()) return 0;
  // The search is case-sensitive and restarts one character after each rejected match, so
  // overlapping occurrences are tried. For example, in "scat cat" with sNotBefore "s", the match
  // at 1 is rejected and the result is 6.
  for (size_t at = sText.find(sWord); at != std::wstring::npos; at = sText.find(sWord, at + 1)) {
    const size_t end = at + sWord.size();
    if (end < sText.size() && sNotAfter.find(sText[end]) != std::wstring::npos) continue;
    if (at > 0 && sNotBefore.find(sText[at - 1]) != std::wstring::npos) continue;
    return static_cast<int16_t>(at + 1);
  }
  return 0;
}

std::wstring TextBetween(const std::wstring& sText, const std::wstring& sStart, const std::wstring& sEnd) {
  const size_t start = sText.find(sStart);
  // The result runs from behind the first sStart to the first sEnd after it: "a[b]c" with "[" and
  // "]" gives "b". A missing or empty marker gives an empty text.
  if (start == std::wstring::npos || sStart.empty() || sEnd.empty()) return {};
  const size_t from = start + sStart.size();
  const size_t end = sText.find(sEnd, from);
  if (end == std::wstring::npos) return {};
  return sText.substr(from, end - from);
}

std::wstring PathHead(const std::wstring& sPath, const std::wstring& sDelim, int16_t iLevels) {
  // Everything after the last backslash is dropped first. Then the first iLevels+1 pieces are
  // kept, each followed by the delimiter. "C:\a\b\f.txt" with "\" and level 1 gives "C:\a\".
  const size_t slash = sPath.rfind(L'\\');
  const std::wstring folder = slash == std::wstring::npos ? sPath : sPath.substr(0, slash);
  const std::vector<std::wstring> pieces = Split(folder, sDelim, -1, rt::Compare::Binary);
  std::wstring head;
  for (size_t i = 0; i < pieces.size() && static_cast<int32_t>(i) <= iLevels; ++i) head += pieces[i] + sDelim;
  return head;
}

bool IsBoxReference(const std::wstring& sText, const std::wstring& sBox) {
  const std::wstring text = rt::UCase(sText);
  // Both fixed markers must appear in the upper-cased text. Without sBox that is enough; otherwise
  // the text must also hold the digit 2 or the box name in any case.
  if (text.find(L"СМ") == std::wstring::npos || text.find(L"ГРАФУ") == std::wstring::npos) return false;
  if (sBox.empty()) return true;
  return text.find(L"2") != std::wstring::npos || text.find(rt::UCase(sBox)) != std::wstring::npos;
}

// Four cuts are made in turn: up to the first non-alphanumeric character, then up to the next
// alphanumeric one, then the same two from the back. "lo world fo" becomes "world". A text with no
// non-alphanumeric character is kept whole.
std::wstring TrimPartialWords(const std::wstring& sText, bool bAddEllipsis) {
  std::wstring text = sText;
  if (int16_t p = FindAlphaNumeric(text, false, true); p > 0) text = text.substr(static_cast<size_t>(p) - 1);
  if (int16_t p = FindAlphaNumeric(text, false, false); p > 0) text = text.substr(static_cast<size_t>(p) - 1);
  if (int16_t p = FindAlphaNumeric(text, true, true); p > 0) text.resize(static_cast<size_t>(p));
  if (int16_t p = FindAlphaNumeric(text, true, false); p > 0) text.resize(static_cast<size_t>(p));
  return bAddEllipsis ? L"..." + text + L"..." : text;
}

// ---- Replacements ----

std::wstring ReplaceTabs(const std::wstring& sText, const std::wstring& sReplacement) {
  return rt::ReplaceAll(sText, L"\t", sReplacement);
}

std::wstring ReplaceControlChars(const std::wstring& sText, const std::wstring& sReplacement) {
  std::wstring text;
  text.reserve(sText.size());
  for (wchar_t c : sText) {
    // Every code below 32 except CR and LF is replaced, so tabs are replaced too.
    if (c < 32 && c != L'\n' && c != L'\r')
      text += sReplacement;
    else
      text += c;
  }
  return text;
}

std::wstring CharRef(int16_t iCode) {
  // The reference always has four decimal digits, so 9 gives "&#0009;". Codes outside 0..255 give
  // an empty text.
  if (iCode < 0 || iCode > 255) return {};
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"&#%04d;", static_cast<int>(iCode));
  return buffer;
}

std::wstring RemoveControlCharRefs(const std::wstring& sText) {
  // One pass: a reference "&#00nn;" with nn below 32 is left out.
  std::wstring text;
  text.reserve(sText.size());
  for (size_t i = 0; i < sText.size(); ++i) {
    // Only the exact seven-character form that CharRef writes for codes 0..31 matches. "&#0009;"
    // is dropped and "&#0065;" is kept. Together with the loop's own step, i += 6 skips all seven
    // characters.
    if (sText[i] == L'&' && i + 7 <= sText.size() && sText.compare(i, 4, L"&#00") == 0 && sText[i + 6] == L';' &&
        iswdigit(sText[i + 4]) && iswdigit(sText[i + 5]) && (sText[i + 4] - L'0') * 10 + (sText[i + 5] - L'0') < 32) {
      i += 6;
      continue;
    }
    text += sText[i];
  }
  return text;
}

std::wstring LatinToCyrillicLookAlikes(const std::wstring& sText) {
  static const wchar_t* const kPairs[][2] = {
      {L"B", L"В"}, {L"e", L"е"}, {L"E", L"Е"}, {L"k", L"к"}, {L"K", L"К"}, {L"M", L"М"},
      {L"H", L"Н"}, {L"o", L"о"}, {L"O", L"О"}, {L"p", L"р"}, {L"P", L"Р"}, {L"c", L"с"},
      {L"C", L"С"}, {L"T", L"Т"}, {L"x", L"х"}, {L"X", L"Х"},
  };
  std::wstring text = sText;
  // Each character is compared on its own, one pair after another, and each listed Latin letter
  // becomes its look-alike.
  for (const auto& pair : kPairs) {
    for (wchar_t& c : text)
      if (c == pair[0][0]) c = pair[1][0];
  }
  return text;
}

std::wstring DosToWinCyrillic(const std::wstring& sText) {
  std::wstring text;
  text.reserve(sText.size());
  for (wchar_t ch : sText) {
    // The conversion goes through ANSI codes. Codes 128..175 rise by 64, so 128 becomes 192, and
    // codes 224..241 rise by 16; all others stay.
    int code = rt::AnsiCode(ch);
    if (code >= 128 && code <= 175)
      code += 64;
    else if (code >= 224 && code <= 241)
      code += 16;
    if (code > 255) continue;  // the DOS Ё and ё have no place here
    text += rt::AnsiChar(static_cast<unsigned char>(code));
  }
  return text;
}

std::wstring ReplaceAll(const std::wstring& sText, const std::wstring& sReplacement,
                        const std::vector<std::wstring>& aFinds) {
  std::wstring text = sText;
  // The finds are applied in order, so a later find also sees the replacements made by earlier
  // ones. Empty finds are skipped.
  for (const std::wstring& find : aFinds)
    if (!find.empty()) text = rt::ReplaceAll(text, find, sReplacement);
  return text;
}

// ---- Declaration fields ----

namespace {
bool Contains(const std::wstring& s, const wchar_t* what) { return s.find(what) != std::wstring::npos; }
}  // namespace

// The tags are matched as substrings. A Weight name gives 6 for a number below 0.001, 3 for other
// numbers and 2 for non-numbers. G41 and G315A give 6 only below 0.01. The Weight test comes
// first, so it also catches "DelimWeight".
int32_t GetDecimalDigitsForField(const std::wstring& sTaggedName, const rt::Variant& vValue) {
  double d = 0;
  const bool number = rt::NumberOf(vValue, d);
  rt::ClearError();
  if (Contains(sTaggedName, L"Weight")) return number && d < 0.001 ? 6 : (number ? 3 : 2);
  if (Contains(sTaggedName, L"G41") || Contains(sTaggedName, L"G315A")) return number && d < 0.01 ? 6 : 2;
  if (Contains(sTaggedName, L"MaxSix")) return 6;
  return 2;
}

int16_t GetFieldFormat(const rt::Variant& vValue, const std::wstring& sFieldName, bool& bIsWeight, bool& bFixed,
                       bool& bApply) {
  static const wchar_t* const kFree[] = {
      L"G31_TrackedCargoCount", L"G31GroupsQuantity", L"G31Length", L"G31Width", L"G31Height", L"G315C",
      L"G31_9", L"G31DiamMin", L"G31DiamMax", L"G31DiamMin2", L"G31DiamMax2",
  };
  // A name holding G35 or G38 is marked as a weight. Any free tag, also matched as a substring,
  // clears bFixed and returns 6 before tagging.
  bApply = true;
  bIsWeight = Contains(sFieldName, L"G35") || Contains(sFieldName, L"G38");
  bFixed = true;
  for (const wchar_t* tag : kFree) {
    if (Contains(sFieldName, tag)) {
      bFixed = false;
      return 6;
    }
  }
  // The name is tagged for GetDecimalDigitsForField. Weights get a tag that contains Weight, and
  // G472 or G42PerUnit get MaxSix. The value is passed on as text.
  std::wstring tagged = sFieldName;
  if (bIsWeight)
    tagged = L"DelimWeight;" + sFieldName;
  else if (Contains(sFieldName, L"G472") || Contains(sFieldName, L"G42PerUnit"))
    tagged = L"MaxSix;" + sFieldName;
  return static_cast<int16_t>(GetDecimalDigitsForField(tagged, rt::CStr(vValue)));
}

bool IsWholeNumber(const rt::Variant& vValue) {
  // A value that is not a number counts as whole. Otherwise the value is compared with its
  // rounding: 2.0 is whole and 2.5 is not.
  double d = 0;
  if (!rt::NumberOf(vValue, d)) {
    rt::ClearError();
    return true;
  }
  double rounded = 0;
  if (!rt::NumberOf(mdlTypesUtils::RoundHalfUp(d, 0), rounded)) {
    rt::ClearError();
    return true;
  }
  return rounded == d;
}

// Values that do not read as numbers come back unchanged. With bFixed, iMinDigits zeros always
// follow the point and iDigits is lowered by iMinDigits. For example, 6 and 2 with 1.5 give
// "###,###,###0.00####".
rt::Variant FormatNumberForField(const rt::Variant& vValue, int16_t& iDigits, bool bFixed, int16_t iMinDigits) {
  double d = 0;
  if (!rt::NumberOf(rt::CStr(vValue), d)) {
    rt::ClearError();
    return vValue;
  }
  const bool whole = IsWholeNumber(vValue);
  std::wstring pattern = L"###,###,###0";
  if (bFixed) {
    pattern += L"." + std::wstring(static_cast<size_t>(std::max<int16_t>(iMinDigits, 0)), L'0');
    iDigits = static_cast<int16_t>(iDigits - iMinDigits);
  } else if (!whole) {
    pattern += L".";
  }
  // Optional '#' digits are added only for non-whole values above zero.
  if (!whole && d > 0) pattern += std::wstring(static_cast<size_t>(std::max<int16_t>(iDigits, 0)), L'#');
  return rt::Format(vValue, pattern);
}

rt::Variant FormatFieldValue(const rt::Variant& vValue, const std::wstring& sFieldName) {
  bool bIsWeight = false, bFixed = true, bApply = true;
  // d is the total number of digits and m the minimum number of fixed digits. For 12.5 read as a
  // number in field G35, both are 3, so FormatNumberForField writes three fixed decimals and no
  // optional ones.
  int16_t d = GetFieldFormat(vValue, sFieldName, bIsWeight, bFixed, bApply);
  int16_t m =
      static_cast<int16_t>(GetDecimalDigitsForField(std::wstring(bIsWeight ? L"Weight" : L"") + L";" + sFieldName, vValue));
  // G42PerUnit is treated as a weight only after m is worked out, so that it gets six fixed digits
  // when d is 6.
  if (Contains(sFieldName, L"G42PerUnit")) bIsWeight = true;
  if (d == 6 && bIsWeight) m = 6;
  return FormatNumberForField(vValue, d, bFixed, m);
}

}  // namespace mdlStringUtils
