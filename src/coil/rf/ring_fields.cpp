/*
 * Computes the field at each ring from all the others, together with the closest spacing in the
 * winding. The banded method is tried first and the full pair sum is used when it declines. The
 * cache sits in front of both and runs them only for a geometry it does not hold.
 */
#include "coil/rf/ring_fields.h"

#include <algorithm>
#include <cmath>

#include "coil/rf/banded_ring_fields.h"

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
  RingField field;
  // Stays infinite when there is no other ring, so a single ring has no neighbour to overlap.
  double closest_spacing = INFINITY;
  for (std::size_t j = 0; j < rings.size(); ++j)
    if (j != i) add_ring_field(rings[i], rings[j], field, closest_spacing);
  return {field_squared_over_mu0(field), closest_spacing};
}

}  // namespace

RingFields ring_fields(const std::vector<CoilRing>& rings, const ChunkRunner& runner) {
  if (std::optional<RingFields> banded = banded_ring_fields(rings, runner)) return *banded;
  return paired_ring_fields(rings, runner);
}

RingFields paired_ring_fields(const std::vector<CoilRing>& rings, const ChunkRunner& runner) {
  const int count = static_cast<int>(rings.size());
  // Rounds up so that a short last chunk is counted: 130 rings give 193 / 64 = 3 chunks, the last
  // of 2 rings.
  const int chunks = (count + kRingsPerChunk - 1) / kRingsPerChunk;
  std::vector<double> closest(chunks, INFINITY);
  RingFields result;
  result.field_squared.assign(count, 0.0);
  run_fixed_chunks(runner, count, kRingsPerChunk, [&](int begin, int end) {
    // Each chunk writes only its own slot here and its own rings' fields, so threads need no lock;
    // the minimum over chunks is taken after the run.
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
  // A repeated geometry returns here without any field sum.
  if (const RingFields* found = entries_.find(key_)) return *found;
  return *entries_.store(key_, ring_fields(rings, runner_));
}

}  // namespace ulvo
