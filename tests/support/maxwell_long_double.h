// Maxwell's mutual inductance of two coaxial circles computed a second way,
// in long double, for the tests of the accurate calculations:
//   M = mu0 sqrt(ab) [(2/k - k) K(k) - (2/k) E(k)],  k^2 = 4ab / ((a+b)^2 + d^2),
// with K and E from Carlson's symmetric integrals (Carlson, Numerical
// Algorithms 10, 1995: K = R_F(0, k'^2, 1), E = K - k^2 R_D(0, k'^2, 1) / 3)
// where k^2 > 1/2, and below that from the hypergeometric series
//   (2/k - k) K - (2/k) E = (pi k^3 / 16) 2F1(3/2, 3/2; 3; k^2)
// (from the series of K and E, Abramowitz and Stegun 17.3.11-12), which has
// no cancellation for loops far apart.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/constants.h"

namespace ulvo::test_support {

inline long double carlson_rf(long double x, long double y, long double z) {
  for (;;) {
    long double mean = (x + y + z) / 3;
    long double spread = std::max({std::fabs(mean - x), std::fabs(mean - y),
                                   std::fabs(mean - z)}) / mean;
    if (spread < 1e-5L) {
      long double dx = 1 - x / mean, dy = 1 - y / mean, dz = -dx - dy;
      long double e2 = dx * dy - dz * dz, e3 = dx * dy * dz;
      return (1 - e2 / 10 + e3 / 14 + e2 * e2 / 24 - 3 * e2 * e3 / 44) / std::sqrt(mean);
    }
    long double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    long double lambda = sx * sy + sy * sz + sz * sx;
    x = (x + lambda) / 4, y = (y + lambda) / 4, z = (z + lambda) / 4;
  }
}

inline long double carlson_rd(long double x, long double y, long double z) {
  long double sum = 0, factor = 1;
  for (;;) {
    long double mean = (x + y + 3 * z) / 5;
    long double spread = std::max({std::fabs(mean - x), std::fabs(mean - y),
                                   std::fabs(mean - z)}) / mean;
    if (spread < 1e-5L) {
      long double dx = 1 - x / mean, dy = 1 - y / mean, dz = -(dx + dy) / 3;
      long double e2 = dx * dy - 6 * dz * dz;
      long double e3 = (3 * dx * dy - 8 * dz * dz) * dz;
      long double e4 = 3 * (dx * dy - dz * dz) * dz * dz;
      long double e5 = dx * dy * dz * dz * dz;
      long double series = 1 - 3 * e2 / 14 + e3 / 6 + 9 * e2 * e2 / 88 - 3 * e4 / 22 -
                           9 * e2 * e3 / 52 + 3 * e5 / 26;
      return 3 * sum + factor * series / (mean * std::sqrt(mean));
    }
    long double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    long double lambda = sx * sy + sy * sz + sz * sx;
    sum += factor / (sz * (z + lambda));
    factor /= 4;
    x = (x + lambda) / 4, y = (y + lambda) / 4, z = (z + lambda) / 4;
  }
}

// In henries, for loops of radii a, b (metres) whose planes are d apart.
inline long double maxwell_mutual_long_double(long double a, long double b, long double d) {
  const long double pi = 3.141592653589793238462643383279502884L;
  long double denominator = (a + b) * (a + b) + d * d;
  long double k2 = 4 * a * b / denominator;
  long double kp2 = ((a - b) * (a - b) + d * d) / denominator;
  long double k = std::sqrt(k2);
  long double bracket;
  if (k2 <= 0.5L) {
    long double term = 1, series = 0;
    for (int n = 0; term > 1e-24L * series || n == 0; ++n) {
      series += term;
      term *= (1.5L + n) * (1.5L + n) / ((3.0L + n) * (1.0L + n)) * k2;
    }
    bracket = pi * k * k2 / 16 * series;
  } else {
    long double big_k = carlson_rf(0, kp2, 1);
    long double big_e = big_k - k2 * carlson_rd(0, kp2, 1) / 3;
    bracket = (2 / k - k) * big_k - 2 / k * big_e;
  }
  return static_cast<long double>(kMu0Exact) * std::sqrt(a * b) * bracket;
}

}  // namespace ulvo::test_support
