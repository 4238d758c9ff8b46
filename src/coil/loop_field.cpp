// Field of a circular loop of radius a carrying I = 1 A, at (r, dz):
//
//   beta^2 = (a + r)^2 + dz^2, alpha^2 = (a - r)^2 + dz^2,
//   m = k^2 = 4 a r / beta^2, mc = k'^2 = alpha^2 / beta^2 (both straight
//   from the geometry, so neither is 1 minus the other),
//
//   A_phi = mu0 / (pi k) sqrt(a / r) [(1 - m/2) K - E]
//   B_z   = mu0 / (2 pi alpha^2 beta) [(a^2 - r^2 - dz^2) E + alpha^2 K]
//   B_r   = mu0 dz / (2 pi alpha^2 beta r) [(a^2 + r^2 + dz^2) E - alpha^2 K]
//
// (Smythe, Static and Dynamic Electricity, 1950, section 7.10; the field
// components as in Simpson, Lane, Immer and Youngquist, "Simple analytic
// expressions for the magnetic field of a circular current loop", NASA
// technical report, 2001). Written so, every bracket cancels badly for small
// k, that is near the axis and far from the loop. They are computed here from
// the arithmetic-geometric mean (Abramowitz and Stegun 17.6): a_0 = 1,
// b_0 = k', a_{n+1} = (a_n + b_n) / 2, b_{n+1} = sqrt(a_n b_n),
// c_1 = m / (2 (1 + k')), c_{n+1} = c_n^2 / (4 a_{n+1}), K = pi / (2 a_inf),
// and, with tau = sum_{n>=1} 2^(n-1) (c_n / m)^2 (a sum of positive terms,
// 1/16 at m = 0):
//
//   D = (K - E) / m = K (1/2 + m tau)
//   F = [(2 - m) E - 2 mc K] / m = K m (1/2 - (1 + mc) tau)
//   A_phi = 8 mu0 a^2 r K tau / (pi beta^3)
//   B_z   = mu0 a / (pi beta) [2 a D / beta^2 + (a - r) F / alpha^2]
//   B_r   = mu0 a dz F / (pi alpha^2 beta)
//
// None of these subtracts nearly equal numbers except F for m near 1 (next
// to the wire), where F is taken from E = K - m D instead, whose own rounding
// error grows only like ln(4 / k'). On the axis (r = 0) they give exactly
// A_phi = 0, B_r = 0 and B_z = mu0 a^2 / (2 (a^2 + dz^2)^(3/2)).
#include "coil/loop_field.h"

#include <cmath>
#include <limits>

#include "coil/agm_series.h"
#include "model/constants.h"

namespace ulvo {
namespace {

constexpr double kDirectFormFrom = kLoopFieldDirectFormFrom;

struct EllipticTerms {
  double k;    // K(k)
  double tau;  // sum of 2^(n-1) (c_n / m)^2
};

EllipticTerms agm_terms(double m, double k_prime) {
  // The c_n counted in units of m: c_1 / m = 1 / (2 (1 + k')).
  const AgmSeries agm = agm_series(k_prime, 1.0 / (2.0 * (1.0 + k_prime)), m);
  return {kPi / (2.0 * agm.mean), agm.series};
}

}  // namespace

LoopField loop_field(double loop_radius, double r, double dz) {
  const double a = loop_radius;
  const double alpha2 = (a - r) * (a - r) + dz * dz;
  const double beta2 = (a + r) * (a + r) + dz * dz;
  if (alpha2 == 0.0) {
    const double infinite = std::numeric_limits<double>::infinity();
    return {0.0, infinite, infinite};
  }
  const double beta = std::sqrt(beta2);
  const double m = 4.0 * a * r / beta2;
  const double mc = alpha2 / beta2;
  const EllipticTerms terms = agm_terms(m, std::sqrt(mc));
  const double K = terms.k;
  const double D = K * (0.5 + m * terms.tau);
  double F;
  if (m < kDirectFormFrom) {
    F = K * m * (0.5 - (1.0 + mc) * terms.tau);
  } else {
    const double E = K - m * D;
    F = ((1.0 + mc) * E - 2.0 * mc * K) / m;
  }
  const double scale = kMu0Exact * a / (kPi * beta);
  LoopField field;
  field.a_phi = 8.0 * kMu0Exact * a * a * r * K * terms.tau / (kPi * beta2 * beta);
  field.b_z = scale * (2.0 * a * D / beta2 + (a - r) * F / alpha2);
  field.b_r = scale * dz * F / alpha2;
  return field;
}

}  // namespace ulvo
