#include "coil/ring_field.h"

#include <cmath>

#include "coil/loop_field.h"

namespace ulvo {

RingFieldSample ring_field_at(const std::vector<CoilRing>& rings, double r, double z) {
  RingFieldSample sum = {0.0, 0.0, 0.0};
  for (const CoilRing& ring : rings) {
    const double current =
        ring.weight * ring.current * (ring.radius < 0.0 ? -1.0 : 1.0);
    // Nothing to add, and no 0 * infinity on the wire of a ring that
    // carries nothing.
    if (ring.radius == 0.0 || current == 0.0) continue;
    const LoopField field = loop_field(std::fabs(ring.radius), r, z - ring.height);
    sum.b_r += current * field.b_r;
    sum.b_z += current * field.b_z;
    sum.flux += current * r * field.a_phi;
  }
  return sum;
}

}  // namespace ulvo
