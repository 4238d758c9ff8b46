#include "report/json_sink.h"

#include <cinttypes>
#include <vector>

#include "model/error.h"
#include "report/json_text.h"

namespace ulvo {

void JsonTableWriter::begin_table(std::span<const JsonColumn> columns) {
  write_columns(columns);
  begin_rows_member();
}

void JsonTableWriter::write_columns(std::span<const JsonColumn> columns) {
  std::fputs("{\"columns\": [", out_);
  bool first = true;
  for (const JsonColumn& column : columns) {
    std::fputs(first ? "\n  " : ",\n  ", out_);
    first = false;
    std::fputs("{\"heading\": ", out_);
    write_json_string(out_, column.heading);
    if (column.inductance) {
      std::fputs(", \"quantity\": \"inductance\", \"unit\": \"H\"}", out_);
    } else {
      std::fputs(", \"quantity\": \"value\", \"unit\": ", out_);
      write_json_string(out_, column.unit);
      std::fputc('}', out_);
    }
  }
  std::fputs("],\n", out_);
}

void JsonTableWriter::begin_rows_member() {
  std::fputs(" \"rows\": [", out_);
  first_row_ = true;
}

// One row a line. As with the table, a sweep stops at the first row after a
// write has failed.
void JsonTableWriter::write_row(std::span<const double> values) {
  std::fputs(first_row_ ? "\n  " : ",\n  ", out_);
  first_row_ = false;
  if (carried_)
    write_json_carried_numbers(out_, values);
  else
    write_json_numbers(out_, values);
  check_output_written(out_);
}

void JsonTableWriter::end_table() { std::fputs("]}\n", out_); }

void JsonTableWriter::end_rows_member() { std::fputc(']', out_); }

// On one line, so that -merge carries it with the chosen row it belongs to.
void JsonTableWriter::write_range_ends(std::span<const JsonRangeEnd> range_ends) {
  std::fputs(",\n \"range_ends\": [", out_);
  bool first = true;
  for (const JsonRangeEnd& end : range_ends) {
    std::fputs(first ? "{\"range\": " : ", {\"range\": ", out_);
    first = false;
    write_json_string(out_, end.range.c_str());
    std::fprintf(out_, ", \"first\": %s, \"last\": %s}", end.first ? "true" : "false",
                 end.last ? "true" : "false");
  }
  std::fputc(']', out_);
}

void write_json_choice(std::FILE* out, const std::size_t* row, const char* objective,
                       const char* goal) {
  if (row == nullptr) {
    std::fputs(",\n \"chosen\": null}\n", out);
    return;
  }
  std::fprintf(out, ",\n \"chosen\": {\"row\": %zu, \"objective\": %s, \"goal\": \"%s\"}}\n",
               *row, objective, goal);
}

// A column of the SI printer says its unit.
std::vector<JsonColumn> json_columns(const std::deque<Column>& columns) {
  std::vector<JsonColumn> described;
  described.reserve(columns.size());
  for (const Column& column : columns)
    described.push_back({column.heading, column.printer == CellPrinter::INDUCTANCE,
                         column.printer == CellPrinter::SI ? column.unit : ""});
  return described;
}

void JsonRowSink::begin_rows(const std::deque<Column>& columns) {
  values_.resize(columns.size());
  writer_.write_columns(json_columns(columns));
  // An optimisation's part writes its objectives first, as they come.
  if (!(part_ && goal_ != nullptr)) open_rows();
}

void JsonRowSink::open_rows() {
  if (rows_open_) return;
  if (objectives_ > 0) std::fputs("]},\n", out_);
  // A part of a sweep that is no optimisation (whose objectives say it)
  // says where its rows begin, so that -merge can put the parts in order
  // and find a gap or a part given twice.
  if (part_ && goal_ == nullptr)
    std::fprintf(out_, " \"first_row\": %" PRIu64 ",\n", part_first_row_);
  writer_.begin_rows_member();
  rows_open_ = true;
}

void JsonRowSink::combination_scored(const ScoredCombination& combination) {
  if (!part_) return;
  if (objectives_++ == 0)
    std::fprintf(out_, " \"objectives\": {\"first_row\": %zu, \"values\": [\n  ",
                 combination.index + 1);
  else
    std::fputs(",\n  ", out_);
  char text[kJsonNumberCapacity];
  json_carried_number_text(combination.objective, text);
  std::fputs(text, out_);
}

void JsonRowSink::write_row(const ResultRow& row) {
  open_rows();
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = row.cells[i].value;
  writer_.write_row(values_);
}

}  // namespace ulvo

namespace ulvo {

void JsonRowSink::write_chosen_row(const ResultRow& row, const ScoredCombination& chosen) {
  write_row(row);
  chosen_ = true;
  chosen_row_ = chosen.index + 1;
  chosen_objective_ = chosen.objective;
  range_ends_.clear();
  for (const RangeEnd& end : chosen.range_ends)
    range_ends_.push_back({end.range, end.first, end.last});
}

void JsonRowSink::end_rows() {
  open_rows();
  if (goal_ == nullptr) {
    writer_.end_table();
    return;
  }
  writer_.end_rows_member();
  if (chosen_) writer_.write_range_ends(range_ends_);
  char objective[kJsonNumberCapacity];
  json_carried_number_text(chosen_objective_, objective);
  write_json_choice(out_, chosen_ ? &chosen_row_ : nullptr, objective, goal_);
}

}  // namespace ulvo
