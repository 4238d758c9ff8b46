// The round wire's impedance ratio from the power series of J0 and J1 in
// long double: a second way to the skin and proximity factors, for the
// tests of the radio-frequency quantities.
#pragma once

#include <complex>

namespace ulvo::test_support {

// T = w J0(w) / J1(w), w = (1 - j) q; good while the series' largest term
// stays a few digits within long double's 19 (q up to about 15).
inline std::complex<long double> series_impedance(long double q) {
  using LongComplex = std::complex<long double>;
  LongComplex w(q, -q);
  LongComplex minus_quarter_square = -w * w / 4.0L;
  LongComplex j0_term = 1.0L, j1_term = 1.0L, j0 = 1.0L, j1 = 1.0L;
  for (int k = 1; k < 200; ++k) {
    j0_term *= minus_quarter_square / (long double)(k * k);
    j1_term *= minus_quarter_square / (long double)(k * (k + 1));
    j0 += j0_term;
    j1 += j1_term;
  }
  j1 *= w / 2.0L;
  return w * j0 / j1;
}

// F = Re(T/2) and G = q^2 (-Im[1/T]).
inline double series_skin(double q) {
  return static_cast<double>(series_impedance(q).real() / 2.0L);
}
inline double series_proximity(double q) {
  return static_cast<double>((long double)q * q * -(1.0L / series_impedance(q)).imag());
}

}  // namespace ulvo::test_support
