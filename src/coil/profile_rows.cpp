/*
 * Formats the profile's turns as rows of three cells, each holding a number and its text, and
 * passes them to the row sink one at a time. The number of rows is announced once, then each
 * turn's row is written and the watch is stepped.
 */
#include "coil/profile_rows.h"

#include <cstdio>

#include "model/model.h"

namespace ulvo {

namespace {

Column profile_column(const char* heading, CellPrinter printer) {
  Column column;
  copy_text(column.heading, kHeadingCapacity, heading);
  column.printer = printer;
  return column;
}

// snprintf's result as the length stored.
int stored_length(int length) {
  // snprintf returns the length the whole text would have had, so a text that was cut off counts
  // as kCellCapacity - 1 characters, and a negative result (an error) as none.
  if (length < 0) return 0;
  return length > kCellCapacity - 1 ? kCellCapacity - 1 : length;
}

}  // namespace

const std::deque<Column>& profile_columns() {
  // Built on the first call and shared by later ones; the order is that of the cells in write_row.
  static const std::deque<Column> columns = {
      profile_column("turn", CellPrinter::NONE),
      profile_column("dV", CellPrinter::INDUCTANCE),
      profile_column("V", CellPrinter::INDUCTANCE)};
  return columns;
}

void ProfileRows::expect_rows(int count) {
  if (watch_.wants_total()) watch_.expect_steps(static_cast<std::uint64_t>(count));
}

void ProfileRows::write_row(int turn, double turn_mutual, double running_total) {
  cells_[0].value = turn;
  cells_[0].length = stored_length(std::snprintf(cells_[0].text, kCellCapacity, "%d", turn));
  cells_[1].value = turn_mutual;
  cells_[2].value = running_total;
  for (ResultCell* cell : {&cells_[1], &cells_[2]})
    cell->length = stored_length(std::snprintf(cell->text, kCellCapacity, "%.3e", cell->value));
  sink_.write_row(ResultRow{cells_});
  watch_.steps_done(1);
}

}  // namespace ulvo
