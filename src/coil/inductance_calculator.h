// What every calculation mode of the inductances shares: a mode computes
// SELF and MUTUAL its own way; COUPLING is built from them in one order
// (SELF of the first coil, SELF of the second, then MUTUAL, which decides
// what the sums remember and the S they leave), and LENGTH and RESISTANCE
// are the conductor's in every mode, BZ and BR the rings' field in every
// mode.
#pragma once

#include "expr/coil_calculator.h"
#include "expr/evaluator.h"

namespace ulvo {

class InductanceCalculator : public CoilCalculator {
 public:
  explicit InductanceCalculator(Evaluator& evaluator) : evaluator_(evaluator) {}

  double coil_function(Function function, const CallArguments& arguments) final;

  virtual double self_inductance(const Coil& coil) = 0;
  virtual double mutual_inductance(const Coil& first, const Coil& second) = 0;
  double coupling_coefficient(const Coil& first, const Coil& second);

 protected:
  Evaluator& evaluator_;
};

}  // namespace ulvo
