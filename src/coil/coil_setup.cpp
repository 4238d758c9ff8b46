#include "coil/coil_setup.h"

#include "coil/coil_checks.h"
#include "coil/placement.h"
#include "expr/queries.h"

namespace ulvo {

SelfSetup prepare_self(Evaluator& evaluator, const Coil& coil) {
  const Model& model = evaluator.model();
  SelfSetup setup;
  setup.radius_on_s = depends_on_s(model, coil.radius1);
  setup.height_on_s = depends_on_s(model, coil.height1);
  setup.current_on_s = depends_on_s(model, coil.current);
  setup.r1 = evaluator.evaluate_length(coil.radius1);
  setup.r2 = evaluator.evaluate_length(coil.radius2);
  setup.h1 = evaluator.evaluate_length(coil.height1);
  setup.h2 = evaluator.evaluate_length(coil.height2);
  setup.turns = evaluator.evaluate(coil.turns);
  setup.dh = (setup.h2 - setup.h1) / FILAMENTS;
  setup.dr = (setup.r2 - setup.r1) / FILAMENTS;
  setup.conductor = evaluator.evaluate_length(coil.conductor);
  check_conductor_radius(coil, setup.conductor);
  return setup;
}

namespace {

MutualSide evaluate_ends(Evaluator& evaluator, const Coil& coil) {
  const Model& model = evaluator.model();
  MutualSide side;
  side.radius_on_s = depends_on_s(model, coil.radius1);
  side.height_on_s = depends_on_s(model, coil.height1);
  side.r1 = evaluator.evaluate_length(coil.radius1);
  side.r2 = evaluator.evaluate_length(coil.radius2);
  side.h1 = evaluator.evaluate_length(coil.height1);
  side.h2 = evaluator.evaluate_length(coil.height2);
  return side;
}

void finish_side(MutualSide& side) {
  side.dh = (side.h2 - side.h1) / FILAMENTS;
  side.dr = (side.r2 - side.r1) / FILAMENTS;
}

}  // namespace

MutualSetup prepare_mutual(Evaluator& evaluator, const Coil& first,
                           const Coil& second) {
  MutualSetup setup;
  setup.second_current_on_s = depends_on_s(evaluator.model(), second.current);
  setup.first = evaluate_ends(evaluator, first);
  setup.second = evaluate_ends(evaluator, second);
  setup.first.conductor = evaluator.evaluate_length(first.conductor);
  setup.second.conductor = evaluator.evaluate_length(second.conductor);
  finish_side(setup.first);
  finish_side(setup.second);
  check_conductor_radius(first, setup.first.conductor);
  check_conductor_radius(second, setup.second.conductor);
  if (!setup.first.radius_on_s)
    check_filament_radii(first, setup.first.r1, setup.first.dr,
                         setup.first.conductor, FILAMENTS);
  if (!setup.second.radius_on_s)
    check_filament_radii(second, setup.second.r1, setup.second.dr,
                         setup.second.conductor, FILAMENTS);
  return setup;
}

}  // namespace ulvo
