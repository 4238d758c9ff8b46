// Where the filaments of a winding sit, shared by the straightforward and
// the fast coil quantities so that both place them identically.
#pragma once

#include "expr/evaluator.h"
#include "model/constants.h"

namespace ulvo {

// The winding fraction of filament k: the middle of its step.
inline double filament_fraction(int k) { return (k + 0.5) / FILAMENTS; }

// Evaluates an S-dependent length with S written first, as every such
// evaluation must be (an expression may itself call a coil function that
// moves S).
inline double length_at(Evaluator& evaluator, const ExprNode* expr, double s) {
  evaluator.model().set_s(s);
  return evaluator.evaluate_length(expr);
}

inline double value_at(Evaluator& evaluator, const ExprNode* expr, double s) {
  evaluator.model().set_s(s);
  return evaluator.evaluate(expr);
}

// A current that varies along the winding is referred to the larger of its
// two end values: S = 0 is evaluated first, then S = 1.
inline double larger_end_current(Evaluator& evaluator, const ExprNode* current) {
  double start = value_at(evaluator, current, 0.0);
  double end = value_at(evaluator, current, 1.0);
  return start > end ? start : end;
}

}  // namespace ulvo
