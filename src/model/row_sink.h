// Result rows are computed whole, then handed to a sink. A row is an array of
// cells, one per column in column-list order, each holding the column's
// double and its formatted text; no cell of a row reaches a sink before every
// cell of that row has been computed, so an error met while computing a row
// (a failing coil check, an evaluation error) leaves the rows before it
// complete and nothing of the failing one.
//
// A sink is what makes output of the rows: the text table (TableRowSink, in
// plain text, HTML, CSV or SSV) is one; a machine-readable writer, a chart or
// a binding to another language can be others. The order of calls during one
// run of run_results (report/result_rows.h) is:
//
//   begin_rows(columns)              once, before anything else
//   ordinary run:   write_row(row)   once per combination of range values,
//                                    in sweep order (the last range written
//                                    changes fastest)
//   MAXIMISE/MINIMISE run:
//     combination_scored(c)          once per combination, in sweep order,
//                                    with its objective value (NaN included)
//     write_chosen_row(row, best)    once, for the chosen combination, after
//                                    the sweep, with the range values restored
//                                    to that combination
//   end_rows()                       once, after the last row
//
// When the run ends with an error, the calls stop where it happened and
// end_rows is not called (the error is thrown through the sink). The objects
// passed to a call are valid only during the call; a sink that keeps them
// copies what it needs.
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <vector>

#include "model/records.h"
#include "model/cell_text.h"

namespace ulvo {

// One computed cell: the value of the column's expression (units not
// applied: a length shows the number as written) and its text in the
// column's format or, for an inductance column, by the InductanceText the
// run was asked for.
struct ResultCell {
  double value = 0.0;
  int length = 0;  // of text, without the terminator
  char text[kCellCapacity] = {};
};

// One computed row: cells[i] belongs to the i-th column given to begin_rows.
struct ResultRow {
  std::span<const ResultCell> cells;
};

// A range whose value in the chosen combination of an optimisation is its
// first or its last (or both, for a range of one value): the optimum may lie
// beyond the swept values.
struct RangeEnd {
  const char* range;  // the range's name, or "range on line N"
  bool first = false;
  bool last = false;
};

// One combination of a MAXIMISE or MINIMISE run.
struct ScoredCombination {
  std::size_t index = 0;  // 0 for the first combination in sweep order
  double objective = 0.0;  // the value of the maximised or minimised expression
  // Range.value of every range of the range list, in list order.
  std::span<const double> range_values;
  // For the chosen combination only: the ranges it takes at an end of their
  // values, in list order.
  std::span<const RangeEnd> range_ends;
};

class RowSink {
 public:
  virtual ~RowSink() = default;

  // The columns of every row to come. A column's heading is
  // Column.heading; it holds an inductance (henries) when
  // Column.printer == CellPrinter::INDUCTANCE.
  virtual void begin_rows(const std::deque<Column>& columns) = 0;
  virtual void write_row(const ResultRow& row) = 0;
  // Every combination of an optimisation run; nothing by default.
  virtual void combination_scored(const ScoredCombination& combination) {
    (void)combination;
  }
  // The one row an optimisation run prints; by default an ordinary row.
  virtual void write_chosen_row(const ResultRow& row,
                                const ScoredCombination& chosen) {
    (void)chosen;
    write_row(row);
  }
  virtual void end_rows() = 0;
};

}  // namespace ulvo
