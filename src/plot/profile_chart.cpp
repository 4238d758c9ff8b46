/*
 * Collects a profile's rows as numbers and draws them as one SVG page when the last row is in.
 * write_row fills three vectors that run in step, so one index names one turn in all of them.
 * end_rows does all the drawing: title, axes, bars, then the line. write_axes must come before the
 * other two, because it returns the scales that place their values on the page.
 */
#include "plot/profile_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/error.h"
#include "plot/chart_parts.h"
#include "plot/svg_axes.h"
#include "plot/svg_document.h"

namespace ulvo {

namespace {

// The margins leave a plot area 704 wide and 340 high; the right one is wide because V's axis and
// label stand in it.
constexpr double kPageWidth = 900.0;
constexpr double kPageHeight = 470.0;
constexpr double kLeft = 96.0;
constexpr double kRight = 100.0;
constexpr double kTop = 60.0;
constexpr double kBottom = 70.0;
constexpr const char* kBarColour = "#56b4e9";
constexpr const char* kLineColour = "#d55e00";

}  // namespace

ProfileChart::ProfileChart(std::FILE* out, const Coil& profiled, const Coil& source)
    : out_(out), profiled_(profiled), source_(source) {}

// The headings are not used: write_row takes its cells by position.
void ProfileChart::begin_rows(const std::deque<Column>& columns) { (void)columns; }

void ProfileChart::write_row(const ResultRow& row) {
  turns_.push_back(row.cells[0].value);
  turn_mutuals_.push_back(row.cells[1].value);
  running_totals_.push_back(row.cells[2].value);
}

// The check for no rows has to come first, since write_axes reads the first and last turn. SVG
// paints in document order, so the axes with their background and grid come before the bars, and
// the line lies on top.
void ProfileChart::end_rows() {
  if (turns_.empty()) fatal_error("the profile has no turns to draw\n");
  SvgDocument svg(out_, kPageWidth, kPageHeight);
  write_title(svg);
  const ProfileAxes axes = write_axes(svg);
  write_bars(svg, axes);
  write_running_total(svg, axes);
  svg.finish();
}

// The coil names do not go through markup(), which takes a printf format: a percent sign in a name
// would be read as a conversion.
void ProfileChart::write_title(SvgDocument& svg) const {
  svg.begin_title(kLeft, 28.0);
  svg.markup("Turn profile of ");
  svg.escaped(profiled_.name);
  svg.markup(" from ");
  svg.escaped(source_.name);
  svg.end_title();
  TextStyle subtitle;
  subtitle.size = 12.0;
  subtitle.fill = "#444444";
  svg.text(kLeft, 46.0,
           "dV: each turn's mutual inductance with the source (bars); V: the running total (line)",
           subtitle);
}

// The plot area, the turn axis below it, dV's axis on the left and V's on
// the right.
ProfileChart::ProfileAxes ProfileChart::write_axes(SvgDocument& svg) const {
  const double plot_width = kPageWidth - kLeft - kRight;
  const double bottom = kPageHeight - kBottom;
  // Bars sit on the turn numbers, so the axis reaches half a turn beyond
  // the first and the last.
  const double first = turns_.front() - 0.5, last = turns_.back() + 0.5;
  // The turns must arrive in ascending order for the span to be positive. Ten turns 1 to 10 span
  // 0.5 to 10.5, so a bar is 0.8 * 704 / 10 = 56.32 wide; the floor of 0.5 takes over from 1127
  // consecutive turns on.
  ProfileAxes axes{{first, last, kLeft, kLeft + plot_width},
                   fit_value_axis(turn_mutuals_, bottom, kTop, 5, true),
                   fit_value_axis(running_totals_, bottom, kTop, 5, true),
                   // Bars a little narrower than a turn, at least a hairline.
                   std::max(0.5, 0.8 * plot_width / (last - first))};
  // Turn numbers are not divided: for three turns nice_step gives 0.5, which is raised to 1.
  const double x_step = std::max(1.0, nice_step(last - first, 10));
  const SiPrefix bar_prefix = si_prefix_for(largest_magnitude(turn_mutuals_));
  const SiPrefix line_prefix = si_prefix_for(largest_magnitude(running_totals_));

  svg.rect(kLeft, kTop, plot_width, bottom - kTop, "#fbfbfb",
           " stroke=\"#bbbbbb\" stroke-width=\"0.8\"");
  AxisStyle x_style;
  x_style.label = "turn";
  draw_bottom_axis(svg, axes.x, x_step, bottom, x_style);
  AxisStyle bar_style;
  // The label is a named string because the style gets its c_str(), which must stay valid until
  // the axis is drawn.
  const std::string bar_label = std::string("dV per turn (") + bar_prefix.symbol + "H)";
  bar_style.label = bar_label.c_str();
  bar_style.divide_by = bar_prefix.factor;
  bar_style.colour = "#1f6f9f";
  bar_style.grid = true;
  bar_style.grid_length = plot_width;
  draw_side_axis(svg, axes.bars.scale, axes.bars.step, kLeft, true, bar_style);
  AxisStyle line_style;
  const std::string line_label = std::string("V, running total (") + line_prefix.symbol + "H)";
  line_style.label = line_label.c_str();
  line_style.divide_by = line_prefix.factor;
  line_style.colour = "#a04000";
  draw_side_axis(svg, axes.line.scale, axes.line.step, kLeft + plot_width, false, line_style);
  return axes;
}

// A bar spans the pixels between zero and its value. For a negative dV the value lies below zero
// on the page, so min() picks the upper edge and fabs() keeps the height from going negative.
void ProfileChart::write_bars(SvgDocument& svg, const ProfileAxes& axes) const {
  svg.begin_group("class=\"turn-bars\" shape-rendering=\"crispEdges\"");
  const double zero = axes.bars.scale.pixel(0.0);
  for (std::size_t k = 0; k < turns_.size(); ++k) {
    // A value that is not finite leaves a gap; the turn keeps its place on the axis.
    if (!std::isfinite(turn_mutuals_[k])) continue;
    const double top = axes.bars.scale.pixel(turn_mutuals_[k]);
    svg.rect(axes.x.pixel(turns_[k]) - axes.bar_width / 2, std::min(top, zero), axes.bar_width,
             std::fabs(zero - top), kBarColour, " class=\"bar\"");
  }
  svg.end_group();
}

void ProfileChart::write_running_total(SvgDocument& svg, const ProfileAxes& axes) const {
  svg.markup("<polyline class=\"running-total\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" "
             "points=\"",
             kLineColour);
  for (std::size_t k = 0; k < turns_.size(); ++k) {
    // A skipped total does not break the line: its neighbours are joined directly.
    if (!std::isfinite(running_totals_[k])) continue;
    svg.markup("%s%.2f,%.2f", k == 0 ? "" : " ", axes.x.pixel(turns_[k]),
               axes.line.scale.pixel(running_totals_[k]));
  }
  svg.markup("\"/>\n");
}

}  // namespace ulvo
