/*
 * Gathers the points of a sweep, a SOLVE or an optimisation row by row and writes nothing until
 * end_rows, because the page height and the axes depend on all of them. begin_rows must come
 * first: it sorts the columns into those that show a range and those that get a panel, and the
 * panels set the shape of each line's data. write_row and combination_scored then add points to
 * the line of their outer range values. end_rows chooses between bars for one row and stacked
 * panels, which share one x axis.
 */
#include "plot/sweep_chart.h"

#include <algorithm>
#include <cmath>

#include "model/cell_text.h"
#include "model/error.h"
#include "plot/chart_parts.h"
#include "plot/svg_axes.h"
#include "plot/svg_document.h"

namespace ulvo {

namespace {

constexpr double kPageWidth = 960.0;
constexpr double kLeft = 96.0;
constexpr double kRightBare = 36.0;
// Room for the legend and the chosen row. It narrows the plot from 960 - 96 - 36 = 828 to 960 - 96
// - 250 = 614.
constexpr double kRightWithSide = 250.0;
constexpr double kTop = 56.0;
constexpr double kPanelHeight = 150.0;
constexpr double kPanelGap = 26.0;
constexpr double kBottom = 64.0;
// The bar takes 16 from 4 below the row's top and its axis lies at 22, which leaves 24 for ticks
// and numbers.
constexpr double kBarRowHeight = 46.0;
// Definitions inside definitions are followed this deep, no deeper.
constexpr int kMaxDefinitionDepth = 200;

// The unit a column's values are drawn in: its suffix without the blanks
// about it.
std::string suffix_of(const Column& column) {
  // The text's length comes from column_suffix's result, not from a terminator. A suffix of blanks
  // alone gives "", which axis_label takes as no unit.
  char text[kCellCapacity];
  const std::string suffix(text, std::size_t(column_suffix(column, text)));
  const auto first = suffix.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = suffix.find_last_not_of(' ');
  return suffix.substr(first, last - first + 1);
}

// A combination's line is that of its slower ranges' values; its place
// along the x axis the innermost range's value.
std::vector<double> outer_range_values(std::span<const double> range_values) {
  // Values 1, 2, 3 give the key (1, 2), with 3 left as the place along x. Without ranges the key
  // is empty, and the test keeps end() - 1 from stepping before the beginning.
  return {range_values.begin(), range_values.empty() ? range_values.end() : range_values.end() - 1};
}
double innermost_range_value(std::span<const double> range_values) {
  return range_values.empty() ? 0.0 : range_values.back();
}

// A cell's text as it is written beside the chart, without the blanks that
// pad it to its column's width.
std::string without_leading_blanks(std::string text) {
  // For a text of blanks alone the search gives npos, which min() turns into the full size, so
  // everything is erased.
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

std::string format_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// Follows a chain of definitions, one per turn. A column counts as showing a range only if, after
// an optional leading unit node, a single node remains; a second one means a computed value. The
// depth limit ends definitions that lead back to themselves with -1.
int range_shown_by(const Model& model, const ExprNode* expr) {
  for (int depth = 0; depth < kMaxDefinitionDepth && expr != nullptr; ++depth) {
    if (expr->kind == NODE_UNIT) expr = expr->next;
    if (expr == nullptr || expr->next != nullptr) return -1;
    if (expr->kind == NODE_RANGE) {
      int index = 0;
      for (const Range& range : model.ranges) {
        // Compared by address, so two ranges with the same values stay distinct.
        if (&range == expr->payload.range) return index;
        ++index;
      }
      return -1;
    }
    if (expr->kind != NODE_SYMBOL) return -1;
    expr = expr->payload.symbol->expr;
  }
  return -1;
}

SweepChart::SweepChart(const Model& model, std::FILE* out, bool headings)
    : model_(model), out_(out), headings_(headings) {
  int index = 0;
  for (const Range& range : model.ranges) {
    // Without a SOLVE the solve range is null, which no address equals, so every range is kept.
    if (&range != model.solve_range) chart_ranges_.push_back(index);
    ++index;
  }
  range_values_.resize(chart_ranges_.size());
}

void SweepChart::begin_rows(const std::deque<Column>& columns) {
  optimisation_ = model_.maximise_expr != nullptr || model_.minimise_expr != nullptr;
  for (const Column& column : columns) {
    ChartColumn chart_column;
    chart_column.heading = column.heading;
    chart_column.inductance = column.printer == CellPrinter::INDUCTANCE;
    chart_column.unit = chart_column.inductance ? "H" : suffix_of(column);
    const int shown = range_shown_by(model_, column.expr);
    // The place is a position in chart_ranges_, not in the model's list: with ranges 0, 1, 2 and
    // range 1 solved, the list is {0, 2} and a column showing range 2 gets 1. A shown range that
    // is absent from the list is the solved one, and the first such column is remembered.
    const auto place = std::find(chart_ranges_.begin(), chart_ranges_.end(), shown);
    if (shown >= 0 && place != chart_ranges_.end())
      chart_column.range = int(place - chart_ranges_.begin());
    else if (shown >= 0 && solved_column_ < 0)
      solved_column_ = int(columns_.size());
    // The solved column also lands here, since its range stays -1, and so gets a panel.
    if (chart_column.range < 0) panels_.push_back(int(columns_.size()));
    columns_.push_back(chart_column);
  }
}

// Looks only at the last line, so rows with equal outer values must arrive one after another, as
// they do when the innermost range changes fastest. Outer values 1, 1, 2 make two lines. The
// reference holds only until the next line is added, which may move the vector's elements.
SweepChart::Line& SweepChart::line_for(std::span<const double> range_values) {
  const std::vector<double> key = outer_range_values(range_values);
  if (lines_.empty() || lines_.back().key != key) {
    if (lines_.size() == std::size_t(kMaxChartLines))
      fatal_error("-svg draws at most %d lines, one per value of the outer ranges: "
                  "use fewer, or a table (SHOW)\n",
                  kMaxChartLines);
    Line line;
    line.key = key;
    // An optimisation keeps one list, the objective; otherwise there is one list per entry of
    // panels_, in the same order.
    line.values.resize(optimisation_ ? 1 : panels_.size());
    lines_.push_back(std::move(line));
  }
  return lines_.back();
}

// The range values are read from the model, not from the row, so this must run while the ranges
// still hold the values the row was computed with. Cells are looked up by column index and must
// match the columns given to begin_rows.
void SweepChart::write_row(const ResultRow& row) {
  std::size_t k = 0;
  for (int index : chart_ranges_) range_values_[k++] = model_.ranges[std::size_t(index)].value;
  Line& line = line_for(range_values_);
  line.x.push_back(innermost_range_value(range_values_));
  for (std::size_t p = 0; p < panels_.size(); ++p)
    line.values[p].push_back(row.cells[std::size_t(panels_[p])].value);
  // Only the first row's cells are kept, for the bars of a one-row table.
  if (rows_++ == 0) {
    for (const ResultCell& cell : row.cells) {
      first_values_.push_back(cell.value);
      first_texts_.emplace_back(cell.text, std::size_t(cell.length));
    }
  }
}

void SweepChart::combination_scored(const ScoredCombination& combination) {
  Line& line = line_for(combination.range_values);
  line.x.push_back(innermost_range_value(combination.range_values));
  line.values[0].push_back(combination.objective);
  // Counted as rows so that end_rows can tell an optimisation with no combinations.
  ++rows_;
}

void SweepChart::write_chosen_row(const ResultRow& row, const ScoredCombination& chosen) {
  chosen_found_ = true;
  for (const ResultCell& cell : row.cells) chosen_texts_.emplace_back(cell.text, std::size_t(cell.length));
  chosen_x_ = innermost_range_value(chosen.range_values);
  chosen_objective_ = chosen.objective;
  // Builds a text such as "a is at its first value; b has only one value". An end that is both
  // first and last means a single value, so that case is tested before the other two.
  for (const RangeEnd& end : chosen.range_ends) {
    if (!range_end_note_.empty()) range_end_note_ += "; ";
    range_end_note_ += std::string(end.range) +
                       (end.first && end.last ? " has only one value"
                        : end.first           ? " is at its first value"
                                              : " is at its last value");
  }
  if (!range_end_note_.empty())
    range_end_note_ = "The choice lies on a range's end (" + range_end_note_ +
                      "): the optimum may lie beyond.";
  const std::vector<double> key = outer_range_values(chosen.range_values);
  for (std::size_t l = 0; l < lines_.size(); ++l)
    if (lines_[l].key == key) chosen_line_ = l;
}

// `range` is a position in chart_ranges_. The first column that shows the range lends its heading;
// with headings off, or no such column, the range's line in the input names it.
std::string SweepChart::range_name(int range) const {
  if (headings_) {
    for (const ChartColumn& column : columns_)
      if (column.range == range) return column.heading;
  }
  const int line = model_.ranges[std::size_t(chart_ranges_[std::size_t(range)])].line;
  return "range on line " + std::to_string(line);
}

std::string SweepChart::line_label(const Line& line) const {
  std::string label;
  // The key leaves out the innermost range, so its k-th value belongs to the k-th entry of
  // chart_ranges_. The result reads like "a = 1, b = 2".
  for (std::size_t k = 0; k < line.key.size(); ++k) {
    if (!label.empty()) label += ", ";
    label += range_name(int(k)) + " = " + format_number(line.key[k]);
  }
  return label;
}

// Gives "Length (mm)", only "(mm)" without a heading, or only the heading without a unit. The
// prefix applies to inductances alone: "µ" makes "µH".
std::string SweepChart::axis_label(const ChartColumn& column, const char* prefix) const {
  std::string unit = column.inductance ? std::string(prefix) + "H" : column.unit;
  std::string label = headings_ ? column.heading : "";
  if (!unit.empty()) label += (label.empty() ? "(" : " (") + unit + ")";
  return label;
}

void SweepChart::end_rows() {
  if (rows_ == 0) fatal_error("the table has no rows to draw\n");
  // Comes before the one-row case because the bars need the cells that write_row stores, while a
  // scored combination brings only its objective.
  if (optimisation_) {
    draw_panels(model_.maximise_expr != nullptr ? "MAXIMISE: the objective of every combination"
                                                : "MINIMISE: the objective of every combination");
    return;
  }
  const std::string solved =
      model_.solve_symbol != nullptr ? std::string("SOLVE by ") + model_.solve_symbol->name : "";
  // Comes before the two checks below, so a single row can be drawn even if it has no range, or no
  // column besides ranges.
  if (rows_ == 1) {
    draw_bars(solved.empty() ? "Results: one row" : solved + ": the crossing (bold)");
    return;
  }
  if (panels_.empty())
    fatal_error("the table has no column to draw beside its ranges\n");
  if (chart_ranges_.empty())
    fatal_error("the table has no range to draw its rows against\n");
  std::string title = (solved.empty() ? "Sweep of " : solved + " (ringed) against ") +
                      range_name(int(chart_ranges_.size()) - 1) + ": " +
                      std::to_string(rows_) + " rows";
  draw_panels(title.c_str());
}

SweepChart::PanelLayout SweepChart::panel_layout() const {
  PanelLayout layout;
  layout.panel_count = optimisation_ ? 1 : panels_.size();
  const bool side = lines_.size() > 1 || optimisation_;
  const double right = side ? kRightWithSide : kRightBare;
  layout.plot_width = kPageWidth - kLeft - right;
  const double side_rows = optimisation_ ? double(lines_.size() + chosen_texts_.size() + 3) : 0.0;
  // The taller of the panels and the text beside them decides. In a sweep with two panels and 40
  // lines, the panels need 56 + 2 * 176 + 64 = 472 and the legend 56 + 640 + 64 = 760, so the page
  // is 760 high.
  layout.height = std::max(kTop + layout.panel_count * (kPanelHeight + kPanelGap) + kBottom,
                           kTop + 16.0 * (double(lines_.size()) + side_rows) + kBottom);
  // The objective's one panel takes the whole height the text beside needs.
  layout.panel_height =
      optimisation_ ? layout.height - kTop - kPanelGap - kBottom : kPanelHeight;
  return layout;
}

std::vector<double> SweepChart::all_x() const {
  std::vector<double> xs;
  for (const Line& line : lines_) xs.insert(xs.end(), line.x.begin(), line.x.end());
  return xs;
}

std::string SweepChart::x_label() const {
  const int x_range = int(chart_ranges_.size()) - 1;
  std::string label = x_range < 0 ? "" : range_name(x_range);
  // Replaces the bare name by heading and unit. The prefix is empty because the x axis numbers are
  // not divided, so an inductance is labelled in plain H.
  for (const ChartColumn& column : columns_)
    if (x_range >= 0 && column.range == x_range && headings_) {
      label = axis_label(column, "");
      break;
    }
  return label;
}

void SweepChart::draw_panel(SvgDocument& svg, std::size_t p, const PanelLayout& layout,
                            const XAxis& x) const {
  // Each panel starts 176 below the one before: 56, 232, 408 and so on in a sweep.
  const double top = kTop + double(p) * (layout.panel_height + kPanelGap);
  const double bottom = top + layout.panel_height;
  std::vector<double> values;
  for (const Line& line : lines_) values.insert(values.end(), line.values[p].begin(), line.values[p].end());
  // Has no unit and is no inductance, so the objective's axis shows only the optimisation's text
  // and undivided numbers.
  ChartColumn objective;
  objective.heading = model_.optimisation_text;
  const ChartColumn& column = optimisation_ ? objective : columns_[std::size_t(panels_[p])];
  // The factor changes only the tick numbers and the unit; points are placed by their raw values.
  // A largest value of 0.00015 H gives micro, and the ticks count up to about 150.
  const SiPrefix prefix =
      column.inductance ? si_prefix_for(largest_magnitude(values)) : SiPrefix{1.0, ""};
  const ValueAxis y_axis = fit_value_axis(values, bottom, top, 4, false);
  const bool drawable = x.axis.drawable && y_axis.drawable;
  svg.markup("<g class=\"panel\">\n");
  svg.rect(kLeft, top, layout.plot_width, layout.panel_height, "#fbfbfb",
           " stroke=\"#bbbbbb\" stroke-width=\"0.8\"");
  AxisStyle x_style;
  // The x axis is shared, so only the lowest panel writes its numbers and label; the grid lines
  // run through all of them.
  x_style.numbers = p + 1 == layout.panel_count;
  x_style.label = p + 1 == layout.panel_count ? x.label.c_str() : "";
  x_style.grid = true;
  x_style.grid_length = layout.panel_height;
  draw_bottom_axis(svg, x.axis.scale, x.axis.step, bottom, x_style);
  AxisStyle y_style;
  // Kept in a named string because the style holds only a pointer, which must stay valid until the
  // axis is drawn.
  const std::string y_label = axis_label(column, prefix.symbol);
  y_style.label = y_label.c_str();
  y_style.divide_by = prefix.factor;
  y_style.grid = true;
  y_style.grid_length = layout.plot_width;
  draw_side_axis(svg, y_axis.scale, y_axis.step, kLeft, true, y_style);
  for (std::size_t l = 0; l < lines_.size() && drawable; ++l) {
    draw_data_line(svg, x.axis.scale, y_axis.scale, lines_[l].x, lines_[l].values[p], int(l),
                   "data-line");
    if (x.markers)
      draw_markers(svg, x.axis.scale, y_axis.scale, lines_[l].x, lines_[l].values[p], int(l));
  }
  const char* note = nullptr;
  // This case is tested first, so a panel without a single finite value gets this note rather than
  // the one about the axis.
  if (std::none_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }))
    note = "no finite values";
  else if (!drawable)
    note = kUndrawableAxisNote;
  if (note != nullptr) {
    TextStyle note_style;
    note_style.size = 12.0;
    note_style.anchor = TextAnchor::MIDDLE;
    note_style.fill = "#888888";
    svg.text(kLeft + layout.plot_width / 2, top + layout.panel_height / 2, note, note_style);
  }
  // The first test also guards the lookup: in an optimisation p counts the objective's panel and
  // is no index into panels_.
  if (!optimisation_ && panels_[p] == solved_column_ && drawable) {
    for (const Line& line : lines_)
      for (std::size_t i = 0; i < line.x.size(); ++i)
        if (std::isfinite(line.x[i]) && std::isfinite(line.values[p][i]))
          svg.circle(x.axis.scale.pixel(line.x[i]), y_axis.scale.pixel(line.values[p][i]), 7.0,
                     "class=\"solution\" fill=\"none\" stroke=\"#d00000\" stroke-width=\"2.5\"");
  }
  if (optimisation_ && chosen_found_ && drawable && std::isfinite(chosen_x_) &&
      std::isfinite(chosen_objective_)) {
    svg.circle(x.axis.scale.pixel(chosen_x_), y_axis.scale.pixel(chosen_objective_), 7.0,
               "class=\"optimum\" fill=\"none\" stroke=\"#d00000\" stroke-width=\"2.5\"");
  }
  svg.markup("</g>\n");
}

double SweepChart::draw_legend_beside(SvgDocument& svg, double x, double y) const {
  if (lines_.size() <= 1) return y;
  std::vector<std::string> labels;
  for (const Line& line : lines_) labels.push_back(line_label(line));
  draw_legend(svg, x, y, labels);
  // 16 for each entry and 16 as a gap: three lines from y = 64 put the next text at 64 + 48 + 16 =
  // 128.
  return y + 16.0 * double(lines_.size()) + 16.0;
}

void SweepChart::draw_chosen_row(SvgDocument& svg, double x, double y) const {
  if (!optimisation_ || !chosen_found_) return;
  svg.markup("<g class=\"chosen-row\">\n");
  TextStyle bold;
  bold.size = 12.0;
  bold.bold = true;
  bold.fill = "#d00000";
  svg.text(x, y, "chosen (ringed):", bold);
  TextStyle plain;
  plain.size = 12.0;
  for (std::size_t c = 0; c < chosen_texts_.size(); ++c) {
    // The texts lie in column order, so index c also finds the heading. Each entry moves y down
    // first, which keeps the red line above on its own.
    y += 16.0;
    std::string text = without_leading_blanks(chosen_texts_[c]);
    if (headings_) text = columns_[c].heading + ": " + text;
    svg.text(x, y, text.c_str(), plain);
  }
  svg.markup("</g>\n");
}

void SweepChart::draw_panels(const char* title) {
  // The layout must be settled before the document is opened, because the opening element already
  // carries the page height.
  const PanelLayout layout = panel_layout();
  SvgDocument svg(out_, kPageWidth, layout.height);
  TextStyle title_style;
  title_style.size = 16.0;
  title_style.bold = true;
  svg.text(kLeft, 28.0, title, title_style);
  if (!range_end_note_.empty()) {
    TextStyle note_style;
    note_style.size = 12.0;
    note_style.fill = "#d00000";
    svg.markup("<g class=\"range-end\">\n");
    svg.text(kLeft, 46.0, range_end_note_.c_str(), note_style);
    svg.markup("</g>\n");
  }

  const std::vector<double> xs = all_x();
  XAxis x;
  x.axis = fit_value_axis(xs, kLeft, kLeft + layout.plot_width, 8, false);
  x.label = x_label();
  // A whole-number average per line: 122 points on three lines give 40 and are marked, 123 give 41
  // and are not. There is at least one line here, since end_rows stops at zero rows.
  x.markers = xs.size() / lines_.size() <= 40;
  for (std::size_t p = 0; p < layout.panel_count; ++p) draw_panel(svg, p, layout, x);

  const double side_x = kLeft + layout.plot_width + 24.0;
  const double side_y = draw_legend_beside(svg, side_x, kTop + 8.0);
  draw_chosen_row(svg, side_x, side_y);
  svg.finish();
}

void SweepChart::draw_bars(const std::string& title) {
  // The 220 is room for the labels left of the bars: they start at 316 and may run for 608.
  const double plot_width = kPageWidth - kLeft - 220.0 - kRightBare;
  const double bar_left = kLeft + 220.0;
  const double height = kTop + kBarRowHeight * double(columns_.size()) + kBottom;
  SvgDocument svg(out_, kPageWidth, height);
  TextStyle title_style;
  title_style.size = 16.0;
  title_style.bold = true;
  svg.text(kLeft, 28.0, title.c_str(), title_style);
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const double top = kTop + kBarRowHeight * double(c);
    const double value = first_values_[c];
    const SiPrefix prefix = columns_[c].inductance ? si_prefix_for(std::fabs(value)) : SiPrefix{1.0, ""};
    // Each column gets an axis of its own, because units and sizes differ from one to the next.
    const ValueAxis axis = fit_value_axis({value}, bar_left, bar_left + plot_width, 4, true);
    svg.markup("<g class=\"bar-row\">\n");
    TextStyle label;
    label.size = 12.0;
    label.anchor = TextAnchor::END;
    const std::string text = axis_label(columns_[c], prefix.symbol);
    svg.text(bar_left - 10.0, top + 16.0, text.c_str(), label);
    const bool drawn = std::isfinite(value) && axis.drawable;
    if (drawn) {
      const double x0 = axis.scale.pixel(0.0), x1 = axis.scale.pixel(value);
      // The bar spans zero to the value. A negative value lies left of zero, hence the minimum and
      // the absolute width, as SVG allows no negative width.
      svg.rect(std::min(x0, x1), top + 4.0, std::fabs(x1 - x0), 16.0, line_colour(int(c)),
               " class=\"bar\"");
    }
    TextStyle value_style;
    value_style.size = 11.0;
    if (int(c) == solved_column_) {
      value_style.bold = true;
      value_style.fill = "#d00000";
    }
    const std::string shown = without_leading_blanks(first_texts_[c]);
    // The number stands 6 to the right of the bar's right end, which is zero for a negative value.
    // Without a bar it stands beside zero's position.
    svg.text(std::max(axis.scale.pixel(0.0), drawn ? axis.scale.pixel(value) : 0.0) + 6.0,
             top + 16.0, shown.c_str(), value_style);
    if (std::isfinite(value) && !axis.drawable) {
      TextStyle note;
      note.size = 11.0;
      note.anchor = TextAnchor::MIDDLE;
      note.fill = "#888888";
      svg.text(bar_left + plot_width / 2, top + 16.0, kUndrawableAxisNote, note);
    }
    AxisStyle style;
    // The ticks and the label use the prefixed unit, while the number beside the bar stays as the
    // table printed it.
    style.divide_by = prefix.factor;
    draw_bottom_axis(svg, axis.scale, axis.step, top + 22.0, style);
    svg.markup("</g>\n");
  }
  svg.finish();
}

}  // namespace ulvo
