/*
 * Each check compares a value with what the coil formulas can take and ends the run through
 * fatal_error, naming the coil, when it falls outside. check_coil_values evaluates a coil's
 * clauses itself and passes turns and conductor on, while the other checks take values their
 * callers already hold.
 */
#include "coil/coil_checks.h"

#include <cmath>

#include "expr/queries.h"
#include "model/error.h"

namespace ulvo {

void check_conductor_radius(const Coil& coil, double conductor) {
  if (conductor == 0)
    fatal_error("%s cannot have zero conductor radius\n", coil.name);
  if (conductor < 0)
    fatal_error("%s cannot have negative conductor radius\n", coil.name);
}

void check_filament_radii(const Coil& coil, const WindingCoordinate& radius) {
  if (radius.follows_s()) return;
  // The radii change linearly along the winding, so the ends hold the
  // smallest; they are computed exactly as the filament loops compute them.
  double start = radius.on_line(middle_of_step(0));
  double end = radius.on_line(middle_of_step(radius.steps() - 1));
  // One end at or below zero is enough: a constant winding radius of 3 mm moved in by a 3 mm
  // conductor gives 0 and is refused.
  if (start <= 0 || end <= 0)
    fatal_error("%s has a conductor radius as large as its winding radius\n",
                coil.name);
}

void check_turns(const Coil& coil, double turns) {
  if (turns == 0) fatal_error("%s cannot have zero turns\n", coil.name);
  if (turns < 0) fatal_error("%s cannot have negative turns\n", coil.name);
}

void check_turns_are_a_number(const Coil& coil, double turns) {
  if (std::isnan(turns)) fatal_error("%s has turns that are not a number\n", coil.name);
}

void check_coil_values(Evaluator& evaluator, const Coil& coil) {
  check_turns(coil, evaluator.evaluate(coil.turns));
  check_conductor_radius(coil, evaluator.evaluate_length(coil.conductor));
  // radius2 is evaluated only when radius1 is not negative; a radius of zero passes.
  if ((evaluator.evaluate_length(coil.radius1) < 0 ||
       evaluator.evaluate_length(coil.radius2) < 0) &&
      !depends_on_s(evaluator.model(), coil.radius1))
    fatal_error("%s cannot have negative radius\n", coil.name);
}

}  // namespace ulvo
