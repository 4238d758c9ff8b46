// The default model of a coil at a frequency: each turn a straight round
// wire. ACRESISTANCE is RESISTANCE times F + (Phi - 1) G for a uniform
// solenoid (Medhurst's measured Phi) and the ring-field proximity sum for
// any other winding (ac_factor.h); the inductance at frequency is SELF with
// the straight wire's internal inductance at f in place of its DC value,
// and QUALITY takes SELF.
#pragma once

#include "coil/rf/ac_model.h"
#include "coil/rf/ring_fields.h"

namespace ulvo {

class WireAcModel : public AcModel {
 public:
  WireAcModel(Evaluator& evaluator, CoilCalculator& inductance, ChunkRunner runner)
      : evaluator_(evaluator), inductance_(inductance), field_cache_(std::move(runner)) {}

  double resistance(const Coil& coil, double frequency, double resistance) override;
  // SELF - L_int(0) + L_int(f), L_int the internal inductance of a straight
  // round wire of the conductor's length (round_wire.h).
  double inductance(const Coil& coil, double frequency, double self) override;
  double quality_inductance(const Coil&, double, double self) override { return self; }

 private:
  Evaluator& evaluator_;
  CoilCalculator& inductance_;
  RingFieldCache field_cache_;
};

}  // namespace ulvo
