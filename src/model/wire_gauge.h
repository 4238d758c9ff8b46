// American wire gauge to conductor radius. The "awg" unit suffix attaches
// this conversion to a length, so both the expression evaluator and the coil
// calculations use it; it therefore depends on nothing but <cmath>.
#pragma once

#include <cmath>

namespace ulvo {

// Gauge 1 is 0.007348 m across, and each step up the scale divides the
// diameter by the same ratio (39 steps divide it by about 92).
inline constexpr double kGauge1Diameter = 0.007348;  // metres
inline constexpr double kGaugeStepRatio = 1.122932;

// Conductor radius in metres of a wire of gauge `gauge`. Fractional gauges
// are allowed, and 0 and negative numbers continue the scale towards thicker
// wire.
inline double gauge_to_radius(double gauge) {
  const double diameter = kGauge1Diameter / std::pow(kGaugeStepRatio, gauge - 1.0);
  return diameter / 2.0;
}

}  // namespace ulvo
