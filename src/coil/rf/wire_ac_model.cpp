/*
 * Scales a coil's given resistance by a skin and proximity factor, and shifts its given inductance
 * by the change in the wire's internal part. Both methods check the coil first, then derive the
 * skin depth from copper's resistivity and work from the ratio of conductor radius to depth. The
 * resistance takes either a solenoid factor or a sum over rings, whose fields come from the
 * model's cache.
 */
#include "coil/rf/wire_ac_model.h"

#include <cmath>
#include <vector>

#include "coil/coil_checks.h"
#include "coil/conductor.h"
#include "coil/rf/ac_factor.h"
#include "coil/rf/rf_checks.h"
#include "coil/rf/round_wire.h"
#include "coil/rings.h"
#include "model/constants.h"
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

}  // namespace

double WireAcModel::resistance(const Coil& coil, double frequency, double resistance) {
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
    // The pitch is length over turns: 10 turns on 10 mm give 1 mm, so a wire of 0.6 mm radius is
    // refused. Turns that just touch pass, with a diameter to pitch ratio of 1.
    if (pitch < wire_diameter) refuse_overlap(coil);
    double diameter = 2.0 * solenoid->radius;
    return finite_rf_result("ACRESISTANCE", coil,
                            resistance * solenoid_ac_factor(wire, solenoid->length / diameter,
                                                            wire_diameter / pitch));
  }

  std::vector<CoilRing> rings = coil_rings(evaluator_, coil);
  check_rings(coil, rings, conductor);
  // The count is bounded before the fields are requested, so an oversized winding stops ahead of
  // that work.
  if (rings.size() > static_cast<std::size_t>(kMaxFieldRings))
    fatal_error("%s has too many turns for the proximity sum (at most %d)\n", coil.name,
                kMaxFieldRings);
  // The request carries the rings alone; frequency enters only afterwards, through the wire
  // factors.
  const RingFields& fields = field_cache_.fields(rings);
  if (fields.closest_spacing < 2.0 * conductor) refuse_overlap(coil);
  return finite_rf_result("ACRESISTANCE", coil,
                          resistance * rings_ac_factor(rings, fields, conductor, wire));
}

double WireAcModel::inductance(const Coil& coil, double frequency, double self) {
  check_coil_values(evaluator_, coil);
  check_rf_temperature(evaluator_, "ACINDUCTANCE", coil);
  double conductor = evaluator_.evaluate_length(coil.conductor);
  // Neither check_solenoid nor check_rings runs on this path, so the radius is tested here before
  // it reaches the internal inductance factor.
  if (!std::isfinite(conductor))
    fatal_error("ACINDUCTANCE of %s: the conductor radius is not a finite number\n",
                coil.name);
  double length = inductance_.coil_function(Function::LENGTH, CallArguments(coil));
  double depth = skin_depth(copper_resistivity(evaluator_), frequency);
  // mu0 l / (8 pi) at DC (the uniform current of a straight round wire).
  double internal_dc = kMu0Exact * length / (8.0 * kPi);
  // A factor of 1 leaves SELF unchanged. For 1 m of wire internal_dc is 5e-8 H, so a factor of 0.4
  // lowers the result by 3e-8 H.
  double change = internal_dc * (internal_inductance_factor(conductor / depth) - 1.0);
  return finite_rf_result("ACINDUCTANCE", coil, self + change);
}

}  // namespace ulvo
