#include "coil/rf/ring_kernel_split.h"

#include <cmath>

#include "coil/agm_series.h"
#include "coil/loop_mutual_maxwell.h"
#include "model/constants.h"

namespace ulvo {

CompleteElliptic complete_elliptic(double m) {
  // K = pi / (2 a_inf), E = K (1 - sum_{n>=0} 2^(n-1) c_n^2) with c_0^2 = m
  // (Abramowitz and Stegun 17.6): the series from n = 1 is agm_series's.
  const double k_prime = std::sqrt(1.0 - m);
  // c_1 = (1 - k') / 2, written as m / (2 (1 + k')) so that a small m keeps its digits.
  const AgmSeries agm = agm_series(k_prime, m / (2.0 * (1.0 + k_prime)), 1.0);
  CompleteElliptic result;
  result.k = kPi / (2.0 * agm.mean);
  result.e = result.k * (1.0 - (0.5 * m + agm.series));
  return result;
}

double ring_log_coefficient(double r, double r2, double dz) {
  double d2 = (r + r2) * (r + r2) + dz * dz;
  double kp2 = ((r - r2) * (r - r2) + dz * dz) / d2;
  CompleteElliptic complementary = complete_elliptic(kp2);
  double d = std::sqrt(d2);
  return 2.0 * kMu0Exact / kPi * (d * complementary.e - 2.0 * r * r2 / d * complementary.k);
}

double ring_smooth_part(double a, double rho, double t, double t2) {
  double r = a + rho * std::cos(t);
  if (t == t2) return kMu0Exact * r * (std::log(8.0 * r / rho) - 2.0);
  double r2 = a + rho * std::cos(t2);
  double dz = rho * (std::sin(t) - std::sin(t2));
  double half = std::sin((t - t2) / 2.0);
  double log_part = std::log(4.0 * half * half);
  return loop_mutual_maxwell(r, r2, dz) + 0.5 * ring_log_coefficient(r, r2, dz) * log_part;
}

}  // namespace ulvo
