// Three methods, each where it converges fast and loses nothing to
// cancellation (M. Abramowitz and I. Stegun, "Handbook of Mathematical
// Functions", 1964, chapter 9):
// - I0, I1 for x <= 30: the power series 9.6.10, I_n(x) =
//   (x/2)^n sum_k (x^2/4)^k / (k! (n+k)!), all terms positive.
// - K0, K1 for x <= 2: the series 9.6.13 and 9.6.11 (logarithm times I_n
//   plus a series in the digamma function).
// - K0, K1 for 2 < x <= 30: the integral 9.6.24, e^x K_n(x) =
//   int_0^inf exp(-x (cosh t - 1)) cosh(n t) dt, by the trapezoidal rule,
//   which converges geometrically for an integrand analytic in a strip
//   around the real axis and decaying as fast as this one.
// - all four above 30: the asymptotic expansions 9.7.1 and 9.7.2,
//   sum_k (-+1)^k a_k(n) / x^k with a_k = prod_{i<=k} (4n^2 - (2i-1)^2) /
//   (k! 8^k), cut at their smallest term (about e^-2x, far below 1e-16).
#include "coil/rf/bessel_scaled.h"

#include <cmath>

#include "model/constants.h"

namespace ulvo {

namespace {

constexpr double kEulerGamma = 0.57721566490153286061;
constexpr double kSeriesUpTo = 30.0;      // I by series, else asymptotic
constexpr double kLogSeriesUpTo = 2.0;    // K by series, else by the integral
constexpr double kTrapezoidStep = 0.125;  // in t, for 2 < x <= 30
constexpr double kNegligible = 1e-18;     // relative size of the last term

// sum_k (x^2/4)^k / (k! (n+k)!), n = 0 or 1.
double bessel_i_series(int order, double x) {
  double quarter_square = x * x / 4.0;
  double term = 1.0;  // 1 / (0! n!) for n = 0 or 1
  double sum = term;
  for (int k = 1; k < 500; ++k) {
    term *= quarter_square / (k * static_cast<double>(k + order));
    sum += term;
    if (term < kNegligible * sum) break;
  }
  return order == 0 ? sum : x / 2.0 * sum;
}

// e^-x I_n(x) or e^x K_n(x) for large x: sqrt(pi/(2x)) or 1/sqrt(2 pi x)
// times sum_k sign^k a_k(n) / x^k.
double asymptotic_sum(int order, double x, double sign) {
  double mu = 4.0 * order * order;
  double term = 1.0, sum = 1.0;
  for (int k = 1; k < 100; ++k) {
    double odd = 2.0 * k - 1.0;
    double next = term * sign * (mu - odd * odd) / (k * 8.0 * x);
    if (std::fabs(next) >= std::fabs(term)) break;  // the series turns
    term = next;
    sum += term;
    if (std::fabs(term) < kNegligible * std::fabs(sum)) break;
  }
  return sum;
}

double scaled_i(int order, double x) {
  if (x <= kSeriesUpTo) return std::exp(-x) * bessel_i_series(order, x);
  return asymptotic_sum(order, x, -1.0) / std::sqrt(2.0 * kPi * x);
}

// K0 = -(ln(x/2) + gamma) I0 + sum_{k>=1} (x^2/4)^k / (k!)^2 H_k
// K1 = 1/x + ln(x/2) I1 - (x/4) sum_{k>=0} (psi(k+1) + psi(k+2))
//        (x^2/4)^k / (k! (k+1)!),  psi(k+1) = H_k - gamma
double bessel_k_series(int order, double x) {
  double quarter_square = x * x / 4.0;
  double log_half = std::log(x / 2.0);
  if (order == 0) {
    double term = 1.0, harmonic = 0.0, sum = 0.0;
    for (int k = 1; k < 200; ++k) {
      term *= quarter_square / (static_cast<double>(k) * k);
      harmonic += 1.0 / k;
      sum += term * harmonic;
      if (term * harmonic < kNegligible * sum) break;
    }
    return -(log_half + kEulerGamma) * bessel_i_series(0, x) + sum;
  }
  double term = 1.0;              // (x^2/4)^k / (k! (k+1)!)
  double harmonic = 0.0;          // H_k
  double sum = (-2.0 * kEulerGamma + 1.0) * term;  // psi(1) + psi(2)
  for (int k = 1; k < 200; ++k) {
    term *= quarter_square / (static_cast<double>(k) * (k + 1));
    harmonic += 1.0 / k;
    double digammas = 2.0 * (harmonic - kEulerGamma) + 1.0 / (k + 1);
    sum += digammas * term;
    if (std::fabs(digammas * term) < kNegligible * std::fabs(sum)) break;
  }
  return 1.0 / x + log_half * bessel_i_series(1, x) - x / 4.0 * sum;
}

// e^x K_n(x) = int_0^inf exp(-x (cosh t - 1)) cosh(n t) dt.
double scaled_k_integral(int order, double x) {
  double sum = 0.5;  // the t = 0 node, halved
  for (int i = 1; i < 10000; ++i) {
    double t = i * kTrapezoidStep;
    double term = std::exp(-x * (std::cosh(t) - 1.0)) * (order == 0 ? 1.0 : std::cosh(t));
    sum += term;
    if (term < kNegligible * sum) break;
  }
  return sum * kTrapezoidStep;
}

double scaled_k(int order, double x) {
  if (x <= kLogSeriesUpTo) return std::exp(x) * bessel_k_series(order, x);
  if (x <= kSeriesUpTo) return scaled_k_integral(order, x);
  return asymptotic_sum(order, x, 1.0) * std::sqrt(kPi / (2.0 * x));
}

}  // namespace

double i0e(double x) { return scaled_i(0, x); }
double i1e(double x) { return scaled_i(1, x); }
double k0e(double x) { return scaled_k(0, x); }
double k1e(double x) { return scaled_k(1, x); }

}  // namespace ulvo
