/*
 * Computes SELF and MUTUAL as plain double sums over filament pairs, evaluating coordinates and
 * current again for every pair. The setup functions place the windings first, then the mean kernel
 * value over the pairs is scaled by the turns. A current that follows S weights each pair by its
 * value at filament j, and the sum is then divided by the larger end current.
 */
#include "coil/reference_quantities.h"

#include "coil/coil_pose.h"
#include "coil/coil_setup.h"
#include "coil/loop_mutual.h"
#include "coil/profile.h"
#include "model/constants.h"

namespace ulvo {

void ReferenceCalculator::profile_rows(const Coil& profiled, const Coil& source,
                                       ProfileRows& rows) {
  filament_profile_rows(evaluator_, profiled, source, rows, runner_);
}

namespace reference {

double self_inductance(Evaluator& evaluator, const Coil& coil) {
  const SelfSetup c = prepare_self(evaluator, coil);
  const WindingCoordinate& radius = c.placement.radius;
  const WindingCoordinate& height = c.placement.height;
  double sum = 0;
  for (int i = 0; i < FILAMENTS; ++i) {
    for (int j = 0; j < FILAMENTS; ++j) {
      double z;
      if (height.follows_s()) {
        double h_i = height.at(evaluator, middle_of_step(i));
        double h_j = height.at(evaluator, middle_of_step(j));
        z = h_i - h_j;
      } else {
        // With a height that does not follow S only the index difference matters, so z is exactly
        // 0 for i == j.
        z = (i - j) * height.step();
      }
      double r_i = radius.at(evaluator, middle_of_step(i));
      double r_j = radius.at(evaluator, middle_of_step(j));
      double m = loop_mutual(r_i, r_j, z, c.conductor);
      if (c.current_on_s)
        sum += m * value_at(evaluator, coil.current, filament_fraction(j));
      else
        sum += m;
    }
  }
  if (c.current_on_s) sum /= larger_end_current(evaluator, coil.current);
  // The sum over kFilamentsSquared pairs becomes a mean, then scales with the square of the turns:
  // 10 turns give 100 times the mean.
  return sum * c.turns * c.turns / kFilamentsSquared;
}

double mutual_inductance(Evaluator& evaluator, const Coil& first,
                         const Coil& second) {
  refuse_off_axis_without_exact(evaluator, first, second, "MUTUAL or COUPLING");
  const MutualSetup setup = prepare_mutual(evaluator, first, second);
  const WindingPlacement& a = setup.first.placement;
  const WindingPlacement& b = setup.second.placement;
  double mean_conductor = (setup.first.conductor + setup.second.conductor) / 2.0;
  double sum = 0;
  for (int i = 0; i < FILAMENTS; ++i) {
    for (int j = 0; j < FILAMENTS; ++j) {
      double z = a.height.at(evaluator, middle_of_step(i));
      // Subtracted in a statement of its own because C++ leaves the order of two calls within one
      // expression open, and evaluation shares state through the evaluator.
      z -= b.height.at(evaluator, middle_of_step(j));
      double r_a = a.radius.at(evaluator, middle_of_step(i));
      double r_b = b.radius.at(evaluator, middle_of_step(j));
      double m = loop_mutual(r_a, r_b, z, mean_conductor);
      // Only the second coil's current weights the pairs here.
      if (setup.second_current_on_s)
        sum += m * value_at(evaluator, second.current, filament_fraction(j));
      else
        sum += m;
    }
  }
  if (setup.second_current_on_s) sum /= larger_end_current(evaluator, second.current);
  double turns1 = evaluator.evaluate(first.turns);
  double turns2 = evaluator.evaluate(second.turns);
  return turns1 * sum * turns2 / kFilamentsSquared;
}

double coupling_coefficient(Evaluator& evaluator, const Coil& first,
                            const Coil& second) {
  // The inherited method works on a temporary calculator whose SELF and MUTUAL are the two
  // functions above.
  return ReferenceCalculator(evaluator).coupling_coefficient(first, second);
}

}  // namespace reference
}  // namespace ulvo
