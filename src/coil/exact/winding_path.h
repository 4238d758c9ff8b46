// The wire's centre line of a winding, as the accurate mode integrates along
// it: a point at winding fraction S lies at the coil's radius and height at
// S and at the angle start + sense * 2 pi N S about the common axis, and
// carries the coil's current at S referred to the larger end current.
//
// A radius, height or current that follows S is replaced by its Chebyshev
// interpolant on S in [0, 1] (Trefethen, "Approximation Theory and
// Approximation Practice", 2013, ch. 3): sampled once, on the evaluator's
// thread, at 2^k + 1 Chebyshev points with k growing until the series'
// last coefficients fall below 1e-15 of its largest (polynomials of S are
// reproduced to rounding), so the path can then be evaluated anywhere, on
// any thread, with its slope. A coordinate that ignores S is the straight
// line between its end values.
#pragma once

#include <cmath>
#include <vector>

#include "expr/evaluator.h"

namespace ulvo {

// sum c_k T_k(2S - 1) for S in [0, 1].
struct ChebyshevSeries {
  std::vector<double> coefficients;

  double value(double s) const {
    // A constant and a straight line, the common cases, without the loop.
    std::size_t size = coefficients.size();
    if (size == 1) return coefficients[0];
    if (size == 2) return coefficients[0] + coefficients[1] * (2.0 * s - 1.0);
    return clenshaw(s);
  }
  double clenshaw(double s) const;
  // d/dS of the series, as a series.
  ChebyshevSeries slope() const;
};

struct PathPoint {
  double radius, height, current;
  // d/dphi of radius and height, phi = 2 pi N S the angle run along the path.
  double radius_rate, height_rate;
};

struct WindingPath {
  ChebyshevSeries radius, height, current;
  ChebyshevSeries radius_slope, height_slope;
  double sweep = 0.0;      // Phi = 2 pi N, radians
  double sense = 1.0;      // +1: the angle grows with S, -1: it falls
  double start = 0.0;      // the angle at S = 0, radians
  double conductor = 0.0;  // the wire's radius, metres
  int degree = 1;          // the highest degree of the three series

  // At phi in [0, sweep].
  PathPoint at(double phi) const {
    double s = phi / sweep;
    return {radius.value(s), height.value(s), current.value(s), radius_slope.value(s) / sweep,
            height_slope.value(s) / sweep};
  }
  // |d r / d phi|: metres of wire per radian.
  double speed(const PathPoint& point) const {
    return std::sqrt(point.radius_rate * point.radius_rate + point.radius * point.radius +
                     point.height_rate * point.height_rate);
  }
  // The start angle and every coefficient finite numbers.
  bool finite() const;
  // The smallest radius along the path: at its ends, and at 8 points per
  // coefficient between them when the radius follows S.
  double smallest_radius() const;
  // The numbers that fix the path, for a cache key.
  std::vector<double> key() const;
};

// The path of `coil` in the current row (evaluating turns, radius1,
// radius2, height1, height2, then what follows S at the sample points,
// then the current's two ends), with its conductor radius. The winding's
// sense and start are those the coil states (right-handed from angle 0
// when it states neither); a right-handed winding's angle grows with S
// when its height grows from S = 0 to S = 1 or stays, and falls otherwise.
WindingPath winding_path(Evaluator& evaluator, const Coil& coil);

// The coil states its winding (a sense or a start).
bool states_winding(const Coil& coil);

}  // namespace ulvo
