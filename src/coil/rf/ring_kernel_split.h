// Maxwell's mutual inductance of two coaxial circles split into its
// logarithmic singularity and a smooth rest, for integrating it over the
// surface of one ring's own wire, where the two circles meet.
//
// With k'^2 = ((r - r')^2 + dz^2) / D^2, D^2 = (r + r')^2 + dz^2, the
// complete elliptic integrals of modulus k split at k' -> 0 as
//   K(k) = (2/pi) K(k') ln(1/k') + analytic in k'^2,
//   E(k) = (2/pi) (K(k') - E(k')) ln(1/k') + analytic in k'^2
// (the logarithmic expansions about k' = 0, Abramowitz and Stegun 17.3.26
// and 17.3.36 term by term: the logarithm's coefficients are the
// complementary integrals' series), so Maxwell's M = mu0 sqrt(r r') [(2/k - k) K - (2/k) E] is
//   M = A ln(1/k') + B,
//   A = (2 mu0 / pi) [D E(k') - (2 r r' / D) K(k')],
// with A and B analytic in the positions. A -> mu0 r and
// B -> mu0 r (ln 4 - 2) as the circles meet (M -> mu0 r (ln(4/k') - 2)).
//
// On a wire circle of radius rho, points at angles t and t' have
// k'^2 = 4 rho^2 sin^2((t - t')/2) / D^2, hence
//   M = -(A/2) ln(4 sin^2((t - t')/2)) + M_smooth,
//   M_smooth = M + (A/2) ln(4 sin^2((t - t')/2))   (t != t'),
//   M_smooth = mu0 r (ln(8 r / rho) - 2)            (t == t'),
// the form Kress's product rule integrates spectrally.
#pragma once

namespace ulvo {

// Complete elliptic integrals K(m) and E(m) of the parameter m = k^2 in
// [0, 1), by the arithmetic-geometric mean (Abramowitz and Stegun 17.6):
// a_0 = 1, b_0 = sqrt(1 - m), c_0^2 = m, c_{n+1} = c_n^2 / (4 a_{n+1}),
//   K = pi / (2 a_inf),  E = K (1 - sum_{n>=0} 2^(n-1) c_n^2).
struct CompleteElliptic {
  double k;
  double e;
};
CompleteElliptic complete_elliptic(double m);

// A above, in henries, for circles of radii r, r' > 0 at axial distance dz.
double ring_log_coefficient(double r, double r2, double dz);

// M_smooth of two points of one wire circle of radius rho, at
// (r, z) = (a + rho cos t, h + rho sin t) and likewise at t2.
double ring_smooth_part(double a, double rho, double t, double t2);

}  // namespace ulvo
