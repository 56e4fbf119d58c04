// Common utilities: filled values, the program's name, scrambled texts and
// the screen-wide mouse pointer.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include <functional>

#include "rt/Collection.h"
#include "rt/Variant.h"

namespace mdlCommonUtils {

// False for Null and Empty, whether an object is set, whether a text is not
// empty; true for any other value.
bool IsFilledValue(const rt::Variant& vValue);
// The running program's file name without folder and extension.
std::wstring GetExeName();
// Each character's ANSI code XOR its position (from 1); scrambles and
// unscrambles alike. A character whose code would leave 0..255 is dropped.
std::wstring ScrambleText(const rt::Variant& vText);

// The application's screen-wide mouse pointer: 0 default, 11 hourglass.
void SetMousePointer(int32_t iPointer);
int32_t GetMousePointer();
void SetDefaultMousePointer();
void SetBusyMousePointer();

}  // namespace mdlCommonUtils

// ---- Number lists, document references, patterns, settings, numbers,
// arrays, collections, objects, fonts, waiting and the event log ----
namespace mdlCommonUtils {

// Number lists typed as 1,3,5-8. ExpandNumberList gives the single numbers
// in sResult and its state: 0 valid, 1 a number above iMax (iMax 0 or less:
// no maximum), 2 an invalid item (not a 16-bit whole number, 0 or negative
// when not allowed), -1 nothing left once sCurrent is left out. With
// bShowMessage the state's message is shown. At most 65 536 numbers are
// expanded: an item that would go beyond is invalid.
int16_t ExpandNumberList(const std::wstring& sText, std::wstring& sResult, int16_t iMax,
                         bool bShowMessage, bool bAllowZero, bool bAllowNegative,
                         const std::wstring& sCurrent);
// The list with iCurrent, sorted, runs of three or more as first-last.
std::wstring NormalizeNumberList(const std::wstring& sText, int16_t iCurrent);
// 4 and 5 give 4,5; 3 and 7 (either order) 3-7.
std::wstring GetRangeText(int32_t lFrom, int32_t lTo);
// Numbers from the trailing number of sFrom to that of sTo; 1 when the range
// is empty or negative.
int32_t CountInNumberRange(const std::wstring& sFrom, const std::wstring& sTo);

// "Контракт № 15 от 01.02.2020" into its prefix, number and date text.
bool ParseDocumentReference(const std::wstring& sText, std::wstring& sPrefix, std::wstring& sNumber,
                            std::wstring& sDate);
std::wstring FormatDocumentReference(const std::wstring& sName, const std::wstring& sNumber,
                                     const rt::Variant& vDate, bool bWithNumberSign,
                                     const std::wstring& sCode);
// sText against the comma-separated wildcard patterns (* ? # [list]; "_" is
// a digit unless bExact, which asks for equal texts): bNoMatchResult when
// none matches, its negation when one does; true for no patterns.
bool MatchesPatternList(const std::wstring& sText, const std::wstring& sPatterns,
                        bool bNoMatchResult, bool bExact);

// The user's setting "OutsideWorkingTimeSchedule" below the running
// program's root, "MAIN\ЭД-2".
bool GetOutsideWorkingTimeSchedule();
bool SetOutsideWorkingTimeSchedule(bool bValue);
std::wstring GetOutsideScheduleKeyPath();

// Base 36, digits 0-9 and A-Z; a negative number is written with "-".
std::wstring ToBase36(int32_t lValue);
// Reads what ToBase36 writes, a leading "-" too; steps that would overflow
// 32 bits are left out.
int32_t FromBase36(const std::wstring& sText);

// Bit byBit (1 to 8) of a byte; other bit numbers have the mask 0.
uint8_t GetBitMask(uint8_t byBit);
bool IsBitSet(uint8_t byValue, uint8_t byBit);
uint8_t SetBit(uint8_t byValue, uint8_t byBit, bool bOn);

// The old run time's comparison of two variants: numbers by value, texts in
// code order, a number before a text, Empty as 0 or "", Null first.
// Negative, 0 or positive.
int CompareVariants(const rt::Variant& v1, const rt::Variant& v2);

// Sorting (n log n, equal elements keep their order): SortArray compares the
// elements as variants, SortNumberArray by their texts' leading numbers.
void SortArray(rt::VariantArray& vArray, bool bAscending = true);
void SortNumberArray(rt::VariantArray& vArray, bool bAscending = true);
// Records along the first index (the second with bRecordsInSecondIndex),
// keyed by their element iKey of the other index.
void Sort2DArray(rt::VariantArray2D& vArray, int16_t iKey, bool bRecordsInSecondIndex = false,
                 bool bNumeric = false, bool bAscending = true);

void SwapValues(rt::Variant& vValue1, rt::Variant& vValue2);
void AssignValue(const rt::Variant& vSource, rt::Variant& vTarget);

bool IsArrayAllocated(const rt::Variant& vArray);
// The element count; -1 when not allocated (or not an array).
int32_t GetArrayLength(const rt::Variant& vArray);
// Stores vValue after the last element (at iFirstIndex in an array not yet
// allocated); the array then runs from 0. The new index.
int16_t AppendToArray(rt::VariantArray& vArray, const rt::Variant& vValue, int16_t iFirstIndex = 0);
// The same for texts; -1, unchanged, for an empty text with bSkipEmpty.
int16_t AppendTextToArray(rt::VariantArray& aTexts, const std::wstring& sText,
                          bool bSkipEmpty = false, int16_t iFirstIndex = 0);
bool ArrayContains(const rt::Variant& vArray, const rt::Variant& vValue);
// The index of the first element whose text equals sText; -1 when none.
// FindInTextArray searches the indices 0 to the upper bound.
int16_t FindInTextArray(const rt::VariantArray& aTexts, const std::wstring& sText,
                        bool bCaseSensitive = false);
bool IsInTextArray(const rt::VariantArray& aTexts, const std::wstring& sText,
                   bool bCaseSensitive = false);
int16_t FindInVariantArray(const rt::Variant& vArray, const std::wstring& sText,
                           bool bCaseSensitive = false);
bool IsInVariantArray(const rt::Variant& vArray, const std::wstring& sText,
                      bool bCaseSensitive = false);
std::wstring JoinArray(const rt::Variant& vArray, const std::wstring& sDelim);
// Every element set to nothing, then the array erased.
void ReleaseObjectArray(rt::VariantArray& vArray);

// Keyed collections.
bool CollectionContains(const rt::CollectionRef& oCollection, const rt::Variant& vValue);
bool CollectionHasKey(const rt::Variant& vCollection, const std::wstring& sKey);
// vKey: a 1-based position or a key.
bool TryGetCollectionItem(const rt::CollectionRef& oCollection, const rt::Variant& vKey,
                          rt::Variant& vValue);
void PutInCollection(const rt::CollectionRef& oCollection, const std::wstring& sKey,
                     const rt::Variant& vItem);
void TrimCollection(const rt::Variant& vCollection, int16_t iCount);
void CopyCollection(const rt::CollectionRef& oCollection, rt::CollectionRef& oCopy);
rt::CollectionRef JoinCollections(const rt::CollectionRef& oCollection1,
                                  const rt::CollectionRef& oCollection2);
rt::CollectionRef DistinctCollection(const rt::CollectionRef& oCollection);
std::wstring CollectionToList(const rt::CollectionRef& oCollection, const std::wstring& sDelim,
                              bool bQuote = false);
rt::VariantArray CollectionToArray(const rt::CollectionRef& oCollection);
// Element (2, i) under the key (1, i) in upper case, for i from 1.
rt::CollectionRef CollectionFromPairs(const rt::VariantArray2D& aPairs);

// An object whose default member gives items by key (a recordset's fields,
// a form's controls). A failure leaves the error state set: 730, 3265,
// 3270 and 6147 mean that there is no such item.
class ItemSource : public rt::Object {
 public:
  virtual bool DefaultItem(const std::wstring& sKey, rt::ObjectRef& oItem) = 0;
};
// The item of an ItemSource, or the object held under the key in a
// collection (a missing key is a missing item); nothing when missing. Other
// failures are shown with the general error text first.
rt::ObjectRef FindItemInObjects(const std::wstring& sKey, const rt::ObjectRef& oObjects);
bool TryFindItemInObjects(const std::wstring& sKey, const rt::ObjectRef& oObjects,
                          rt::ObjectRef& oItem);

// True, with the error state cleared, when an error was pending.
bool ClearError();
// Whether the program's own folder holds a project file (*.vbp). Without
// bIgnoreErrors a failure stays in the error state for the caller.
bool IsDevelopmentRun(bool bIgnoreErrors = true);
// Waits sngSeconds, letting window messages run; the time is measured by a
// monotonic clock and the thread sleeps between messages.
void Wait(float sngSeconds);

// The platform's standard font object.
class StdFont : public rt::Object {
 public:
  std::wstring Name;
  double Size = 0;
  bool Bold = false;
  int16_t Weight = 400;
  bool Italic = false;
  bool Strikethrough = false;
  bool Underline = false;
  int16_t Charset = 0;
};
using StdFontRef = std::shared_ptr<StdFont>;
// Name, size, bold, weight, italic, strikethrough, underline and character
// set, in that order; nothing happens when either font is missing.
void CopyFont(const StdFontRef& oSource, const StdFontRef& oTarget);
bool FontsEqual(const StdFontRef& oFont1, const StdFontRef& oFont2);

// One application event: iType 1 error, 2 warning, 4 information; the
// message is the event's only string.
void WriteEventLog(const std::wstring& sSource, int32_t lEventId, const std::wstring& sMessage,
                   int16_t iType);

namespace detail {
// The event log's platform calls; tests put recorders in their place.
struct EventLogCalls {
  std::function<HANDLE(const char* server, const char* source)> Register;
  std::function<BOOL(HANDLE log, WORD type, WORD category, DWORD eventId, PSID user,
                     WORD stringCount, DWORD dataSize, const char** strings, void* data)>
      Report;
  std::function<BOOL(HANDLE log)> Deregister;
};
EventLogCalls& EventLogHook();
}  // namespace detail

}  // namespace mdlCommonUtils
