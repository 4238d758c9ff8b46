#include "coil/profile.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <vector>

#include "coil/coil_checks.h"
#include "coil/loop_mutual_inline.h"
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

}  // namespace

void print_profile(Evaluator& evaluator, const Coil& profiled,
                   const Coil& source, ProfileRowWriter& rows, const ChunkRunner& runner) {
  // The ends of both windings, then both conductors and the profiled
  // coil's turns, as MUTUAL evaluates them; the profiled coil is cut into
  // its whole turns once they are known, the source into filaments.
  WindingPlacement profiled_placement = place_winding(evaluator, profiled, 1.0);
  WindingPlacement source_placement = place_winding(evaluator, source, FILAMENTS);
  double profiled_conductor = evaluator.evaluate_length(profiled.conductor);
  double source_conductor = evaluator.evaluate_length(source.conductor);
  int turns = whole_turns_to_profile(profiled, evaluator.evaluate(profiled.turns));
  profiled_placement.cut_into(turns);
  profiled_placement.radius.move_in(profiled_conductor);
  source_placement.radius.move_in(source_conductor);
  check_conductor_radius(profiled, profiled_conductor);
  check_conductor_radius(source, source_conductor);
  check_filament_radii(profiled, profiled_placement.radius);
  check_filament_radii(source, source_placement.radius);

  const WindingPlacement& turn = profiled_placement;
  const WindingPlacement& filament = source_placement;
  double mean_conductor = (profiled_conductor + source_conductor) / 2.0;

  // Turn t against filament j takes the turn's height, the filament's, the
  // turn's radius and the filament's, in that order; each coordinate that
  // follows S is evaluated once per turn or filament, in the order the
  // pairs first need them: turn 0 with filament 0, the other filaments,
  // then the turns.
  double filament_height[FILAMENTS], filament_radius[FILAMENTS];
  TurnBlock blocks[2] = {TurnBlock(std::min(turns, kTurnsPerBlock)),
                         TurnBlock(std::min(turns, kTurnsPerBlock))};
  blocks[0].height[0] = turn.height.at(evaluator, middle_of_step(0));
  filament_height[0] = filament.height.at(evaluator, middle_of_step(0));
  blocks[0].radius[0] = turn.radius.at(evaluator, middle_of_step(0));
  filament_radius[0] = filament.radius.at(evaluator, middle_of_step(0));
  for (int j = 1; j < FILAMENTS; ++j) {
    filament_height[j] = filament.height.at(evaluator, middle_of_step(j));
    filament_radius[j] = filament.radius.at(evaluator, middle_of_step(j));
  }
  // The pair loop's last evaluation is that of turn n - 1 with filament
  // 299; repeating it leaves S as the pair loop leaves it.
  auto repeat_last_evaluation = [&] {
    if (filament.radius.follows_s()) filament.radius.at(evaluator, middle_of_step(FILAMENTS - 1));
    else if (turn.radius.follows_s()) turn.radius.at(evaluator, middle_of_step(turns - 1));
    else if (filament.height.follows_s()) filament.height.at(evaluator, middle_of_step(FILAMENTS - 1));
    else if (turn.height.follows_s()) turn.height.at(evaluator, middle_of_step(turns - 1));
  };

  // Places the turns of a block from `first` on, turn 0 being placed
  // already; returns the error that stopped it, if any, with `placed`
  // counting the turns before it.
  auto place = [&](TurnBlock& block, int first) {
    block.first = first;
    block.placed = first == 0 ? 1 : 0;
    const int count = std::min(kTurnsPerBlock, turns - first);
    try {
      for (; block.placed < count; ++block.placed) {
        const double steps = middle_of_step(first + block.placed);
        block.height[block.placed] = turn.height.at(evaluator, steps);
        block.radius[block.placed] = turn.radius.at(evaluator, steps);
      }
    } catch (...) {
      return std::current_exception();
    }
    return std::exception_ptr();
  };
  // The block's sums on the runner's threads, while this thread does
  // `meanwhile`.
  auto sum = [&](TurnBlock& block, const std::function<void()>& meanwhile) {
    auto sum_turns = [&](int chunk) {
      const int end = std::min(block.placed, (chunk + 1) * kTurnsPerChunk);
      for (int k = chunk * kTurnsPerChunk; k < end; ++k) {
        double turn_mutual = 0;
        for (int j = 0; j < FILAMENTS; ++j)
          turn_mutual += loop_mutual_inline(block.radius[k], filament_radius[j],
                                            block.height[k] - filament_height[j],
                                            mean_conductor);
        block.sums[k] = turn_mutual;
      }
    };
    const int chunks = (block.placed + kTurnsPerChunk - 1) / kTurnsPerChunk;
    if (block.placed * FILAMENTS >= kCallsWorthThreads) {
      runner.run(chunks, sum_turns, meanwhile);
      return;
    }
    if (meanwhile) meanwhile();
    for (int chunk = 0; chunk < chunks; ++chunk) sum_turns(chunk);
  };
  double total = 0;
  auto write_rows = [&](const TurnBlock& block) {
    for (int k = 0; k < block.placed; ++k) {
      if (block.first + k == turns - 1) repeat_last_evaluation();
      double turn_mutual = evaluator.evaluate(source.turns) / FILAMENTS * block.sums[k];
      total = total + turn_mutual;
      rows.write_profile_row(block.first + k + 1, turn_mutual, total);
    }
  };

  // Each block is summed while the rows of the one before are written. An
  // error while placing a turn comes after the rows of the turns before it,
  // as it would turn by turn.
  const TurnBlock* previous = nullptr;
  for (int first = 0, index = 0; first < turns; first += kTurnsPerBlock, index ^= 1) {
    TurnBlock& block = blocks[index];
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

}  // namespace ulvo
