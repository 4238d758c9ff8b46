#include "coil/rf/quality_factor.h"

#include <cmath>

#include "model/constants.h"

namespace ulvo {

double quality_factor(double frequency, double inductance, double resistance) {
  double reactance = 2.0 * kPi * frequency * inductance;
  if (!std::isinf(reactance)) return reactance / resistance;
  // The reactance overflows above about 2.9e307 Hz (lower for a large L),
  // where the resistance has grown with the frequency: divide by it first.
  return 2.0 * kPi * (frequency / resistance) * inductance;
}

}  // namespace ulvo
