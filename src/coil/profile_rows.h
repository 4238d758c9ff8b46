// The rows of a turn profile as an ordinary table: the columns "turn", "dV"
// and "V" (the last two in henries), each row computed whole and handed to a
// row sink (model/row_sink.h), so the table, JSON, chart and collecting sinks
// serve the profile as they serve the results.
#pragma once

#include <deque>

#include "model/records.h"
#include "model/row_sink.h"
#include "model/step_watch.h"

namespace ulvo {

// The profile's three columns. In a table every cell is as wide as its text;
// dV and V are inductances, written "%.3e" in henries in every table format.
const std::deque<Column>& profile_columns();

// Where a calculation hands the profile's rows, in turn order, as they are
// computed: each made into its three cells and written to the sink whole,
// the watch told of each turn after its row.
class ProfileRows {
 public:
  ProfileRows(RowSink& sink, StepWatch& watch) : sink_(sink), watch_(watch) {}
  // The number of rows to come, once the calculation knows it.
  void expect_rows(int count);
  void write_row(int turn, double turn_mutual, double running_total);

 private:
  RowSink& sink_;
  StepWatch& watch_;
  ResultCell cells_[3];
};

}  // namespace ulvo
