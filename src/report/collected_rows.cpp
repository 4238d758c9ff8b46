/*
 * Copies a run's rows into the caller's CollectedRows. begin_rows has to come first: it sets the
 * width, which is the number of doubles add_row reads from each row.
 */
#include "report/collected_rows.h"

namespace ulvo {

void CollectingRowSink::begin_rows(const std::deque<Column>& columns) {
  rows_.columns.clear();
  rows_.width = columns.size();
  for (const Column& column : columns)
    rows_.columns.push_back({column.heading, column.printer == CellPrinter::INDUCTANCE});
}

void CollectingRowSink::write_row(const ResultRow& row) {
  row_.clear();
  for (const ResultCell& cell : row.cells) row_.push_back(cell.value);
  rows_.add_row(row_.data());
}

void CollectingRowSink::write_chosen_row(const ResultRow& row,
                                         const ScoredCombination& chosen) {
  write_row(row);
  rows_.chosen = true;
  // The index counts from 0: the combination at index 11 is row 12.
  rows_.chosen_row = chosen.index + 1;
  rows_.chosen_objective = chosen.objective;
}

}  // namespace ulvo
