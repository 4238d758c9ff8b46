/*
 * Combines the skin and proximity factors of a round wire into one resistance factor, either from
 * a measured table for a solenoid or from the field at each ring.
 */
#include "coil/rf/ac_factor.h"

#include "coil/rf/medhurst.h"
#include "model/constants.h"

namespace ulvo {

double solenoid_ac_factor(const RoundWireFactors& wire, double length_over_diameter,
                          double wire_over_pitch) {
  double phi = medhurst_factor(length_over_diameter, wire_over_pitch);
  return wire.skin + (phi - 1.0) * wire.proximity;
}

double rings_ac_factor(const std::vector<CoilRing>& rings, const RingFields& fields,
                       double conductor, const RoundWireFactors& wire) {
  double weighted = 0.0, length = 0.0;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    // The 2 pi of the circumference is left out, as it cancels in the quotient.
    // fields.field_squared must follow the order of the rings.
    double ring_length = rings[i].weight * rings[i].radius;
    double proximity = 8.0 * kPi * kPi * conductor * conductor * fields.field_squared[i] *
                       wire.proximity;
    weighted += ring_length * (wire.skin + proximity);
    length += ring_length;
  }
  return weighted / length;
}

}  // namespace ulvo
