// The factor by which a winding's resistance at a frequency exceeds its DC
// resistance: skin effect in every turn plus the proximity losses the
// other turns' field causes.
#pragma once

#include <vector>

#include "coil/rf/ring_fields.h"
#include "coil/rf/round_wire.h"
#include "coil/rings.h"

namespace ulvo {

// A uniform solenoid of two turns or more: F + (Phi - 1) G, with Phi
// Medhurst's measured factor at its l/D and d/p (d/p in [0, 1]).
double solenoid_ac_factor(const RoundWireFactors& wire, double length_over_diameter,
                          double wire_over_pitch);

// Any winding, from first principles: the length-weighted mean over its
// rings of F + P_i, P_i = 8 pi^2 rho^2 h_i^2 G for ring i in the field h_i
// of the others (rho the conductor radius):
//   sum_i w_i r_i (F + P_i) / sum_i w_i r_i.
double rings_ac_factor(const std::vector<CoilRing>& rings, const RingFields& fields,
                       double conductor, const RoundWireFactors& wire);

}  // namespace ulvo
