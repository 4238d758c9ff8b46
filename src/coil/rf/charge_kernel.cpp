#include "coil/rf/charge_kernel.h"

#include <cmath>

#include "coil/rf/surface_quadrature.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// The arithmetic-geometric mean of 1 and b in (0, 1]; quadratic
// convergence, so a handful of steps.
double agm_of_one(double b) {
  double a = 1.0;
  for (int step = 0; step < 40 && a - b > 1e-15 * a; ++step) {
    double next = 0.5 * (a + b);
    b = std::sqrt(a * b);
    a = next;
  }
  return 0.5 * (a + b);
}

// A / eps0 of the split, in 1/metres.
double log_coefficient(double r, double r2, double dz) {
  double d = std::sqrt((r + r2) * (r + r2) + dz * dz);
  double k = 2.0 * std::sqrt(r * r2) / d;
  return 1.0 / (2.0 * kPi * kPi * d * agm_of_one(k));
}

}  // namespace

double ring_charge_potential(double r, double r2, double dz) {
  // K(m) = pi / (2 agm(1, k')), k' taken from the geometry, not from 1 - m.
  double d = std::sqrt((r + r2) * (r + r2) + dz * dz);
  double complement = std::sqrt((r - r2) * (r - r2) + dz * dz) / d;
  return 1.0 / (4.0 * kPi * d * agm_of_one(complement));
}

void ChargeKernel::own_block(double a, double* out) const {
  const int n = nodes_;
  // Kress's weights act on the charge per radian, q_l n / (2 pi).
  const double per_radian = n / (2.0 * kPi);
  for (int k = 0; k < n; ++k) {
    double r = a + rho_ * cos_[k];
    for (int l = 0; l < n; ++l) {
      double coefficient, smooth;
      if (l == k) {
        coefficient = 1.0 / (4.0 * kPi * kPi * r);
        smooth = std::log(8.0 * r / rho_) * coefficient;
      } else {
        double r2 = a + rho_ * cos_[l];
        double dz = rho_ * (sin_[k] - sin_[l]);
        double half = std::sin(kPi * (k - l) / n);
        coefficient = log_coefficient(r, r2, dz);
        smooth = ring_charge_potential(r, r2, dz) +
                 0.5 * coefficient * std::log(4.0 * half * half);
      }
      out[k * n + l] = -0.5 * coefficient * kress_[(k - l + n) % n] * per_radian + smooth;
    }
  }
}

void ChargeKernel::block(double a, double z, double a2, double z2, bool same_ring,
                         double* out) const {
  if (same_ring) {
    own_block(a, out);
    return;
  }
  // Each fine point carries 1/factor of the interpolated node charges.
  other_ring_block(a, z, a2, z2, [](double r, double r2, double dz, int factor) {
    return ring_charge_potential(r, r2, dz) / factor;
  }, out);
}

}  // namespace ulvo
