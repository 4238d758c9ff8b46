// The radio-frequency quantities of a coil, ACRESISTANCE, QUALITY,
// CAPACITANCE, RESONANCE and GROUNDEDRESONANCE, added to the calculator of
// the mode in force: every other function goes to that calculator
// unchanged, and QUALITY uses its SELF, so the -exact mode gives its own Q.
// The self-resonance functions come from the network of the turns
// (self_resonance.h) in every mode.
#pragma once

#include <utility>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/ring_fields.h"
#include "coil/rf/self_resonance.h"
#include "expr/coil_calculator.h"
#include "expr/evaluator.h"

namespace ulvo {

class RfCalculator : public CoilCalculator {
 public:
  // The runner's threads share the proximity sums of windings that are not
  // solenoids.
  RfCalculator(Evaluator& evaluator, CoilCalculator& inductance,
               ChunkRunner runner = ChunkRunner(1))
      : evaluator_(evaluator),
        inductance_(inductance),
        field_cache_(runner),
        resonance_cache_(std::move(runner)) {}

  double coil_function(Function function, const CallArguments& arguments) override;

  // Ohms: RESISTANCE times the AC factor of the winding's copper at the
  // frequency in hertz (RESISTANCE itself at 0).
  double ac_resistance(const Coil& coil, double frequency);
  // 2 pi f SELF / ACRESISTANCE.
  double quality(const Coil& coil, double frequency);
  // Of any winding: the two-terminal self-resonance (hertz) and its C_eq
  // (farads), and the resonance with the start grounded and a top load of
  // top_load farads on the end.
  double capacitance(const Coil& coil);
  double resonance(const Coil& coil);
  double grounded_resonance(const Coil& coil, double top_load);

 private:
  Evaluator& evaluator_;
  CoilCalculator& inductance_;
  RingFieldCache field_cache_;
  SelfResonanceCache resonance_cache_;
};

}  // namespace ulvo
