// Pieces the charts share: the colours of their lines, a value axis fitted
// to the data, lines that break where a value is missing, point markers and
// a legend.
#pragma once

#include <string>
#include <vector>

#include "plot/svg_axes.h"
#include "plot/svg_document.h"

namespace ulvo {

// A chart has at most this many lines.
constexpr int kMaxChartLines = 12;

// Line colours from Okabe and Ito, "Color Universal Design" (2008): told
// apart by most colour-blind readers too. Lines past the eighth are dashed.
const char* line_colour(int index);
const char* line_dash(int index);  // a stroke-dasharray value, or ""

// A value axis from the finite values' smallest to largest, widened to
// round ticks; `include_zero` makes 0 part of it (bars). An axis that
// cannot be drawn (values too close together to tell apart among the
// smallest doubles) is not `drawable`: it has no ticks (step 0), and a chart
// draws no values on it and writes kUndrawableAxisNote instead.
struct ValueAxis {
  LinearScale scale;
  double step = 1.0;
  bool drawable = true;
};
ValueAxis fit_value_axis(const std::vector<double>& values, double pixel_lo, double pixel_hi,
                         int ticks, bool include_zero);

constexpr const char* kUndrawableAxisNote = "values beyond what an axis can draw";

// The largest finite magnitude among the values (0 when none).
double largest_magnitude(const std::vector<double>& values);

// A line through the points (xs[k], ys[k]), broken at non-finite values.
void draw_data_line(SvgDocument& svg, const LinearScale& x, const LinearScale& y,
                    const std::vector<double>& xs, const std::vector<double>& ys, int index,
                    const char* css_class);
void draw_markers(SvgDocument& svg, const LinearScale& x, const LinearScale& y,
                  const std::vector<double>& xs, const std::vector<double>& ys, int index);

// One entry per line, from (x, y) down: a short stroke in the line's
// colour and its label.
void draw_legend(SvgDocument& svg, double x, double y, const std::vector<std::string>& labels);

}  // namespace ulvo
