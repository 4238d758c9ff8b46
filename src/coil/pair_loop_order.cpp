/*
 * Runs the callers' evaluation callbacks in a fixed sequence, because each may write S and so the
 * order decides which S remains.
 */
#include "coil/pair_loop_order.h"

namespace ulvo {

// Needs at least one position on each side, as index 0 is evaluated unchecked. From j = 1 on, only
// the second winding's values are new.
void PairLoopOrder::meet_first_row() const {
  first_.height(0);
  second_.height(0);
  first_.radius(0);
  second_.radius(0);
  if (second_weight_) second_weight_(0);
  for (int j = 1; j < second_.count; ++j) {
    second_.height(j);
    second_.radius(j);
    if (second_weight_) second_weight_(j);
  }
}

void PairLoopOrder::meet_row(int i) const {
  first_.height(i);
  first_.radius(i);
}

void PairLoopOrder::meet_all() const {
  meet_first_row();
  for (int i = 1; i < first_.count; ++i) meet_row(i);
}

// The tests go backwards through a pair's evaluations, so the first that holds is the last writer
// of S. With counts 3 and 5 and only the heights following S, second_.height(4) is called.
void PairLoopOrder::repeat_last_evaluation() const {
  const int first_last = first_.count - 1;
  const int second_last = second_.count - 1;
  if (second_weight_) second_weight_(second_last);
  else if (second_.placement.radius.follows_s()) second_.radius(second_last);
  else if (first_.placement.radius.follows_s()) first_.radius(first_last);
  else if (second_.placement.height.follows_s()) second_.height(second_last);
  else if (first_.placement.height.follows_s()) first_.height(first_last);
}

void meet_self_loop_values(int count, const PositionEvaluation& height,
                           const PositionEvaluation& radius,
                           const PositionEvaluation& weight) {
  for (int k = 0; k < count; ++k) {
    height(k);
    radius(k);
    weight(k);
  }
}

}  // namespace ulvo
