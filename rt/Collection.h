// The keyed collection of the old run time: an ordered list of variants,
// indexed from 1, each item optionally under a key that is compared without
// regard to letter case. A collection is an object: variants hold it by
// reference (rt::ObjectRef), so every holder sees the same items.
#pragma once

#include "rt/Variant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {

class Collection : public Object {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  // Appends item (or puts it before/after the item at a 1-based position
  // when one is given). False with error 457 when the key is taken, error 5
  // when a position is out of range; the collection is unchanged then.
  bool Add(Variant item, const std::optional<std::wstring>& key = std::nullopt,
           int32_t before = 0, int32_t after = 0);

  // The item at a 1-based position, or under a key; nullptr with error 9 for
  // a position out of range, error 5 for a key that is not there.
  const Variant* Item(int32_t index) const;
  const Variant* Item(const std::wstring& key) const;
  bool HasKey(const std::wstring& key) const;

  // Removes the item at a position or under a key; false (errors as Item)
  // when there is none.
  bool Remove(int32_t index);
  bool Remove(const std::wstring& key);
  void Clear();

  // Items in order, for range-for.
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }

 private:
  struct Entry {
    std::optional<std::wstring> Key;  // the key in upper case
  };
  static std::wstring NormalKey(const std::wstring& key);
  void Reindex(size_t from);

  std::vector<Entry> items_;
  std::vector<Variant> values_;
  std::unordered_map<std::wstring, size_t> index_;  // upper-case key -> position from 0
};

using CollectionRef = std::shared_ptr<Collection>;

inline CollectionRef NewCollection() { return std::make_shared<Collection>(); }

// The collection a variant refers to, or nullptr when it holds none.
CollectionRef AsCollection(const Variant& value);

}  // namespace rt
