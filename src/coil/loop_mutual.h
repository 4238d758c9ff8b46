// The filament-loop kernel: every inductance the calculator reports is a sum
// of loop_mutual over pairs of coaxial filaments into which the windings are
// cut.
#pragma once

namespace ulvo {

// Loops whose separation q falls below this coincide: loop_mutual then gives
// the self inductance of one loop of radius a, so only there does the order
// of a and b matter.
constexpr double kCoincidenceThreshold = 1e-08;

// q = ((a - b)^2 + d^2) / ((a + b)^2 + d^2), which is 1 - k^2 of the
// elliptic integrals: near 0 for loops that nearly coincide, near 1 for
// loops far apart or very unequal. Symmetric in a and b to the last bit.
inline double loop_separation(double a, double b, double d) {
  return ((a - b) * (a - b) + d * d) / ((a + b) * (a + b) + d * d);
}


// Mutual inductance in henries of two coaxial circular filaments of radii a
// and b whose planes are d apart (only d*d is used), all in metres. When the
// two coincide it is instead the self inductance of one loop of radius a made
// of wire of radius w; w is used for nothing else. Callers pass positive
// radii and a positive w. Special cases are listed in loop_mutual_inline.h.
double loop_mutual(double a, double b, double d, double w);

}  // namespace ulvo
