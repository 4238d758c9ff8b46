// The results table (or the turn profile) as one JSON document, every number
// at full precision:
//   {"columns": [{"heading": "A.L", "quantity": "inductance", "unit": "H"},
//                {"heading": "A.R", "quantity": "value", "unit": ""}, ...],
//    "rows": [[1.2345678901234e-05, 0.0421], ...]}
// and, for MAXIMISE and MINIMISE, after the rows the ranges whose chosen
// value is the first or last of their values (the optimum may lie beyond):
//    "range_ends": [{"range": "N", "first": false, "last": true}]
// Written row by row as the rows come, so memory stays the same for any
// number of rows; a run that ends early (an error, a signal) leaves the
// document unclosed, which no JSON reader takes for a whole one.
#pragma once

#include <cstdio>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/row_sink.h"

namespace ulvo {

struct JsonColumn {
  const char* heading;
  bool inductance;  // henries; any other column is a plain value
  const char* unit = "";  // of a plain value, where the column knows it
};

struct JsonRangeEnd {
  std::string range;
  bool first;
  bool last;
};

class JsonTableWriter {
 public:
  explicit JsonTableWriter(std::FILE* out) : out_(out) {}
  void begin_table(std::span<const JsonColumn> columns);
  void write_row(std::span<const double> values);
  void end_table();
  // Closes the document of an optimisation, with its range ends.
  void end_table(std::span<const JsonRangeEnd> range_ends);

 private:
  std::FILE* out_;
  bool first_row_ = true;
};

// The results table as a row sink: the columns' headings and kinds, then
// each row's doubles (the chosen row alone for MAXIMISE and MINIMISE).
class JsonRowSink : public RowSink {
 public:
  explicit JsonRowSink(std::FILE* out) : writer_(out) {}
  void begin_rows(const std::deque<Column>& columns) override;
  void write_row(const ResultRow& row) override;
  void write_chosen_row(const ResultRow& row, const ScoredCombination& chosen) override;
  void end_rows() override;

 private:
  JsonTableWriter writer_;
  bool chosen_ = false;
  std::vector<JsonRangeEnd> range_ends_;
  std::vector<double> values_;
};

}  // namespace ulvo
