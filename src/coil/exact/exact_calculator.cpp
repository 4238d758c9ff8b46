#include "coil/exact/exact_calculator.h"

#include <algorithm>
#include <cmath>

#include "coil/coil_checks.h"
#include "coil/coil_pose.h"
#include "coil/exact/helix_self.h"
#include "coil/exact/path_integral.h"
#include "coil/exact/placed_rings.h"
#include "coil/conductor.h"
#include "coil/rings.h"
#include "coil/placement.h"
#include "expr/queries.h"
#include "model/error.h"

namespace ulvo {

namespace {

// Key tags: which quantity a remembered value belongs to, and how a coil's
// rings are described in it.
constexpr double kHelixTag = 11.0;
constexpr double kRingSelfTag = 12.0;
constexpr double kRingMutualTag = 13.0;
constexpr double kPathSelfTag = 14.0;
constexpr double kPathMutualTag = 15.0;
constexpr double kPlacedMutualTag = 16.0;
constexpr double kRingsFromEnds = 0.0;
constexpr double kRingsOneByOne = 1.0;
// Longer keys (coils of more than 10,000 rings that follow S) are not
// remembered: a cache full of them would hold 15 MB.
constexpr std::size_t kMaxKeyWords = 30000;

// Sums of more kernel calls than this are refused: at some 25 ns a call
// they would run for minutes even on many cores. Uniform windings stay far
// below it (their sums grow linearly); pair-by-pair sums reach it at about
// 45,000 rings.
constexpr double kMaxKernelCalls = 1e9;
// Profile rows summed (in parallel) before they are written.
constexpr int kProfileRowsPerBlock = 256;

void check_self_sum_size(const Coil& coil, const RingSide& side) {
  if (self_sum_kernel_calls(side) > kMaxKernelCalls)
    fatal_error("%s has too many rings to sum pair by pair\n", coil.name);
}

void check_pair_sum_size(const Coil& first, const Coil& second, double kernel_calls) {
  if (kernel_calls > kMaxKernelCalls)
    fatal_error("%s and %s have too many rings to sum pair by pair\n", first.name, second.name);
}

// A coil's rings as a sum side, its conductor radius checked against them,
// and the words of a cache key that tell them apart from any other rings.
struct CheckedRings {
  RingSide side;
  double conductor;
  std::vector<double> key;
  // More than one turn at one radius and one height: the turns lie on one
  // another, where the path has no finite integral, and the winding stays a
  // stack of rings.
  bool stacked = false;
  // The middle of the winding's end heights, about which a tilt turns it.
  double centre_height = 0.0;
};

CheckedRings checked_rings(Evaluator& evaluator, const Coil& coil) {
  CoilWinding winding = coil_winding(evaluator, coil);
  CheckedRings rings;
  rings.conductor = evaluator.evaluate_length(coil.conductor);
  check_conductor_radius(coil, rings.conductor);
  check_rings(coil, winding.rings, rings.conductor);
  rings.side = ring_side(winding);
  rings.centre_height = (winding.h1 + winding.h2) / 2.0;
  rings.stacked = !winding.follows_s && winding.turns > 1 && winding.r1 == winding.r2 &&
                  winding.h1 == winding.h2;
  const RingSide& side = rings.side;
  if (!winding.follows_s) {
    // Turns and the four ends place every ring.
    rings.key = {kRingsFromEnds, winding.turns, winding.r1, winding.r2, winding.h1, winding.h2};
  } else if (3u * side.count() + 2 <= kMaxKeyWords) {
    rings.key = {kRingsOneByOne, static_cast<double>(side.count())};
    rings.key.insert(rings.key.end(), side.radius.begin(), side.radius.end());
    rings.key.insert(rings.key.end(), side.height.begin(), side.height.end());
    rings.key.insert(rings.key.end(), side.factor.begin(), side.factor.end());
  }
  return rings;
}

// {tag, conductor, the rings' words...}, or nothing when a side has none.
std::vector<double> sum_key(double tag, double conductor, const CheckedRings& first,
                            const CheckedRings* second = nullptr) {
  if (first.key.empty() || (second != nullptr && second->key.empty())) return {};
  std::vector<double> key = {tag, conductor};
  key.insert(key.end(), first.key.begin(), first.key.end());
  if (second != nullptr) key.insert(key.end(), second->key.begin(), second->key.end());
  return key;
}

// A kernel call of the placed rings' rule is some 128 integrand points.
constexpr double kPointsPerPlacedPair = 128.0;

// The rings of a coil off the common axis in their places: a height that
// follows S has its ends at S = 0 and S = 1 (evaluated after the rings).
PlacedSide placed_rings(Evaluator& evaluator, const Coil& coil, const CoilPose& pose,
                        CheckedRings& rings) {
  if (depends_on_s(evaluator.model(), coil.height1))
    rings.centre_height =
        (length_at(evaluator, coil.height1, 0.0) + length_at(evaluator, coil.height1, 1.0)) / 2.0;
  return placed_side(rings.side, coil_frame(pose, rings.centre_height));
}

// Two coils' placed rings, each with its checks, and the pair refused
// when too large to sum.
struct PlacedPair {
  CheckedRings a, b;
  PlacedSide first, second;
  double contact;  // the two conductor radii
};

PlacedPair placed_pair(Evaluator& evaluator, const Coil& first, const CoilPose& first_pose,
                       const Coil& second, const CoilPose& second_pose) {
  PlacedPair pair;
  pair.a = checked_rings(evaluator, first);
  pair.b = checked_rings(evaluator, second);
  check_pair_sum_size(first, second,
                      kPointsPerPlacedPair * pair.a.side.count() * pair.b.side.count());
  pair.first = placed_rings(evaluator, first, first_pose, pair.a);
  pair.second = placed_rings(evaluator, second, second_pose, pair.b);
  pair.contact = pair.a.conductor + pair.b.conductor;
  return pair;
}

void check_no_overlap(const Coil& first, const Coil& second, double closest, double contact) {
  if (closest < contact)
    fatal_error("%s and %s overlap: their wires come closer than their two radii\n",
                first.name, second.name);
}

// The coil's path, refused where it leaves what its rings were checked
// for: a number that is not finite between them, a radius down to the
// conductor's at its ends or between rings.
WindingPath path_checked_against_rings(Evaluator& evaluator, const Coil& coil) {
  WindingPath path = winding_path(evaluator, coil);
  if (!path.finite())
    fatal_error("%s has a path whose radius, height, current or start is not a finite number\n",
                coil.name);
  check_ring_radius(coil, path.smallest_radius(), path.conductor);
  return path;
}

// The coil's path, after the checks of its rings (finite, radius above the
// conductor's at every turn).
WindingPath checked_path(Evaluator& evaluator, const Coil& coil) {
  checked_rings(evaluator, coil);
  return path_checked_against_rings(evaluator, coil);
}

// MUTUAL of two coils runs along their paths when both state their winding.
bool along_paths(const Coil& first, const Coil& second) {
  return &first != &second && states_winding(first) && states_winding(second);
}

// The two coils' paths, refused where their wires overlap.
void checked_paths(Evaluator& evaluator, const Coil& first, const Coil& second, WindingPath& a,
                   WindingPath& b) {
  a = checked_path(evaluator, first);
  b = checked_path(evaluator, second);
  check_no_overlap(first, second, path_closest_approach(a, b), a.conductor + b.conductor);
}

}  // namespace

template <typename Compute>
double ExactCalculator::remembered(const std::vector<double>& key, Compute compute) {
  double value;
  if (!key.empty() && cache_.find(key, value)) return value;
  value = compute();
  if (!key.empty()) cache_.store(key, value);
  return value;
}

double ExactCalculator::self_inductance(const Coil& coil) {
  if (std::optional<UniformSolenoid> solenoid = uniform_solenoid(evaluator_, coil)) {
    check_turns_for_rings(coil, solenoid->turns);
    check_finite_ring(coil, solenoid->radius, solenoid->length, 1.0);
    check_conductor_radius(coil, solenoid->conductor);
    check_ring_radius(coil, solenoid->radius, solenoid->conductor);
    HelixGeometry helix{solenoid->radius, solenoid->length, solenoid->turns,
                        solenoid->conductor};
    return remembered({kHelixTag, helix.radius, helix.length, helix.turns, helix.conductor},
                      [&] { return helix_self_inductance(helix, runner_, &helix_nodes_); });
  }
  CheckedRings rings = checked_rings(evaluator_, coil);
  WindingPath path;
  if (!rings.stacked) path = path_checked_against_rings(evaluator_, coil);
  // So are turns whose centre lines come closer than half the wire's
  // radius, the gap the integral leaves out along the wire (a winding that
  // follows S back onto itself).
  if (rings.stacked || path_closest_approach(path, path) < path.conductor / 2.0) {
    check_self_sum_size(coil, rings.side);
    return remembered(sum_key(kRingSelfTag, rings.conductor, rings),
                      [&] { return ring_self_sum(rings.side, rings.conductor, runner_); });
  }
  std::vector<double> key = {kPathSelfTag};
  std::vector<double> words = path.key();
  key.insert(key.end(), words.begin(), words.end());
  return remembered(key, [&] { return path_self_inductance(path, runner_); });
}

double ExactCalculator::mutual_inductance(const Coil& first, const Coil& second) {
  // A coil's own mutual inductance is its self inductance, helix and all.
  if (&first == &second) return self_inductance(first);
  const CoilPose first_pose = coil_pose(evaluator_, first);
  const CoilPose second_pose = coil_pose(evaluator_, second);
  if (first_pose.off_axis() || second_pose.off_axis())
    return placed_mutual_inductance(first, first_pose, second, second_pose);
  if (along_paths(first, second)) {
    WindingPath a, b;
    checked_paths(evaluator_, first, second, a, b);
    std::vector<double> key = {kPathMutualTag};
    for (const WindingPath* path : {&a, &b}) {
      std::vector<double> words = path->key();
      key.insert(key.end(), words.begin(), words.end());
    }
    return remembered(key, [&] { return path_mutual_inductance(a, b, runner_); });
  }
  CheckedRings a = checked_rings(evaluator_, first);
  CheckedRings b = checked_rings(evaluator_, second);
  check_pair_sum_size(first, second, mutual_sum_kernel_calls(a.side, b.side));
  double mean_conductor = (a.conductor + b.conductor) / 2.0;
  return remembered(sum_key(kRingMutualTag, mean_conductor, a, &b), [&] {
    return ring_mutual_sum(a.side, b.side, mean_conductor, runner_);
  });
}

// Coils off the common axis are summed ring by ring in their places, even
// where both state their winding.
double ExactCalculator::placed_mutual_inductance(const Coil& first, const CoilPose& first_pose,
                                                 const Coil& second,
                                                 const CoilPose& second_pose) {
  PlacedPair pair = placed_pair(evaluator_, first, first_pose, second, second_pose);
  std::vector<double> key = sum_key(kPlacedMutualTag, pair.contact, pair.a, &pair.b);
  if (!key.empty())
    for (const CoilPose* pose : {&first_pose, &second_pose})
      key.insert(key.end(), {pose->offset, pose->tilt, pose->direction});
  if (!key.empty()) key.insert(key.end(), {pair.a.centre_height, pair.b.centre_height});
  return remembered(key, [&] {
    double closest;
    double sum = placed_mutual_sum(pair.first, pair.second, pair.contact, runner_, closest);
    check_no_overlap(first, second, closest, pair.contact);
    return sum;
  });
}

void ExactCalculator::profile_rows(const Coil& profiled, const Coil& source,
                                   ProfileRows& rows) {
  const CoilPose profiled_pose = coil_pose(evaluator_, profiled);
  const CoilPose source_pose = coil_pose(evaluator_, source);
  if (&profiled != &source && (profiled_pose.off_axis() || source_pose.off_axis())) {
    PlacedPair pair = placed_pair(evaluator_, profiled, profiled_pose, source, source_pose);
    rows.expect_rows(pair.first.count());
    double total = 0.0;
    for (int begin = 0; begin < pair.first.count(); begin += kProfileRowsPerBlock) {
      int end = std::min(pair.first.count(), begin + kProfileRowsPerBlock);
      double closest;
      std::vector<double> ring_sums = placed_row_sums(pair.first, begin, end, pair.second,
                                                      pair.contact, runner_, closest);
      check_no_overlap(profiled, source, closest, pair.contact);
      for (int i = begin; i < end; ++i) {
        total += ring_sums[i - begin];
        rows.write_row(i + 1, ring_sums[i - begin], total);
      }
    }
    return;
  }
  if (along_paths(profiled, source)) {
    WindingPath a, b;
    checked_paths(evaluator_, profiled, source, a, b);
    std::vector<double> turn_sums = path_turn_mutuals(a, b, runner_);
    rows.expect_rows(static_cast<int>(turn_sums.size()));
    double total = 0.0;
    for (std::size_t turn = 0; turn < turn_sums.size(); ++turn) {
      total += turn_sums[turn];
      rows.write_row(static_cast<int>(turn) + 1, turn_sums[turn], total);
    }
    return;
  }
  CheckedRings a = checked_rings(evaluator_, profiled);
  CheckedRings b = checked_rings(evaluator_, source);
  check_pair_sum_size(profiled, source,
                      static_cast<double>(a.side.count()) * b.side.count());
  double mean_conductor = (a.conductor + b.conductor) / 2.0;
  rows.expect_rows(a.side.count());
  // Block by block, so that a long profile shows its first rows early.
  double total = 0.0;
  for (int begin = 0; begin < a.side.count(); begin += kProfileRowsPerBlock) {
    int end = std::min(a.side.count(), begin + kProfileRowsPerBlock);
    std::vector<double> ring_sums =
        ring_row_sums(a.side, begin, end, b.side, mean_conductor, runner_);
    for (int i = begin; i < end; ++i) {
      total += ring_sums[i - begin];
      rows.write_row(i + 1, ring_sums[i - begin], total);
    }
  }
}

}  // namespace ulvo
