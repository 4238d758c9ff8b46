/*
 * Collects what the filament sums need from one coil or a pair, refusing bad values before
 * returning. Placement comes first, then the conductor; for a pair the radii are then moved in by
 * the conductor, and these moved-in radii are the ones tested against the axis.
 */
#include "coil/coil_setup.h"

#include "coil/coil_checks.h"
#include "expr/queries.h"
#include "model/constants.h"

namespace ulvo {

SelfSetup prepare_self(Evaluator& evaluator, const Coil& coil) {
  SelfSetup setup;
  setup.current_on_s = depends_on_s(evaluator.model(), coil.current);
  setup.placement = place_winding(evaluator, coil, FILAMENTS);
  setup.turns = evaluator.evaluate(coil.turns);
  setup.conductor = evaluator.evaluate_length(coil.conductor);
  check_conductor_radius(coil, setup.conductor);
  return setup;
}

MutualSetup prepare_mutual(Evaluator& evaluator, const Coil& first,
                           const Coil& second) {
  MutualSetup setup;
  setup.second_current_on_s = depends_on_s(evaluator.model(), second.current);
  setup.first.placement = place_winding(evaluator, first, FILAMENTS);
  setup.second.placement = place_winding(evaluator, second, FILAMENTS);
  setup.first.conductor = evaluator.evaluate_length(first.conductor);
  setup.second.conductor = evaluator.evaluate_length(second.conductor);
  setup.first.placement.radius.move_in(setup.first.conductor);
  setup.second.placement.radius.move_in(setup.second.conductor);
  // Conductors are tested before the filament radii, so a zero or negative one is reported as such
  // rather than judged by the radii it produced.
  check_conductor_radius(first, setup.first.conductor);
  check_conductor_radius(second, setup.second.conductor);
  check_filament_radii(first, setup.first.placement.radius);
  check_filament_radii(second, setup.second.placement.radius);
  return setup;
}

}  // namespace ulvo
