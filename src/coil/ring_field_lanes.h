// The field of a coil's rings at many points: ring_field_at's sums, several
// points at a time through vector instructions where the processor has them.
// Every lane performs the IEEE operations of loop_field and ring_field_at in
// their order (no fused multiply-add), each point's sum runs over the rings
// in ring order, so every value is the double ring_field_at gives, to the
// last bit.
#pragma once

#include <cstddef>
#include <vector>

#include "coil/ring_field.h"
#include "coil/rings.h"

namespace ulvo {

// One point at a time (ring_field_at itself), four through each AVX2
// instruction or eight through each AVX-512 one. The vector instructions are
// asked of the processor when the program runs; asked for lanes it lacks,
// the sum runs one point at a time.
enum class RingLanes { kScalar, kAvx2, kAvx512 };

// The most points the widest lanes take at once: runs of points that are a
// multiple of it fill every lane.
constexpr std::size_t kRingFieldLanesWidth = 8;

// The lanes this build and this processor can run, scalar first and the
// best last.
std::vector<RingLanes> available_ring_lanes();

// A coil's rings, held by reference, and the lanes their field is summed
// through.
class RingFieldLanes {
 public:
  explicit RingFieldLanes(const std::vector<CoilRing>& rings,
                          RingLanes lanes = available_ring_lanes().back());

  // out[i] = ring_field_at(rings, r[i], z[i]) for every i < count.
  void sample(const double* r, const double* z, std::size_t count, RingFieldSample* out) const;
  // The points [begin, end) of a grid whose point p lies at r[p / z.size()],
  // z[p % z.size()]: the field at point p is element p - begin.
  std::vector<RingFieldSample> sample_grid(const std::vector<double>& r,
                                           const std::vector<double>& z, int begin,
                                           int end) const;

 private:
  const std::vector<CoilRing>& rings_;
  [[maybe_unused]] RingLanes lanes_;  // unread where the build has no vector lanes
};

}  // namespace ulvo
