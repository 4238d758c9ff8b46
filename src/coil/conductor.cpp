#include "coil/conductor.h"

#include "coil/coil_constants.h"
#include "coil/placement.h"
#include "expr/queries.h"
#include "model/constants.h"

namespace ulvo {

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

}  // namespace ulvo
