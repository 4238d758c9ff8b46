#include "plot/field_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "coil/ring_field_lanes.h"
#include "coil/rings.h"
#include "model/cell_text.h"
#include "model/units.h"
#include "plot/coil_outlines.h"
#include "plot/colour_map.h"
#include "plot/contour.h"
#include "plot/ring_field.h"
#include "plot/ring_field_points.h"
#include "plot/svg_axes.h"
#include "plot/svg_document.h"

namespace ulvo {

namespace {

constexpr double kMaxPlotWidth = 720.0;
constexpr double kMaxPlotHeight = 540.0;
constexpr double kMarginLeft = 84.0;
constexpr double kMarginTop = 62.0;
constexpr double kMarginRight = 140.0;
constexpr double kMarginBottom = 62.0;
constexpr double kMinPageWidth = 600.0;
constexpr double kMinColourBarHeight = 160.0;

// The map is sampled on nodes about this many pixels apart, fewer when the
// coil has so many rings that nodes x rings would exceed the budget.
constexpr double kNodeSpacingPixels = 3.0;
constexpr double kFieldEvaluationBudget = 2e7;
constexpr int kMinNodesAcross = 24;
constexpr double kCellOverlap = 0.6;  // pixels

// Lines of B drawn, at equal steps of the flux function.
constexpr int kFluxLines = 16;
// The colour scale spans at most this many decades below its top.
constexpr double kDecadesShown = 4.0;
// A winding circle is drawn at least this large, so that a thin wire shows.
constexpr double kMinCirclePixels = 1.5;
constexpr std::size_t kEveryCircleUpTo = 5000;
constexpr double kCircleMergePixels = 0.25;

// The flux function's levels run between these fractions of the sorted
// node values, so a few nodes next to a wire do not set the steps.
constexpr double kFluxLowQuantile = 0.02;
constexpr double kFluxHighQuantile = 0.98;

double quantile(std::vector<double> values, double q) {
  values.erase(std::remove_if(values.begin(), values.end(),
                              [](double v) { return !std::isfinite(v); }),
               values.end());
  if (values.empty()) return 0.0;
  const std::size_t k = std::min(values.size() - 1, std::size_t(q * (values.size() - 1) + 0.5));
  std::nth_element(values.begin(), values.begin() + long(k), values.end());
  return values[k];
}

// The field at every node of the upper half: |B| and the flux function.
struct FieldNodes {
  NodeGrid magnitude;
  NodeGrid flux;
  std::vector<double> z;  // metres, by column
  std::vector<double> r;  // metres, by row; row 0 on the axis
};

FieldNodes sample_field(const std::vector<CoilRing>& rings, const FieldMapLayout& layout,
                        const ChunkRunner& runner, StepWatch& watch) {
  double columns = std::ceil(layout.plot_width / kNodeSpacingPixels) + 1;
  double rows = std::ceil(layout.plot_height / 2 / kNodeSpacingPixels) + 1;
  const double cost = columns * rows * double(rings.size());
  if (cost > kFieldEvaluationBudget) {
    const double shrink = std::sqrt(kFieldEvaluationBudget / cost);
    columns = std::max(double(kMinNodesAcross), std::ceil(columns * shrink));
    rows = std::max(double(kMinNodesAcross) / 2, std::ceil(rows * shrink));
  }
  FieldNodes nodes;
  for (NodeGrid* grid : {&nodes.magnitude, &nodes.flux}) {
    grid->columns = int(std::max(2.0, columns));
    grid->rows = int(std::max(2.0, rows));
    grid->values.assign(std::size_t(grid->columns) * grid->rows, 0.0);
  }
  const int nc = nodes.magnitude.columns, nr = nodes.magnitude.rows;
  for (int i = 0; i < nc; ++i)
    nodes.z.push_back(layout.z_lo + (layout.z_hi - layout.z_lo) * i / (nc - 1));
  for (int j = 0; j < nr; ++j) nodes.r.push_back(layout.r_hi * j / (nr - 1));
  // Every node is a sum of its own, so the map is the same for any number
  // of threads. Node (i, j) at index j * nc + i.
  if (watch.wants_total()) watch.expect_steps(std::uint64_t(nc) * nr);
  const RingFieldLanes field(rings);
  sample_ring_field_ranges(runner, watch, nc * nr, rings.size(), [&](int begin, int end) {
    const std::vector<RingFieldSample> samples = field.sample_grid(nodes.r, nodes.z, begin, end);
    for (int at = begin; at < end; ++at) {
      const RingFieldSample& sample = samples[std::size_t(at - begin)];
      nodes.magnitude.values[std::size_t(at)] = std::hypot(sample.b_r, sample.b_z);
      nodes.flux.values[std::size_t(at)] = sample.flux;
    }
  });
  return nodes;
}

// The colour scale's ends, log10 of tesla per ampere. The top is |B| at the
// coil's centre (on the axis, at the rings' mean height), so the inside of
// a winding shows at the bright end; the bottom the weakest field of the
// map, but no more than kDecadesShown below the top.
struct ColourScale {
  double log_lo, log_hi;
  double t(double magnitude) const {
    if (std::isinf(magnitude)) return 1.0;
    if (!(magnitude > 0.0)) return 0.0;
    return (std::log10(magnitude) - log_lo) / (log_hi - log_lo);
  }
};

ColourScale colour_scale(const std::vector<CoilRing>& rings, const FieldNodes& nodes) {
  double weighted_height = 0.0, weights = 0.0;
  for (const CoilRing& ring : rings) {
    weighted_height += ring.weight * ring.height;
    weights += ring.weight;
  }
  const RingFieldSample centre = ring_field_at(rings, 0.0, weighted_height / weights);
  double top = std::hypot(centre.b_r, centre.b_z);
  if (!(top > 0.0) || !std::isfinite(top)) top = quantile(nodes.magnitude.values, 0.95);
  double bottom = top;
  for (double m : nodes.magnitude.values)
    if (m > 0.0 && m < bottom) bottom = m;
  if (!(top > 0.0) || !std::isfinite(top)) return {-1.0, 0.0};
  double log_hi = std::log10(top);
  double log_lo = std::max(std::log10(bottom), log_hi - kDecadesShown);
  if (!(log_hi - log_lo > 0.05)) log_lo = log_hi - 1.0;
  return {log_lo, log_hi};
}

// One rect per run of equal colour along a row of cells; a cell's colour is
// that of the mean of log |B| at its corners.
void write_colour_cells(SvgDocument& svg, const FieldNodes& nodes, const ColourScale& scale,
                        const NodeToPage& page) {
  const NodeGrid& m = nodes.magnitude;
  svg.begin_group("class=\"field-colours\" shape-rendering=\"crispEdges\"");
  std::vector<int> entries(std::size_t(m.columns - 1));
  for (int j = 0; j + 1 < m.rows; ++j) {
    for (int i = 0; i + 1 < m.columns; ++i) {
      const double t = (scale.t(m.at(i, j)) + scale.t(m.at(i + 1, j)) +
                        scale.t(m.at(i, j + 1)) + scale.t(m.at(i + 1, j + 1))) / 4;
      entries[std::size_t(i)] = colour_entry(t);
    }
    int start = 0;
    for (int i = 1; i <= m.columns - 1; ++i) {
      if (i < m.columns - 1 && entries[std::size_t(i)] == entries[std::size_t(start)]) continue;
      char colour[kHexColourCapacity];
      hex_colour(colour_of_entry(entries[std::size_t(start)]), colour);
      const double x = page.x0 + start * page.dx;
      const double y = page.y0 + (j + 1) * page.dy;  // dy < 0: the upper edge
      // Each rect reaches a little into the next, so no seam of the
      // background shows where a renderer rounds their edges apart.
      svg.rect(x, y, (i - start) * page.dx + kCellOverlap, -page.dy + kCellOverlap, colour);
      start = i;
    }
  }
  svg.end_group();
}

void write_flux_lines(SvgDocument& svg, const FieldNodes& nodes, const NodeToPage& page) {
  const double lo = quantile(nodes.flux.values, kFluxLowQuantile);
  const double hi = quantile(nodes.flux.values, kFluxHighQuantile);
  svg.begin_group("class=\"field-lines\" fill=\"none\" stroke=\"#ffffff\" "
                  "stroke-width=\"1\" stroke-opacity=\"0.85\"");
  if (hi > lo) {
    for (int k = 0; k < kFluxLines; ++k) {
      const double level = lo + (k + 0.5) * (hi - lo) / kFluxLines;
      for (const ContourLine& line : trace_contours(nodes.flux, level))
        write_smooth_path(svg, line, page, 2.0, "class=\"flux-line\"");
    }
  }
  svg.end_group();
}

void write_winding(SvgDocument& svg, const std::vector<CoilRing>& rings, double conductor,
                   const FieldMapLayout& layout) {
  const double radius = std::max(kMinCirclePixels, std::fabs(conductor) * layout.pixels_per_metre);
  svg.begin_group("class=\"winding\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"0.6\"");
  // Up to kEveryCircleUpTo rings each get their circle; beyond, a ring
  // whose circle would sit within kCircleMergePixels of the last one drawn
  // is left out, as it could not be told from it (a million turns would
  // otherwise write a million circles on one band of pixels).
  const bool thin_out = rings.size() > kEveryCircleUpTo;
  double last_x = -1e9, last_y = -1e9;
  for (const CoilRing& ring : rings) {
    const double x = layout.z_pixel(ring.height), y = layout.r_pixel(std::fabs(ring.radius));
    if (thin_out && std::hypot(x - last_x, y - last_y) < kCircleMergePixels) continue;
    svg.circle(x, y, radius, "class=\"turn\"");
    last_x = x;
    last_y = y;
  }
  svg.end_group();
}

// The other coils of the input, as the lines from their starts to their ends.
void write_other_outlines(SvgDocument& svg, Evaluator& evaluator, const Coil& field_coil,
                          const std::vector<OutlineChord>& chords, const FieldMapLayout& layout) {
  svg.begin_group("class=\"other-coils\" stroke=\"#ff8c1a\" stroke-width=\"2\" "
                  "stroke-linecap=\"round\"");
  std::size_t index = 0;
  for (const Coil& coil : evaluator.model().coils) {
    for (int c = 0; c < kOutlineChords; ++c, ++index) {
      if (&coil == &field_coil) continue;
      const OutlineChord& chord = chords[index];
      svg.line(layout.z_pixel(chord.z1), layout.r_pixel(chord.r1), layout.z_pixel(chord.z2),
               layout.r_pixel(chord.r2), "#ff8c1a", 2.0);
    }
  }
  svg.end_group();
}

void write_colour_bar(SvgDocument& svg, const ColourScale& scale, const FieldMapLayout& layout) {
  const double x = layout.left + layout.plot_width + 24.0;
  const double width = 16.0;
  const double top = layout.top;
  const double height = std::max(layout.plot_height, kMinColourBarHeight);
  constexpr int kSteps = 128;
  svg.begin_group("class=\"colour-bar\" shape-rendering=\"crispEdges\"");
  for (int k = 0; k < kSteps; ++k) {
    char colour[kHexColourCapacity];
    hex_colour(colour_of_entry(colour_entry((k + 0.5) / kSteps)), colour);
    const double y = top + height * (1.0 - double(k + 1) / kSteps);
    svg.rect(x, y, width, height / kSteps + 0.5, colour);
  }
  svg.end_group();
  svg.rect(x, top, width, height, "none", " stroke=\"#222222\" stroke-width=\"0.8\"");
  // Ticks at the decades, and at 2 and 5 times them when few decades show.
  const LinearScale bar = {scale.log_lo, scale.log_hi, top + height, top};
  const bool fine = scale.log_hi - scale.log_lo < 2.5;
  TextStyle numbers;
  numbers.size = 11.0;
  svg.markup("<g class=\"colour-bar-ticks\">\n");
  for (double decade = std::floor(scale.log_lo); decade <= std::ceil(scale.log_hi); decade += 1.0) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      if (mantissa != 1.0 && !fine) continue;
      const double log_value = decade + std::log10(mantissa);
      if (log_value < scale.log_lo - 1e-9 || log_value > scale.log_hi + 1e-9) continue;
      const double y = bar.pixel(log_value);
      svg.line(x + width, y, x + width + 4.0, y, "#222222", 1.0);
      char text[kTickTextCapacity];
      std::snprintf(text, sizeof text, "%.0fe%.0f", mantissa, decade);
      svg.text(x + width + 7.0, y + 4.0, text, numbers);
    }
  }
  svg.markup("</g>\n");
  TextStyle label;
  label.size = 13.0;
  label.anchor = TextAnchor::MIDDLE;
  label.rotate = -90.0;
  svg.text(x + width + 74.0, top + height / 2, "|B| (T/A), log scale", label);
}

void write_axes(SvgDocument& svg, const FieldMapLayout& layout, const AxisUnit& unit) {
  char label[64];
  const double z_step = nice_step((layout.z_hi - layout.z_lo) / unit.metres, 8) * unit.metres;
  const LinearScale z_scale = {layout.z_lo, layout.z_hi, layout.left,
                               layout.left + layout.plot_width};
  AxisStyle z_style;
  std::snprintf(label, sizeof label, "z (%s), along the axis", unit.label);
  z_style.label = label;
  z_style.divide_by = unit.metres;
  draw_bottom_axis(svg, z_scale, z_step, layout.top + layout.plot_height, z_style);

  const double r_step = nice_step(2 * layout.r_hi / unit.metres, 8) * unit.metres;
  const LinearScale r_scale = {-layout.r_hi, layout.r_hi, layout.top + layout.plot_height,
                               layout.top};
  AxisStyle r_style;
  char r_label[64];
  std::snprintf(r_label, sizeof r_label, "r (%s), from the axis", unit.label);
  r_style.label = r_label;
  r_style.absolute = true;
  r_style.divide_by = unit.metres;
  draw_side_axis(svg, r_scale, r_step, layout.left, true, r_style);
}

double coil_self_inductance(Evaluator& evaluator, Coil& coil) {
  return evaluator.evaluate(coil_function_expr(evaluator.model(), coil, Function::SELF));
}

void write_title(SvgDocument& svg, const Coil& coil, double turns, double self,
                 const char* mode_name,
                 const PlotExtent& extent, const FieldMapLayout& layout, const AxisUnit& unit) {
  char inductance[kCellCapacity] = "not finite";
  if (std::isfinite(self)) format_inductance(self, InductanceText::BY_MAGNITUDE, inductance);
  char turns_text[32];
  std::snprintf(turns_text, sizeof turns_text, "%g", turns);
  svg.begin_title(layout.left, 24.0);
  svg.escaped(coil.name);
  svg.markup(": %s turns, SELF ", turns_text);
  svg.escaped(inductance);
  if (*mode_name != '\0') svg.markup(" (%s)", mode_name);
  svg.end_title();
  char region[200];
  std::snprintf(region, sizeof region,
                "|B| per ampere (colours) and lines of B; r 0 to %g %s, z %g to %g %s",
                std::fabs(extent.r_max) / unit.metres, unit.label, extent.z_min / unit.metres,
                extent.z_max / unit.metres, unit.label);
  TextStyle subtitle;
  subtitle.size = 12.0;
  subtitle.fill = "#444444";
  svg.text(layout.left, 44.0, region, subtitle);
}

}  // namespace

AxisUnit axis_unit_for(const Model& model, const PlotExtent& extent) {
  if (std::strcmp(model.default_unit.label, kInchLabel) == 0) return {kInchToMetre, "in"};
  const double largest = std::max({std::fabs(extent.r_max), std::fabs(extent.z_min),
                                   std::fabs(extent.z_max)});
  if (largest < 1.0) return {kMillimetreToMetre, "mm"};
  return {1.0, "m"};
}

FieldMapLayout field_map_layout(const PlotExtent& extent) {
  FieldMapLayout layout;
  layout.z_lo = std::min(extent.z_min, extent.z_max);
  layout.z_hi = std::max(extent.z_min, extent.z_max);
  layout.r_hi = std::fabs(extent.r_max - extent.r_min);
  layout.pixels_per_metre = std::min(kMaxPlotWidth / (layout.z_hi - layout.z_lo),
                                     kMaxPlotHeight / (2 * layout.r_hi));
  layout.plot_width = (layout.z_hi - layout.z_lo) * layout.pixels_per_metre;
  layout.plot_height = 2 * layout.r_hi * layout.pixels_per_metre;
  layout.left = kMarginLeft;
  layout.top = kMarginTop;
  layout.axis_y = layout.top + layout.plot_height / 2;
  layout.page_width = std::max(kMinPageWidth, layout.left + layout.plot_width + kMarginRight);
  layout.page_height =
      layout.top + std::max(layout.plot_height, kMinColourBarHeight) + kMarginBottom;
  return layout;
}

void run_field_map(Evaluator& evaluator, Coil& coil, std::FILE* out,
                   const ChunkRunner& runner, StepWatch& watch, const char* mode_name) {
  const RingFieldRegion region = ring_field_region(evaluator, coil);
  const PlotExtent& extent = region.extent;
  const std::vector<CoilRing>& rings = region.rings;
  const double conductor = evaluator.evaluate_length(coil.conductor);
  const double turns = evaluator.evaluate(coil.turns);
  const std::vector<OutlineChord> outlines = coil_outlines(evaluator);
  const FieldMapLayout layout = field_map_layout(extent);
  // SELF before the nodes, so that the last thing computed is the nodes'
  // sum, whose steps end a run asked to stop.
  const double self = coil_self_inductance(evaluator, coil);
  const FieldNodes nodes = sample_field(rings, layout, runner, watch);
  const ColourScale scale = colour_scale(rings, nodes);
  const AxisUnit unit = axis_unit_for(evaluator.model(), extent);
  watch.before_output();

  SvgDocument svg(out, layout.page_width, layout.page_height);
  write_title(svg, coil, turns, self, mode_name, extent, layout, unit);
  svg.markup("<defs><clipPath id=\"plot-area\"><rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" "
             "height=\"%.2f\"/></clipPath></defs>\n",
             layout.left, layout.top, layout.plot_width, layout.plot_height);
  svg.begin_group("clip-path=\"url(#plot-area)\"");
  const NodeGrid& m = nodes.magnitude;
  const NodeToPage page = {layout.left, layout.plot_width / (m.columns - 1), layout.axis_y,
                           -(layout.plot_height / 2) / (m.rows - 1)};
  // The upper half once; the lower half is its mirror image.
  svg.begin_group("id=\"upper-half\"");
  write_colour_cells(svg, nodes, scale, page);
  write_flux_lines(svg, nodes, page);
  write_other_outlines(svg, evaluator, coil, outlines, layout);
  write_winding(svg, rings, conductor, layout);
  svg.end_group();
  svg.markup("<use xlink:href=\"#upper-half\" class=\"lower-half\" "
             "transform=\"matrix(1 0 0 -1 0 %.2f)\"/>\n",
             2 * layout.axis_y);
  svg.line(layout.left, layout.axis_y, layout.left + layout.plot_width, layout.axis_y, "#ffffff",
           1.0, " class=\"coil-axis\" stroke-dasharray=\"12 4 2 4\"");
  svg.end_group();
  svg.rect(layout.left, layout.top, layout.plot_width, layout.plot_height, "none",
           " class=\"frame\" stroke=\"#222222\" stroke-width=\"1\"");
  write_axes(svg, layout, unit);
  write_colour_bar(svg, scale, layout);
  svg.finish();
}

void SvgFieldMap::write_field(const FieldRun& run) {
  run.watch.set_unit("points");
  run_field_map(run.evaluator, run.coil, out_, run.runner, run.watch, run.mode_name);
}

}  // namespace ulvo
