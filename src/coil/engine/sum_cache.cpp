#include "coil/engine/sum_cache.h"

#include <cstring>

namespace ulvo {

std::uint64_t hash_of_bits(const std::vector<double>& key) {
  // FNV-1a over the 64-bit patterns, each step followed by an xor-shift
  // that folds the high bits into the low ones: every bit of every double
  // counts.
  std::uint64_t hash = 1469598103934665603ull;
  for (double value : key) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    hash ^= bits;
    hash *= 1099511628211ull;
    hash ^= hash >> 29;
  }
  return hash;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool SumCache::find(const std::vector<double>& key, double& sum) {
  std::uint64_t hash = hash_of_bits(key);
  for (Entry& entry : entries_) {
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
  Entry* least_recent = &entries_[0];
  for (Entry& candidate : entries_)
    if (candidate.last_use < least_recent->last_use) least_recent = &candidate;
  *least_recent = std::move(entry);
}

}  // namespace ulvo
