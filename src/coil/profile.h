// The turn profile of the filament model: turn by turn, the mutual
// inductance of each whole turn of one coil with the 300 filaments of
// another, and the running total.
#pragma once

#include "coil/engine/chunk_runner.h"
#include "coil/profile_rows.h"
#include "expr/evaluator.h"

namespace ulvo {

// The number of whole turns a profile lists: the turns rounded to the
// nearest whole number. Ends the run when that is below one or too many to
// count.
int whole_turns_to_profile(const Coil& coil, double turns);

// Hands `rows` one row per whole turn of `profiled`, in order; the turns'
// sums run on the runner's threads, each added up filament by filament, so
// every thread count gives the same rows. S is left as the turn-by-turn pair
// loop of the whole turns against the filaments leaves it.
void filament_profile_rows(Evaluator& evaluator, const Coil& profiled, const Coil& source,
                           ProfileRows& rows, const ChunkRunner& runner = ChunkRunner(1));

}  // namespace ulvo
