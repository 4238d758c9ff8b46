#include "plot/ring_field.h"

#include "plot/field_grid.h"

namespace ulvo {

RingFieldRegion ring_field_region(Evaluator& evaluator, const Coil& coil) {
  // Laying out the winding refuses the turns as the plot does.
  { Winding refusals(evaluator, coil); }
  const PlotExtent extent = compute_plot_extent(evaluator);
  check_plot_extent(extent);
  return {extent, coil_rings(evaluator, coil)};
}

}  // namespace ulvo
