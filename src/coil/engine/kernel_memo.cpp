#include "coil/engine/kernel_memo.h"

#include "coil/loop_mutual_inline.h"

namespace ulvo {

// The tables are made by the first sum that needs them: most runs need none.
void KernelMemo::clear() {
  if (!slots_) slots_.reset(new Slot[kSlots]);
  for (int slot = 0; slot < kSlots; ++slot) {
    slots_[slot].key.store(kEmpty, std::memory_order_relaxed);
    slots_[slot].value.store(kPending, std::memory_order_relaxed);
  }
  entries_.store(0, std::memory_order_relaxed);
  room_.store(true, std::memory_order_relaxed);
}

double KernelMemo::kernel(double z) const {
  return loop_mutual_inline(a_, b_, z, w_);
}

void KernelMemo::begin(double a, double b, double w) {
  const bool same = !empty_ && same_bits(a, a_) && same_bits(b, b_) && same_bits(w, w_);
  if (!same || entries_.load(std::memory_order_relaxed) > kMaxEntries / 2) {
    clear();
    a_ = a, b_ = b, w_ = w;
    empty_ = false;
  }
}

}  // namespace ulvo
