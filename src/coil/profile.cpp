#include "coil/profile.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <vector>

#include "coil/coil_checks.h"
#include "coil/coil_pose.h"
#include "coil/loop_mutual_lanes.h"
#include "coil/pair_loop_order.h"
#include "coil/placement.h"
#include "model/constants.h"
#include "model/error.h"

namespace ulvo {

int whole_turns_to_profile(const Coil& coil, double turns) {
  double rounded = turns + 0.5;
  // Compared before the conversion, so that no NaN or huge value is ever
  // turned into an integer.
  if (!(rounded >= 1.0))
    fatal_error("%s has no whole turn to profile\n", coil.name);
  if (!(rounded < static_cast<double>(INT_MAX)))
    fatal_error("%s has too many turns to profile\n", coil.name);
  return static_cast<int>(rounded);
}

namespace {

// Turns are placed (on this thread: evaluation and S stay here) a block at
// a time, summed on the runner's threads, then written in order; a long
// profile shows its first rows early and needs little memory.
constexpr int kTurnsPerBlock = 1024;
constexpr int kTurnsPerChunk = 8;
// Below this many kernel calls a block is summed on this thread alone.
constexpr int kCallsWorthThreads = 20000;

// The turns of one block: where each lies, and its sum over the source's
// filaments.
struct TurnBlock {
  explicit TurnBlock(int size) : height(size), radius(size), sums(size) {}
  int first = 0;   // the block's first turn
  int placed = 0;  // its turns placed
  std::vector<double> height, radius, sums;
};

// Both windings placed: the profiled coil cut into its whole turns, the
// source into filaments, each moved in by its conductor radius and checked.
struct ProfilePlacement {
  WindingPlacement turn, filament;
  int turns = 0;
  double mean_conductor = 0.0;
};

// The ends of both windings, then both conductors and the profiled coil's
// turns, as MUTUAL evaluates them; the profiled coil is cut into its whole
// turns once they are known.
ProfilePlacement place_profile(Evaluator& evaluator, const Coil& profiled,
                               const Coil& source) {
  ProfilePlacement placed;
  placed.turn = place_winding(evaluator, profiled, 1.0);
  placed.filament = place_winding(evaluator, source, FILAMENTS);
  double profiled_conductor = evaluator.evaluate_length(profiled.conductor);
  double source_conductor = evaluator.evaluate_length(source.conductor);
  placed.turns = whole_turns_to_profile(profiled, evaluator.evaluate(profiled.turns));
  placed.turn.cut_into(placed.turns);
  placed.turn.radius.move_in(profiled_conductor);
  placed.filament.radius.move_in(source_conductor);
  check_conductor_radius(profiled, profiled_conductor);
  check_conductor_radius(source, source_conductor);
  check_filament_radii(profiled, placed.turn.radius);
  check_filament_radii(source, placed.filament.radius);
  placed.mean_conductor = (profiled_conductor + source_conductor) / 2.0;
  return placed;
}

// One profile run. Its pair loop is turn t (outer) against filament j
// (coil/pair_loop_order.h); each coordinate that follows S is evaluated once
// per turn or filament, in the order the loop first meets it.
class FilamentProfile {
 public:
  FilamentProfile(Evaluator& evaluator, const Coil& profiled, const Coil& source,
                  ProfileRows& rows, const ChunkRunner& runner)
      : evaluator_(evaluator), source_(source), rows_(rows), runner_(runner),
        placed_(place_profile(evaluator, profiled, source)),
        blocks_{TurnBlock(std::min(placed_.turns, kTurnsPerBlock)),
                TurnBlock(std::min(placed_.turns, kTurnsPerBlock))},
        order_({placed_.turn, placed_.turns,
                [this](int t) { turn_height(t) = placed_.turn.height.at(evaluator_, middle_of_step(t)); },
                [this](int t) { turn_radius(t) = placed_.turn.radius.at(evaluator_, middle_of_step(t)); }},
               {placed_.filament, FILAMENTS,
                [this](int j) {
                  filament_height_[j] = placed_.filament.height.at(evaluator_, middle_of_step(j));
                },
                [this](int j) {
                  filament_radius_[j] = placed_.filament.radius.at(evaluator_, middle_of_step(j));
                }}) {}

  void run();

 private:
  // Where turn t's coordinates go: in the block being placed.
  double& turn_height(int t) { return placing_->height[t - placing_->first]; }
  double& turn_radius(int t) { return placing_->radius[t - placing_->first]; }

  std::exception_ptr place(TurnBlock& block, int first);
  void sum(TurnBlock& block, const std::function<void()>& meanwhile);
  void write_rows(const TurnBlock& block);

  Evaluator& evaluator_;
  const Coil& source_;
  ProfileRows& rows_;
  const ChunkRunner& runner_;
  const ProfilePlacement placed_;
  double filament_height_[FILAMENTS], filament_radius_[FILAMENTS];
  TurnBlock blocks_[2];
  TurnBlock* placing_ = &blocks_[0];
  const PairLoopOrder order_;
  double total_ = 0;
};

// Places the turns of a block from `first` on, turn 0 being placed already;
// returns the error that stopped it, if any, with `placed` counting the
// turns before it.
std::exception_ptr FilamentProfile::place(TurnBlock& block, int first) {
  placing_ = &block;
  block.first = first;
  block.placed = first == 0 ? 1 : 0;
  const int count = std::min(kTurnsPerBlock, placed_.turns - first);
  try {
    for (; block.placed < count; ++block.placed) order_.meet_row(first + block.placed);
  } catch (...) {
    return std::current_exception();
  }
  return std::exception_ptr();
}

// The block's sums on the runner's threads, while this thread does
// `meanwhile`.
void FilamentProfile::sum(TurnBlock& block, const std::function<void()>& meanwhile) {
  auto sum_turns = [&](int chunk) {
    const int end = std::min(block.placed, (chunk + 1) * kTurnsPerChunk);
    for (int k = chunk * kTurnsPerChunk; k < end; ++k) {
      // The turn's kernel values against every filament at once, added in
      // order of the filaments.
      double distance[FILAMENTS], m[FILAMENTS];
      for (int j = 0; j < FILAMENTS; ++j) distance[j] = block.height[k] - filament_height_[j];
      loop_mutual_lanes(block.radius[k], filament_radius_, distance, placed_.mean_conductor,
                        FILAMENTS, m);
      double turn_mutual = 0;
      for (int j = 0; j < FILAMENTS; ++j) turn_mutual += m[j];
      block.sums[k] = turn_mutual;
    }
  };
  const int chunks = (block.placed + kTurnsPerChunk - 1) / kTurnsPerChunk;
  if (block.placed * FILAMENTS >= kCallsWorthThreads) {
    runner_.run(chunks, sum_turns, meanwhile);
    return;
  }
  if (meanwhile) meanwhile();
  for (int chunk = 0; chunk < chunks; ++chunk) sum_turns(chunk);
}

void FilamentProfile::write_rows(const TurnBlock& block) {
  for (int k = 0; k < block.placed; ++k) {
    if (block.first + k == placed_.turns - 1) order_.repeat_last_evaluation();
    double turn_mutual = evaluator_.evaluate(source_.turns) / FILAMENTS * block.sums[k];
    total_ = total_ + turn_mutual;
    rows_.write_row(block.first + k + 1, turn_mutual, total_);
  }
}

// Each block is summed while the rows of the one before are written. An
// error while placing a turn comes after the rows of the turns before it,
// as it would turn by turn.
void FilamentProfile::run() {
  rows_.expect_rows(placed_.turns);
  order_.meet_first_row();
  const TurnBlock* previous = nullptr;
  for (int first = 0, index = 0; first < placed_.turns; first += kTurnsPerBlock, index ^= 1) {
    TurnBlock& block = blocks_[index];
    const std::exception_ptr failure = place(block, first);
    std::function<void()> write_previous;
    if (previous != nullptr) write_previous = [&, previous] { write_rows(*previous); };
    sum(block, write_previous);
    previous = &block;
    if (failure) {
      write_rows(block);
      std::rethrow_exception(failure);
    }
  }
  write_rows(*previous);
}

}  // namespace

void filament_profile_rows(Evaluator& evaluator, const Coil& profiled, const Coil& source,
                           ProfileRows& rows, const ChunkRunner& runner) {
  refuse_off_axis_without_exact(evaluator, profiled, source, "the turn profile");
  FilamentProfile(evaluator, profiled, source, rows, runner).run();
}

}  // namespace ulvo
