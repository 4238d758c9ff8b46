// The coil quantities computed exactly as their definitions read, loop for
// loop: every filament pair visited, every S-dependent expression evaluated
// where the pair needs it. Slow (90,000 kernel calls per SELF or MUTUAL) but
// obviously right; the fast engine is tested and benchmarked against it.
#pragma once

#include "coil/placement.h"
#include "expr/coil_calculator.h"
#include "expr/evaluator.h"

namespace ulvo {

namespace reference {

double self_inductance(Evaluator& evaluator, const Coil& coil);
double mutual_inductance(Evaluator& evaluator, const Coil& first,
                         const Coil& second);
double coupling_coefficient(Evaluator& evaluator, const Coil& first,
                            const Coil& second);

}  // namespace reference

class ReferenceCalculator : public CoilCalculator {
 public:
  explicit ReferenceCalculator(Evaluator& evaluator) : evaluator_(evaluator) {}
  double coil_function(CoilFunc func, const Coil& coil) override;
  double pair_function(PairFunc func, const Coil& first,
                       const Coil& second) override;

 private:
  Evaluator& evaluator_;
};

}  // namespace ulvo
