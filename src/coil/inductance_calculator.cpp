/*
 * Routes a function call on coils to the calculation that answers it. Self and mutual inductance
 * go to the virtual methods of the mode in use, while the conductor and field functions are shared
 * by the modes.
 */
#include "coil/inductance_calculator.h"

#include <cmath>

#include "coil/conductor.h"
#include "coil/point_field.h"

namespace ulvo {

double InductanceCalculator::coupling_coefficient(const Coil& first,
                                                  const Coil& second) {
  double self1 = self_inductance(first);
  double self2 = self_inductance(second);
  double geometric_mean = std::sqrt(self1 * self2);
  double mutual = mutual_inductance(first, second);
  return mutual / geometric_mean;
}

double InductanceCalculator::coil_function(Function function,
                                           const CallArguments& arguments) {
  // Read before the switch, so every call needs at least one coil; the second is touched only for
  // MUTUAL and COUPLING.
  const Coil& coil = *arguments.coils[0];
  switch (function) {
    case Function::SELF: return self_inductance(coil);
    case Function::RESISTANCE: return coil_resistance(evaluator_, coil);
    case Function::LENGTH: return conductor_length(evaluator_, coil);
    case Function::MUTUAL: return mutual_inductance(coil, *arguments.coils[1]);
    case Function::COUPLING: return coupling_coefficient(coil, *arguments.coils[1]);
    case Function::BZ:
    case Function::BR:
      return field_at_point(evaluator_, coil, function, arguments.numbers[0],
                            arguments.numbers[1]);
    // Functions without a case of their own end up here.
    default: needs_radio_frequency(function, arguments);
  }
}

}  // namespace ulvo
