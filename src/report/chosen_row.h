// The parts of one optimisation (each chose the best row of its own rows,
// -rows) put back together: the whole run's choice is the best of the
// parts' choices, and of equal objectives the one that comes first in row
// order, as a whole sweep keeps the first best.
#pragma once

#include <cstddef>

namespace ulvo {

// Whether a part's chosen row (its number and objective, never NaN)
// replaces the best chosen row so far.
inline bool better_chosen_row(bool maximum, double objective, std::size_t row,
                              double best_objective, std::size_t best_row) {
  if (maximum ? objective > best_objective : objective < best_objective) return true;
  return objective == best_objective && row < best_row;
}

// What the parts say when none of them had a comparable value.
constexpr const char* kNoPartChoseMessage =
    "no part of the optimisation found a row with a comparable value\n";

}  // namespace ulvo
