/*
 * Answers the radio-frequency functions of a coil and passes every other function to the wrapped
 * calculator. Quantities at a frequency start from that calculator's direct-current value, which
 * the model then corrects; at 0 Hz the model is left out. The self-resonance quantities instead
 * each take one field of a result computed through the shared resonance cache. Checks on the input
 * come before any of this work.
 */
#include "coil/rf/rf_calculator.h"

#include <cmath>

#include "coil/coil_checks.h"
#include "coil/conductor.h"
#include "coil/rf/quality_factor.h"
#include "coil/rf/rf_checks.h"
#include "coil/rings.h"
#include "model/error.h"

namespace ulvo {

namespace {

// Frequencies are plain numbers in hertz, 0 included.
void check_frequency(const char* function, const Coil& coil, double frequency) {
  // NaN needs its own test because it compares false with everything, so the sign test below would
  // let it through. Minus infinity is reported as negative, since that test comes first.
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
  // The model is never asked about zero frequency, and the caller gets the direct-current value
  // bit for bit.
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
  // Runs before the model is first used, so a bad ambient temperature is reported under QUALITY.
  // At 0 Hz there is no such limit.
  if (frequency > 0) check_rf_temperature(evaluator_, "QUALITY", coil);
  double inductance = inductance_.coil_function(Function::SELF, CallArguments(coil));
  if (frequency > 0) inductance = model_->quality_inductance(coil, frequency, inductance);
  // Repeats the frequency and turns checks, which have already passed. At 0 Hz the reactance is 0,
  // so a positive resistance gives a quality of 0, while a zero resistance gives 0/0, refused
  // below as not a number.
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
    case Function::ACINDUCTANCE: return ac_inductance(coil, arguments.numbers[0]);
    case Function::CAPACITANCE: return capacitance(coil);
    case Function::RESONANCE: return resonance(coil);
    case Function::GROUNDEDRESONANCE:
      // The top load is optional: without a number in the call it counts as 0 farads.
      return grounded_resonance(coil, arguments.numbers_given > 0 ? arguments.numbers[0] : 0.0);
    default: return inductance_.coil_function(function, arguments);
  }
}

}  // namespace ulvo
