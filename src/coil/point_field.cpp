#include "coil/point_field.h"

#include <cmath>
#include <vector>

#include "coil/coil_pose.h"
#include "coil/ring_field.h"
#include "coil/rings.h"
#include "expr/function_table.h"
#include "model/error.h"

namespace ulvo {

double field_at_point(Evaluator& evaluator, const Coil& coil, Function component,
                      double r, double z) {
  const char* name = function_row(component).name;
  if (!std::isfinite(r) || !std::isfinite(z))
    fatal_error("%s of %s: the point is not a finite number\n", name, coil.name);
  // The point is in the common frame, and the rings' field is taken about
  // the coil's own axis.
  if (off_axis(evaluator, coil))
    fatal_error("%s of %s: the coil is off the common axis (offset or tilt), where the "
                "point's r and z do not place it\n", name, coil.name);
  const std::vector<CoilRing> rings = coil_rings(evaluator, coil);
  const double distance = std::fabs(r);
  for (const CoilRing& ring : rings) {
    check_finite_ring(coil, ring.radius, ring.height, ring.current);
    // The closed form is infinite on the filament of a ring that carries
    // current.
    if (std::fabs(ring.radius) == distance && ring.height == z && ring.radius != 0.0 &&
        ring.weight * ring.current != 0.0)
      fatal_error("%s of %s: the point lies on the wire of a ring, where the field is "
                  "infinite\n", name, coil.name);
  }
  const RingFieldSample field = ring_field_at(rings, distance, z);
  const double value = component == Function::BZ ? field.b_z
                       : r < 0.0                 ? -field.b_r
                                                 : field.b_r;
  // With the point and the rings finite and off the wire, only squared
  // distances beyond the largest double (some 1e154 m) make no number.
  if (std::isnan(value))
    fatal_error("%s of %s: the point is too far from the rings for the field to be "
                "computed\n", name, coil.name);
  return value;
}

}  // namespace ulvo
