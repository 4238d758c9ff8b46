/*
 * Turns values into the parts of a chart in page pixels. A caller fits an axis with
 * fit_value_axis, then passes its scale with the raw values to draw_data_line or draw_markers,
 * which leave out pairs that are not finite. A line is split into runs, and each run is thinned
 * and written as one polyline. The index alone picks colour and dash, so the legend agrees with
 * the lines when its labels stand in index order.
 */
#include "plot/chart_parts.h"

#include <algorithm>
#include <cmath>

namespace ulvo {

namespace {

constexpr const char* kOkabeIto[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                     "#e69f00", "#56b4e9", "#000000", "#f0e442"};
constexpr int kColours = 8;

}  // namespace

const char* line_colour(int index) { return kOkabeIto[index % kColours]; }

const char* line_dash(int index) { return index >= kColours ? "6 3" : ""; }

ValueAxis fit_value_axis(const std::vector<double>& values, double pixel_lo, double pixel_hi,
                         int ticks, bool include_zero) {
  double lo = INFINITY, hi = -INFINITY;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With no finite value lo is still +infinity and hi -infinity, so both ends start from 0.
  if (lo > hi) lo = hi = 0.0;
  if (include_zero) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  }
  ValueAxis axis;
  axis.step = widen_to_ticks(lo, hi, ticks);
  axis.scale = {lo, hi, pixel_lo, pixel_hi};
  // Both ends are also tried through the scale, because finite bounds alone do not guarantee
  // finite pixels. The fallback range 0 to 1 leaves callers a usable scale.
  const bool sound = std::isfinite(axis.step) && axis.step > 0.0 && hi > lo &&
                     std::isfinite(axis.scale.pixel(lo)) && std::isfinite(axis.scale.pixel(hi));
  if (!sound) {
    axis.scale = {0.0, 1.0, pixel_lo, pixel_hi};
    axis.step = 0.0;
    axis.drawable = false;
  }
  return axis;
}

double largest_magnitude(const std::vector<double>& values) {
  double largest = 0.0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  return largest;
}

namespace {

struct PagePoint {
  double x, y;
};

// Points that fall on one half-pixel column are drawn as that column's
// first, lowest, highest and last: the line looks the same, and a sweep of
// many rows stays a small document.
std::vector<PagePoint> thin_points(const std::vector<PagePoint>& points) {
  std::vector<PagePoint> kept;
  std::size_t start = 0;
  while (start < points.size()) {
    // Doubling x before the floor gives half-pixel columns: 10.3 and 10.4 both fall in 20, 10.6 in
    // 21.
    const double column = std::floor(points[start].x * 2);
    std::size_t end = start, lowest = start, highest = start;
    for (; end < points.size() && std::floor(points[end].x * 2) == column; ++end) {
      if (points[end].y < points[lowest].y) lowest = end;
      if (points[end].y > points[highest].y) highest = end;
    }
    // Ordering the two extremes by index keeps the points in drawing order and puts repeats side
    // by side, where the next loop drops them. Picks 4, 4, 6, 7 keep points 4, 6 and 7.
    std::size_t picks[4] = {start, std::min(lowest, highest), std::max(lowest, highest), end - 1};
    for (int k = 0; k < 4; ++k)
      if (k == 0 || picks[k] != picks[k - 1]) kept.push_back(points[picks[k]]);
    start = end;
  }
  return kept;
}

void write_polyline(SvgDocument& svg, const std::vector<PagePoint>& points, int index,
                    const char* css_class) {
  // Two gaps in a row, or one at either end of the data, give an empty run.
  if (points.empty()) return;
  svg.markup("<polyline class=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"",
             css_class, line_colour(index));
  if (line_dash(index)[0] != '\0')
    svg.markup(" stroke-dasharray=\"%s\"", line_dash(index));
  svg.markup(" points=\"");
  for (std::size_t k = 0; k < points.size(); ++k)
    svg.markup("%s%.2f,%.2f", k == 0 ? "" : " ", points[k].x, points[k].y);
  svg.markup("\"/>\n");
}

}  // namespace

void draw_data_line(SvgDocument& svg, const LinearScale& x, const LinearScale& y,
                    const std::vector<double>& xs, const std::vector<double>& ys, int index,
                    const char* css_class) {
  std::vector<PagePoint> run;
  for (std::size_t k = 0; k < xs.size() && k < ys.size(); ++k) {
    if (std::isfinite(xs[k]) && std::isfinite(ys[k])) {
      run.push_back({x.pixel(xs[k]), y.pixel(ys[k])});
      continue;
    }
    // A gap ends the run: 1, 2, NaN, 4 becomes a run of two points and a run of one.
    write_polyline(svg, thin_points(run), index, css_class);
    run.clear();
  }
  // The last run has no gap after it to write it out.
  write_polyline(svg, thin_points(run), index, css_class);
}

void draw_markers(SvgDocument& svg, const LinearScale& x, const LinearScale& y,
                  const std::vector<double>& xs, const std::vector<double>& ys, int index) {
  char attributes[96];
  std::snprintf(attributes, sizeof attributes, "class=\"point\" fill=\"%s\"", line_colour(index));
  for (std::size_t k = 0; k < xs.size() && k < ys.size(); ++k)
    if (std::isfinite(xs[k]) && std::isfinite(ys[k]))
      svg.circle(x.pixel(xs[k]), y.pixel(ys[k]), 2.5, attributes);
}

void draw_legend(SvgDocument& svg, double x, double y, const std::vector<std::string>& labels) {
  svg.markup("<g class=\"legend\">\n");
  TextStyle style;
  style.size = 11.0;
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const double row = y + 16.0 * double(k);
    // Stays empty for the first eight entries, whose strokes are solid.
    char extra[64] = "";
    if (line_dash(int(k))[0] != '\0')
      std::snprintf(extra, sizeof extra, " stroke-dasharray=\"%s\"", line_dash(int(k)));
    svg.line(x, row, x + 22.0, row, line_colour(int(k)), 2.0, extra);
    svg.text(x + 28.0, row + 4.0, labels[k].c_str(), style);
  }
  svg.markup("</g>\n");
}

}  // namespace ulvo
