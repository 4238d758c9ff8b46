#include "coil/rf/bessel_ratio.h"

#include <cmath>

namespace ulvo {

namespace {

using Complex = std::complex<double>;

// Terms of the asymptotic series of y_m = J_m'/J_m: y = sum_n a_n z^-n,
// a_0 = j (Im z < 0), 2 a_0 a_n = (n - 2) a_{n-1} - sum_{k=1}^{n-1} a_k a_{n-k}
// + m^2 [n == 2]. The terms shrink like (m^2/|z|)^n, so the series serves
// only where m^2 is far below |z|: for the orders the surface solve uses
// (64 at most) at |z| >= 1.5e5 the tenth term is (4096/1.5e5)^10 = 2e-16
// of the first.
constexpr int kAsymptoticTerms = 10;

Complex log_derivative_asymptotic(Complex z, int m) {
  const Complex j(0.0, 1.0);
  Complex a[kAsymptoticTerms + 1];
  a[0] = j;
  for (int n = 1; n <= kAsymptoticTerms; ++n) {
    Complex rhs = double(n - 2) * a[n - 1];
    for (int k = 1; k <= n - 1; ++k) rhs -= a[k] * a[n - k];
    if (n == 2) rhs += double(m) * double(m);
    a[n] = rhs / (2.0 * a[0]);
  }
  Complex u = 1.0 / z;
  Complex y = a[kAsymptoticTerms];
  for (int n = kAsymptoticTerms - 1; n >= 0; --n) y = y * u + a[n];
  return y;
}

}  // namespace

std::vector<Complex> bessel_j_ratios(Complex z, int m_max) {
  std::vector<Complex> ratios(m_max + 1);
  if (std::abs(z) >= kBesselRatioAsymptoticFrom) {
    for (int m = 0; m <= m_max; ++m) ratios[m] = double(m) / z - log_derivative_asymptotic(z, m);
    return ratios;
  }
  // Start high enough that the partial denominators 2m outgrow 2|z| and
  // forty more steps wash out the start (as the round wire's fraction does).
  int start = m_max + static_cast<int>(2.0 * std::abs(z)) + 40;
  Complex ratio(0.0, 0.0);  // R_start
  for (int m = start; m >= 1; --m) {
    ratio = z / (2.0 * m - z * ratio);  // R_{m-1}
    if (m - 1 <= m_max) ratios[m - 1] = ratio;
  }
  return ratios;
}

}  // namespace ulvo
