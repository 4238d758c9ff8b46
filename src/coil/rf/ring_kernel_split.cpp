#include "coil/rf/ring_kernel_split.h"

#include <cmath>

#include "coil/loop_mutual_exact.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// Quadratic convergence: m up to 1 - 1e-300 needs fewer than 20 steps.
constexpr int kMaxAgmSteps = 40;

}  // namespace

CompleteElliptic complete_elliptic(double m) {
  double an = 1.0;
  double bn = std::sqrt(1.0 - m);
  double cn2 = m;        // c_n^2
  double sum = 0.5 * m;  // 2^(n-1) c_n^2 summed from n = 0
  double power = 0.5;
  for (int step = 0; step < kMaxAgmSteps; ++step) {
    if (cn2 <= 1e-32 * an * an) break;
    double next_a = (an + bn) / 2.0;
    bn = std::sqrt(an * bn);
    an = next_a;
    cn2 = cn2 * cn2 / (16.0 * an * an);  // c_{n+1} = c_n^2 / (4 a_{n+1})
    power *= 2.0;
    sum += power * cn2;
  }
  CompleteElliptic result;
  result.k = kPi / (2.0 * an);
  result.e = result.k * (1.0 - sum);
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
  return loop_mutual_exact(r, r2, dz) + 0.5 * ring_log_coefficient(r, r2, dz) * log_part;
}

}  // namespace ulvo
