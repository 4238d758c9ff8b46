/*
 * Turns a coil into the rings that stand for its turns, and tells whether the coil counts as a
 * uniform solenoid. Both paths place the winding through the caller's Evaluator, which they share
 * with whatever expression is being worked out at the time. The checks take numbers already
 * evaluated and return only when they accept them. coil_winding does not call check_rings, so a
 * caller that needs its guarantees runs it on the finished rings.
 */
#include "coil/rings.h"

#include <cmath>

#include "coil/coil_checks.h"
#include "coil/placement.h"
#include "expr/queries.h"
#include "model/error.h"

namespace ulvo {

// The per-row checks refuse zero and negative turns before a results row;
// a profile run and a coil function inside a current expression meet them
// here.
void check_turns_for_rings(const Coil& coil, double turns) {
  check_turns(coil, turns);
  check_turns_are_a_number(coil, turns);
  // Bounds the conversion to int and the resize in coil_winding. A NaN would pass this comparison,
  // so the test for a number has to come before it.
  if (turns > kMaxRings)
    fatal_error("%s has too many turns to sum ring by ring\n", coil.name);
}

CoilWinding coil_winding(Evaluator& evaluator, const Coil& coil) {
  bool current_on_s = depends_on_s(evaluator.model(), coil.current);

  double turns = evaluator.evaluate(coil.turns);
  check_turns_for_rings(coil, turns);
  // Rings sit at winding fractions, not a whole number of steps along.
  const WindingPlacement placement = place_winding(evaluator, coil, 1.0);

  CoilWinding winding;
  winding.follows_s =
      placement.radius.follows_s() || placement.height.follows_s() || current_on_s;
  winding.turns = turns;
  winding.r1 = placement.radius.start(), winding.r2 = placement.radius.end();
  winding.h1 = placement.height.start(), winding.h2 = placement.height.end();
  double whole = std::floor(turns);
  double part = turns - whole;
  // For 3.25 turns, whole is 3, part is 0.25 and count is 4. The last ring sits at 3.125 / 3.25
  // with weight 0.25, so the weights add up to the turns.
  int count = static_cast<int>(whole) + (part > 0 ? 1 : 0);
  std::vector<CoilRing>& rings = winding.rings;
  rings.resize(count);
  for (int k = 0; k < count; ++k) {
    CoilRing& ring = rings[k];
    // With whole turns k stops short of whole, so no ring takes this branch.
    bool part_ring = k == static_cast<int>(whole);
    ring.fraction = part_ring ? (whole + part / 2.0) / turns : middle_of_step(k) / turns;
    ring.weight = part_ring ? part : 1.0;
    double s = ring.fraction;
    ring.height = placement.height.at_fraction(evaluator, s);
    ring.radius = placement.radius.at_fraction(evaluator, s);
    ring.current = current_on_s ? value_at(evaluator, coil.current, s) : 1.0;
  }
  if (current_on_s) {
    // Until here the rings hold currents as evaluated. With a larger end current of 4, a ring at 3
    // becomes 0.75.
    double larger_end = larger_end_current(evaluator, coil.current);
    if (larger_end == 0 || !std::isfinite(larger_end))
      fatal_error("%s has no finite, nonzero end current to refer to\n", coil.name);
    for (CoilRing& ring : rings) ring.current /= larger_end;
  }
  return winding;
}

std::vector<CoilRing> coil_rings(Evaluator& evaluator, const Coil& coil) {
  return coil_winding(evaluator, coil).rings;
}

void check_finite_ring(const Coil& coil, double radius, double height, double current) {
  if (!std::isfinite(radius) || !std::isfinite(height) || !std::isfinite(current))
    fatal_error("%s has a ring whose radius, height or current is not a finite number\n",
                coil.name);
}

void check_ring_radius(const Coil& coil, double smallest_radius, double conductor) {
  if (!std::isfinite(conductor))
    fatal_error("%s has a conductor radius that is not a finite number\n", coil.name);
  // Written as a negation so that a NaN radius is refused too.
  if (!(smallest_radius > 0))
    fatal_error("%s has a ring radius of zero or less\n", coil.name);
  if (conductor >= smallest_radius)
    fatal_error("%s has a conductor radius as large as its smallest ring radius\n",
                coil.name);
}

void check_rings(const Coil& coil, const std::vector<CoilRing>& rings,
                 double conductor) {
  // An empty list leaves this infinite, and then only the conductor's finiteness is tested.
  double smallest = INFINITY;
  for (const CoilRing& ring : rings) {
    check_finite_ring(coil, ring.radius, ring.height, ring.current);
    if (!(ring.radius > 0)) check_ring_radius(coil, ring.radius, conductor);
    if (ring.radius < smallest) smallest = ring.radius;
  }
  check_ring_radius(coil, smallest, conductor);
}

std::optional<UniformSolenoid> uniform_solenoid(Evaluator& evaluator,
                                                const Coil& coil) {
  const Model& model = evaluator.model();
  // Dependence on S is settled first, from the expressions alone, so a coil that follows S is
  // turned away before its winding is placed.
  if (depends_on_s(model, coil.radius1) || depends_on_s(model, coil.radius2) ||
      depends_on_s(model, coil.height1) || depends_on_s(model, coil.height2) ||
      depends_on_s(model, coil.current))
    return std::nullopt;
  const WindingPlacement placement = place_winding(evaluator, coil, 1.0);
  double r1 = placement.radius.start();
  double r2 = placement.radius.end();
  double h1 = placement.height.start();
  double h2 = placement.height.end();
  // The radii must match exactly, and a NaN radius fails the match.
  if (!(r1 == r2) || h1 == h2) return std::nullopt;
  UniformSolenoid solenoid;
  solenoid.radius = r1;
  solenoid.length = std::fabs(h2 - h1);
  solenoid.turns = evaluator.evaluate(coil.turns);
  solenoid.conductor = evaluator.evaluate_length(coil.conductor);
  return solenoid;
}

}  // namespace ulvo
