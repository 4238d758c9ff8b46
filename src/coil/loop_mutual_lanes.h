// The filament kernel for a run of second loops at once: loop_mutual_inline's
// values, the divisions, square roots and table interpolations of several
// loops through vector instructions where the processor has them. Every lane
// performs loop_mutual_inline's IEEE operations in their order (no fused
// multiply-add) and the logarithms and powers are the C library's own calls,
// one loop at a time, so every value is the double loop_mutual_inline gives,
// to the last bit.
#pragma once

#include "coil/ring_field_lanes.h"

namespace ulvo {

// out[j] = loop_mutual_inline(a, b[j], d[j], w) for every j < count, through
// the given lanes (the processor's best by default); lanes the processor
// lacks compute one loop at a time.
void loop_mutual_lanes(double a, const double* b, const double* d, double w, int count,
                       double* out);
void loop_mutual_lanes(double a, const double* b, const double* d, double w, int count,
                       double* out, RingLanes lanes);

// a_to_b[j] and b_to_a[j] as loop_mutual_both_ways_inline(a, b[j], d[j], w)
// gives them, for every j < count.
void loop_mutual_lanes_both_ways(double a, const double* b, const double* d, double w,
                                 int count, double* a_to_b, double* b_to_a);
void loop_mutual_lanes_both_ways(double a, const double* b, const double* d, double w,
                                 int count, double* a_to_b, double* b_to_a, RingLanes lanes);

}  // namespace ulvo
