// The field sum as a run computes it: the same terms as
// accumulate_winding_field, added to each cell in the same order (winding
// order), but with the segments taken in blocks and the grid's radial rows
// shared among threads. Each cell is summed by one thread alone, so the
// grid, and the page drawn from it, is the same to the last bit for any
// number of threads.
#pragma once

#include <vector>

#include "coil/engine/chunk_runner.h"
#include "model/step_watch.h"
#include "plot/field_grid.h"

namespace ulvo {

// The ways the fast sum can take through a row of cells: one cell at a time,
// or two (SSE2) or four (AVX2) through each vector instruction. Every one
// performs the same IEEE operations on every cell (no fused multiply-add),
// so all give the same grid to the last bit.
enum class FieldLanes { kScalar, kSse2, kAvx2 };

// The lanes this build and this processor can run, scalar first and the
// best last (AVX2 is asked of the processor when the program runs; the
// build itself assumes nothing beyond SSE2); asked for lanes it lacks, the
// sum runs scalar.
std::vector<FieldLanes> available_field_lanes();
FieldLanes best_field_lanes();

// `watch`, when given, hears of the number of segments and of each block
// summed.
void accumulate_winding_field_fast(Winding& winding, FieldGrid& grid,
                                   const ChunkRunner& runner,
                                   FieldLanes lanes = best_field_lanes(),
                                   StepWatch* watch = nullptr);

}  // namespace ulvo
