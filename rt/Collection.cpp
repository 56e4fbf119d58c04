/*
 * Keeps an ordered, 1-based list of values with optional unique keys, compared after UCase. items_
 * holds each entry's key and values_ holds the values at the same positions, while index_ maps a
 * key to its 0-based position. Each insertion or removal shifts the later positions, so Reindex
 * rewrites index_ from that position to the end.
 */
#include "rt/Collection.h"

#include "rt/Error.h"
#include "rt/Text.h"

namespace rt {

std::wstring Collection::NormalKey(const std::wstring& key) { return UCase(key); }

void Collection::Reindex(size_t from) {
  for (size_t i = from; i < items_.size(); ++i) {
    if (items_[i].Key) index_[*items_[i].Key] = i;
  }
}

// With 3 items, before = 2 inserts at position 1 and the item becomes item 2, while after = 2
// inserts at position 2 and it becomes item 3. Giving both, or a number outside 1 to Count(),
// raises InvalidCall before anything changes.
bool Collection::Add(Variant item, const std::optional<std::wstring>& key, int32_t before,
                     int32_t after) {
  size_t pos = items_.size();
  if (before != 0 || after != 0) {
    const int32_t at = before != 0 ? before : after;
    if (at < 1 || at > Count() || (before != 0 && after != 0)) {
      RaiseError(err::InvalidCall);
      return false;
    }
    pos = static_cast<size_t>(before != 0 ? at - 1 : at);
  }
  Entry entry;
  if (key) {
    std::wstring normal = NormalKey(*key);
    if (index_.count(normal)) {
      RaiseError(err::KeyAlreadyAssociated,
                 L"This key is already associated with an element of this collection");
      return false;
    }
    entry.Key = std::move(normal);
  }
  // The key was checked before either vector grows, so a duplicate leaves the collection
  // unchanged; both vectors insert at the same position to stay aligned.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(entry));
  values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
  Reindex(pos);
  return true;
}

const Variant* Collection::Item(int32_t index) const {
  if (index < 1 || index > Count()) {
    RaiseError(err::SubscriptOutOfRange);
    return nullptr;
  }
  return &values_[static_cast<size_t>(index - 1)];
}

const Variant* Collection::Item(const std::wstring& key) const {
  const auto found = index_.find(NormalKey(key));
  if (found == index_.end()) {
    // An unknown key raises InvalidCall, unlike a bad index, which raises SubscriptOutOfRange.
    RaiseError(err::InvalidCall);
    return nullptr;
  }
  return &values_[found->second];
}

bool Collection::HasKey(const std::wstring& key) const {
  return index_.count(NormalKey(key)) != 0;
}

bool Collection::Remove(int32_t index) {
  if (index < 1 || index > Count()) {
    RaiseError(err::SubscriptOutOfRange);
    return false;
  }
  const size_t pos = static_cast<size_t>(index - 1);
  if (items_[pos].Key) index_.erase(*items_[pos].Key);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(pos));
  Reindex(pos);
  return true;
}

bool Collection::Remove(const std::wstring& key) {
  const auto found = index_.find(NormalKey(key));
  if (found == index_.end()) {
    RaiseError(err::InvalidCall);
    return false;
  }
  // The stored 0-based position becomes the 1-based index that the other overload expects.
  return Remove(static_cast<int32_t>(found->second) + 1);
}

void Collection::Clear() {
  items_.clear();
  values_.clear();
  index_.clear();
}

CollectionRef AsCollection(const Variant& value) {
  const ObjectRef* object = value.TryAs<ObjectRef>();
  return object ? std::dynamic_pointer_cast<Collection>(*object) : nullptr;
}

}  // namespace rt
