// Remembers the kernel sums of a run by their exact inputs: the filament
// radii and heights, the conductor radius and the current weights, as
// doubles compared bit for bit. Turns only scale a sum, so a sweep that
// changes turns, ambient temperature or unrelated ranges finds each
// geometry here after its first row. The number of sums kept is fixed, so a
// sweep over many geometries uses no more memory than one over a few.
#pragma once

#include <cstdint>
#include <vector>

namespace ulvo {

class SumCache {
 public:
  explicit SumCache(int capacity = 64) : capacity_(capacity) {}

  // Returns true and sets `sum` when the key has been stored.
  bool find(const std::vector<double>& key, double& sum) const;
  // Stores a sum, replacing the oldest when the cache is full.
  void store(const std::vector<double>& key, double sum);

 private:
  struct Entry {
    std::uint64_t hash;
    std::vector<double> key;
    double sum;
  };
  static std::uint64_t hash_of(const std::vector<double>& key);

  int capacity_;
  std::vector<Entry> entries_;
  int oldest_ = 0;
};

}  // namespace ulvo
