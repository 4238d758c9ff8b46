// The arithmetic-geometric mean with its series of squared differences
// (Abramowitz and Stegun 17.6), which gives the complete elliptic integrals
// of the ring kernels without cancellation:
//   a_1 = (1 + k') / 2, b_1 = sqrt(k'), a_{n+1} = (a_n + b_n) / 2,
//   b_{n+1} = sqrt(a_n b_n), c_{n+1} = c_n^2 / (4 a_{n+1}),
//   K(k) = pi / (2 a_inf), series = sum_{n>=1} 2^(n-1) c_n^2.
// The caller gives c_1 and may count the c_n in units of 1/scale: with
// s_n = c_n / scale, s_{n+1} = scale s_n^2 / (4 a_{n+1}) (loop_field keeps
// c_n / m; Maxwell's kernel takes scale 1, which multiplies nothing away).
//
// It stops once c_n is below 1e-9 a_n: then a_n - b_n = 2 c_{n+1}, about
// c_n^2 / (2 a_n), is below 1e-18 a_n, so a_n is the mean to rounding, and
// every later term of the series is below 1e-36 of the last one. Running on
// changes no bit of either result (a_n no longer moves, and the terms are
// below its rounding): checked against running on until a_n = b_n and the
// last term is below 1e-17 of the series, on 35 million arguments of the
// loop field's and 4.7 million of Maxwell's kernel. The AGM converges quadratically, so a handful of steps; even
// filaments 1e-300 apart (k' tiny) need fewer than 20. NaN arguments run to
// the step bound and give NaN.
#pragma once

#include <cmath>

namespace ulvo {

struct AgmSeries {
  double mean;    // a_inf
  double series;  // sum 2^(n-1) (c_n / scale)^2
};

// The stopping rule (c_n <= kAgmSmallDifference a_n) and the bound on steps.
constexpr double kAgmSmallDifference = 1e-9;
constexpr int kAgmMaxSteps = 64;

inline AgmSeries agm_series(double k_prime, double c_1, double scale) {
  constexpr double kSmallDifference = kAgmSmallDifference;
  constexpr int kMaxSteps = kAgmMaxSteps;
  double a = 0.5 * (1.0 + k_prime);
  double b = std::sqrt(k_prime);
  double c = c_1;
  double weight = 1.0;  // 2^(n-1)
  double series = c * c;
  for (int step = 0; step < kMaxSteps; ++step) {
    if (scale * c <= kSmallDifference * a) break;  // c_n <= 1e-9 a_n
    const double a_next = 0.5 * (a + b);
    b = std::sqrt(a * b);
    c = scale * c * c / (4.0 * a_next);
    a = a_next;
    weight *= 2.0;
    series += weight * c * c;
  }
  return {a, series};
}

}  // namespace ulvo
