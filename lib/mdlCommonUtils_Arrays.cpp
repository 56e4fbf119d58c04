// mdlCommonUtils: comparing and sorting values, arrays, keyed collections
// and items of objects.
#include <algorithm>
#include <functional>
#include <numeric>

#include "lib/mdlCommonUtils.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlStringUtils.h"
#include "rt/Error.h"
#include "rt/Locale.h"
#include "rt/Text.h"

namespace mdlCommonUtils {

namespace {

// Numbers, booleans and dates compare by value.
bool ValueNumber(const rt::Variant& v, double& out) {
  // Empty counts as the number 0, so Empty compares by value against numbers.
  if (v.IsEmpty()) return out = 0, true;
  // Texts, objects, arrays and Null give false, and the caller goes on to its other cases.
  if (!v.IsNumeric() && !v.Is<bool>() && !v.Is<rt::DateValue>()) return false;
  return rt::NumberOf(v, out);
}

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// The value is turned into text first, and the key is that text's leading number.
double LeadingNumberOf(const rt::Variant& v) { return rt::LeadingNumber(rt::CStr(v)); }

// Sorts the positions 0..count-1 by key, keeping equal keys in their order.
template <typename Key>
std::vector<size_t> SortedOrder(size_t count, Key key, bool bAscending) {
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  // The sort is stable, so positions whose key gives 0 keep their original order in both
  // directions. Descending puts a first when the key is positive.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = key(a, b);
    return bAscending ? c < 0 : c > 0;
  });
  return order;
}

// Puts into each position j what stood at position order[j], in place, so
// that no second array of the whole size is made: each cycle of the
// permutation is walked once, its first element held aside. hold(i) takes
// position i aside, move(j, k) moves position k to j, restore(j) puts what
// was held at j. order ends as the identity.
template <class Hold, class Move, class Restore>
void PermuteInPlace(std::vector<size_t>& order, Hold hold, Move move, Restore restore) {
  for (size_t i = 0; i < order.size(); ++i) {
    // Fixed points, and positions already filled by an earlier cycle (set to j below), are
    // skipped. This marking is what keeps each cycle to a single walk.
    if (order[i] == i) continue;
    hold(i);
    size_t j = i;
    // Example with order {2,0,1} and i = 0: position 0 is held, position 2 moves to 0 and position
    // 1 moves to 2. order[1] is 0, so the walk stops and the held item goes to position 1, as
    // order[1] asks.
    while (order[j] != i) {
      const size_t k = order[j];
      move(j, k);
      order[j] = j;
      j = k;
    }
    restore(j);
    order[j] = j;
  }
}

// The positions of values in their order as variants, equal ones kept in
// theirs. Each is sorted with the first characters of its text beside it, in
// a record of 32 bytes, so that most comparisons never leave the sorted
// records and a long list keeps more of them in the processor's caches.
std::vector<size_t> VariantOrder(const std::vector<const rt::Variant*>& values, bool bAscending) {
  auto byValue = [&](size_t a, size_t b) { return CompareVariants(*values[a], *values[b]); };
  // Index is 32 bits, so a longer list falls back to the plain stable sort on full comparisons.
  if (values.size() > UINT32_MAX) return SortedOrder(values.size(), byValue, bAscending);
  constexpr size_t kPrefix = 12;
  struct Record {
    uint32_t Index;
    uint32_t Length;  // of the text; UINT32_MAX for a value that is no text
    wchar_t Prefix[kPrefix];
  };
  std::vector<Record> records(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    Record& r = records[i];
    r.Index = static_cast<uint32_t>(i);
    // UINT32_MAX marks a value that is not a text. Text lengths are therefore capped one below it.
    r.Length = UINT32_MAX;
    std::fill(std::begin(r.Prefix), std::end(r.Prefix), L'\0');
    if (const std::wstring* text = values[i]->TryAs<std::wstring>()) {
      r.Length = static_cast<uint32_t>(std::min<size_t>(text->size(), UINT32_MAX - 1));
      std::copy_n(text->begin(), std::min(kPrefix, text->size()), r.Prefix);
    }
  }
  auto compare = [&](const Record& a, const Record& b) {
    // Prefix characters compare by code unit, as std::wstring::compare does, so the first
    // difference decides in the same way CompareVariants would.
    if (a.Length != UINT32_MAX && b.Length != UINT32_MAX) {
      const size_t shown = std::min<size_t>({kPrefix, a.Length, b.Length});
      for (size_t k = 0; k < shown; ++k)
        if (a.Prefix[k] != b.Prefix[k]) return a.Prefix[k] < b.Prefix[k] ? -1 : 1;
      // With an equal shown prefix and one text no longer than 12 characters, that text is a
      // prefix of the other, so length decides. Example: "abc" against "abcd" gives -1.
      if (a.Length <= kPrefix || b.Length <= kPrefix)
        return a.Length < b.Length ? -1 : a.Length > b.Length ? 1 : 0;
    }
    // Long texts with equal prefixes, and every comparison involving a non-text, go to the full
    // comparison.
    return byValue(a.Index, b.Index);
  };
  // Equal values keep their order through their positions, so the sort
  // needs no buffer beside the records.
  std::sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
    const int c = compare(a, b);
    if (c != 0) return bAscending ? c < 0 : c > 0;
    // The tie-break on the original position makes the unstable std::sort give the same order a
    // stable sort would.
    return a.Index < b.Index;
  });
  std::vector<size_t> order(records.size());
  // order[i] is the original position of the value that goes i-th, the form PermuteInPlace
  // expects.
  for (size_t i = 0; i < records.size(); ++i) order[i] = records[i].Index;
  return order;
}

// The order of count keys, made within the memory guard: the sorts' own
// buffers grow with the caller's array, and those that memory cannot hold
// are error 7 (and false) before any element has moved. At most 48 bytes an
// element: VariantOrder's pointers, 32-byte records and the order.
template <class MakeOrder>
bool OrderWithinMemory(size_t count, std::vector<size_t>& order, MakeOrder makeOrder) {
  return rt::WithinMemory([&] {
    // The product is taken in 64 bits, so a huge count cannot wrap to a small request.
    rt::EnsureMemoryFor(static_cast<uint64_t>(count) * 48);
    order = makeOrder();
  });
}

void SortItems(rt::VariantArray& vArray, bool bAscending, bool bNumbers) {
  // An array that is not allocated, or has fewer than two elements, is left as it is.
  if (!vArray.Allocated || vArray.Items.size() < 2) return;
  std::vector<rt::Variant>& items = vArray.Items;
  std::vector<size_t> order;
  if (!OrderWithinMemory(items.size(), order, [&] {
        if (bNumbers) {
          std::vector<double> keys(items.size());
          // Each key is computed once per element rather than once per comparison. Example: keys
          // 10 and 9 give Sign(1), so ascending puts the 9 first.
          for (size_t i = 0; i < items.size(); ++i) keys[i] = LeadingNumberOf(items[i]);
          return SortedOrder(items.size(), [&](size_t a, size_t b) { return Sign(keys[a] - keys[b]); },
                             bAscending);
        }
        std::vector<const rt::Variant*> values(items.size());
        // The pointers stay valid because no element moves until the order is complete. If the
        // guard fails, the array is left untouched.
        for (size_t i = 0; i < items.size(); ++i) values[i] = &items[i];
        return VariantOrder(values, bAscending);
      }))
    return;
  // This holds the one element taken aside per cycle. Elements are moved, never copied.
  rt::Variant held;
  PermuteInPlace(
      order, [&](size_t i) { held = std::move(items[i]); },
      [&](size_t j, size_t k) { items[j] = std::move(items[k]); }, [&](size_t j) { items[j] = std::move(held); });
}

bool TextMatches(const rt::Variant& item, const std::wstring& sText, bool bCaseSensitive) {
  return mdlStringUtils::CompareTexts(rt::CStr(item), sText, true, 0, bCaseSensitive);
}

}  // namespace

int CompareVariants(const rt::Variant& v1, const rt::Variant& v2) {
  // Two Nulls are equal, and a Null comes before every other value. This is checked before any
  // other kind.
  if (v1.IsNull() || v2.IsNull()) return v1.IsNull() == v2.IsNull() ? 0 : v1.IsNull() ? -1 : 1;
  const std::wstring* t1 = v1.TryAs<std::wstring>();
  const std::wstring* t2 = v2.TryAs<std::wstring>();
  double d1 = 0, d2 = 0;
  const bool n1 = ValueNumber(v1, d1), n2 = ValueNumber(v2, d2);
  // Example: "B" (code 66) comes before "a" (code 97).
  if (t1 && t2) return t1->compare(*t2) < 0 ? -1 : *t1 == *t2 ? 0 : 1;
  // These checks come before the numeric one because Empty also reads as the number 0. Here Empty
  // acts as "", so "" against Empty gives 0 and any other text is greater.
  if (t1 && v2.IsEmpty()) return t1->empty() ? 0 : 1;
  if (t2 && v1.IsEmpty()) return t2->empty() ? 0 : -1;
  // Example: Empty against -3 gives Sign(0 - (-3)) = 1.
  if (n1 && n2) return Sign(d1 - d2);
  if (n1 && t2) return -1;  // a number comes before a text
  if (t1 && n2) return 1;
  // Then objects, each equal only to itself (in the order of their
  // addresses), then arrays, element by element.
  const rt::ObjectRef* o1 = v1.TryAs<rt::ObjectRef>();
  const rt::ObjectRef* o2 = v2.TryAs<rt::ObjectRef>();
  // std::less<> gives a total order even on unrelated pointers.
  if (o1 && o2) return std::less<>()(o1->get(), o2->get()) ? -1 : o1->get() == o2->get() ? 0 : 1;
  const rt::VariantArray* a1 = v1.TryAs<rt::VariantArray>();
  const rt::VariantArray* a2 = v2.TryAs<rt::VariantArray>();
  // Arrays compare element by element. When one array is a prefix of the other, the shorter comes
  // first.
  if (a1 && a2) {
    for (size_t i = 0; i < a1->Items.size() && i < a2->Items.size(); ++i)
      if (const int c = CompareVariants(a1->Items[i], a2->Items[i]); c != 0) return c;
    return a1->Items.size() < a2->Items.size() ? -1 : a1->Items.size() > a2->Items.size() ? 1 : 0;
  }
  // Remaining mixed kinds are ranked number 0, text 1, object 2, anything else 3. Example: an
  // object against an array gives 2 < 3, so -1. Two values of rank 3 that are not both arrays
  // compare equal.
  auto rank = [](const rt::Variant& v, bool number, bool text) {
    return number ? 0 : text ? 1 : v.IsObject() ? 2 : 3;
  };
  const int r1 = rank(v1, n1, t1 != nullptr), r2 = rank(v2, n2, t2 != nullptr);
  return r1 < r2 ? -1 : r1 > r2 ? 1 : 0;
}

void SortArray(rt::VariantArray& vArray, bool bAscending) { SortItems(vArray, bAscending, false); }

void SortNumberArray(rt::VariantArray& vArray, bool bAscending) {
  SortItems(vArray, bAscending, true);
}

void Sort2DArray(rt::VariantArray2D& vArray, int16_t iKey, bool bRecordsInSecondIndex, bool bNumeric,
                 bool bAscending) {
  if (!vArray.Allocated) return;
  // Records run along one index and fields along the other, swapped when bRecordsInSecondIndex is
  // set.
  const int32_t first = bRecordsInSecondIndex ? vArray.LBound2 : vArray.LBound1;
  const int32_t count = bRecordsInSecondIndex ? vArray.Count2 : vArray.Count1;
  const int32_t fieldFirst = bRecordsInSecondIndex ? vArray.LBound1 : vArray.LBound2;
  const int32_t fields = bRecordsInSecondIndex ? vArray.Count1 : vArray.Count2;
  // iKey is an absolute index along the field dimension. With LBound 1 and three fields, only 1 to
  // 3 are accepted, and anything else returns with nothing moved.
  if (count < 2 || iKey < fieldFirst || iKey >= fieldFirst + fields) return;
  auto at = [&](int32_t record, int32_t field) -> rt::Variant& {
    return bRecordsInSecondIndex ? vArray.At(field, record) : vArray.At(record, field);
  };
  std::vector<size_t> order;
  std::vector<rt::Variant> held;
  // The count includes the fields, because held keeps one whole record aside.
  if (!OrderWithinMemory(static_cast<size_t>(count) + static_cast<size_t>(fields), order, [&] {
        // held is sized inside the guard, so a failed allocation of it is caught too.
        held.resize(static_cast<size_t>(fields));
        std::vector<const rt::Variant*> keyRefs(static_cast<size_t>(count));
        std::vector<double> numbers(bNumeric ? keyRefs.size() : 0);
        for (int32_t r = 0; r < count; ++r) {
          // These are references to the key elements in place. Nothing moves until the order is
          // made.
          keyRefs[r] = &at(first + r, iKey);
          if (bNumeric) numbers[r] = LeadingNumberOf(*keyRefs[r]);
        }
        return bNumeric ? SortedOrder(keyRefs.size(),
                                      [&](size_t a, size_t b) { return Sign(numbers[a] - numbers[b]); }, bAscending)
                        : VariantOrder(keyRefs, bAscending);
      }))
    return;
  // Whole records move to their places, element by element along the other
  // index, through held.
  auto field = [&](size_t record, int32_t f) -> rt::Variant& {
    // f is relative to the first field, and record is relative to the first record.
    return at(first + static_cast<int32_t>(record), fieldFirst + f);
  };
  PermuteInPlace(
      order,
      [&](size_t i) {
        // A cycle step moves a whole record, one field at a time, so records stay intact.
        for (int32_t f = 0; f < fields; ++f) held[static_cast<size_t>(f)] = std::move(field(i, f));
      },
      [&](size_t j, size_t k) {
        for (int32_t f = 0; f < fields; ++f) field(j, f) = std::move(field(k, f));
      },
      [&](size_t j) {
        for (int32_t f = 0; f < fields; ++f) field(j, f) = std::move(held[static_cast<size_t>(f)]);
      });
}

void SwapValues(rt::Variant& vValue1, rt::Variant& vValue2) { std::swap(vValue1, vValue2); }

void AssignValue(const rt::Variant& vSource, rt::Variant& vTarget) { vTarget = vSource; }

bool IsArrayAllocated(const rt::Variant& vArray) {
  const rt::VariantArray* array = vArray.TryAs<rt::VariantArray>();
  return array && array->Allocated;
}

int32_t GetArrayLength(const rt::Variant& vArray) {
  if (!IsArrayAllocated(vArray)) return -1;
  // This is the count of stored elements, whatever the lower bound.
  return static_cast<int32_t>(vArray.As<rt::VariantArray>().Items.size());
}

int16_t AppendToArray(rt::VariantArray& vArray, const rt::Variant& vValue, int16_t iFirstIndex) {
  // The next index after the upper bound, or iFirstIndex for an array not yet allocated. It must
  // fit 16 bits.
  const int32_t index = vArray.Allocated ? vArray.UBound() + 1 : iFirstIndex;
  if (index < 0 || index > INT16_MAX) {
    // The error is raised and -1 returned, with the array unchanged.
    rt::RaiseError(index < 0 ? rt::err::SubscriptOutOfRange : rt::err::Overflow);
    return -1;
  }
  // The array runs from 0 (or its lower bound below 0) to the new index;
  // every element keeps its index.
  if (!vArray.Allocated) {
    // Any leftover elements are discarded. After the resize below, indices 0 up to iFirstIndex - 1
    // hold Empty. Example: iFirstIndex 3 gives four elements with the value at 3.
    vArray.Items.clear();
    vArray.LBound = 0;
  }
  if (vArray.Allocated && vArray.LBound > 0) {
    // Empty elements are inserted in front so each old element keeps its index. Example: lower
    // bound 2 with elements at 2 and 3 becomes elements 0 to 3, and the new value goes at 4.
    vArray.Items.insert(vArray.Items.begin(), static_cast<size_t>(vArray.LBound), rt::Variant());
    vArray.LBound = 0;
  }
  vArray.Allocated = true;
  // With the lower bound at 0 or below, this grows the array by exactly one element up to the new
  // index.
  vArray.Items.resize(static_cast<size_t>(index - vArray.LBound) + 1);
  vArray.Items.back() = vValue;
  return static_cast<int16_t>(index);
}

int16_t AppendTextToArray(rt::VariantArray& aTexts, const std::wstring& sText, bool bSkipEmpty,
                          int16_t iFirstIndex) {
  if (sText.empty() && bSkipEmpty) return -1;
  return AppendToArray(aTexts, rt::Variant(sText), iFirstIndex);
}

bool ArrayContains(const rt::Variant& vArray, const rt::Variant& vValue) {
  const rt::VariantArray* array = vArray.TryAs<rt::VariantArray>();
  if (!array) return false;
  return std::any_of(array->Items.begin(), array->Items.end(), [&](const rt::Variant& item) {
    // A Null never matches, not even a Null in the array against a Null vValue.
    return CompareVariants(item, vValue) == 0 && !item.IsNull() && !vValue.IsNull();
  });
}

int16_t FindInTextArray(const rt::VariantArray& aTexts, const std::wstring& sText,
                        bool bCaseSensitive) {
  if (!aTexts.Allocated) return -1;
  // Indices from 0: one below the lower bound does not exist.
  for (int32_t i = std::max(0, aTexts.LBound); i <= aTexts.UBound() && i <= INT16_MAX; ++i)
    if (TextMatches(aTexts.Items[static_cast<size_t>(i - aTexts.LBound)], sText, bCaseSensitive))
      return static_cast<int16_t>(i);
  return -1;
}

bool IsInTextArray(const rt::VariantArray& aTexts, const std::wstring& sText, bool bCaseSensitive) {
  return FindInTextArray(aTexts, sText, bCaseSensitive) != -1;
}

int16_t FindInVariantArray(const rt::Variant& vArray, const std::wstring& sText,
                           bool bCaseSensitive) {
  const rt::VariantArray* array = vArray.TryAs<rt::VariantArray>();
  if (!array || !array->Allocated) return -1;
  // Unlike FindInTextArray, the search starts at the lower bound even when it is negative.
  for (int32_t i = array->LBound; i <= array->UBound() && i <= INT16_MAX; ++i)
    if (TextMatches(array->Items[static_cast<size_t>(i - array->LBound)], sText, bCaseSensitive))
      return static_cast<int16_t>(i);
  return -1;
}

bool IsInVariantArray(const rt::Variant& vArray, const std::wstring& sText, bool bCaseSensitive) {
  return FindInVariantArray(vArray, sText, bCaseSensitive) != -1;
}

std::wstring JoinArray(const rt::Variant& vArray, const std::wstring& sDelim) {
  const rt::VariantArray* array = vArray.TryAs<rt::VariantArray>();
  if (!array) return {};
  std::wstring text;
  // Every stored element is joined via CStr. Anything that is not an array gives "".
  for (size_t i = 0; i < array->Items.size(); ++i) {
    if (i > 0) text += sDelim;
    text += rt::CStr(array->Items[i]);
  }
  return text;
}

void ReleaseObjectArray(rt::VariantArray& vArray) {
  // Each element's reference is dropped, in index order, before the array is reset to unallocated.
  for (rt::Variant& item : vArray.Items) item = rt::ObjectRef();
  vArray = rt::VariantArray();
}

bool CollectionContains(const rt::CollectionRef& oCollection, const rt::Variant& vValue) {
  if (!oCollection) return false;
  for (const rt::Variant& item : *oCollection)
    if (!item.IsNull() && !vValue.IsNull() && CompareVariants(item, vValue) == 0) return true;
  return false;
}

bool CollectionHasKey(const rt::Variant& vCollection, const std::wstring& sKey) {
  const rt::CollectionRef collection = rt::AsCollection(vCollection);
  if (!collection || collection->Count() == 0 || !collection->HasKey(sKey)) return false;
  // A key that holds Empty counts as absent.
  return !collection->Item(sKey)->IsEmpty();
}

bool TryGetCollectionItem(const rt::CollectionRef& oCollection, const rt::Variant& vKey,
                          rt::Variant& vValue) {
  if (!oCollection) return false;
  const rt::Variant* item = nullptr;
  // A text is always treated as a key, so "2" looks up the key "2" and not position 2.
  if (const std::wstring* key = vKey.TryAs<std::wstring>()) {
    if (oCollection->HasKey(*key)) item = oCollection->Item(*key);
  } else {
    double position = 0;
    // The position is truncated (2.7 reads item 2) and must lie in 1..Count.
    if (rt::NumberOf(vKey, position) && position >= 1 && position <= oCollection->Count())
      item = oCollection->Item(static_cast<int32_t>(position));
  }
  if (!item) return false;
  // vValue receives the item even when it is Empty or Null, but the result is then false.
  vValue = *item;
  return !item->IsEmpty() && !item->IsNull();
}

void PutInCollection(const rt::CollectionRef& oCollection, const std::wstring& sKey,
                     const rt::Variant& vItem) {
  if (!oCollection) return;
  // An existing key is removed first, so after the call the key holds vItem.
  if (oCollection->HasKey(sKey)) oCollection->Remove(sKey);
  oCollection->Add(vItem, sKey);
}

void TrimCollection(const rt::Variant& vCollection, int16_t iCount) {
  const rt::CollectionRef collection = rt::AsCollection(vCollection);
  if (!collection) return;
  while (collection->Count() > std::max<int32_t>(iCount, 0)) collection->Remove(collection->Count());
}

void CopyCollection(const rt::CollectionRef& oCollection, rt::CollectionRef& oCopy) {
  // oCopy always gets a new collection, even with no source. Items are added without their keys.
  oCopy = rt::NewCollection();
  if (!oCollection) return;
  for (const rt::Variant& item : *oCollection) oCopy->Add(item);
}

rt::CollectionRef JoinCollections(const rt::CollectionRef& oCollection1,
                                  const rt::CollectionRef& oCollection2) {
  rt::CollectionRef joined;
  // The joined collection starts as a keyless copy of the first collection, and the second
  // collection's items follow it.
  CopyCollection(oCollection1, joined);
  if (oCollection2)
    for (const rt::Variant& item : *oCollection2) joined->Add(item);
  return joined;
}

rt::CollectionRef DistinctCollection(const rt::CollectionRef& oCollection) {
  rt::CollectionRef distinct = rt::NewCollection();
  if (!oCollection) return distinct;
  for (const rt::Variant& item : *oCollection)
    if (!CollectionContains(distinct, item)) distinct->Add(item);
  return distinct;
}

std::wstring CollectionToList(const rt::CollectionRef& oCollection, const std::wstring& sDelim,
                              bool bQuote) {
  std::wstring list;
  if (!oCollection) return list;
  for (const rt::Variant& item : *oCollection) {
    const std::wstring text = rt::CStr(item);
    mdlStringUtils::AppendToList(list, bQuote ? mdlStringUtils::QuoteText(text) : text, sDelim,
                                 false, 0, true);
  }
  return list;
}

rt::VariantArray CollectionToArray(const rt::CollectionRef& oCollection) {
  rt::VariantArray texts;
  if (!oCollection) return texts;
  texts.Allocated = true;
  texts.Items.resize(static_cast<size_t>(oCollection->Count()));
  size_t i = 0;
  // Every item is stored as its text, not as its original value.
  for (const rt::Variant& item : *oCollection) texts.Items[i++] = rt::CStr(item);
  return texts;
}

rt::CollectionRef CollectionFromPairs(const rt::VariantArray2D& aPairs) {
  rt::CollectionRef pairs = rt::NewCollection();
  // There must be at least rows 1 and 2 in the first index and column 1 in the second. Otherwise
  // the collection comes back empty.
  if (!aPairs.Allocated || aPairs.UBound1() < 2 || aPairs.UBound2() < 1 || !aPairs.InRange(1, 1))
    return pairs;
  for (int32_t i = 1; i <= aPairs.UBound2(); ++i) {
    const rt::Variant& key = aPairs.At(1, i);
    // Pairs with an empty key are skipped.
    if (key.IsEmpty() || rt::CStr(key).empty()) continue;
    pairs->Add(aPairs.At(2, i), rt::UCase(rt::CStr(key)));  // a key met twice: the first stays
  }
  return pairs;
}

rt::ObjectRef FindItemInObjects(const std::wstring& sKey, const rt::ObjectRef& oObjects) {
  rt::ObjectRef item;
  // A collection is searched without touching the error state. A missing key, or an item that is
  // not an object, gives nothing.
  if (const auto collection = std::dynamic_pointer_cast<rt::Collection>(oObjects)) {
    if (collection->HasKey(sKey))
      if (const rt::ObjectRef* object = collection->Item(sKey)->TryAs<rt::ObjectRef>()) item = *object;
    return item;
  }
  const auto source = std::dynamic_pointer_cast<ItemSource>(oObjects);
  // The error is cleared so that the number read below comes only from this lookup.
  rt::ClearError();
  if (!source) {
    // 438 is raised for an object that is not an ItemSource, and ObjectRequired for no object at
    // all.
    rt::RaiseError(oObjects ? 438 : rt::err::ObjectRequired);
  } else if (source->DefaultItem(sKey, item)) {
    return item;
  }
  switch (rt::ErrorState().Number) {
    case 730:
    case 3265:
    case 3270:
    case 6147: break;  // no such item
    default: mdlErrorHandle::ShowErrorMessage(L"FindItemInObjects");
  }
  // This is reached for a missing item and after any failure that was shown.
  return nullptr;
}

bool TryFindItemInObjects(const std::wstring& sKey, const rt::ObjectRef& oObjects,
                          rt::ObjectRef& oItem) {
  oItem = FindItemInObjects(sKey, oObjects);
  return oItem != nullptr;
}

}  // namespace mdlCommonUtils
