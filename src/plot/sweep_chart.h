// The results of a sweep as an SVG chart: a row sink (model/row_sink.h)
// that keeps the plot data of every row and draws the chart when the rows
// end. The x axis is the innermost (fastest-changing) range; every column
// that does not just show a range gets a panel of its own, stacked with the
// x axis shared; each combination of the slower ranges is one line. A table
// of one row is a labelled bar per column; a MAXIMISE or MINIMISE run draws
// the objective of every combination and marks the chosen one, with the
// chosen row written beside the chart; a SOLVE run draws one point per
// combination of the other ranges and rings the solved range's values.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/row_sink.h"
#include "plot/chart_parts.h"
#include "plot/svg_document.h"

namespace ulvo {

// The range whose value a column shows as it stands (its expression, unit
// aside, is that range or a definition that is), as an index into the
// range list; -1 for any other column.
int range_shown_by(const Model& model, const ExprNode* expr);

class SweepChart : public RowSink {
 public:
  // `headings`: whether column headings label the axes and the legend
  // (off with -heading). Reads the ranges' current values for every row.
  SweepChart(const Model& model, std::FILE* out, bool headings);

  void begin_rows(const std::deque<Column>& columns) override;
  void write_row(const ResultRow& row) override;
  void combination_scored(const ScoredCombination& combination) override;
  void write_chosen_row(const ResultRow& row, const ScoredCombination& chosen) override;
  void end_rows() override;

 private:
  struct ChartColumn {
    std::string heading;
    std::string unit;  // the format's suffix, or "" (inductances: "H")
    bool inductance = false;
    int range = -1;    // the range it shows, or -1
  };
  // One line: a combination of the slower ranges' values.
  struct Line {
    std::vector<double> key;
    std::vector<double> x;
    std::vector<std::vector<double>> values;  // by panel
  };

  Line& line_for(std::span<const double> range_values);
  std::string range_name(int range) const;
  std::string line_label(const Line& line) const;
  std::string axis_label(const ChartColumn& column, const char* prefix) const;
  // The page of a chart of panels: how many, the width of each plot, the
  // page's height.
  struct PanelLayout {
    std::size_t panel_count = 0;
    double plot_width = 0.0;
    double height = 0.0;
    double panel_height = 0.0;  // of each panel
  };
  // The x axis every panel shares, with its label, and whether the points
  // are few enough to be marked.
  struct XAxis {
    ValueAxis axis;
    std::string label;
    bool markers = false;
  };
  PanelLayout panel_layout() const;
  std::vector<double> all_x() const;
  std::string x_label() const;
  void draw_panel(SvgDocument& svg, std::size_t panel, const PanelLayout& layout,
                  const XAxis& x) const;
  // The legend of the lines, when there are several, from (x, y) down;
  // returns where the next text beside the chart goes.
  double draw_legend_beside(SvgDocument& svg, double x, double y) const;
  // An optimisation's chosen row, from (x, y) down.
  void draw_chosen_row(SvgDocument& svg, double x, double y) const;
  void draw_panels(const char* title);
  void draw_bars(const std::string& title);

  const Model& model_;
  std::FILE* out_;
  bool headings_;
  std::vector<ChartColumn> columns_;
  std::vector<int> panels_;  // indices into columns_
  std::vector<Line> lines_;
  std::size_t rows_ = 0;
  std::vector<double> range_values_;
  // The ranges the rows go over, as indices into the range list: all of
  // them, except the solved range of a SOLVE (its value is what each row
  // finds, so its column is drawn as a panel, every point ringed). A
  // ChartColumn's range and a line's key count in this list.
  std::vector<int> chart_ranges_;
  int solved_column_ = -1;
  // The first row's cells (a one-row table draws them as bars) and the
  // chosen row of an optimisation.
  std::vector<double> first_values_;
  std::vector<std::string> first_texts_;
  bool optimisation_ = false;
  bool chosen_found_ = false;
  std::vector<std::string> chosen_texts_;
  double chosen_x_ = 0.0;
  double chosen_objective_ = 0.0;
  std::size_t chosen_line_ = 0;
  // Where the chosen combination lies on a range's first or last value.
  std::string range_end_note_;
};

}  // namespace ulvo
