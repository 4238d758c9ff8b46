/*
 * Stops the run with an error naming the coil when an input or a result cannot be used; returning
 * normally means the check passed.
 */
#include "coil/rf/rf_checks.h"

#include <cmath>

#include "coil/coil_checks.h"
#include "coil/coil_constants.h"
#include "coil/conductor.h"
#include "coil/rings.h"
#include "model/error.h"

namespace ulvo {

void check_rf_turns(Evaluator& evaluator, const Coil& coil) {
  check_turns_are_a_number(coil, evaluator.evaluate(coil.turns));
}

void check_rf_temperature(Evaluator& evaluator, const char* function, const Coil& coil) {
  double temperature = ambient_temperature(evaluator);
  if (!std::isfinite(temperature))
    fatal_error("%s of %s: the ambient temperature is not a finite number\n", function,
                coil.name);
  if (temperature < kAbsoluteZero)
    fatal_error("%s of %s: the ambient temperature %g C is below absolute zero\n", function,
                coil.name, temperature);
  // Negated so that a resistivity of NaN is refused along with zero and negative ones.
  if (!(copper_resistivity(evaluator) > 0))
    fatal_error("%s of %s: copper has no positive resistivity at %g C\n", function,
                coil.name, temperature);
}

// Only the radius and conductor come from the solenoid; they go through the same test as a wound
// ring's, by way of a single ring.
void check_solenoid(const Coil& coil, const UniformSolenoid& solenoid) {
  CoilRing ring{0.5, 1.0, solenoid.radius, 0.0, 1.0};
  check_rings(coil, {ring}, solenoid.conductor);
}

double finite_rf_result(const char* function, const Coil& coil, double value) {
  if (std::isnan(value))
    fatal_error("%s of %s is not a number for these values\n", function, coil.name);
  if (std::isinf(value))
    fatal_error("%s of %s is too large for a number\n", function, coil.name);
  return value;
}

}  // namespace ulvo
