#include "coil/reference_quantities.h"

#include <cmath>

#include "coil/coil_checks.h"
#include "coil/coil_constants.h"
#include "coil/loop_mutual.h"
#include "expr/queries.h"

namespace ulvo::reference {


double conductor_length(Evaluator& evaluator, const Coil& coil) {
  bool dep_r = depends_on_s(evaluator.model(), coil.radius1);
  double r1 = evaluator.evaluate_length(coil.radius1);
  double r2 = evaluator.evaluate_length(coil.radius2);
  double dr = (r2 - r1) / FILAMENTS;
  double sum = 0;
  for (int k = 0; k < FILAMENTS; ++k)
    sum += dep_r ? length_at(evaluator, coil.radius1, filament_fraction(k))
                 : r1 + (k + 0.5) * dr;
  double turns = evaluator.evaluate(coil.turns);
  return turns * (sum * 2.0 * kPi) / FILAMENTS;
}

double coil_resistance(Evaluator& evaluator, const Coil& coil) {
  double conductor = evaluator.evaluate_length(coil.conductor);
  const ExprNode* ambient = evaluator.model().ambient_expr;
  double temperature =
      ambient != nullptr ? evaluator.evaluate(ambient) : kDefaultAmbient;
  double resistivity = (temperature / kResistivityReferenceTemperature *
                            kResistivitySlope +
                        kResistivityOffset) *
                       kResistivityScale;
  double length = conductor_length(evaluator, coil);
  return length / (kPi * conductor * conductor) * resistivity;
}

double self_inductance(Evaluator& evaluator, const Coil& coil) {
  const Model& model = evaluator.model();
  bool dep_r = depends_on_s(model, coil.radius1);
  bool dep_h = depends_on_s(model, coil.height1);
  bool dep_i = depends_on_s(model, coil.current);
  double r1 = evaluator.evaluate_length(coil.radius1);
  double r2 = evaluator.evaluate_length(coil.radius2);
  double h1 = evaluator.evaluate_length(coil.height1);
  double h2 = evaluator.evaluate_length(coil.height2);
  double turns = evaluator.evaluate(coil.turns);
  double dh = (h2 - h1) / FILAMENTS;
  double dr = (r2 - r1) / FILAMENTS;
  double conductor = evaluator.evaluate_length(coil.conductor);
  check_conductor_radius(coil, conductor);

  double sum = 0;
  for (int i = 0; i < FILAMENTS; ++i) {
    for (int j = 0; j < FILAMENTS; ++j) {
      double z;
      if (dep_h) {
        double h_i = length_at(evaluator, coil.height1, filament_fraction(i));
        double h_j = length_at(evaluator, coil.height1, filament_fraction(j));
        z = h_i - h_j;
      } else {
        z = (i - j) * dh;
      }
      double r_i, r_j;
      if (dep_r) {
        r_i = length_at(evaluator, coil.radius1, filament_fraction(i));
        r_j = length_at(evaluator, coil.radius1, filament_fraction(j));
      } else {
        r_i = (i + 0.5) * dr + r1;
        r_j = (j + 0.5) * dr + r1;
      }
      double m = loop_mutual(r_i, r_j, z, conductor);
      if (dep_i)
        sum += m * value_at(evaluator, coil.current, filament_fraction(j));
      else
        sum += m;
    }
  }
  if (dep_i) sum /= larger_end_current(evaluator, coil.current);
  return sum * turns * turns / 90000.0;
}

double mutual_inductance(Evaluator& evaluator, const Coil& first,
                         const Coil& second) {
  const Model& model = evaluator.model();
  bool dep_r1 = depends_on_s(model, first.radius1);
  bool dep_h1 = depends_on_s(model, first.height1);
  bool dep_r2 = depends_on_s(model, second.radius1);
  bool dep_h2 = depends_on_s(model, second.height1);
  bool dep_i2 = depends_on_s(model, second.current);
  double r1a = evaluator.evaluate_length(first.radius1);
  double r2a = evaluator.evaluate_length(first.radius2);
  double h1a = evaluator.evaluate_length(first.height1);
  double h2a = evaluator.evaluate_length(first.height2);
  double r1b = evaluator.evaluate_length(second.radius1);
  double r2b = evaluator.evaluate_length(second.radius2);
  double h1b = evaluator.evaluate_length(second.height1);
  double h2b = evaluator.evaluate_length(second.height2);
  double wa = evaluator.evaluate_length(first.conductor);
  double wb = evaluator.evaluate_length(second.conductor);
  double dh1 = (h2a - h1a) / FILAMENTS;
  double dr1 = (r2a - r1a) / FILAMENTS;
  double dh2 = (h2b - h1b) / FILAMENTS;
  double dr2 = (r2b - r1b) / FILAMENTS;
  check_conductor_radius(first, wa);
  check_conductor_radius(second, wb);
  if (!dep_r1) check_filament_radii(first, r1a, dr1, wa, FILAMENTS);
  if (!dep_r2) check_filament_radii(second, r1b, dr2, wb, FILAMENTS);

  double mean_conductor = (wa + wb) / 2.0;
  double sum = 0;
  for (int i = 0; i < FILAMENTS; ++i) {
    for (int j = 0; j < FILAMENTS; ++j) {
      double z = dep_h1 ? length_at(evaluator, first.height1, filament_fraction(i))
                        : (i + 0.5) * dh1 + h1a;
      z -= dep_h2 ? length_at(evaluator, second.height1, filament_fraction(j))
                  : (j + 0.5) * dh2 + h1b;
      double r_a = dep_r1 ? length_at(evaluator, first.radius1, filament_fraction(i))
                          : (i + 0.5) * dr1 + r1a - wa;
      double r_b = dep_r2 ? length_at(evaluator, second.radius1, filament_fraction(j))
                          : (j + 0.5) * dr2 + r1b - wb;
      double m = loop_mutual(r_a, r_b, z, mean_conductor);
      if (dep_i2)
        sum += m * value_at(evaluator, second.current, filament_fraction(j));
      else
        sum += m;
    }
  }
  if (dep_i2) sum /= larger_end_current(evaluator, second.current);
  double turns1 = evaluator.evaluate(first.turns);
  double turns2 = evaluator.evaluate(second.turns);
  return turns1 * sum * turns2 / 90000.0;
}

double coupling_coefficient(Evaluator& evaluator, const Coil& first,
                            const Coil& second) {
  double self1 = self_inductance(evaluator, first);
  double self2 = self_inductance(evaluator, second);
  double geometric_mean = std::sqrt(self1 * self2);
  double mutual = mutual_inductance(evaluator, first, second);
  return mutual / geometric_mean;
}

}  // namespace ulvo::reference

namespace ulvo {

double ReferenceCalculator::coil_function(CoilFunc func, const Coil& coil) {
  switch (func) {
    case CoilFunc::SELF: return reference::self_inductance(evaluator_, coil);
    case CoilFunc::RESISTANCE: return reference::coil_resistance(evaluator_, coil);
    case CoilFunc::LENGTH: return reference::conductor_length(evaluator_, coil);
  }
  return 0.0;
}

double ReferenceCalculator::pair_function(PairFunc func, const Coil& first,
                                          const Coil& second) {
  switch (func) {
    case PairFunc::MUTUAL:
      return reference::mutual_inductance(evaluator_, first, second);
    case PairFunc::COUPLING:
      return reference::coupling_coefficient(evaluator_, first, second);
  }
  return 0.0;
}

}  // namespace ulvo
