#include "coil/rf/sheath_helix.h"

#include <cmath>

#include "coil/rf/bessel_scaled.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// I1(x) K1(x) / (I0(x) K0(x)); rises from 0 at x -> 0 towards 1.
double bessel_ratio(double x) {
  return i1e(x) * k1e(x) / (i0e(x) * k0e(x));
}

}  // namespace

// With x = tau a the two conditions give k0^2 = x^2 tan^2(psi) / (a^2 R(x))
// and beta^2 = (x/a)^2 (1 + tan^2(psi) / R(x)), R the Bessel ratio, so the
// resonance is the root of one increasing function of x:
//   x^2 (1 + tan^2(psi) / R(x)) = (pi a / (2 l))^2,
// which lies below pi a / (2 l). Bisection on log x finds it to the last
// bits whatever the proportions of the coil.
double sheath_helix_resonance(double radius, double length, double pitch) {
  double tan_psi = pitch / (2.0 * kPi * radius);
  double tan_squared = tan_psi * tan_psi;
  double bound = kPi * radius / (2.0 * length);
  double target = bound * bound;
  auto excess = [&](double x) {
    return x * x * (1.0 + tan_squared / bessel_ratio(x)) - target;
  };
  double high = bound;
  double low = bound * 1e-12;
  for (int i = 0; i < 25 && excess(low) >= 0; ++i) low *= 1e-12;
  for (int i = 0; i < 200 && high > low * (1.0 + 1e-15); ++i) {
    double middle = std::sqrt(low * high);
    if (excess(middle) < 0) low = middle;
    else high = middle;
  }
  double x = (low + high) / 2.0;
  double k0 = x * tan_psi / (radius * std::sqrt(bessel_ratio(x)));
  return kSpeedOfLight * k0 / (2.0 * kPi);
}

}  // namespace ulvo
