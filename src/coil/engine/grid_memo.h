// Kernel values on a grid of separations, z = (k + phase) g for whole k,
// remembered by k. The separation groups of two evenly spaced windings lie
// within a few ulps of such a grid; when the grid is symmetric about 0
// (phase 0 or 1/2, as windings whose ends sit at round numbers give), every
// |z| of a sum is a grid point, and so are those of the next sum that moves
// a winding by a whole number of steps. Taking the kernel at the grid
// point instead of at one pair's separation changes a term in its last bits
// only, and makes each value depend on the grid and k alone: not on the
// sum that first needed it, nor on the thread that computed it.
//
// The values of one (a, b, w, g, phase) are kept, for k below kPoints; a
// sum with others starts afresh. Several threads use it at once during a
// sum: one that finds a value missing computes it (the same value) and
// stores it.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

#include "model/same_bits.h"

namespace ulvo {

class GridMemo {
 public:
  static constexpr int kPoints = 1 << 16;

  // Starts a sum of terms loop_mutual(a, b, (k + phase) g, w), keeping what
  // is known for the same five. Not while a sum is running.
  void begin(double a, double b, double w, double grid, double phase);

  // loop_mutual(a, b, (k + phase) g, w) for 0 <= k < kPoints.
  double value(int k) {
    const std::uint64_t known = values_[k].load(std::memory_order_relaxed);
    if (known != kUnknown) return from_bits(known);
    const double m = kernel(k);
    values_[k].store(bits_of(m), std::memory_order_relaxed);
    if (k >= used_.load(std::memory_order_relaxed)) raise_used(k + 1);
    return m;
  }

 private:
  // No arithmetic result has this pattern (a signalling NaN).
  static constexpr std::uint64_t kUnknown = 0x7ff4000000000001ull;

  static double from_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double kernel(int k) const;
  void raise_used(int used);

  std::unique_ptr<std::atomic<std::uint64_t>[]> values_;
  std::atomic<int> used_{0};  // values_ from here on are all unknown
  double a_ = 0.0, b_ = 0.0, w_ = 0.0, grid_ = 0.0, phase_ = 0.0;
  bool empty_ = true;
};

}  // namespace ulvo
