#include "coil/inductance_calculator.h"

#include <cmath>

#include "coil/conductor.h"

namespace ulvo {

double InductanceCalculator::coupling_coefficient(const Coil& first,
                                                  const Coil& second) {
  double self1 = self_inductance(first);
  double self2 = self_inductance(second);
  double geometric_mean = std::sqrt(self1 * self2);
  double mutual = mutual_inductance(first, second);
  return mutual / geometric_mean;
}

double InductanceCalculator::coil_function(CoilFunc func, const Coil& coil) {
  switch (func) {
    case CoilFunc::SELF: return self_inductance(coil);
    case CoilFunc::RESISTANCE: return coil_resistance(evaluator_, coil);
    case CoilFunc::LENGTH: return conductor_length(evaluator_, coil);
  }
  return 0.0;
}

double InductanceCalculator::pair_function(PairFunc func, const Coil& first,
                                           const Coil& second) {
  switch (func) {
    case PairFunc::MUTUAL: return mutual_inductance(first, second);
    case PairFunc::COUPLING: return coupling_coefficient(first, second);
  }
  return 0.0;
}

}  // namespace ulvo
