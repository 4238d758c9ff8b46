// Gauss-Legendre rules on [-1, 1], computed once from the Legendre
// polynomials by Newton's method (Abramowitz and Stegun 25.4.29; nodes and
// weights to the last bit or two of a double).
#pragma once

#include <vector>

namespace ulvo {

struct GaussLegendreRule {
  std::vector<double> nodes;    // ascending
  std::vector<double> weights;  // summing to 2
};

GaussLegendreRule gauss_legendre_rule(int points);

}  // namespace ulvo
