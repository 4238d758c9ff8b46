// The -exact model of a coil at a frequency: the eddy-current surface solve
// of all its turns together (eddy_solve.h), one solve per geometry and
// frequency giving R(f) and L(f), so that ACRESISTANCE, ACINDUCTANCE and
// QUALITY at one frequency are one solve, and a frequency sweep builds the
// matrix once.
//   ACRESISTANCE = RESISTANCE x R(f) / R(0)
//   ACINDUCTANCE = SELF + L(f) - L(0)
//   QUALITY      = 2 pi f ACINDUCTANCE / ACRESISTANCE
// both taken relative to the solve's own DC values, so that they meet
// RESISTANCE and SELF at low frequency: the solve takes each wire's
// interior straight, which puts its DC resistance sqrt(1 - (rho/a)^2) below
// the conductor's, and SELF is the mode's own (the helix for a solenoid).
#pragma once

#include "coil/rf/ac_model.h"
#include "coil/rf/eddy_solve.h"

namespace ulvo {

class EddyAcModel : public AcModel {
 public:
  EddyAcModel(Evaluator& evaluator, ChunkRunner runner)
      : evaluator_(evaluator), solvers_(std::move(runner)) {}

  double resistance(const Coil& coil, double frequency, double resistance) override;
  double inductance(const Coil& coil, double frequency, double self) override;
  double quality_inductance(const Coil& coil, double frequency, double self) override;

 private:
  struct Solution {
    EddyResult at_frequency;
    EddyResult dc;
  };
  // The solve of the coil at f for `function`, whose name and the coil's
  // prefix every refusal of the solve.
  Solution solve(const char* function, const Coil& coil, double frequency);
  double inductance_of(const char* function, const Coil& coil, double frequency, double self);

  Evaluator& evaluator_;
  EddySolverCache solvers_;
};

}  // namespace ulvo
