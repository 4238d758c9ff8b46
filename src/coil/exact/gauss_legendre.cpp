/*
 * Solves only for the non-negative roots of P_n and mirrors each with its weight, giving the full
 * symmetric rule in ascending order.
 */
#include "coil/exact/gauss_legendre.h"

#include <cmath>

#include "model/constants.h"

namespace ulvo {

GaussLegendreRule gauss_legendre_rule(int points) {
  GaussLegendreRule rule;
  rule.nodes.assign(points, 0.0);
  rule.weights.assign(points, 0.0);
  for (int i = 0; i < (points + 1) / 2; ++i) {
    // Tricomi's first guess of the i-th largest root, then Newton steps on
    // P_n by its three-term recurrence.
    double x = std::cos(kPi * (i + 0.75) / (points + 0.5));
    double derivative = 1.0;
    for (int step = 0; step < 100; ++step) {
      double p0 = 1.0, p1 = x;
      for (int k = 2; k <= points; ++k) {
        double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      // p1 and p0 now hold P_n and P_(n-1), which give P_n'(x) without a second recurrence.
      derivative = points * (x * p1 - p0) / (x * x - 1.0);
      double dx = p1 / derivative;
      x -= dx;
      if (std::fabs(dx) <= 1e-16) break;
    }
    double weight = 2.0 / ((1.0 - x * x) * derivative * derivative);
    rule.nodes[i] = -x;
    rule.nodes[points - 1 - i] = x;
    rule.weights[i] = rule.weights[points - 1 - i] = weight;
  }
  // With 3 points, i = 1 writes slot 1 twice, as -x and x; this clears any rounding residue from
  // the middle root.
  if (points % 2 == 1) rule.nodes[points / 2] = 0.0;
  return rule;
}

}  // namespace ulvo
