/*
 * Picks, at run time, which compiled form of the Maxwell kernel computes a run of rings. The
 * kernel text is included twice, once per instruction set, and the chosen form takes the whole
 * run; without one, a plain loop calls loop_mutual_maxwell ring by ring.
 */
#include "coil/loop_mutual_maxwell_lanes.h"

#include <cmath>
#include <limits>

#include "coil/agm_series.h"
#include "coil/loop_mutual_maxwell.h"
#include "coil/vector_lanes.h"
#include "model/constants.h"

namespace ulvo {

namespace {

#if ULVO_VECTOR_LANES
// agm_series's stopping rule and step bound.
constexpr double kSmallDifference = kAgmSmallDifference;
constexpr int kMaxSteps = kAgmMaxSteps;

// Each width's function is compiled for its instruction set (ULVO_LANES).
namespace avx2 {
#define ULVO_LANES __attribute__((target("avx2")))
using V = vector_lanes::Avx2;
#include "coil/loop_mutual_maxwell_lanes_kernel.inc"
#undef ULVO_LANES
}  // namespace avx2

namespace avx512 {
#define ULVO_LANES __attribute__((target("avx512f")))
using V = vector_lanes::Avx512;
#include "coil/loop_mutual_maxwell_lanes_kernel.inc"
#undef ULVO_LANES
}  // namespace avx512
#endif

// The static is initialised on the first call, so later calls reuse that answer. Taking back()
// needs a list that is not empty and ends with the best choice.
RingLanes best_lanes() {
  static const RingLanes best = available_ring_lanes().back();
  return best;
}

}  // namespace

void loop_mutual_maxwell_lanes(double a, const double* b, const double* d, int count,
                               double* out, RingLanes lanes) {
#if ULVO_VECTOR_LANES
  // kAvx512 on a processor without it falls through to the AVX2 test, then to the scalar loop.
  if (lanes == RingLanes::kAvx512 && __builtin_cpu_supports("avx512f"))
    return avx512::maxwell(a, b, d, count, out);
  if (lanes != RingLanes::kScalar && __builtin_cpu_supports("avx2"))
    return avx2::maxwell(a, b, d, count, out);
#else
  (void)lanes;
#endif
  for (int j = 0; j < count; ++j) out[j] = loop_mutual_maxwell(a, b[j], d[j]);
}

void loop_mutual_maxwell_lanes(double a, const double* b, const double* d, int count,
                               double* out) {
  loop_mutual_maxwell_lanes(a, b, d, count, out, best_lanes());
}

}  // namespace ulvo
