// The ring fields of many rings of a winding whose radius and height are
// linear along it (a cone, a flat spiral, a solenoid), in far fewer field
// evaluations than its N^2 ordered pairs.
//
// The whole rings are cut into bands of consecutive rings, as for the
// banded inductance sums (coil/engine/banded_ring_sum.h). A ring's field
// from the rings of its own band and of the kNearFieldBands bands on either
// side is summed ring by ring. The field from a band further away is smooth
// in both ring indices: its rings are replaced by the nodes of the discrete
// Gauss rule of the band, and that band's field is taken at a few
// Chebyshev points of the receiving band only and carried to each of its
// rings by polynomial interpolation (barycentric form, Berrut and
// Trefethen 2004). A part turn's ring is summed ring by ring with every
// other. The fields stay within 1e-8 of the pair-by-pair sums
// (tests/coil/rf/banded_ring_fields_test.cpp).
#pragma once

#include <optional>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/ring_fields.h"
#include "coil/rings.h"

namespace ulvo {

// The field at one ring from the rings so far (tesla per ampere).
struct RingField {
  double b_r = 0.0, b_z = 0.0;
};

// Adds the field at ring `at` from ring `source` (another ring) and keeps
// the smallest spacing of the two as RingFields counts it.
void add_ring_field(const CoilRing& at, const CoilRing& source, RingField& field,
                    double& closest_spacing);
// (|B| / mu0)^2 of a ring's field.
double field_squared_over_mu0(const RingField& field);

// Rings from which the banded fields are used.
constexpr int kBandedFieldRings = 2000;

// The banded fields, or nothing when the rings are not a linear winding of
// more than kBandedFieldRings rings (equal currents, whole rings of
// weight 1 evenly spaced on a straight line, a part turn's ring last).
std::optional<RingFields> banded_ring_fields(const std::vector<CoilRing>& rings,
                                             const ChunkRunner& runner);

}  // namespace ulvo
