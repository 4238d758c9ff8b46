// The region and rings a picture or table of a coil's ring field starts
// from; the field itself is coil/ring_field.h.
#pragma once

#include <vector>

#include "coil/ring_field.h"
#include "coil/rings.h"
#include "expr/evaluator.h"
#include "plot/plot_extent.h"

namespace ulvo {

// What a picture or table of the rings' field starts from: the region and
// the coil's rings, after the same refusals as the PostScript plot and in
// its order (the coil's turns, then the region). Writes S.
struct RingFieldRegion {
  PlotExtent extent;
  std::vector<CoilRing> rings;
};
RingFieldRegion ring_field_region(Evaluator& evaluator, const Coil& coil);

}  // namespace ulvo
