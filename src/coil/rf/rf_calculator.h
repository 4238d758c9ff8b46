// The radio-frequency quantities of a coil, ACRESISTANCE, QUALITY,
// ACINDUCTANCE, CAPACITANCE and RESONANCE, added to the calculator of the
// mode in force: every other function goes to that calculator unchanged,
// and the inductances at frequency start from its SELF. The model of the
// first three (ac_model.h) is chosen with the mode.
#pragma once

#include <memory>
#include <utility>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/ac_model.h"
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
        model_(make_ac_model(model, evaluator, inductance, std::move(runner))) {}

  double coil_function(Function function, const CallArguments& arguments) override;

  // Ohms at the frequency in hertz: RESISTANCE itself at 0.
  double ac_resistance(const Coil& coil, double frequency);
  // Henries at the frequency in hertz: SELF itself at 0.
  double ac_inductance(const Coil& coil, double frequency);
  // 2 pi f L / ACRESISTANCE, L SELF in the default model and ACINDUCTANCE
  // under -exact.
  double quality(const Coil& coil, double frequency);
  // Farads and hertz, for uniform solenoids only.
  double capacitance(const Coil& coil);
  double resonance(const Coil& coil);

 private:
  Evaluator& evaluator_;
  CoilCalculator& inductance_;
  std::unique_ptr<AcModel> model_;
};

}  // namespace ulvo
