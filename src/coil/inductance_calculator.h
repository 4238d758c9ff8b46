// What every calculation mode of the inductances shares: a mode computes
// SELF, MUTUAL and the turn profile its own way, and has a name for titles;
// COUPLING is built from SELF and MUTUAL in one order (SELF of the first
// coil, SELF of the second, then MUTUAL, which decides what the sums
// remember and the S they leave), LENGTH and RESISTANCE are the conductor's
// in every mode, and BZ and BR the rings' field in every mode.
#pragma once

#include "coil/profile_rows.h"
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
  // The turn profile of `profiled` against `source`: its rows, in order.
  virtual void profile_rows(const Coil& profiled, const Coil& source, ProfileRows& rows) = 0;
  // The mode's name where a title says which calculation it shows (the
  // option that chose it, "-exact"); "" for the filament model, which needs
  // no note.
  virtual const char* name() const = 0;

 protected:
  Evaluator& evaluator_;
};

}  // namespace ulvo
