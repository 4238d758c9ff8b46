#include "coil/engine/grid_memo.h"

#include "coil/loop_mutual_inline.h"

namespace ulvo {

// Out of line: the look-up stays small, and most look-ups find their value.
double GridMemo::kernel(int k) const {
  return loop_mutual_inline(a_, b_, (k + phase_) * grid_, w_);
}

void GridMemo::raise_used(int used) {
  int seen = used_.load(std::memory_order_relaxed);
  while (seen < used && !used_.compare_exchange_weak(seen, used, std::memory_order_relaxed)) {
  }
}

// The table is made by the first sum that needs it; starting afresh clears
// only the values that were used.
void GridMemo::begin(double a, double b, double w, double grid, double phase) {
  if (!values_) {
    values_.reset(new std::atomic<std::uint64_t>[kPoints]);
    for (int k = 0; k < kPoints; ++k) values_[k].store(kUnknown, std::memory_order_relaxed);
  }
  const bool same = !empty_ && same_bits(a, a_) && same_bits(b, b_) && same_bits(w, w_) &&
                    same_bits(grid, grid_) && same_bits(phase, phase_);
  if (same) return;
  const int used = used_.load(std::memory_order_relaxed);
  for (int k = 0; k < used; ++k) values_[k].store(kUnknown, std::memory_order_relaxed);
  used_.store(0, std::memory_order_relaxed);
  a_ = a, b_ = b, w_ = w, grid_ = grid, phase_ = phase;
  empty_ = false;
}

}  // namespace ulvo
