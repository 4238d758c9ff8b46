/*
 * Scans the entries linearly for a key; hits and inserts stamp entries from one counter, so the
 * smallest stamp marks the one to replace.
 */
#include "coil/engine/sum_cache.h"

namespace ulvo {

bool SumCache::find(const std::vector<double>& key, double& sum) {
  std::uint64_t hash = hash_of_bits(key);
  for (Entry& entry : entries_) {
    // The hash only screens: keys that collide are still told apart by their bits.
    if (entry.hash == hash && same_bits(entry.key, key)) {
      entry.last_use = ++uses_;
      sum = entry.sum;
      return true;
    }
  }
  return false;
}

void SumCache::store(const std::vector<double>& key, double sum) {
  if (capacity_ <= 0) return;
  Entry entry{hash_of_bits(key), key, sum, ++uses_};
  if (static_cast<int>(entries_.size()) < capacity_) {
    entries_.push_back(std::move(entry));
    return;
  }
  // Capacity is at least 1 here, so a full cache has an entries_[0].
  Entry* least_recent = &entries_[0];
  for (Entry& candidate : entries_)
    if (candidate.last_use < least_recent->last_use) least_recent = &candidate;
  *least_recent = std::move(entry);
}

}  // namespace ulvo
