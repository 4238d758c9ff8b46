// A fixed number of values remembered by a key of doubles compared bit for
// bit. When full, the value used longest ago makes room: the values every
// row of a sweep needs stay while each row's new ones come and go. Which
// entries stay decides only what is computed again, never a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/same_bits.h"

namespace ulvo {

template <typename Value>
class BoundedCache {
 public:
  explicit BoundedCache(int capacity) : capacity_(capacity) {
    if (capacity > 0) entries_.reserve(static_cast<std::size_t>(capacity));
  }

  // The value stored under the key, or null; a value found counts as just
  // used. A value stays where it is until a store replaces it.
  Value* find(const std::vector<double>& key) {
    std::uint64_t hash = hash_of_bits(key);
    for (Entry& entry : entries_) {
      if (entry.hash == hash && same_bits(entry.key, key)) {
        entry.last_use = ++uses_;
        return &entry.value;
      }
    }
    return nullptr;
  }

  // Stores a value, replacing the least recently used when the cache is
  // full; returns the stored value, or null for a cache of no capacity.
  Value* store(const std::vector<double>& key, Value value) {
    if (capacity_ <= 0) return nullptr;
    Entry entry{hash_of_bits(key), key, std::move(value), ++uses_};
    if (static_cast<int>(entries_.size()) < capacity_) {
      entries_.push_back(std::move(entry));
      return &entries_.back().value;
    }
    Entry* least_recent = &entries_[0];
    for (Entry& candidate : entries_)
      if (candidate.last_use < least_recent->last_use) least_recent = &candidate;
    *least_recent = std::move(entry);
    return &least_recent->value;
  }

 private:
  struct Entry {
    std::uint64_t hash;
    std::vector<double> key;
    Value value;
    std::uint64_t last_use;
  };

  int capacity_;
  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;  // a clock that ticks at every find and store
};

}  // namespace ulvo
