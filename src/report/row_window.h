// The rows of a results run are numbered 1, 2, ... in the order the table
// writes them. A row window ("-rows FROM:TO") keeps only rows FROM to TO, so
// that a long sweep can be cut into pieces that run anywhere and whose
// output, put back in order, is the whole run's.
#pragma once

#include <cstdint>
#include <limits>

#include "model/model.h"

namespace ulvo {

struct RowWindow {
  std::uint64_t first = 1;  // row numbers, both kept
  std::uint64_t last = std::numeric_limits<std::uint64_t>::max();

  bool whole() const { return first == 1 && last == std::numeric_limits<std::uint64_t>::max(); }
  bool holds(std::uint64_t row) const { return row >= first && row <= last; }
};

// Reads "FROM:TO" (whole numbers, 1 <= FROM <= TO); anything else ends the
// run with a message that says what a window looks like.
RowWindow parse_row_window(const char* text);

// Ends the run when the window's rows could differ from the whole run's:
// what a row leaves in S is seen by the next row's range bounds and coil
// checks (and, in an optimisation, by the chosen row), and rows not computed
// leave nothing.
void check_row_window(const Model& model, const RowWindow& window);

// Whether every row of the input could be the first of a window: no row
// leaves anything in S that a later row's bounds, coil checks or (in an
// optimisation) the chosen row would see. Such rows can be computed apart
// from each other, on any thread, and give the same bytes.
bool rows_stand_alone(const Model& model);

}  // namespace ulvo
