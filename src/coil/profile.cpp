#include "coil/profile.h"

#include <climits>

#include "coil/coil_checks.h"
#include "coil/loop_mutual.h"
#include "coil/reference_quantities.h"
#include "expr/queries.h"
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
  Model& model = evaluator.model();
  bool dep_ra = depends_on_s(model, profiled.radius1);
  bool dep_ha = depends_on_s(model, profiled.height1);
  bool dep_rb = depends_on_s(model, source.radius1);
  bool dep_hb = depends_on_s(model, source.height1);
  double r1a = evaluator.evaluate_length(profiled.radius1);
  double r2a = evaluator.evaluate_length(profiled.radius2);
  double h1a = evaluator.evaluate_length(profiled.height1);
  double h2a = evaluator.evaluate_length(profiled.height2);
  double r1b = evaluator.evaluate_length(source.radius1);
  double r2b = evaluator.evaluate_length(source.radius2);
  double h1b = evaluator.evaluate_length(source.height1);
  double h2b = evaluator.evaluate_length(source.height2);
  double wa = evaluator.evaluate_length(profiled.conductor);
  double wb = evaluator.evaluate_length(source.conductor);
  int turns = whole_turns_to_profile(profiled, evaluator.evaluate(profiled.turns));
  double dha = (h2a - h1a) / turns;
  double dra = (r2a - r1a) / turns;
  double dhb = (h2b - h1b) / FILAMENTS;
  double drb = (r2b - r1b) / FILAMENTS;
  check_conductor_radius(profiled, wa);
  check_conductor_radius(source, wb);
  if (!dep_ra) check_filament_radii(profiled, r1a, dra, wa, turns);
  if (!dep_rb) check_filament_radii(source, r1b, drb, wb, FILAMENTS);

  double mean_conductor = (wa + wb) / 2.0;
  double total = 0;
  for (int t = 0; t < turns; ++t) {
    double turn_fraction = (t + 0.5) / turns;
    double turn_mutual = 0;
    for (int j = 0; j < FILAMENTS; ++j) {
      double filament_fraction = (j + 0.5) / FILAMENTS;
      double z;
      if (dep_ha) {
        model.set_s(turn_fraction);
        z = evaluator.evaluate_length(profiled.height1);
      } else {
        z = (t + 0.5) * dha + h1a;
      }
      if (dep_hb) {
        model.set_s(filament_fraction);
        z -= evaluator.evaluate_length(source.height1);
      } else {
        z -= (j + 0.5) * dhb + h1b;
      }
      double r_a, r_b;
      if (dep_ra) {
        model.set_s(turn_fraction);
        r_a = evaluator.evaluate_length(profiled.radius1);
      } else {
        r_a = (t + 0.5) * dra + r1a - wa;
      }
      if (dep_rb) {
        model.set_s(filament_fraction);
        r_b = evaluator.evaluate_length(source.radius1);
      } else {
        r_b = (j + 0.5) * drb + r1b - wb;
      }
      turn_mutual += loop_mutual(r_a, r_b, z, mean_conductor);
    }
    turn_mutual = evaluator.evaluate(source.turns) / FILAMENTS * turn_mutual;
    total = total + turn_mutual;
    rows.write_profile_row(t + 1, turn_mutual, total);
  }
}

}  // namespace ulvo
