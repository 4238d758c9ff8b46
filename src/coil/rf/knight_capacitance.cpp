/*
 * Evaluates a closed formula in SI units with no checks of its own: length and diameter must be
 * nonzero, as the ratio divides by one and the pitch angle's tangent by the other.
 */
#include "coil/rf/knight_capacitance.h"

#include <cmath>

#include "model/constants.h"

namespace ulvo {

double knight_capacitance(double length, double diameter, double pitch,
                          double core_permittivity) {
  double ratio = diameter / length;
  double k_c = 0.717439 * ratio + 0.933048 * std::pow(ratio, 1.5) + 0.106 * (ratio * ratio);
  double psi = std::atan(pitch / (kPi * diameter));
  double cos_psi = std::cos(psi);
  return 4.0 * kEpsilon0 * length / kPi * (1.0 + k_c * ((1.0 + core_permittivity) / 2.0)) /
         (cos_psi * cos_psi);
}

}  // namespace ulvo
