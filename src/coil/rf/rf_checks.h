// Refusals of the radio-frequency functions: the inputs their models cannot
// take, and any result that is not a finite number, so that a row holds a
// number or the run ends with an error naming the coil.
#pragma once

#include "coil/rings.h"
#include "expr/evaluator.h"
#include "model/records.h"

namespace ulvo {

// Turns that are not a number, refused by every function at every
// frequency.
void check_rf_turns(Evaluator& evaluator, const Coil& coil);

// Above 0 Hz the skin depth needs a positive resistivity: an AMBIENT
// temperature that is a finite number, not below absolute zero, and not so
// cold that the linear resistivity of copper reaches zero (about -232 C).
// RESISTANCE itself, and so ACRESISTANCE at 0 Hz, takes any temperature.
void check_rf_temperature(Evaluator& evaluator, const char* function, const Coil& coil);

// A solenoid is one ring drawn out along the axis: its radius must be
// positive and larger than the conductor's, as every ring's.
void check_solenoid(const Coil& coil, const UniformSolenoid& solenoid);

// The value of `function` of the coil, when it is a finite number.
double finite_rf_result(const char* function, const Coil& coil, double value);

}  // namespace ulvo
