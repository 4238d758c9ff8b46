// The turn profile as an SVG chart: each turn's dV as a bar on the left
// axis, the running total V as a line on the right axis, against the turn
// number. Keeps the numbers it plots and draws the chart once the rows are
// all in.
#pragma once

#include <cstdio>
#include <deque>
#include <vector>

#include "model/records.h"
#include "model/row_sink.h"
#include "plot/chart_parts.h"
#include "plot/svg_axes.h"
#include "plot/svg_document.h"

namespace ulvo {

// A row sink of the profile's columns (coil/profile_rows.h): the turn, dV
// and V of each row.
class ProfileChart : public RowSink {
 public:
  ProfileChart(std::FILE* out, const Coil& profiled, const Coil& source);
  void begin_rows(const std::deque<Column>& columns) override;
  void write_row(const ResultRow& row) override;
  // Draws the chart; a profile of no rows is refused.
  void end_rows() override;

 private:
  // Where the turns, dV and V fall on the page.
  struct ProfileAxes {
    LinearScale x;
    ValueAxis bars, line;
    double bar_width;
  };
  void write_title(SvgDocument& svg) const;
  ProfileAxes write_axes(SvgDocument& svg) const;
  void write_bars(SvgDocument& svg, const ProfileAxes& axes) const;
  void write_running_total(SvgDocument& svg, const ProfileAxes& axes) const;

  std::FILE* out_;
  const Coil& profiled_;
  const Coil& source_;
  std::vector<double> turns_;
  std::vector<double> turn_mutuals_;
  std::vector<double> running_totals_;
};

}  // namespace ulvo
