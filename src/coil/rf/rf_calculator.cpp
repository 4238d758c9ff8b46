#include "coil/rf/rf_calculator.h"

#include <cmath>

#include "coil/coil_checks.h"
#include "coil/conductor.h"
#include "coil/rf/knight_capacitance.h"
#include "coil/rf/quality_factor.h"
#include "coil/rf/rf_checks.h"
#include "coil/rf/sheath_helix.h"
#include "coil/rings.h"
#include "model/error.h"

namespace ulvo {

namespace {

UniformSolenoid solenoid_or_refuse(Evaluator& evaluator, const Coil& coil,
                                   const char* function, const char* quantity) {
  std::optional<UniformSolenoid> solenoid = uniform_solenoid(evaluator, coil);
  if (!solenoid)
    fatal_error("%s of %s: the %s needs a uniform solenoid\n", function, coil.name, quantity);
  check_solenoid(coil, *solenoid);
  return *solenoid;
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
  return model_->resistance(coil, frequency, resistance);
}

double RfCalculator::ac_inductance(const Coil& coil, double frequency) {
  check_frequency("ACINDUCTANCE", coil, frequency);
  check_rf_turns(evaluator_, coil);
  double self = inductance_.coil_function(Function::SELF, CallArguments(coil));
  if (frequency == 0) return self;
  return model_->inductance(coil, frequency, self);
}

double RfCalculator::quality(const Coil& coil, double frequency) {
  check_frequency("QUALITY", coil, frequency);
  check_rf_turns(evaluator_, coil);
  if (frequency > 0) check_rf_temperature(evaluator_, "QUALITY", coil);
  double inductance = inductance_.coil_function(Function::SELF, CallArguments(coil));
  if (frequency > 0) inductance = model_->quality_inductance(coil, frequency, inductance);
  double resistance = ac_resistance(coil, frequency);
  return finite_rf_result("QUALITY", coil, quality_factor(frequency, inductance, resistance));
}

double RfCalculator::capacitance(const Coil& coil) {
  check_rf_turns(evaluator_, coil);
  check_coil_values(evaluator_, coil);
  UniformSolenoid solenoid =
      solenoid_or_refuse(evaluator_, coil, "CAPACITANCE", "self-capacitance");
  double diameter = 2.0 * solenoid.radius;
  return finite_rf_result("CAPACITANCE", coil,
                          knight_capacitance(solenoid.length, diameter,
                                             solenoid.length / solenoid.turns));
}

double RfCalculator::resonance(const Coil& coil) {
  check_rf_turns(evaluator_, coil);
  check_coil_values(evaluator_, coil);
  UniformSolenoid solenoid =
      solenoid_or_refuse(evaluator_, coil, "RESONANCE", "self-resonance");
  return finite_rf_result("RESONANCE", coil,
                          sheath_helix_resonance(solenoid.radius, solenoid.length,
                                                 solenoid.length / solenoid.turns));
}

double RfCalculator::coil_function(Function function, const CallArguments& arguments) {
  const Coil& coil = *arguments.coils[0];
  switch (function) {
    case Function::ACRESISTANCE: return ac_resistance(coil, arguments.numbers[0]);
    case Function::QUALITY: return quality(coil, arguments.numbers[0]);
    case Function::ACINDUCTANCE: return ac_inductance(coil, arguments.numbers[0]);
    case Function::CAPACITANCE: return capacitance(coil);
    case Function::RESONANCE: return resonance(coil);
    default: return inductance_.coil_function(function, arguments);
  }
}

}  // namespace ulvo
