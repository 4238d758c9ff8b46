// Neumann's integral along the wire's centre line (coil/exact/winding_path.h)
// of one winding with itself, or of two windings:
//
//   L = (mu0 / 4 pi) [ double integral I1 I2 (dr1 . dr2) / |r1 - r2|  +  1/2 integral I^2 dl ]
//
// for SELF with the pairs of points closer than rho/2 along the wire left
// out and mu0/(8 pi) per metre the wire's internal inductance (after
// Dengler, "Self inductance of a wire loop as a curve integral", 2012: the
// model of the uniform solenoid's helix, coil/exact/helix_self.h, which
// this is for any winding); for MUTUAL the plain double integral.
//
// With phi1 = u and phi2 = u + psi along the paths (psi = phi2 + u when the
// two senses differ), the angle between the two points depends on psi
// alone, and for a fixed psi the integrand is a smooth (analytic) function
// of u over the whole winding: it is integrated by one Gauss-Legendre rule
// in u. In psi the integrand peaks where the two points are at the same
// angle (the wire passing its neighbour m turns on, at distance d_m), with
// width d_m / |dr/dphi|; psi is cut at every such peak, at one radian
// either side of it and half way between peaks, the parts near a peak
// taken on the map x = w sinh(t) that follows it, the others on x itself,
// as for the helix; where the two points pass each other as u runs (the
// windings advancing at different rates) u has its own sinh map about that
// place. SELF's own turn (psi below pi) is taken the other way
// round, psi inside on a logarithmic map from the excluded gap, u outside,
// the last half turn of the wire on a logarithmic map towards its end.
// The parts are summed in fixed chunks combined in order, so a value does
// not depend on the number of threads.
#pragma once

#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/exact/winding_path.h"

namespace ulvo {

// Henries, with mu0 = kMu0Exact.
double path_self_inductance(const WindingPath& path, const ChunkRunner& runner);
double path_mutual_inductance(const WindingPath& first, const WindingPath& second,
                              const ChunkRunner& runner);

// MUTUAL turn by turn of the first: for each of its turns (the part turn
// the last), the integral of that part of its path against the whole of
// the second; they add up to MUTUAL. The rows of a turn profile.
std::vector<double> path_turn_mutuals(const WindingPath& first, const WindingPath& second,
                                      const ChunkRunner& runner);

// The closest the two centre lines come, over the points where they are at
// the same angle, in metres (infinity for none); for a path with itself,
// the closest its turns come to one another.
double path_closest_approach(const WindingPath& first, const WindingPath& second);

}  // namespace ulvo
