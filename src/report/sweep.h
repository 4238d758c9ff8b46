// The range sweep: nested loops over every range, the first written
// outermost, calling a step once for every combination of range values;
// and the optimisation steps that keep the best combination.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "expr/evaluator.h"
#include "model/model.h"
#include "model/step_watch.h"

namespace ulvo {

// Tolerance for the floating-point error of repeated addition: a value
// within a part in 1e9 above a positive end still counts.
constexpr double kRangeEndTolerance = 0.999999999;

// The two tests of a range's loop, for the sweep and for counting its values
// ahead: whether a value is still within the end, and whether a step makes
// the value grow (values come by repeated addition, so one that does not
// would never pass the end).
inline bool within_range_end(double value, double end) {
  return !(value * kRangeEndTolerance > end);
}
inline bool step_advances(double value, double increment) {
  return increment > 0 && std::isfinite(increment) && value + increment > value;
}

// A bound of the range (its start or end, as `which` says), which must be
// finite; and the value after `value`, which must be larger.
double finite_bound(Evaluator& evaluator, const Range& range,
                    const ExprNode* bound, const char* which);
double next_range_value(Evaluator& evaluator, const Range& range, double value);

// The best of the values offered so far, one combination after the other in
// sweep order: a NaN compares with nothing and is never kept; the first
// comparable value is the best so far; after that only a strictly better
// one replaces it, so among equal values the first in sweep order wins.
class BestValue {
 public:
  explicit BestValue(bool maximise) : maximise_(maximise) {}
  // Whether `value` is now the best.
  bool offer(double value);
  bool found() const { return found_; }

 private:
  bool maximise_;
  bool found_ = false;
  double best_ = 0.0;
};

class Sweep {
 public:
  // `watch`, when given, hears of every finished combination (and, when it
  // asks, of their number before the first).
  Sweep(Model& model, Evaluator& evaluator, StepWatch* watch = nullptr)
      : model_(model), evaluator_(evaluator), watch_(watch) {}

  // Runs the loops over every range of the range list; for each combination
  // checks every coil's values, sets S to 0 and calls the step. Without any
  // range that is exactly one combination.
  void sweep_ranges(const std::function<void()>& step);
  // Leaves one range out of the loops (SOLVE varies it within each
  // combination of the others): the step then checks the coils itself, at
  // the held range's values it sets.
  void hold_range(const Range* range) { held_ = range; }

  // Visits every combination without checking the coils or setting S: the
  // range values alone, for a step that computes nothing.
  void walk_only() { checks_ = false; }

  // Visits only the combinations first_index to last_index (0 for the
  // first in sweep order), both kept. Those before are reached without
  // checks or steps: by their index when every bound is a plain number,
  // else by walking the ranges.
  void limit_to(std::uint64_t first_index, std::uint64_t last_index) {
    first_index_ = first_index;
    last_index_ = last_index;
  }
  // Called after the last combination of the window: it may set a later
  // window (first_index beyond the one just visited), reached by walking on,
  // or end the sweep (false).
  using NextWindow = std::function<bool(std::uint64_t& first_index, std::uint64_t& last_index)>;
  void then_continue(NextWindow next) { next_window_ = std::move(next); }

 private:
  void start_range(Range& range);
  bool range_within_end(const Range& range);
  void advance_range(Range& range);
  void visit_combination(const std::function<void()>& step);

  Model& model_;
  Evaluator& evaluator_;
  StepWatch* watch_;
  const Range* held_ = nullptr;
  bool checks_ = true;
  std::uint64_t first_index_ = 0;
  std::uint64_t last_index_ = std::numeric_limits<std::uint64_t>::max();
  NextWindow next_window_;
};

// A range as messages and notes name it: the name of a definition that is
// the range alone, or "range on line N".
std::string range_label(const Model& model, const Range& range);

// The optimisation remembers the best combination in each range's saved
// value and puts it back before the best row is written.
void save_range_values(Model& model);
void restore_range_values(Model& model);

}  // namespace ulvo
