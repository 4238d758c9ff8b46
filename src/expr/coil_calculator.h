// What the evaluator needs from the inductance calculations: the functions
// of coils an expression can call. The calculations implement it and the
// program entry hands it to the evaluator, so the expression engine never
// depends on the calculations that depend on it.
#pragma once

#include "expr/function_table.h"
#include "model/records.h"

namespace ulvo {

// The arguments of one call, in the order written: its coils, then its
// numbers (numbers_given of them; a trailing optional one may be missing).
struct CallArguments {
  CallArguments() = default;
  explicit CallArguments(const Coil& coil) : coils{&coil} {}

  const Coil* coils[kMaxCallCoils] = {};
  double numbers[kMaxCallNumbers] = {};
  int numbers_given = 0;
};

class CoilCalculator {
 public:
  virtual ~CoilCalculator() = default;
  // The value of a function of coils (a row of the function table that
  // takes coils), for the arguments its row gives it.
  virtual double coil_function(Function function, const CallArguments& arguments) = 0;

 protected:
  // A calculator of inductances alone offers none of the radio-frequency
  // quantities (the radio-frequency calculator wraps one and adds them): it
  // refuses them with this.
  [[noreturn]] static void needs_radio_frequency(Function function,
                                                 const CallArguments& arguments);
};

}  // namespace ulvo
