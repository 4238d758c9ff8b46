#include "coil/rf/eddy_ac_model.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "coil/coil_checks.h"
#include "coil/conductor.h"
#include "coil/rf/rf_checks.h"
#include "coil/rf/round_wire.h"
#include "coil/rings.h"
#include "model/error.h"

namespace ulvo {

namespace {

void format_text(char* text, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  format_message(text, format, args);
  va_end(args);
}

// The solve's own refusals name neither the function nor the coil: the
// reason is put after both, whole (a reason passed through %s would be
// shortened like a name).
[[noreturn]] void refuse_with_reason(const char* function, const Coil& coil,
                                     const char* reason) {
  char prefix[kMessageCapacity];
  format_text(prefix, "%s of %s: ", function, coil.name);
  char text[kMessageCapacity];
  std::snprintf(text, sizeof text, "%s%s", prefix, reason);
  throw UlvoError(text);
}

// Above this q the loss is a part in q of the flux the solve finds, and
// rounding in that difference grows with q (at q = 1e14 it is 1e-2); the
// results there follow from the solve at kLargestSolvedQ and the
// full-skin solve, whose difference from it falls off as 1/q.
constexpr double kLargestSolvedQ = 1e6;

// At q above kLargestSolvedQ: R/Rdc grows as Phi F(q) (both as q/2 plus a
// constant), L falls to the full-skin L as 1/q.
EddyResult beyond_largest_solved_q(EddySolver& solver, double q) {
  EddyResult solved = solver.at_q(kLargestSolvedQ);
  FullSkinResult full_skin = solver.full_skin();
  double skin_rise = round_wire_factors(q).skin - round_wire_factors(kLargestSolvedQ).skin;
  EddyResult result;
  result.resistance_factor = solved.resistance_factor + full_skin.proximity_factor * skin_rise;
  result.inductance =
      full_skin.inductance + (solved.inductance - full_skin.inductance) * (kLargestSolvedQ / q);
  return result;
}

}  // namespace

EddyAcModel::Solution EddyAcModel::solve(const char* function, const Coil& coil,
                                         double frequency) {
  check_coil_values(evaluator_, coil);
  check_rf_temperature(evaluator_, function, coil);
  if (!eddy_solve_available())
    fatal_error("%s of %s: -exact computes it by the eddy-current solve, which this program "
                "was built without (it needs Eigen 3)\n",
                function, coil.name);
  std::vector<CoilRing> rings = coil_rings(evaluator_, coil);
  double conductor = evaluator_.evaluate_length(coil.conductor);
  check_rings(coil, rings, conductor);
  double resistivity = copper_resistivity(evaluator_);
  try {
    std::shared_ptr<EddySolver> solver = solvers_.solver(rings, conductor);
    double q = conductor / skin_depth(resistivity, frequency);
    EddyResult at_frequency =
        q <= kLargestSolvedQ ? solver->at_q(q) : beyond_largest_solved_q(*solver, q);
    return Solution{at_frequency, solver->at_q(0.0)};
  } catch (const UlvoError& error) {
    refuse_with_reason(function, coil, error.what());
  }
}

double EddyAcModel::resistance(const Coil& coil, double frequency, double resistance) {
  Solution solution = solve("ACRESISTANCE", coil, frequency);
  double factor = solution.at_frequency.resistance_factor / solution.dc.resistance_factor;
  return finite_rf_result("ACRESISTANCE", coil, resistance * factor);
}

double EddyAcModel::inductance_of(const char* function, const Coil& coil, double frequency,
                                  double self) {
  Solution solution = solve(function, coil, frequency);
  double change = solution.at_frequency.inductance - solution.dc.inductance;
  return finite_rf_result(function, coil, self + change);
}

double EddyAcModel::inductance(const Coil& coil, double frequency, double self) {
  return inductance_of("ACINDUCTANCE", coil, frequency, self);
}

double EddyAcModel::quality_inductance(const Coil& coil, double frequency, double self) {
  return inductance_of("QUALITY", coil, frequency, self);
}

}  // namespace ulvo
