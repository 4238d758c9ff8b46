/*
 * Computes self and mutual inductance as double sums over FILAMENTS filaments a coil, looking each
 * sum up by geometry before doing any kernel work. When nothing follows S, a short key of end
 * values is tried first, and a hit skips placing filaments. Otherwise the filaments are evaluated
 * and their values form the key. What is cached is the bare sum, so turns and the division by
 * current are applied after every look-up.
 */
#include "coil/engine/fast_calculator.h"

#include <array>
#include <cmath>

#include "coil/coil_pose.h"
#include "coil/coil_setup.h"
#include "coil/conductor.h"
#include "coil/pair_loop_order.h"
#include "coil/placement.h"
#include "coil/profile.h"
#include "model/constants.h"

namespace ulvo {

namespace {

using FilamentValues = std::array<double, FILAMENTS>;

// Key tags: which sum a cached value belongs to, and whether it is keyed by
// its filaments or, when nothing follows S, by the end values that place
// them (the same sum, found without placing a filament).
constexpr double kSelfSumTag = 1.0;
constexpr double kMutualSumTag = 2.0;
constexpr double kSelfEndsTag = 3.0;
constexpr double kMutualEndsTag = 4.0;

// Blocks are joined without separators; each holds FILAMENTS values, so the flags ahead of them
// are enough to tell keys apart.
void append(std::vector<double>& key, const FilamentValues& values) {
  key.insert(key.end(), values.begin(), values.end());
}

}  // namespace

// Stores under key_ as it stands, so the caller must have built the key for this very input and
// left it unchanged since.
double FastCalculator::computed_sum(const PairSumInput& input) {
  double sum = pair_sum(input, runner_, &memo_);
  cache_.store(key_, sum);
  return sum;
}

double FastCalculator::self_inductance(const Coil& coil) {
  Evaluator& evaluator = evaluator_;
  const SelfSetup c = prepare_self(evaluator, coil);
  const WindingCoordinate& along_radius = c.placement.radius;
  const WindingCoordinate& along_height = c.placement.height;
  // With nothing on S the radii come from the radius's ends and the heights
  // from the step between filaments: with the conductor, all the sum
  // depends on.
  const bool by_ends = !along_radius.follows_s() && !along_height.follows_s() &&
                       !c.current_on_s;
  double sum;
  if (by_ends) {
    key_.assign({kSelfEndsTag, along_radius.start(), along_radius.end(), along_height.step(),
                 c.conductor});
    if (cache_.find(key_, sum)) return sum * c.turns * c.turns / kFilamentsSquared;
  }

  // The heights start at zero because they are filled only when they follow S, yet their array is
  // handed to the sum either way.
  FilamentValues radius, height{}, weight;
  meet_self_loop_values(
      FILAMENTS,
      [&](int k) {
        if (along_height.follows_s()) height[k] = along_height.at(evaluator, middle_of_step(k));
      },
      [&](int k) { radius[k] = along_radius.at(evaluator, middle_of_step(k)); },
      [&](int k) {
        weight[k] = c.current_on_s ? value_at(evaluator, coil.current, filament_fraction(k))
                                   : 1.0;
      });

  const bool height_on_s = along_height.follows_s();
  if (!by_ends) {
    // The two flags say which optional blocks follow the radii. Heights alone and weights alone
    // give keys of equal length, but the flags read 0, 0 in the first case and 1, 1 in the second.
    key_.assign({kSelfSumTag, c.conductor, height_on_s ? 0.0 : 1.0, along_height.step(),
                 c.current_on_s ? 1.0 : 0.0});
    append(key_, radius);
    if (height_on_s) append(key_, height);
    if (c.current_on_s) append(key_, weight);
  }
  PairSumInput input;
  input.count = FILAMENTS;
  input.ra = input.rb = radius.data();
  input.even_spacing = !height_on_s;
  input.dh = along_height.step();
  input.za = input.zb = height.data();
  input.conductor = c.conductor;
  input.weight = c.current_on_s ? weight.data() : nullptr;
  // With by_ends the end key has already missed above and is still in key_, so the sum is computed
  // at once and stored under it.
  if (by_ends || !cache_.find(key_, sum)) sum = computed_sum(input);

  // Divided only after the store, since the key holds the undivided weights and the cached sum
  // must match them.
  if (c.current_on_s) sum /= larger_end_current(evaluator, coil.current);
  return sum * c.turns * c.turns / kFilamentsSquared;
}

double FastCalculator::mutual_inductance(const Coil& first, const Coil& second) {
  Evaluator& evaluator = evaluator_;
  refuse_off_axis_without_exact(evaluator, first, second, "MUTUAL or COUPLING");
  const MutualSetup setup = prepare_mutual(evaluator, first, second);
  const WindingPlacement& a = setup.first.placement;
  const WindingPlacement& b = setup.second.placement;
  const bool weighted = setup.second_current_on_s;
  const bool by_ends = !a.radius.follows_s() && !a.height.follows_s() &&
                       !b.radius.follows_s() && !b.height.follows_s() && !weighted;
  double sum;
  if (by_ends) {
    // Unlike the self sum, this needs both ends of each height: moving one coil alone changes the
    // distances between the coils but neither step.
    key_.assign({kMutualEndsTag, a.radius.start(), a.radius.end(), a.height.start(),
                 a.height.end(), setup.first.conductor, b.radius.start(), b.radius.end(),
                 b.height.start(), b.height.end(), setup.second.conductor});
    if (cache_.find(key_, sum)) return finish_mutual(first, second, sum);
  }

  FilamentValues ra, za, rb, zb, weight;
  PositionEvaluation second_weight;
  if (weighted)
    second_weight = [&](int j) {
      weight[j] = value_at(evaluator, second.current, filament_fraction(j));
    };
  const PairLoopOrder order(
      {a, FILAMENTS, [&](int i) { za[i] = a.height.at(evaluator, middle_of_step(i)); },
       [&](int i) { ra[i] = a.radius.at(evaluator, middle_of_step(i)); }},
      {b, FILAMENTS, [&](int j) { zb[j] = b.height.at(evaluator, middle_of_step(j)); },
       [&](int j) { rb[j] = b.radius.at(evaluator, middle_of_step(j)); }},
      second_weight);
  // Runs before the filament key is built, so these evaluations take place even when the sum is
  // then found in the cache.
  order.meet_all();
  order.repeat_last_evaluation();

  double mean_conductor = (setup.first.conductor + setup.second.conductor) / 2.0;
  if (!by_ends) {
    // The sum sees only the mean conductor, so conductors 1 and 3 share an entry with 2 and 2,
    // given equal filaments.
    key_.assign({kMutualSumTag, mean_conductor, weighted ? 1.0 : 0.0});
    append(key_, ra);
    append(key_, za);
    append(key_, rb);
    append(key_, zb);
    if (weighted) append(key_, weight);
  }
  PairSumInput input;
  input.count = FILAMENTS;
  input.ra = ra.data();
  input.rb = rb.data();
  input.za = za.data();
  input.zb = zb.data();
  input.conductor = mean_conductor;
  input.weight = weighted ? weight.data() : nullptr;
  if (by_ends || !cache_.find(key_, sum)) sum = computed_sum(input);

  if (weighted) sum /= larger_end_current(evaluator, second.current);
  return finish_mutual(first, second, sum);
}

// Goes directly to the row computation on the shared threads, using neither the sum cache nor the
// kernel memo.
void FastCalculator::profile_rows(const Coil& profiled, const Coil& source,
                                  ProfileRows& rows) {
  filament_profile_rows(evaluator_, profiled, source, rows, runner_);
}

double FastCalculator::finish_mutual(const Coil& first, const Coil& second, double sum) {
  // Separate statements fix the order of the two evaluations, which C++ leaves open for the
  // operands of one product.
  double turns1 = evaluator_.evaluate(first.turns);
  double turns2 = evaluator_.evaluate(second.turns);
  return turns1 * sum * turns2 / kFilamentsSquared;
}

}  // namespace ulvo
