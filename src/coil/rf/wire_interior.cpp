/*
 * Computes a round wire's surface impedance per harmonic from Bessel function ratios, and
 * separately turns a table of harmonics into the entries of a circulant matrix.
 */
#include "coil/rf/wire_interior.h"

#include <cmath>

#include "coil/rf/bessel_ratio.h"
#include "model/constants.h"

namespace ulvo {

std::vector<std::complex<double>> interior_impedance_harmonics(double q, int nodes) {
  const std::complex<double> z(q, -q);
  std::vector<std::complex<double>> ratios = bessel_j_ratios(z, nodes / 2);
  std::vector<std::complex<double>> zeta(nodes / 2 + 1);
  // At q = 0 the divisor z would be zero, hence the need for a positive q.
  for (int m = 0; m <= nodes / 2; ++m) zeta[m] = -1.0 / (z * ratios[m]);
  return zeta;
}

template <typename Value>
std::vector<Value> circulant_from_harmonics(const std::vector<Value>& harmonics, int nodes) {
  // The node count must be even: harmonic h is then its own mirror image and enters once, the ones
  // between twice.
  const int h = nodes / 2;
  std::vector<Value> circulant(nodes);
  for (int d = 0; d < nodes; ++d) {
    Value sum = harmonics[0] + harmonics[h] * ((d % 2 == 0) ? 1.0 : -1.0);
    for (int m = 1; m < h; ++m) sum += 2.0 * harmonics[m] * std::cos(2.0 * kPi * m * d / nodes);
    circulant[d] = sum / double(nodes);
  }
  return circulant;
}

template std::vector<double> circulant_from_harmonics(const std::vector<double>&, int);
template std::vector<std::complex<double>> circulant_from_harmonics(
    const std::vector<std::complex<double>>&, int);

}  // namespace ulvo
