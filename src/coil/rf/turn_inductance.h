// The inductance matrix of a winding's turns for its self-resonance
// network: one ring per turn (coil/rings.h), ring i standing for w_i turns,
//   L_ij = w_i w_j M(a_i, a_j, z_i - z_j)             (i != j),
//   L_ii = w_i^2 mu0 a_i (ln(8 a_i / rho) + own_term)  (own_term -2),
// M Maxwell's mutual inductance of coaxial circles (loop_mutual_maxwell.h).
// The own term -2 is a ring of round wire whose current runs on its
// surface (Rosa and Grover, 1916; the high-frequency limit, as at the
// self-resonance); -7/4, the uniform current of -exact's SELF, is the
// sensitivity the model reports. L_net = sum_ij L_ij, the weights as -exact
// weights a part turn; it is neither SELF (the helix, -7/4) nor the
// inductance at frequency of the eddy-current solve.
#pragma once

#include <vector>

#include "coil/rings.h"

namespace ulvo {

constexpr double kSurfaceCurrentOwnTerm = -2.0;
constexpr double kUniformCurrentOwnTerm = -1.75;

// Row-major N x N. `even_row`: the rings are whole turns of one radius at
// one pitch, so an entry depends on |i - j| alone (one kernel call per
// distance).
std::vector<double> turn_inductance(const std::vector<CoilRing>& rings, double rho,
                                    double own_term, bool even_row);

// The sum of every entry, in row order.
double network_inductance(const std::vector<double>& inductance, int turns);

}  // namespace ulvo
