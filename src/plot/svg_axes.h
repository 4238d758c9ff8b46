// Axes of the SVG pictures: the mapping of values onto the page, tick
// positions at round numbers, tick labels with the decimals their step
// needs, SI prefixes for units, and the drawing of an axis with its ticks,
// numbers and label.
#pragma once

#include <cmath>
#include <vector>

#include "plot/svg_document.h"

namespace ulvo {

// value_lo maps to pixel_lo and value_hi to pixel_hi, in a straight line.
// Any finite value from value_lo to value_hi gives a finite pixel, however
// large the values are.
struct LinearScale {
  double value_lo = 0.0;
  double value_hi = 1.0;
  double pixel_lo = 0.0;
  double pixel_hi = 1.0;
  double pixel(double value) const {
    const double offset = (value - value_lo) * (pixel_hi - pixel_lo);
    if (std::isfinite(offset) && std::isfinite(value_hi - value_lo))
      return pixel_lo + offset / (value_hi - value_lo);
    // Near the largest doubles the product, or the values' span, overflows:
    // the fraction of the span first, in halves (exact at that size).
    return pixel_lo + (value / 2 - value_lo / 2) / (value_hi / 2 - value_lo / 2) *
                          (pixel_hi - pixel_lo);
  }
};

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about
// `target` parts; a span whose parts are below the smallest doubles is its
// own step.
double nice_step(double span, int target);

// The multiples of `step` from lo to hi (both included, within rounding).
std::vector<double> ticks_between(double lo, double hi, double step);

// Widens [lo, hi] outwards to multiples of a nice step for `target` parts;
// a range of one value becomes a small range about it. Returns the step.
// An end whose multiple would lie beyond the largest double stays where it
// is; a span beyond it gets twice the nice step of half the span.
double widen_to_ticks(double& lo, double& hi, int target);

constexpr int kTickTextCapacity = 32;

// A tick's number with as many decimals as `step` needs ("0.25", "150",
// "1.5e-07" for very small or very large numbers), never "-0".
void format_tick(double value, double step, char (&text)[kTickTextCapacity]);

// An SI prefix for values up to `largest` in magnitude: the value divided by
// `factor` lies from 1 to below 1000 (the smallest and largest prefixes cap
// it). symbol is UTF-8 ("µ" for micro).
struct SiPrefix {
  double factor;
  const char* symbol;
};
SiPrefix si_prefix_for(double largest);

struct AxisStyle {
  const char* label = "";     // written beside the axis (escaped)
  bool numbers = true;        // tick numbers
  bool absolute = false;      // write |value| at the ticks (a mirrored axis)
  bool grid = false;          // light lines across the plot at the ticks
  double grid_length = 0.0;   // their length in pixels
  double divide_by = 1.0;     // numbers are value / divide_by (SI prefix)
  const char* colour = "#222222";
};

// A horizontal axis at page height y, ticks and numbers below it.
void draw_bottom_axis(SvgDocument& svg, const LinearScale& scale, double step, double y,
                      const AxisStyle& style);
// A vertical axis at page x, ticks and numbers on its left (left_side) or
// right, the label turned to read upwards.
void draw_side_axis(SvgDocument& svg, const LinearScale& scale, double step, double x,
                    bool left_side, const AxisStyle& style);

}  // namespace ulvo
