// The radio-frequency quantities of a coil, ACRESISTANCE, QUALITY,
// ACINDUCTANCE, CAPACITANCE, RESONANCE and GROUNDEDRESONANCE, added to the
// calculator of the mode in force: every other function goes to that
// calculator unchanged, and the inductances at frequency start from its SELF.
// The model of the first three (ac_model.h) is chosen with the mode; the
// self-resonance functions come from the network of the turns
// (self_resonance.h) in every mode.
#pragma once

#include <memory>
#include <utility>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/ac_model.h"
#include "coil/rf/self_resonance.h"
#include "expr/coil_calculator.h"
#include "expr/evaluator.h"

namespace ulvo {

class RfCalculator : public CoilCalculator {
 public:
  // The runner's threads share the model's sums (the proximity sums of
  // windings that are not solenoids, the eddy-current solve).
  RfCalculator(Evaluator& evaluator, CoilCalculator& inductance,
               ChunkRunner runner = ChunkRunner(1),
               AcModelChoice model = AcModelChoice::WIRES)
      : evaluator_(evaluator),
        inductance_(inductance),
        model_(make_ac_model(model, evaluator, inductance, runner)),
        resonance_cache_(std::move(runner)) {}

  double coil_function(Function function, const CallArguments& arguments) override;

  // Ohms at the frequency in hertz: RESISTANCE itself at 0.
  double ac_resistance(const Coil& coil, double frequency);
  // Henries at the frequency in hertz: SELF itself at 0.
  double ac_inductance(const Coil& coil, double frequency);
  // 2 pi f L / ACRESISTANCE, L SELF in the default model and ACINDUCTANCE
  // under -exact.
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
  std::unique_ptr<AcModel> model_;
  SelfResonanceCache resonance_cache_;
};

}  // namespace ulvo
