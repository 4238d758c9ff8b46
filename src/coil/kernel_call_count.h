// A count of kernel evaluations, for the benchmarks only: a build configured
// with -DULVO_COUNT_KERNEL_CALLS=ON counts every evaluation of loop_mutual
// (one for each value computed, two-way ones included) and ulvo reports the
// count on standard error at the end of the run. Other builds count nothing
// and cost nothing.
#pragma once

#if defined(ULVO_COUNT_KERNEL_CALLS)
#include <atomic>

namespace ulvo {
inline std::atomic<unsigned long long> kernel_call_count{0};
}  // namespace ulvo

#define ULVO_COUNT_KERNEL_CALL() \
  ::ulvo::kernel_call_count.fetch_add(1, std::memory_order_relaxed)
#else
#define ULVO_COUNT_KERNEL_CALL() ((void)0)
#endif
