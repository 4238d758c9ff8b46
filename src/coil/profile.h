// The turn profile: turn by turn, the mutual inductance of each whole turn
// of one coil with the whole of another, and the running total.
#pragma once

#include "coil/engine/chunk_runner.h"
#include "expr/evaluator.h"

namespace ulvo {

// Receives the rows as they are computed, so that a long profile shows its
// first turns while the rest is still being summed.
class ProfileRowWriter {
 public:
  virtual ~ProfileRowWriter() = default;
  virtual void write_profile_row(int turn, double turn_mutual,
                                 double running_total) = 0;
};

// The number of whole turns a profile lists: the turns rounded to the
// nearest whole number. Ends the run when that is below one or too many to
// count.
int whole_turns_to_profile(const Coil& coil, double turns);

// Writes one row per whole turn of `profiled`, in order; the turns' sums run
// on the runner's threads, each added up filament by filament, so every
// thread count writes the same rows.
void print_profile(Evaluator& evaluator, const Coil& profiled, const Coil& source,
                   ProfileRowWriter& rows, const ChunkRunner& runner = ChunkRunner(1));

}  // namespace ulvo
