// Kernel values remembered by the exact bits of their inputs, for the sums
// whose terms repeat them. Windings of constant radius at round-number
// heights give the same separation, bit for bit, to many pairs of filaments
// of one sum, and again in the next row of a sweep that only moves a coil by
// a round amount: with a remembered value such a term costs a look-up
// instead of a kernel call, and is the very value the kernel would give.
//
// All terms of one sum share the two radii and the conductor radius, so the
// memo holds the values of one such triple, keyed by the separation alone; a
// sum with another triple starts it afresh, as does one that finds it more
// than a quarter full, so that every sum has room for 16,384 new values.
// It keeps no more than half its slots filled, which keeps probe runs
// short, and its size is fixed (1 MB, taken when first used). Beside it,
// the values of sums whose separations lie on a grid (grid_memo.h, 512 KB
// when first used), and those values with their running sums for the sums
// that take them so (grid_sums.h, as many as a sum needs).
//
// Several threads use it at once during a sum: the thread that adds a
// separation computes its value; one that finds a value not yet stored
// computes it too (the same value), rather than wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

#include "coil/engine/grid_memo.h"
#include "coil/engine/grid_sums.h"
#include "model/same_bits.h"

namespace ulvo {

class KernelMemo {
 public:
  static constexpr int kSlotBits = 16;
  static constexpr int kSlots = 1 << kSlotBits;
  static constexpr int kMaxEntries = kSlots / 2;

  // Starts a sum of terms loop_mutual(a, b, z, w), keeping what is known for
  // the same a, b and w. Not while a sum is running.
  void begin(double a, double b, double w);

  // loop_mutual(a, b, z, w) for z >= 0 (or NaN), remembered where there is
  // room; `calls` counts the kernel calls made. Safe on several threads.
  double value(double z, int& calls) {
    const std::uint64_t bits = bits_of(z);
    int slot = static_cast<int>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    for (int probe = 0; probe < kMaxProbes; ++probe) {
      std::uint64_t key = slots_[slot].key.load(std::memory_order_relaxed);
      if (key == kEmpty) {
        if (!room_.load(std::memory_order_relaxed)) break;
        if (slots_[slot].key.compare_exchange_strong(key, bits, std::memory_order_relaxed)) {
          ++calls;
          const double m = kernel(z);
          slots_[slot].value.store(bits_of(m), std::memory_order_release);
          return m;
        }
      }
      if (key == bits) {
        const std::uint64_t known = slots_[slot].value.load(std::memory_order_acquire);
        if (known != kPending) return from_bits(known);
        ++calls;
        return kernel(z);
      }
      slot = (slot + 1) & (kSlots - 1);
    }
    ++calls;
    return kernel(z);
  }

  // The values on a grid, for the sums of separation groups (grid_memo.h).
  GridMemo& grid() { return grid_; }
  // The same with running sums, for the sums of few grid points (grid_sums.h).
  GridSums& grid_sums() { return grid_sums_; }

  // Counts a thread's kernel calls, which bound the separations it added;
  // once the memo is half full, new ones are no longer kept.
  void count_added(int added) {
    if (entries_.fetch_add(added, std::memory_order_relaxed) + added > kMaxEntries)
      room_.store(false, std::memory_order_relaxed);
  }

 private:
  // No separation has this pattern: the sums key |z|, whose sign bit is
  // clear. No arithmetic result has the other (a signalling NaN).
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr std::uint64_t kPending = 0x7ff4000000000001ull;
  // A probe run this long means the table is crowded: give up rather than
  // search on.
  static constexpr int kMaxProbes = 32;

  static double from_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Out of line: the look-up loop stays small, and most look-ups find
  // their value.
  double kernel(double z) const;
  void clear();

  // A key and its value side by side: a look-up reads one cache line.
  struct Slot {
    std::atomic<std::uint64_t> key;    // separation bits
    std::atomic<std::uint64_t> value;  // kernel value bits
  };
  std::unique_ptr<Slot[]> slots_;
  std::atomic<int> entries_{0};
  std::atomic<bool> room_{true};
  double a_ = 0.0, b_ = 0.0, w_ = 0.0;
  bool empty_ = true;  // nothing kept yet for a_, b_ and w_
  GridMemo grid_;
  GridSums grid_sums_;
};

}  // namespace ulvo
