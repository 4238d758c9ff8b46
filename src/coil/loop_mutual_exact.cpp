#include "coil/loop_mutual_exact.h"

#include <cmath>
#include <limits>

#include "model/constants.h"

namespace ulvo {

namespace {

// The AGM converges quadratically; even filaments 1e-300 apart (k' tiny)
// need fewer than 20 steps.
constexpr int kMaxAgmSteps = 40;

}  // namespace

double loop_mutual_exact(double a, double b, double d) {
  double sum_radii_squared = (a + b) * (a + b) + d * d;
  double k2 = 4.0 * a * b / sum_radii_squared;
  double kp2 = ((a - b) * (a - b) + d * d) / sum_radii_squared;
  if (kp2 == 0) return std::numeric_limits<double>::infinity();
  double kp = std::sqrt(kp2);

  double an = (1.0 + kp) / 2.0;  // a_1
  double bn = std::sqrt(kp);     // b_1
  double cn = k2 / (4.0 * an);   // c_1 = k^2 / (2 (1 + k'))
  double series = cn * cn;
  double power = 1.0;            // 2^(n-1)
  for (int step = 0; step < kMaxAgmSteps; ++step) {
    // c_{n+1} = (a_n - b_n)/2 is below 1e-9 a_n: every later term of the
    // series is below 1e-36 of this one, and a_n is the mean to rounding.
    if (cn <= 1e-9 * an) break;
    double next_a = (an + bn) / 2.0;
    bn = std::sqrt(an * bn);
    an = next_a;
    cn = cn * cn / (4.0 * an);
    power *= 2.0;
    series += power * cn * cn;
  }
  return kMu0Exact * kPi * std::sqrt(sum_radii_squared) * series / (2.0 * an);
}

double ring_self_exact(double a, double rho) {
  return kMu0Exact * a * (std::log(8.0 * a / rho) - 1.75);
}

}  // namespace ulvo
