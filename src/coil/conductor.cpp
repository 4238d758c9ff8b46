/*
 * Computes a winding's DC resistance as length over cross-section times resistivity, with the
 * length taken from the filament radii and the resistivity from the ambient temperature.
 */
#include "coil/conductor.h"

#include "coil/coil_constants.h"
#include "coil/placement.h"
#include "model/constants.h"

namespace ulvo {

double conductor_length(Evaluator& evaluator, const Coil& coil) {
  // The mean circumference of the filaments of the winding; its heights
  // play no part, and are not evaluated.
  const WindingCoordinate radius = winding_radius(evaluator, coil, FILAMENTS);
  double sum = 0;
  for (int k = 0; k < FILAMENTS; ++k) sum += radius.at(evaluator, middle_of_step(k));
  double turns = evaluator.evaluate(coil.turns);
  // Turns times the mean circumference: 10 turns of mean radius 0.05 m give about 3.14 m.
  return turns * (sum * 2.0 * kPi) / FILAMENTS;
}

double ambient_temperature(Evaluator& evaluator) {
  const ExprNode* ambient = evaluator.model().ambient_expr;
  return ambient != nullptr ? evaluator.evaluate(ambient) : kDefaultAmbient;
}

double copper_resistivity(Evaluator& evaluator) {
  double temperature = ambient_temperature(evaluator);
  // At 25 degrees this is (1 * 0.17 + 1.58) * 1e-8 = 1.75e-8 ohm metres.
  return (temperature / kResistivityReferenceTemperature * kResistivitySlope +
          kResistivityOffset) *
         kResistivityScale;
}

double coil_resistance(Evaluator& evaluator, const Coil& coil) {
  double conductor = evaluator.evaluate_length(coil.conductor);
  double resistivity = copper_resistivity(evaluator);
  double length = conductor_length(evaluator, coil);
  // The conductor is a radius and must not be zero, as its square divides: 3.14 m at radius 0.001
  // m and 1.75e-8 ohm metres give about 0.0175 ohm.
  return length / (kPi * conductor * conductor) * resistivity;
}

}  // namespace ulvo
