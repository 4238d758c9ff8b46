// What the evaluator needs from the inductance calculations: the coil
// functions an expression can call. The calculations implement it and the
// program entry hands it to the evaluator, so the expression engine never
// depends on the calculations that depend on it.
#pragma once

#include "model/records.h"

namespace ulvo {

class CoilCalculator {
 public:
  virtual ~CoilCalculator() = default;
  virtual double coil_function(Function func, const Coil& coil) = 0;
  virtual double pair_function(Function func, const Coil& first,
                               const Coil& second) = 0;
  // The radio-frequency quantities (frequency in hertz; 0 for the functions
  // that take none). A calculator of inductances alone offers none of them:
  // the radio-frequency calculator wraps one and adds them.
  virtual double rf_function(Function func, const Coil& coil, double frequency);
};

}  // namespace ulvo
