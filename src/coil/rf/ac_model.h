// How a coil's resistance and inductance at a frequency are computed: one
// model per calculation mode, chosen once when the radio-frequency
// calculator is built. The wire model (wire_ac_model.h) is the default;
// under -exact the eddy-current surface solve gives both (eddy_ac_model.h).
#pragma once

#include <memory>

#include "coil/engine/chunk_runner.h"
#include "expr/coil_calculator.h"
#include "expr/evaluator.h"

namespace ulvo {

enum class AcModelChoice : int16_t {
  WIRES,       // every turn a straight wire: Medhurst's table, the ring fields
  EDDY_SOLVE,  // the eddy currents of all the turns solved together
};

class AcModel {
 public:
  virtual ~AcModel() = default;
  // At f > 0 hertz, the frequency and the turns checked: the resistance in
  // ohms from the DC `resistance` (RESISTANCE), the inductance in henries
  // from `self` (SELF), each named by its function in a refusal.
  virtual double resistance(const Coil& coil, double frequency, double resistance) = 0;
  virtual double inductance(const Coil& coil, double frequency, double self) = 0;
  // The inductance in QUALITY = 2 pi f L / ACRESISTANCE, from SELF.
  virtual double quality_inductance(const Coil& coil, double frequency, double self) = 0;
};

// The model `choice` names; `inductance` is the calculator of the mode in
// force (RESISTANCE, SELF, LENGTH), the runner's threads share its sums.
std::unique_ptr<AcModel> make_ac_model(AcModelChoice choice, Evaluator& evaluator,
                                       CoilCalculator& inductance, ChunkRunner runner);

}  // namespace ulvo
