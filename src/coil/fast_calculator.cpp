/*
 * Computes a coil's self inductance, and the mutual inductance and coupling of two coils, by
 * standing FILAMENTS coaxial rings in for each winding and summing over the ring pairs. Both
 * inductance methods take the same path: read the coil's expressions through the evaluator, check
 * them, sample the rings, build a key in key_, get the sum through cached_pair_sum, then scale it
 * by current and turns. Both refill the one key_, so two calculations must not overlap on the same
 * object. Resistance and length are passed on to the reference functions.
 */
#include "coil/fast_calculator.h"

#include <array>
#include <cmath>

#include "coil/coil_checks.h"
#include "coil/placement.h"
#include "coil/reference_quantities.h"
#include "expr/queries.h"

namespace ulvo {

namespace {

using FilamentValues = std::array<double, FILAMENTS>;

// Key tags: which sum a cached value belongs to.
constexpr double kSelfSumTag = 1.0;
constexpr double kMutualSumTag = 2.0;

void append(std::vector<double>& key, const FilamentValues& values) {
  key.insert(key.end(), values.begin(), values.end());
}

}  // namespace

// The lookup sees only the key, so the key must hold every number of the input that can change the
// sum; one left out would bring back the sum of another geometry. What is stored is the raw sum,
// before current and turns are applied, so a change of turns alone can reuse it.
double FastCalculator::cached_pair_sum(const std::vector<double>& key,
                                       const PairSumInput& input) {
  double sum;
  if (cache_.find(key, sum)) return sum;
  sum = pair_sum(input, runner_);
  cache_.store(key, sum);
  return sum;
}

// A radius that follows S is sampled ring by ring from radius1 alone; otherwise the rings sit at
// the middles of equal steps between the end values. With r1 = 0.03, r2 = 0.06 and 300 rings, dr
// is 0.0001 and radius[0] is 0.03005.
double FastCalculator::self_inductance(const Coil& coil) {
  Evaluator& evaluator = evaluator_;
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

  // Filament by filament in the order the pair loop first meets them
  // (height, radius, current), so the last evaluation, and with it S, is
  // the pair loop's last.
  FilamentValues radius, height{}, weight;
  for (int k = 0; k < FILAMENTS; ++k) {
    // Evenly spaced heights stay zero: the sum then works from the step dh, and h1 itself reaches
    // neither the key nor the input.
    if (dep_h) height[k] = length_at(evaluator, coil.height1, filament_fraction(k));
    radius[k] = dep_r ? length_at(evaluator, coil.radius1, filament_fraction(k))
                      : (k + 0.5) * dr + r1;
    weight[k] = dep_i ? value_at(evaluator, coil.current, filament_fraction(k)) : 1.0;
  }

  // The two flags tell which optional arrays follow the radii, so a key with heights cannot be
  // mistaken for one of the same length with weights.
  key_.assign({kSelfSumTag, conductor, dep_h ? 0.0 : 1.0, dh, dep_i ? 1.0 : 0.0});
  append(key_, radius);
  if (dep_h) append(key_, height);
  if (dep_i) append(key_, weight);
  PairSumInput input;
  input.count = FILAMENTS;
  // Both sides point at the same arrays because the winding is paired with itself. Where a ring
  // meets itself the loops coincide, and the conductor radius sets the value.
  input.ra = input.rb = radius.data();
  input.even_spacing = !dep_h;
  input.dh = dh;
  input.za = input.zb = height.data();
  input.conductor = conductor;
  input.weight = dep_i ? weight.data() : nullptr;
  double sum = cached_pair_sum(key_, input);

  // The weights are currents as evaluated; this division refers the result to the larger end
  // current.
  if (dep_i) sum /= larger_end_current(evaluator, coil.current);
  // Each ring stands for turns / 300 turns, and 90000 is 300 squared, so it has to change together
  // with FILAMENTS. With 30 turns the factor is 900 / 90000 = 0.01.
  return sum * turns * turns / 90000.0;
}

double FastCalculator::mutual_inductance(const Coil& first, const Coil& second) {
  Evaluator& evaluator = evaluator_;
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

  FilamentValues ra, za, rb, zb, weight;
  // Each of these lambdas fills one slot, so the calls below can be interleaved in any order. Even
  // spacing again takes step middles: from 0 to 0.3 the heights run from 0.0005 to 0.2995.
  auto first_height = [&](int i) {
    za[i] = dep_h1 ? length_at(evaluator, first.height1, filament_fraction(i))
                   : (i + 0.5) * dh1 + h1a;
  };
  auto first_radius = [&](int i) {
    ra[i] = dep_r1 ? length_at(evaluator, first.radius1, filament_fraction(i))
                   : (i + 0.5) * dr1 + r1a - wa;
  };
  auto second_height = [&](int j) {
    zb[j] = dep_h2 ? length_at(evaluator, second.height1, filament_fraction(j))
                   : (j + 0.5) * dh2 + h1b;
  };
  auto second_radius = [&](int j) {
    rb[j] = dep_r2 ? length_at(evaluator, second.radius1, filament_fraction(j))
                   : (j + 0.5) * dr2 + r1b - wb;
  };
  auto second_weight = [&](int j) {
    weight[j] = dep_i2 ? value_at(evaluator, second.current, filament_fraction(j)) : 1.0;
  };
  // In the order the pair loop first meets the values: all of pair (0, 0),
  // then the second coil's along row 0, then the first coil's.
  first_height(0), second_height(0), first_radius(0), second_radius(0), second_weight(0);
  for (int j = 1; j < FILAMENTS; ++j) second_height(j), second_radius(j), second_weight(j);
  for (int i = 1; i < FILAMENTS; ++i) first_height(i), first_radius(i);
  // The pair loop's last evaluation is that of pair (299, 299); repeating
  // it leaves S as the pair loop leaves it.
  const int last = FILAMENTS - 1;
  // The branches run from the value the pair loop evaluates last to the one it evaluates first,
  // and only the first that follows S is repeated. If just first.height1 and second.radius1 follow
  // S, second_radius(299) is the one.
  if (dep_i2) second_weight(last);
  else if (dep_r2) second_radius(last);
  else if (dep_r1) first_radius(last);
  else if (dep_h2) second_height(last);
  else if (dep_h1) first_height(last);

  // The kernel uses the wire radius only for coinciding loops, so the mean matters just where a
  // ring of one coil falls on a ring of the other.
  double mean_conductor = (wa + wb) / 2.0;
  key_.assign({kMutualSumTag, mean_conductor, dep_i2 ? 1.0 : 0.0});
  append(key_, ra);
  append(key_, za);
  append(key_, rb);
  append(key_, zb);
  if (dep_i2) append(key_, weight);
  PairSumInput input;
  input.count = FILAMENTS;
  input.ra = ra.data();
  input.rb = rb.data();
  input.za = za.data();
  input.zb = zb.data();
  input.conductor = mean_conductor;
  input.weight = dep_i2 ? weight.data() : nullptr;
  double sum = cached_pair_sum(key_, input);

  if (dep_i2) sum /= larger_end_current(evaluator, second.current);
  double turns1 = evaluator.evaluate(first.turns);
  double turns2 = evaluator.evaluate(second.turns);
  return turns1 * sum * turns2 / 90000.0;
}

// Self inductances of 4e-6 and 9e-6 have the geometric mean 6e-6, so a mutual inductance of 3e-6
// gives 0.5.
double FastCalculator::coupling_coefficient(const Coil& first, const Coil& second) {
  double self1 = self_inductance(first);
  double self2 = self_inductance(second);
  double geometric_mean = std::sqrt(self1 * self2);
  double mutual = mutual_inductance(first, second);
  return mutual / geometric_mean;
}

double FastCalculator::coil_function(CoilFunc func, const Coil& coil) {
  switch (func) {
    case CoilFunc::SELF: return self_inductance(coil);
    case CoilFunc::RESISTANCE: return reference::coil_resistance(evaluator_, coil);
    case CoilFunc::LENGTH: return reference::conductor_length(evaluator_, coil);
  }
  return 0.0;
}

double FastCalculator::pair_function(PairFunc func, const Coil& first,
                                     const Coil& second) {
  switch (func) {
    case PairFunc::MUTUAL: return mutual_inductance(first, second);
    case PairFunc::COUPLING: return coupling_coefficient(first, second);
  }
  return 0.0;
}

}  // namespace ulvo
