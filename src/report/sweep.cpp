#include "report/sweep.h"

#include <cmath>

#include "coil/coil_checks.h"
#include "expr/queries.h"
#include "model/error.h"

namespace ulvo {

namespace {

double finite_bound(Evaluator& evaluator, const Range& range,
                    const ExprNode* bound, const char* which) {
  double value = evaluator.evaluate(bound);
  if (!std::isfinite(value))
    fatal_error("range %s is not a finite number (range on line %d)\n", which,
                range.line);
  return value;
}

}  // namespace

void Sweep::sweep_ranges(std::size_t first, const std::function<void()>& step) {
  if (first == model_.ranges.size()) {
    for (const Coil& coil : model_.coils) check_coil_values(evaluator_, coil);
    model_.set_s(0.0);
    step();
    return;
  }
  Range& range = model_.ranges[first];
  model_.set_range_value(range, finite_bound(evaluator_, range, range.from, "start"));
  for (;;) {
    double scaled = range.value * kRangeEndTolerance;
    if (scaled > finite_bound(evaluator_, range, range.to, "end")) return;
    sweep_ranges(first + 1, step);
    // Values come by repeated addition, so a step must make the value grow
    // or the loop would never pass its end.
    double increment = evaluator_.evaluate(range.step);
    double next = range.value + increment;
    if (!(increment > 0) || !std::isfinite(increment) || !(next > range.value))
      fatal_error("range step does not advance towards the end (range on line %d)\n",
                  range.line);
    model_.set_range_value(range, next);
  }
}

void save_range_values(Model& model) {
  for (Range& range : model.ranges) range.saved = range.value;
}

void restore_range_values(Model& model) {
  for (Range& range : model.ranges) model.set_range_value(range, range.saved);
}

void Sweep::track_maximum() {
  double value = evaluator_.evaluate(model_.maximise_expr);
  if (value > best_maximum_) {
    best_maximum_ = value;
    save_range_values(model_);
  }
}

void Sweep::track_minimum() {
  double value = evaluator_.evaluate(model_.minimise_expr);
  if (value < best_minimum_) {
    best_minimum_ = value;
    save_range_values(model_);
  }
}

}  // namespace ulvo
