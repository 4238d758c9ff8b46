#include "coil/rf/rf_calculator.h"

#include <cmath>
#include <vector>

#include "coil/coil_checks.h"
#include "coil/conductor.h"
#include "coil/rf/ac_factor.h"
#include "coil/rf/quality_factor.h"
#include "coil/rf/rf_checks.h"
#include "coil/rf/round_wire.h"
#include "coil/rings.h"
#include "model/error.h"

namespace ulvo {

namespace {

// Medhurst's table and the proximity of a solenoid's own turns need two
// turns at least; a shorter solenoid is summed ring by ring like any other
// winding.
constexpr double kMinSolenoidTurns = 2.0;

[[noreturn]] void refuse_overlap(const Coil& coil) {
  fatal_error("%s has turns closer than the wire diameter\n", coil.name);
}

// A solenoid is one ring drawn out along the axis: its radius must be
// positive and larger than the conductor's, as every ring's.
void check_solenoid(const Coil& coil, const UniformSolenoid& solenoid) {
  CoilRing ring{0.5, 1.0, solenoid.radius, 0.0, 1.0};
  check_rings(coil, {ring}, solenoid.conductor);
}

// Frequencies are plain numbers in hertz, 0 included.
void check_frequency(const char* function, const Coil& coil, double frequency) {
  if (std::isnan(frequency))
    fatal_error("%s of %s: the frequency is not a number\n", function, coil.name);
  if (frequency < 0)
    fatal_error("%s of %s: the frequency is negative\n", function, coil.name);
  if (std::isinf(frequency))
    fatal_error("%s of %s: the frequency is infinite\n", function, coil.name);
}

}  // namespace

double RfCalculator::ac_resistance(const Coil& coil, double frequency) {
  check_frequency("ACRESISTANCE", coil, frequency);
  check_rf_turns(evaluator_, coil);
  double resistance = inductance_.coil_function(Function::RESISTANCE, CallArguments(coil));
  if (frequency == 0) return resistance;
  check_coil_values(evaluator_, coil);
  check_rf_temperature(evaluator_, "ACRESISTANCE", coil);

  double conductor = evaluator_.evaluate_length(coil.conductor);
  double depth = skin_depth(copper_resistivity(evaluator_), frequency);
  RoundWireFactors wire = round_wire_factors(conductor / depth);

  std::optional<UniformSolenoid> solenoid = uniform_solenoid(evaluator_, coil);
  if (solenoid && solenoid->turns >= kMinSolenoidTurns) {
    check_solenoid(coil, *solenoid);
    double pitch = solenoid->length / solenoid->turns;
    double wire_diameter = 2.0 * solenoid->conductor;
    if (pitch < wire_diameter) refuse_overlap(coil);
    double diameter = 2.0 * solenoid->radius;
    return finite_rf_result("ACRESISTANCE", coil,
                            resistance * solenoid_ac_factor(wire, solenoid->length / diameter,
                                                            wire_diameter / pitch));
  }

  std::vector<CoilRing> rings = coil_rings(evaluator_, coil);
  check_rings(coil, rings, conductor);
  if (rings.size() > static_cast<std::size_t>(kMaxFieldRings))
    fatal_error("%s has too many turns for the proximity sum (at most %d)\n", coil.name,
                kMaxFieldRings);
  const RingFields& fields = field_cache_.fields(rings);
  if (fields.closest_spacing < 2.0 * conductor) refuse_overlap(coil);
  return finite_rf_result("ACRESISTANCE", coil,
                          resistance * rings_ac_factor(rings, fields, conductor, wire));
}

double RfCalculator::quality(const Coil& coil, double frequency) {
  check_frequency("QUALITY", coil, frequency);
  check_rf_turns(evaluator_, coil);
  if (frequency > 0) check_rf_temperature(evaluator_, "QUALITY", coil);
  double inductance = inductance_.coil_function(Function::SELF, CallArguments(coil));
  double resistance = ac_resistance(coil, frequency);
  return finite_rf_result("QUALITY", coil, quality_factor(frequency, inductance, resistance));
}

double RfCalculator::capacitance(const Coil& coil) {
  check_rf_turns(evaluator_, coil);
  SelfResonance result = coil_self_resonance(evaluator_, coil, "CAPACITANCE",
                                             ResonanceMode::TWO_TERMINAL, 0.0, resonance_cache_);
  return finite_rf_result("CAPACITANCE", coil, result.capacitance);
}

double RfCalculator::resonance(const Coil& coil) {
  check_rf_turns(evaluator_, coil);
  SelfResonance result = coil_self_resonance(evaluator_, coil, "RESONANCE",
                                             ResonanceMode::TWO_TERMINAL, 0.0, resonance_cache_);
  return finite_rf_result("RESONANCE", coil, result.frequency);
}

double RfCalculator::grounded_resonance(const Coil& coil, double top_load) {
  check_rf_turns(evaluator_, coil);
  SelfResonance result = coil_self_resonance(evaluator_, coil, "GROUNDEDRESONANCE",
                                             ResonanceMode::GROUNDED, top_load, resonance_cache_);
  return finite_rf_result("GROUNDEDRESONANCE", coil, result.frequency);
}

double RfCalculator::coil_function(Function function, const CallArguments& arguments) {
  const Coil& coil = *arguments.coils[0];
  switch (function) {
    case Function::ACRESISTANCE: return ac_resistance(coil, arguments.numbers[0]);
    case Function::QUALITY: return quality(coil, arguments.numbers[0]);
    case Function::CAPACITANCE: return capacitance(coil);
    case Function::RESONANCE: return resonance(coil);
    case Function::GROUNDEDRESONANCE:
      return grounded_resonance(coil, arguments.numbers_given > 0 ? arguments.numbers[0] : 0.0);
    default: return inductance_.coil_function(function, arguments);
  }
}

}  // namespace ulvo
