// Maxwell's kernel for a run of second rings at once: loop_mutual_maxwell's
// values, four or eight rings through each vector instruction where the
// processor has them. Every lane performs loop_mutual_maxwell's IEEE
// operations in their order (no fused multiply-add) and runs the AGM until
// its own c_n is small, as the ring alone would, so every value is the
// double loop_mutual_maxwell gives, to the last bit.
#pragma once

#include "coil/ring_field_lanes.h"

namespace ulvo {

// out[j] = loop_mutual_maxwell(a, b[j], d[j]) for every j < count, through
// the given lanes (the processor's best by default); lanes the processor
// lacks compute one ring at a time.
void loop_mutual_maxwell_lanes(double a, const double* b, const double* d, int count,
                               double* out);
void loop_mutual_maxwell_lanes(double a, const double* b, const double* d, int count,
                               double* out, RingLanes lanes);

}  // namespace ulvo
