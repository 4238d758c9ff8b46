// Where a winding lies: its radius and its height along the winding, as
// every calculation that places filaments, turns, current elements or
// outline chords on it reads them. A coordinate either follows S (one
// expression, evaluated at the winding fraction with S written first) or
// runs in a straight line from its start value to its end value; the
// winding is cut into a number of equal steps, and a position along it is
// counted in those steps.
#pragma once

#include "expr/evaluator.h"
#include "model/constants.h"

namespace ulvo {

// The middle of step k, counted in steps from the start of the winding:
// where a filament, a turn or a current element sits.
inline double middle_of_step(double k) { return k + 0.5; }

// The winding fraction of filament k of a winding cut into FILAMENTS steps.
inline double filament_fraction(int k) { return middle_of_step(k) / FILAMENTS; }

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

// A current that varies along the winding is divided by the larger of its
// two end values: S = 0 is evaluated first, then S = 1.
inline double larger_end_current(Evaluator& evaluator, const ExprNode* current) {
  double start = value_at(evaluator, current, 0.0);
  double end = value_at(evaluator, current, 1.0);
  return start > end ? start : end;
}

// One coordinate of a winding, its radius or its height, on a winding cut
// into `steps` equal steps.
class WindingCoordinate {
 public:
  WindingCoordinate() = default;
  // Evaluates the start expression, then the end one, at the current S;
  // their values serve only a coordinate that does not follow S. Only the
  // start expression is asked about S: a coordinate that follows S has one
  // expression for both ends.
  WindingCoordinate(Evaluator& evaluator, const ExprNode* start,
                    const ExprNode* end, double steps);

  bool follows_s() const { return follows_s_; }
  double start() const { return start_; }
  double end() const { return end_; }
  double step() const { return step_; }
  double steps() const { return steps_; }

  // Cuts the winding into `steps` equal steps instead, for a count known
  // only after the ends were evaluated (the whole turns of a profile).
  void cut_into(double steps) {
    steps_ = steps;
    step_ = (end_ - start_) / steps;
  }

  // Moves the straight line in by `inset`: the filaments of MUTUAL lie one
  // conductor radius inside the winding. A coordinate that follows S is
  // never moved in.
  void move_in(double inset) { inset_ = inset; }

  // The coordinate `steps` steps from the start along the straight line,
  // less the inset, whether or not the coordinate follows S.
  double on_line(double steps) const { return steps * step_ + start_ - inset_; }

  // The coordinate `steps` steps from the start: on the straight line, or,
  // when it follows S, the expression at the winding fraction steps / count
  // (S written first).
  double at(Evaluator& evaluator, double steps) const {
    return follows_s_ ? length_at(evaluator, expr_, steps / steps_) : on_line(steps);
  }

  // The coordinate at winding fraction s: on the straight line between the
  // end values (start + s * (end - start), no inset), or, when it follows S,
  // the expression at s (S written first). For places that are not a whole
  // number of steps along, such as the ring of a part turn.
  double at_fraction(Evaluator& evaluator, double s) const {
    return follows_s_ ? length_at(evaluator, expr_, s) : start_ + s * (end_ - start_);
  }

  // The winding fraction `steps` steps from the start.
  double fraction(double steps) const { return steps / steps_; }

 private:
  const ExprNode* expr_ = nullptr;
  bool follows_s_ = false;
  double start_ = 0.0;
  double end_ = 0.0;
  double steps_ = 1.0;
  double step_ = 0.0;
  double inset_ = 0.0;
};

// The radius of the winding: radius1, then radius2.
WindingCoordinate winding_radius(Evaluator& evaluator, const Coil& coil, double steps);
// The height of the winding: height1, then height2.
WindingCoordinate winding_height(Evaluator& evaluator, const Coil& coil, double steps);

// The whole placement of a winding cut into `steps` equal steps.
struct WindingPlacement {
  WindingCoordinate radius;
  WindingCoordinate height;

  void cut_into(double steps) {
    radius.cut_into(steps);
    height.cut_into(steps);
  }
};

// Evaluates the four ends in the one order every calculation uses: radius1,
// radius2, height1, height2.
WindingPlacement place_winding(Evaluator& evaluator, const Coil& coil, double steps);

}  // namespace ulvo
