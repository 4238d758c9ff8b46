// The magnetic field each ring of a winding sits in, from all the other
// rings: what drives the proximity losses of a winding that is not a
// uniform solenoid. It depends on the geometry alone (and on the currents
// along the winding), so it is remembered per geometry: a sweep over
// frequency computes it once.
#pragma once

#include <utility>
#include <vector>

#include "coil/engine/bounded_cache.h"
#include "coil/engine/chunk_runner.h"
#include "coil/rings.h"

namespace ulvo {

struct RingFields {
  // Per ring: (|B| / mu0)^2 at the ring's wire centre, from every other
  // ring's weight times current, per ampere squared of the coil's larger
  // end current ((A/m)^2 per A^2; see CoilRing::current). B is transverse to the wire: B_r and B_z.
  std::vector<double> field_squared;
  // The smallest distance between two ring centres, in steps of a whole
  // turn: a part turn's ring (weight f < 1) sits only (1 + f)/2 of a step
  // from its neighbour, so its distances count divided by (1 + f)/2. Two
  // wires overlap where this is below the wire diameter. Infinity for one
  // ring.
  double closest_spacing = 0.0;
};

// Sums the closed-form loop field over all ordered pairs: O(rings^2) (by
// bands for a linear winding of many rings: banded_ring_fields.h), the
// rings split into chunks on the runner's threads (each ring's sum runs in
// one order whatever the threads, so the bits never depend on them).
RingFields ring_fields(const std::vector<CoilRing>& rings,
                       const ChunkRunner& runner = ChunkRunner(1));

// The same over every ordered pair, whatever the winding.
RingFields paired_ring_fields(const std::vector<CoilRing>& rings,
                              const ChunkRunner& runner = ChunkRunner(1));

// More rings than this are refused by the radio-frequency functions: the
// pair sum would take minutes.
constexpr int kMaxFieldRings = 20000;

// Ring fields by geometry (radius, height, weight and current of every
// ring, compared bit for bit); holds a fixed number of geometries,
// replacing the one used longest ago.
class RingFieldCache {
 public:
  explicit RingFieldCache(ChunkRunner runner, int capacity = 8)
      : runner_(std::move(runner)), entries_(capacity < 1 ? 1 : capacity) {}
  // The fields of these rings, valid until the next call.
  const RingFields& fields(const std::vector<CoilRing>& rings);

 private:
  ChunkRunner runner_;
  BoundedCache<RingFields> entries_;
  std::vector<double> key_;  // reused between calls
};

}  // namespace ulvo
