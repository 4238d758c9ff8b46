// The results table (or the turn profile) as one JSON document, every number
// at full precision:
//   {"columns": [{"heading": "A.L", "quantity": "inductance", "unit": "H"},
//                {"heading": "A.R", "quantity": "value", "unit": ""}, ...],
//    "rows": [[1.2345678901234e-05, 0.0421], ...]}
// and, for MAXIMISE and MINIMISE, after the rows the ranges whose chosen
// value is the first or last of their values (the optimum may lie beyond),
// and the chosen row's number and objective (the row of -rows' numbering):
//    "range_ends": [{"range": "N", "first": false, "last": true}],
//    "chosen": {"row": 12, "objective": 1.5e-05, "goal": "maximum"}}
// Written row by row as the rows come, so memory stays the same for any
// number of rows; a run that ends early (an error, a signal) leaves the
// document unclosed, which no JSON reader takes for a whole one.
//
// A part of a sweep (-rows) is written so that -merge can write the whole
// run's document or table from the parts: infinities and NaN are strings
// ("inf", "-inf", "nan", "-nan"; json_text.h) instead of null, and an
// optimisation's part lists, before its rows, the objective of each of its
// combinations, one a line, and the row number of the first:
//    "objectives": {"first_row": 12501, "values": [
//     0.0213,
//     "nan"]},
// and any other part says, before its rows, the number of its first row:
//    "first_row": 12501,
#pragma once

#include <cstdint>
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
  // `carried`: infinities and NaN as strings, as a part of a sweep has them.
  explicit JsonTableWriter(std::FILE* out, bool carried = false)
      : out_(out), carried_(carried) {}
  // The columns and the opening of the rows.
  void begin_table(std::span<const JsonColumn> columns);
  // The same in two steps, for the members that come between them.
  void write_columns(std::span<const JsonColumn> columns);
  void begin_rows_member();
  void write_row(std::span<const double> values);
  void end_table();
  // Closes the rows but not the document, for the members that follow them.
  void end_rows_member();
  // The member of the ranges at whose first or last value the chosen row lies.
  void write_range_ends(std::span<const JsonRangeEnd> range_ends);

 private:
  std::FILE* out_;
  bool carried_;
  bool first_row_ = true;
};

// How the JSON documents describe a table's columns.
std::vector<JsonColumn> json_columns(const std::deque<Column>& columns);

// The results table as a row sink: the columns' headings and kinds, then
// each row's doubles (the chosen row alone for MAXIMISE and MINIMISE). An
// optimisation's document ends with the chosen row's number and objective,
//   "chosen": {"row": 17, "objective": 0.0213, "goal": "maximum"}
// or "chosen": null when its rows held no comparable value (a part of a
// sweep written by -rows), so that the parts' choices can be compared.
class JsonRowSink : public RowSink {
 public:
  // `goal`: "maximum" or "minimum" for an optimisation, else nullptr;
  // `part_first_row`: for a part of a sweep (see above), the number of its
  // first row, else 0.
  JsonRowSink(std::FILE* out, const char* goal, std::uint64_t part_first_row = 0)
      : out_(out), writer_(out, part_first_row != 0), goal_(goal),
        part_(part_first_row != 0), part_first_row_(part_first_row) {}
  void begin_rows(const std::deque<Column>& columns) override;
  void write_row(const ResultRow& row) override;
  void combination_scored(const ScoredCombination& combination) override;
  void write_chosen_row(const ResultRow& row, const ScoredCombination& chosen) override;
  void end_rows() override;

 private:
  // Ends the objectives' member, when there is one, and opens the rows.
  void open_rows();

  std::FILE* out_;
  JsonTableWriter writer_;
  const char* goal_;
  bool part_;
  std::uint64_t part_first_row_;
  bool rows_open_ = false;
  std::size_t objectives_ = 0;  // written so far
  bool chosen_ = false;
  std::size_t chosen_row_ = 0;  // numbered from 1
  double chosen_objective_ = 0.0;
  std::vector<JsonRangeEnd> range_ends_;
  std::vector<double> values_;
};

// Writes the chosen member of an optimisation's document (see JsonRowSink)
// and closes the document.
// `objective` is the number's JSON text: an infinite objective is the
// string "inf" or "-inf" (json_carried_number_text), as JSON has no number
// for it.
void write_json_choice(std::FILE* out, const std::size_t* row, const char* objective,
                       const char* goal);

}  // namespace ulvo
