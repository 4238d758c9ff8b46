#include "coil/loop_mutual.h"

#include "coil/loop_mutual_inline.h"

namespace ulvo {

double loop_mutual(double a, double b, double d, double w) {
  return loop_mutual_inline(a, b, d, w);
}

void loop_mutual_both_ways(double a, double b, double d, double w,
                           double& a_to_b, double& b_to_a) {
  loop_mutual_both_ways_inline(a, b, d, w, a_to_b, b_to_a);
}

}  // namespace ulvo
