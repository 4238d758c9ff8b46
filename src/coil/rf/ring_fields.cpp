#include "coil/rf/ring_fields.h"

#include <algorithm>
#include <cmath>

#include "coil/loop_field.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// Rings per chunk of the pair sum: enough work to be worth a thread.
constexpr int kRingsPerChunk = 64;

// The field at ring i from every other ring, and the smallest spacing
// between ring i and the others (see RingFields).
struct RingResult {
  double field_squared;
  double closest_spacing;
};

RingResult field_at_ring(const std::vector<CoilRing>& rings, std::size_t i) {
  const CoilRing& at = rings[i];
  double b_r = 0.0, b_z = 0.0;
  double closest_spacing = INFINITY;
  for (std::size_t j = 0; j < rings.size(); ++j) {
    if (j == i) continue;
    const CoilRing& source = rings[j];
    double dz = at.height - source.height;
    double dr = at.radius - source.radius;
    double distance_squared = dr * dr + dz * dz;
    double part = at.weight < source.weight ? at.weight : source.weight;
    double spacing = std::sqrt(distance_squared) / ((1.0 + part) / 2.0);
    if (spacing < closest_spacing) closest_spacing = spacing;
    if (distance_squared == 0.0) continue;  // refused by the caller
    LoopField field = loop_field(source.radius, at.radius, dz);
    double strength = source.weight * source.current;
    b_r += strength * field.b_r;
    b_z += strength * field.b_z;
  }
  double h_r = b_r / kMu0Exact, h_z = b_z / kMu0Exact;
  return {h_r * h_r + h_z * h_z, closest_spacing};
}

}  // namespace

RingFields ring_fields(const std::vector<CoilRing>& rings, const ChunkRunner& runner) {
  const int count = static_cast<int>(rings.size());
  const int chunks = (count + kRingsPerChunk - 1) / kRingsPerChunk;
  std::vector<double> closest(chunks, INFINITY);
  RingFields result;
  result.field_squared.assign(count, 0.0);
  run_fixed_chunks(runner, count, kRingsPerChunk, [&](int begin, int end) {
    double& chunk_closest = closest[begin / kRingsPerChunk];
    for (int i = begin; i < end; ++i) {
      RingResult ring = field_at_ring(rings, i);
      result.field_squared[i] = ring.field_squared;
      if (ring.closest_spacing < chunk_closest) chunk_closest = ring.closest_spacing;
    }
  });
  result.closest_spacing = INFINITY;
  for (double spacing : closest)
    if (spacing < result.closest_spacing) result.closest_spacing = spacing;
  return result;
}

const RingFields& RingFieldCache::fields(const std::vector<CoilRing>& rings) {
  key_.clear();
  for (const CoilRing& ring : rings)
    key_.insert(key_.end(), {ring.radius, ring.height, ring.weight, ring.current});
  if (const RingFields* found = entries_.find(key_)) return *found;
  return *entries_.store(key_, ring_fields(rings, runner_));
}

}  // namespace ulvo
