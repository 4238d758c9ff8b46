// The conductor of a winding: its length and its DC resistance, the same in
// every calculation mode (coil/inductance_calculator.h).
#pragma once

#include "expr/evaluator.h"
#include "model/records.h"

namespace ulvo {

double conductor_length(Evaluator& evaluator, const Coil& coil);
// The AMBIENT temperature in degrees Celsius (25 when none is given).
double ambient_temperature(Evaluator& evaluator);
// The conductor's resistivity in ohm metres at the AMBIENT temperature
// (25 degrees Celsius when none is given).
double copper_resistivity(Evaluator& evaluator);
double coil_resistance(Evaluator& evaluator, const Coil& coil);

}  // namespace ulvo
