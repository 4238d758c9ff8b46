// The closed-form kernel of the accurate calculations: Maxwell's mutual
// inductance of two coaxial circular filaments, and the self inductance of
// one circular ring of round wire.
//
// MUTUAL OF TWO FILAMENTS (Maxwell, 1873):
//   M = mu0 sqrt(ab) [(2/k - k) K(k) - (2/k) E(k)],
//   k^2 = 4ab / ((a + b)^2 + d^2),  k'^2 = ((a - b)^2 + d^2) / ((a + b)^2 + d^2)
// evaluated through the arithmetic-geometric mean (King, 1924; Abramowitz
// and Stegun 17.6), in which the bracket becomes a sum of squares, so that
// nothing cancels for loops close together or far apart:
//   a_0 = 1, b_0 = k', a_{n+1} = (a_n + b_n)/2, b_{n+1} = sqrt(a_n b_n),
//   c_1 = k^2 / (2 (1 + k')),  c_{n+1} = c_n^2 / (4 a_{n+1}),
//   K = pi / (2 a_inf),  (2/k - k) K - (2/k) E = (2/k) K sum_{n>=1} 2^(n-1) c_n^2.
// Since sqrt(ab) / k = sqrt((a + b)^2 + d^2) / 2, this is
//   M = mu0 pi sqrt((a + b)^2 + d^2) sum_{n>=1} 2^(n-1) c_n^2 / (2 a_inf).
// k^2 and k'^2 are both taken straight from the geometry.
//
// ARGUMENT RANGES:
//   a, b > 0, d of either sign (only d^2 is used); the result is exactly
//   symmetric in a and b and in the sign of d. Accurate to a few units of
//   1e-15 relative from coincidence (k' -> 0, where M grows like ln(1/k'))
//   to loops thousands of radii apart (M ~ mu0 pi a^2 b^2 / (2 D^3)).
//
// SPECIAL CASES:
//   k'^2 == 0 (a == b, d == 0)   +inf: coincident filaments have no finite
//                                mutual inductance; a ring with itself
//                                takes ring_self_exact.
//
// COST:
//   One square root per AGM step and a handful of steps (three or four for
//   loops a radius apart, about eight where they nearly touch).
#pragma once

namespace ulvo {

double loop_mutual_maxwell(double a, double b, double d);

// Self inductance of one circular ring of radius a (of its wire's centre)
// made of round wire of radius rho, with uniform current:
//   mu0 a (ln(8a/rho) - 7/4)   (Kirchhoff; Rosa and Grover, 1916, eq. 152).
// The exact calculations also use it for two rings with the same radius
// and height, with rho the mean of their conductor radii.
double ring_self_exact(double a, double rho);

// Either of the two: the ring term of rings i and j in the accurate sums.
inline double ring_pair_exact(double a, double b, double d, double rho) {
  return (a == b && d == 0) ? ring_self_exact(a, rho) : loop_mutual_maxwell(a, b, d);
}

}  // namespace ulvo
