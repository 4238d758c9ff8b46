#include "report/sweep.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "coil/coil_checks.h"
#include "expr/queries.h"
#include "model/error.h"
#include "report/sweep_count.h"

namespace ulvo {

double finite_bound(Evaluator& evaluator, const Range& range,
                    const ExprNode* bound, const char* which) {
  double value = evaluator.evaluate(bound);
  if (!std::isfinite(value))
    fatal_error("range %s is not a finite number (range on line %d)\n", which,
                range.line);
  return value;
}

double next_range_value(Evaluator& evaluator, const Range& range, double value) {
  const double increment = evaluator.evaluate(range.step);
  if (!step_advances(value, increment))
    fatal_error("range step does not advance towards the end (range on line %d)\n",
                range.line);
  return value + increment;
}

// The start is evaluated once each time a range's loop is entered.
void Sweep::start_range(Range& range) {
  model_.set_range_value(range, finite_bound(evaluator_, range, range.from, "start"));
}

// The end is evaluated again before every test, so it may follow the values
// of ranges written earlier (outer loops).
bool Sweep::range_within_end(const Range& range) {
  return within_range_end(range.value, finite_bound(evaluator_, range, range.to, "end"));
}

void Sweep::advance_range(Range& range) {
  model_.set_range_value(range, next_range_value(evaluator_, range, range.value));
}

void Sweep::visit_combination(const std::function<void()>& step) {
  if (held_ == nullptr && checks_) {
    for (const Coil& coil : model_.coils) check_coil_values(evaluator_, coil);
    model_.set_s(0.0);
  }
  step();
  if (watch_ != nullptr) watch_->steps_done(1);
}

// The nested loops as an odometer over the range list, so that any number of
// ranges needs no deeper machine stack: `level` is the range whose loop runs,
// and a loop that passes its end hands back to the loop outside it, which
// takes its next step.
void Sweep::sweep_ranges(const std::function<void()>& step) {
  if (watch_ != nullptr && watch_->wants_total()) {
    if (std::optional<std::uint64_t> total = count_combinations(model_, evaluator_, held_))
      watch_->expect_steps(*total <= first_index_
                               ? 0
                               : std::min(*total - 1, last_index_) - first_index_ + 1);
  }
  std::vector<Range*> loops;
  for (Range& range : model_.ranges)
    if (&range != held_) loops.push_back(&range);
  const std::size_t count = loops.size();
  if (count == 0) {
    if (first_index_ == 0) visit_combination(step);
    return;
  }
  std::size_t level = 0;
  bool entering = true;
  std::uint64_t index = 0;
  // Placed at the first combination wanted, the odometer starts there. A
  // held range (SOLVE) is not one of the loops, so its combinations are
  // reached by walking them.
  bool placed = false;
  if (first_index_ > 0 && held_ == nullptr) {
    switch (place_at_combination(model_, evaluator_, first_index_)) {
      case Placement::PLACED:
        placed = true;
        level = count - 1;
        index = first_index_;
        break;
      case Placement::PAST_END: return;
      case Placement::NOT_PLAIN: break;
    }
  }
  for (;;) {
    if (!placed) {
      Range& range = *loops[level];
      if (entering)
        start_range(range);
      else
        advance_range(range);
      if (!range_within_end(range)) {
        if (level == 0) return;
        --level;
        entering = false;
        continue;
      }
      if (level + 1 < count) {
        ++level;
        entering = true;
        continue;
      }
    }
    placed = false;
    if (index >= first_index_) visit_combination(step);
    if (index == last_index_ &&
        (!next_window_ || !next_window_(first_index_, last_index_)))
      return;
    ++index;
    entering = false;
  }
}

std::string range_label(const Model& model, const Range& range) {
  for (const Symbol& symbol : model.symbols) {
    const ExprNode* expr = symbol.expr;
    if (expr != nullptr && expr->kind == NODE_RANGE && expr->next == nullptr &&
        expr->payload.range == &range)
      return symbol.name;
  }
  return "range on line " + std::to_string(range.line);
}

void save_range_values(Model& model) {
  for (Range& range : model.ranges) range.saved = range.value;
}

void restore_range_values(Model& model) {
  for (Range& range : model.ranges) model.set_range_value(range, range.saved);
}

bool BestValue::offer(double value) {
  const bool better = maximise_ ? value > best_ : value < best_;
  if (std::isnan(value) || (found_ && !better)) return false;
  found_ = true;
  best_ = value;
  return true;
}

}  // namespace ulvo
