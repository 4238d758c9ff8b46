// A row sink that keeps the rows instead of writing them: the columns'
// headings and kinds, and every row's values at full precision, for
// programs that embed ulvo and want numbers rather than text.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "model/row_sink.h"

namespace ulvo {

struct CollectedColumn {
  std::string heading;
  bool inductance = false;  // henries (the column's printer is the inductance one)
};

struct CollectedRows {
  std::vector<CollectedColumn> columns;
  std::size_t width = 0;  // values in a row, one per column
  // Row after row, each of `width` values.
  std::vector<double> values;
  std::size_t row_count = 0;
  // An optimisation's goal ("maximum" or "minimum", "" for any other run)
  // and its chosen row: its number (from 1) and objective, when it has one.
  std::string goal;
  bool chosen = false;
  std::size_t chosen_row = 0;
  double chosen_objective = 0.0;

  void add_row(const double* row_values) {
    values.insert(values.end(), row_values, row_values + width);
    ++row_count;
  }
};

class CollectingRowSink : public RowSink {
 public:
  explicit CollectingRowSink(CollectedRows& rows) : rows_(rows) {}

  void begin_rows(const std::deque<Column>& columns) override;
  void write_row(const ResultRow& row) override;
  void write_chosen_row(const ResultRow& row, const ScoredCombination& chosen) override;
  void end_rows() override {}

 private:
  CollectedRows& rows_;
  std::vector<double> row_;  // reused between rows
};

}  // namespace ulvo
