#include "coil/loop_mutual_maxwell.h"

#include <cmath>
#include <limits>

#include "coil/agm_series.h"
#include "model/constants.h"

namespace ulvo {

double loop_mutual_maxwell(double a, double b, double d) {
  double sum_radii_squared = (a + b) * (a + b) + d * d;
  double k2 = 4.0 * a * b / sum_radii_squared;
  double kp2 = ((a - b) * (a - b) + d * d) / sum_radii_squared;
  if (kp2 == 0) return std::numeric_limits<double>::infinity();
  double kp = std::sqrt(kp2);

  // c_1 = k^2 / (2 (1 + k')) = k^2 / (4 a_1).
  const AgmSeries agm = agm_series(kp, k2 / (4.0 * ((1.0 + kp) / 2.0)), 1.0);
  return kMu0Exact * kPi * std::sqrt(sum_radii_squared) * agm.series / (2.0 * agm.mean);
}

// The filament kernel has the same term with kMu0, added in another order
// (kernel_detail::coincident_loop).
double ring_self_exact(double a, double rho) {
  return kMu0Exact * a * (std::log(8.0 * a / rho) - 1.75);
}

}  // namespace ulvo
