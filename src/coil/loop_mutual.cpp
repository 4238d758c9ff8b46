/*
 * Wraps the inline kernel in an ordinary function callers can link to.
 */
#include "coil/loop_mutual.h"

#include "coil/loop_mutual_inline.h"

namespace ulvo {

double loop_mutual(double a, double b, double d, double w) {
  return loop_mutual_inline(a, b, d, w);
}

}  // namespace ulvo
