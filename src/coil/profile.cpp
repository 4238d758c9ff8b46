#include "coil/profile.h"

#include <climits>

#include "coil/coil_checks.h"
#include "coil/loop_mutual.h"
#include "coil/placement.h"
#include "model/constants.h"
#include "model/error.h"

namespace ulvo {

int whole_turns_to_profile(const Coil& coil, double turns) {
  double rounded = turns + 0.5;
  // Compared before the conversion, so that no NaN or huge value is ever
  // turned into an integer.
  if (!(rounded >= 1.0))
    fatal_error("%s has no whole turn to profile\n", coil.name);
  if (!(rounded < static_cast<double>(INT_MAX)))
    fatal_error("%s has too many turns to profile\n", coil.name);
  return static_cast<int>(rounded);
}

void print_profile(Evaluator& evaluator, const Coil& profiled,
                   const Coil& source, ProfileRowWriter& rows) {
  // The ends of both windings, then both conductors and the profiled
  // coil's turns, as MUTUAL evaluates them; the profiled coil is cut into
  // its whole turns once they are known, the source into filaments.
  WindingPlacement profiled_placement = place_winding(evaluator, profiled, 1.0);
  WindingPlacement source_placement = place_winding(evaluator, source, FILAMENTS);
  double profiled_conductor = evaluator.evaluate_length(profiled.conductor);
  double source_conductor = evaluator.evaluate_length(source.conductor);
  int turns = whole_turns_to_profile(profiled, evaluator.evaluate(profiled.turns));
  profiled_placement.cut_into(turns);
  profiled_placement.radius.move_in(profiled_conductor);
  source_placement.radius.move_in(source_conductor);
  check_conductor_radius(profiled, profiled_conductor);
  check_conductor_radius(source, source_conductor);
  check_filament_radii(profiled, profiled_placement.radius);
  check_filament_radii(source, source_placement.radius);

  const WindingPlacement& turn = profiled_placement;
  const WindingPlacement& filament = source_placement;
  double mean_conductor = (profiled_conductor + source_conductor) / 2.0;
  double total = 0;
  for (int t = 0; t < turns; ++t) {
    double turn_mutual = 0;
    for (int j = 0; j < FILAMENTS; ++j) {
      double z = turn.height.at(evaluator, middle_of_step(t));
      z -= filament.height.at(evaluator, middle_of_step(j));
      double turn_radius = turn.radius.at(evaluator, middle_of_step(t));
      double filament_radius = filament.radius.at(evaluator, middle_of_step(j));
      turn_mutual += loop_mutual(turn_radius, filament_radius, z, mean_conductor);
    }
    turn_mutual = evaluator.evaluate(source.turns) / FILAMENTS * turn_mutual;
    total = total + turn_mutual;
    rows.write_profile_row(t + 1, turn_mutual, total);
  }
}

}  // namespace ulvo
