// The self inductance of a uniform solenoid wound of round wire, as the
// helix it is rather than a stack of rings.
//
// Neumann's double integral along the wire's centre line reduces, for a
// helix of radius a, pitch p and N turns (N need not be whole), to one
// integral over the angle psi between two points of the wire (after
// Dengler, "Self inductance of a wire loop as a curve integral", 2012):
//   c = p / (2 pi),  Phi = 2 pi N,  s = sqrt(a^2 + c^2),  l = Phi s,
//   f(psi) = (a^2 cos psi + c^2) / sqrt(4 a^2 sin^2(psi/2) + c^2 psi^2),
//   L = (mu0 / 4 pi) [2 integral_delta^Phi (Phi - psi) f(psi) dpsi + l/2],
//   delta = rho / (2 s),
// that is, the pairs of points closer than rho/2 along the wire are left
// out, and mu0 l / (8 pi) is the wire's internal inductance. As p -> 0 it
// tends to the ring sum of the same coil; one closed turn of zero pitch is
// Kirchhoff's loop mu0 a (ln(8a/rho) - 7/4) plus mu0 rho / (4 pi).
//
// The integral is taken with fixed Gauss-Legendre rules: the wire's own
// turn (delta to pi, where f ~ s / psi) on a logarithmic map, and each half
// turn either side of psi = 2 pi m, where the wire passes its neighbour m
// turns on, on a map x = w sinh(u) of width w = m p / s that follows the
// peak of f there. Turns are summed in fixed chunks combined in order, so
// the value does not depend on the number of threads.
#pragma once

#include "coil/engine/chunk_runner.h"

namespace ulvo {

struct HelixGeometry {
  double radius;     // a, of the wire's centre, metres
  double length;     // axial length of the winding, metres; zero only for
                     // at most one turn (coincident turns have no finite L)
  double turns;      // N > 0
  double conductor;  // rho, the wire's radius, metres
};

class HelixNodeCache;

// Henries, with mu0 = kMu0Exact; the peak parts' nodes from and into
// `node_cache` when there is one (the same value either way).
double helix_self_inductance(const HelixGeometry& helix, const ChunkRunner& runner,
                             HelixNodeCache* node_cache = nullptr);

}  // namespace ulvo
