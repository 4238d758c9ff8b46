// The order in which the straightforward pair loops (coil/reference_quantities.cpp)
// evaluate what follows S, and so the S they leave behind. The fast sums and
// the turn profile evaluate each value once instead of once per pair; they
// do it in the order the loop first meets the values and end with the
// loop's last evaluation, so that S is left exactly as the loop leaves it.
//
// The loop of two windings runs over position i of the first (the outer
// loop) and j of the second, and evaluates for each pair the first's height
// at i, the second's height at j, the first's radius at i, the second's
// radius at j and, when the second's current follows S, that current at j.
// Each of them that follows S writes S first.
#pragma once

#include <functional>

#include "coil/placement.h"

namespace ulvo {

// Evaluates one coordinate of a winding at position k and keeps the value
// where its caller wants it.
using PositionEvaluation = std::function<void(int)>;

class PairLoopOrder {
 public:
  struct Side {
    const WindingPlacement& placement;
    int count;  // positions along the winding
    PositionEvaluation height, radius;
  };
  // `second_weight`: the second winding's current at j, or empty when it
  // does not follow S.
  PairLoopOrder(Side first, Side second, PositionEvaluation second_weight = nullptr)
      : first_(std::move(first)), second_(std::move(second)),
        second_weight_(std::move(second_weight)) {}

  // Everything of pair (0, 0), then the second winding's values along row 0:
  // all the loop meets before its second row.
  void meet_first_row() const;
  // The first winding's values at i > 0, as row i first meets them.
  void meet_row(int i) const;
  // Every value, in the order the loop first meets it.
  void meet_all() const;
  // The loop's last evaluation that writes S, that of its last pair: after
  // it S is what the loop leaves (nothing happens when nothing follows S).
  void repeat_last_evaluation() const;

 private:
  Side first_;
  Side second_;
  PositionEvaluation second_weight_;
};

// The self sum's loop over pairs (i, j) of one winding evaluates the height
// at i and j (when it follows S), the radius at i and j, then the current at
// j (when it follows S). Filament k's values are first met at pair (0, k),
// height, radius, current, and the loop ends with the last filament's, so
// evaluating filament by filament in that order leaves S as the loop does.
void meet_self_loop_values(int count, const PositionEvaluation& height,
                           const PositionEvaluation& radius,
                           const PositionEvaluation& weight);

}  // namespace ulvo
