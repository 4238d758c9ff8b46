#include "model/wire_gauge.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ulvo {
namespace {

// Gauge 1 diameter moved `steps` gauges along the scale by repeated division
// (or multiplication, for thicker wire) by the step ratio: an independent
// route to the same number as the power.
double diameter_by_steps(int steps) {
  double diameter = 0.007348;
  for (int i = 0; i < steps; ++i) diameter /= 1.122932;
  for (int i = 0; i > steps; --i) diameter *= 1.122932;
  return diameter;
}

TEST(WireGauge, RadiusFollowsTheGaugeScale) {
  struct Case {
    double gauge;
    double expected;      // worked out without pow
    double nominal;       // the round value a wire table gives
    double nominal_error;
  };
  const Case cases[] = {
      {1.0, 0.007348 / 2.0, 0.003674, 0.0},
      {10.0, diameter_by_steps(9) / 2.0, 0.00129, 0.000005},
      {40.0, diameter_by_steps(39) / 2.0, 3.99e-05, 0.005e-05},
      {0.0, diameter_by_steps(-1) / 2.0, 0.00413, 0.000005},
      {-2.0, diameter_by_steps(-3) / 2.0, 0.00520, 0.000005},
      // Half a step divides the diameter by the square root of the ratio.
      {1.5, 0.007348 / std::sqrt(1.122932) / 2.0, 0.003467, 0.0000005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    const double radius = gauge_to_radius(c.gauge);
    EXPECT_NEAR(radius, c.expected, c.expected * 1e-13);
    EXPECT_NEAR(radius, c.nominal, c.nominal_error);
  }
  // Gauge 1 involves no rounding beyond the halving, which is exact.
  EXPECT_EQ(gauge_to_radius(1.0), 0.007348 / 2.0);
}

}  // namespace
}  // namespace ulvo
