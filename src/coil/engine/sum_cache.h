// Remembers the kernel sums of a run by their exact inputs, as doubles
// compared bit for bit: the filament radii and heights, the conductor
// radius and the current weights, or, where nothing follows S, the end
// values they are placed from. Turns only scale a sum, so a sweep that
// changes turns, ambient temperature or unrelated ranges finds each
// geometry here after its first row. The number of sums kept is fixed, so a
// sweep over many geometries uses no more memory than one over a few; when
// full, the sum used longest ago makes room, so the sums every row needs
// stay while each row's new ones come and go.
#pragma once

#include <vector>

#include "coil/engine/bounded_cache.h"

namespace ulvo {

class SumCache {
 public:
  explicit SumCache(int capacity = 64) : sums_(capacity) {}

  // Returns true and sets `sum` when the key has been stored; a found sum
  // counts as just used.
  bool find(const std::vector<double>& key, double& sum) {
    const double* found = sums_.find(key);
    if (found != nullptr) sum = *found;
    return found != nullptr;
  }
  // Stores a sum, replacing the least recently used when the cache is full.
  void store(const std::vector<double>& key, double sum) { sums_.store(key, sum); }

 private:
  BoundedCache<double> sums_;
};

}  // namespace ulvo
