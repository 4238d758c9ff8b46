// The range sweep: nested loops over every range, the first written
// outermost, calling a step once for every combination of range values;
// and the optimisation steps that keep the best combination.
#pragma once

#include <cstddef>
#include <functional>

#include "expr/evaluator.h"
#include "model/model.h"

namespace ulvo {

// Tolerance for the floating-point error of repeated addition: a value
// within a part in 1e9 above a positive end still counts.
constexpr double kRangeEndTolerance = 0.999999999;

class Sweep {
 public:
  Sweep(Model& model, Evaluator& evaluator)
      : model_(model), evaluator_(evaluator) {}

  // Runs the loops from the range at `first` to the last range; for each
  // combination checks every coil's values, sets S to 0 and calls the step.
  void sweep_ranges(std::size_t first, const std::function<void()>& step);

  void track_maximum();
  void track_minimum();

 private:
  Model& model_;
  Evaluator& evaluator_;
  double best_maximum_ = -1e99;
  double best_minimum_ = 1e99;
};

// The optimisation remembers the best combination in each range's saved
// value and puts it back before the best row is written.
void save_range_values(Model& model);
void restore_range_values(Model& model);

}  // namespace ulvo
