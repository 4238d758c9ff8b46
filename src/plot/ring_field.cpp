#include "plot/ring_field.h"

#include <cmath>

#include "coil/loop_field.h"
#include "plot/field_grid.h"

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

RingFieldRegion ring_field_region(Evaluator& evaluator, const Coil& coil) {
  // Laying out the winding refuses the turns as the plot does.
  { Winding refusals(evaluator, coil); }
  const PlotExtent extent = compute_plot_extent(evaluator);
  check_plot_extent(extent);
  return {extent, coil_rings(evaluator, coil)};
}

}  // namespace ulvo
