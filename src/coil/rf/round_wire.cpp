#include "coil/rf/round_wire.h"

#include <cmath>
#include <complex>

#include "model/constants.h"

namespace ulvo {

namespace {

using Complex = std::complex<double>;

// Above this q the continued fraction would need thousands of terms; the
// asymptotic series is exact to the last bits there.
constexpr double kAsymptoticFrom = 1000.0;

// w J0(w) / J1(w) from the recurrence J_{n-1} + J_{n+1} = (2n/w) J_n,
// which gives the continued fraction
//   T = 2 + z^2/(4 + z^2/(6 + z^2/(8 + ...))), z^2 = -w^2 = 2j q^2,
// evaluated backwards from 2q + 40 terms (the partial denominators 2n
// overtake |z| = sqrt(2) q well before the start, so the tail's error has
// died out by the first term). Unlike the Kelvin-function series it loses
// nothing to cancellation at any q.
Complex wire_impedance_fraction(double q) {
  const Complex z_squared(0.0, 2.0 * q * q);
  int terms = static_cast<int>(2.0 * q) + 40;
  Complex t(2.0 * terms, 0.0);
  for (int n = terms - 1; n >= 1; --n) t = 2.0 * n + z_squared / t;
  return t;
}

// The same for large q, from the Riccati equation y' = -1 - y^2 + y/w that
// y = J0/J1 satisfies: its growing branch is y = sum_m a_m w^-m with
// a_0 = j and 2j a_m = m a_{m-1} - sum_{i=1}^{m-1} a_i a_{m-i}, so
//   T = j w + 1/2 - (3j/8)/w - (3/8)/w^2 + (63j/128)/w^3 + (27/32)/w^4 + ...
// The series diverges, but at q >= 1000 the next term is below 1e-15.
Complex wire_impedance_asymptotic(double q) {
  const Complex w(q, -q);
  const Complex u = 1.0 / w;
  const Complex j(0.0, 1.0);
  Complex tail = 27.0 / 32.0;
  tail = tail * u + 63.0 / 128.0 * j;
  tail = tail * u - 3.0 / 8.0;
  tail = tail * u - 3.0 / 8.0 * j;
  return j * w + 0.5 + tail * u;
}

Complex wire_impedance(double q) {
  return q < kAsymptoticFrom ? wire_impedance_fraction(q) : wire_impedance_asymptotic(q);
}

}  // namespace

RoundWireFactors round_wire_factors(double q) {
  if (q == 0) return {1.0, 0.0};
  Complex t = wire_impedance(q);
  RoundWireFactors factors;
  factors.skin = t.real() / 2.0;
  factors.proximity = q * (q * -(1.0 / t).imag());  // no overflow at huge q
  return factors;
}

double internal_inductance_factor(double q) {
  if (q == 0) return 1.0;
  // Divided by q twice, not by q^2, so that nothing overflows at huge q.
  return 2.0 * wire_impedance(q).imag() / q / q;
}

double skin_depth(double resistivity, double frequency) {
  // pi f overflows above about 5.7e307 Hz, where f mu0 still has room.
  double pi_frequency = kPi * frequency;
  double denominator = std::isinf(pi_frequency) ? kPi * (frequency * kMu0Exact)
                                                : pi_frequency * kMu0Exact;
  return std::sqrt(resistivity / denominator);
}

}  // namespace ulvo
