/*
 * Evaluates the field of a set of rings at batches of points, choosing the code path when the
 * program runs. One kernel source is included once per instruction set, each in its own namespace,
 * and sample hands the whole batch to one of them or goes point by point. sample_grid flattens a
 * range of grid points into coordinate arrays and passes them to sample, so both share that
 * choice. The rings must outlive the object.
 */
#include "coil/ring_field_lanes.h"

#include <algorithm>
#include <cmath>

#include "coil/agm_series.h"
#include "coil/loop_field.h"
#include "model/constants.h"

#include "coil/vector_lanes.h"

namespace ulvo {

namespace {

#if ULVO_VECTOR_LANES
// loop_field's switch to F's direct form, and agm_series's stopping rule and
// step bound.
constexpr double kDirectFormFrom = kLoopFieldDirectFormFrom;
constexpr double kSmallDifference = kAgmSmallDifference;
constexpr int kMaxSteps = kAgmMaxSteps;

// Each width's functions are compiled for its instruction set (ULVO_LANES).
namespace avx2 {
// Code compiled under this attribute may use instructions the processor lacks, so it must be
// reached only after processor_has has agreed.
#define ULVO_LANES __attribute__((target("avx2")))
using V = vector_lanes::Avx2;
#include "coil/ring_field_lanes_kernel.inc"
#undef ULVO_LANES
}  // namespace avx2

namespace avx512 {
#define ULVO_LANES __attribute__((target("avx512f")))
using V = vector_lanes::Avx512;
static_assert(V::kWidth == kRingFieldLanesWidth);
#include "coil/ring_field_lanes_kernel.inc"
#undef ULVO_LANES
}  // namespace avx512

bool processor_has(RingLanes lanes) {
  switch (lanes) {
    case RingLanes::kAvx2: return __builtin_cpu_supports("avx2");
    case RingLanes::kAvx512: return __builtin_cpu_supports("avx512f");
    default: return true;
  }
}
#endif

}  // namespace

std::vector<RingLanes> available_ring_lanes() {
  std::vector<RingLanes> lanes{RingLanes::kScalar};
#if ULVO_VECTOR_LANES
  // The order matters, since the constructor's default takes the last entry: a processor with AVX2
  // but no AVX-512 ends the list at kAvx2.
  for (RingLanes vector : {RingLanes::kAvx2, RingLanes::kAvx512})
    if (processor_has(vector)) lanes.push_back(vector);
#endif
  return lanes;
}

RingFieldLanes::RingFieldLanes(const std::vector<CoilRing>& rings, RingLanes lanes)
    : rings_(rings), lanes_(lanes) {}

void RingFieldLanes::sample(const double* r, const double* z, std::size_t count,
                            RingFieldSample* out) const {
#if ULVO_VECTOR_LANES
  // The constructor stores the lanes it is given without asking the processor, so support is
  // tested here.
  if (lanes_ != RingLanes::kScalar && processor_has(lanes_)) {
    if (lanes_ == RingLanes::kAvx512)
      avx512::sample_points(rings_, r, z, count, out);
    else
      avx2::sample_points(rings_, r, z, count, out);
    return;
  }
#endif
  for (std::size_t i = 0; i < count; ++i) out[i] = ring_field_at(rings_, r[i], z[i]);
}

std::vector<RingFieldSample> RingFieldLanes::sample_grid(const std::vector<double>& r,
                                                         const std::vector<double>& z,
                                                         int begin, int end) const {
  std::vector<double> point_r, point_z;
  // z runs fastest: with three heights, point 7 lies at r[2], z[1]. A non-empty range needs a
  // non-empty z, or the division is by zero.
  for (int p = begin; p < end; ++p) {
    point_r.push_back(r[std::size_t(p) / z.size()]);
    point_z.push_back(z[std::size_t(p) % z.size()]);
  }
  std::vector<RingFieldSample> samples(point_r.size());
  sample(point_r.data(), point_z.data(), samples.size(), samples.data());
  return samples;
}

}  // namespace ulvo
