// Ratios of Bessel functions of the first kind of complex argument,
//   R_m(z) = J_{m+1}(z) / J_m(z),  m = 0, 1, ..., m_max,
// the pieces of a round conductor's surface impedance per harmonic of the
// angle round it (z = (1 - j) q, q = radius / skin depth).
//
// From the recurrence J_{m-1} + J_{m+1} = (2m/z) J_m:
//   R_{m-1} = z / (2m - z R_m),
// run downwards, the stable direction for J (Miller's algorithm), from
// R = 0 at an order well above max(m_max, 2|z|): the error of the start
// dies out geometrically before m_max is reached. For |z| above
// kBesselRatioAsymptoticFrom the log-derivative y_m = J_m'/J_m comes from
// its asymptotic series in 1/z instead (the branch growing as e^{jz} for
// Im z < 0; Riccati equation y' + y^2 + y/z + 1 - m^2/z^2 = 0,
// Abramowitz and Stegun 9.2.5), and R_m = m/z - y_m.
//
// z must be finite, not zero, and off the real axis or small enough that
// no J_m(z), m <= m_max, is zero (z = (1 - j) q has no zeros at all).
#pragma once

#include <complex>
#include <vector>

namespace ulvo {

constexpr double kBesselRatioAsymptoticFrom = 1.5e5;

// R_0 .. R_{m_max}.
std::vector<std::complex<double>> bessel_j_ratios(std::complex<double> z, int m_max);

}  // namespace ulvo
