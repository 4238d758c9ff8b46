// The coil quantities computed exactly as their definitions read, loop for
// loop: every filament pair visited, every S-dependent expression evaluated
// where the pair needs it. Slow (90,000 kernel calls per SELF or MUTUAL) but
// obviously right; the fast engine is tested and benchmarked against it.
#pragma once

#include <utility>

#include "coil/engine/chunk_runner.h"
#include "coil/inductance_calculator.h"
#include "coil/placement.h"
#include "expr/evaluator.h"

namespace ulvo {

namespace reference {

double self_inductance(Evaluator& evaluator, const Coil& coil);
double mutual_inductance(Evaluator& evaluator, const Coil& first,
                         const Coil& second);
double coupling_coefficient(Evaluator& evaluator, const Coil& first,
                            const Coil& second);

}  // namespace reference

// The turn profile is the filament model's, on the runner's threads (any
// number gives the same rows).
class ReferenceCalculator : public InductanceCalculator {
 public:
  explicit ReferenceCalculator(Evaluator& evaluator, ChunkRunner runner = ChunkRunner(1))
      : InductanceCalculator(evaluator), runner_(std::move(runner)) {}

  double self_inductance(const Coil& coil) override {
    return reference::self_inductance(evaluator_, coil);
  }
  double mutual_inductance(const Coil& first, const Coil& second) override {
    return reference::mutual_inductance(evaluator_, first, second);
  }
  void profile_rows(const Coil& profiled, const Coil& source, ProfileRows& rows) override;
  const char* name() const override { return ""; }

 private:
  ChunkRunner runner_;
};

}  // namespace ulvo
