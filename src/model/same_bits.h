// Doubles compared and hashed by their bit patterns: -0 and 0 differ (they
// differ for 1/x) and a NaN matches its own pattern. The caches and the
// remembered values key on inputs this way, so a value found is the very
// value a new calculation would give.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace ulvo {

inline std::uint64_t bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline bool same_bits(double a, double b) { return bits_of(a) == bits_of(b); }

inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// FNV-1a over the 64-bit patterns, each step followed by an xor-shift that
// folds the high bits into the low ones: every bit of every double counts.
inline std::uint64_t hash_of_bits(const std::vector<double>& key) {
  std::uint64_t hash = 1469598103934665603ull;
  for (double value : key) {
    hash ^= bits_of(value);
    hash *= 1099511628211ull;
    hash ^= hash >> 29;
  }
  return hash;
}

}  // namespace ulvo
