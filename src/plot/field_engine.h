// The field sum as a run computes it: the same terms as
// accumulate_winding_field, added to each cell in the same order (winding
// order), but with the segments taken in blocks and the grid's radial rows
// shared among threads. Each cell is summed by one thread alone, so the
// grid, and the page drawn from it, is the same to the last bit for any
// number of threads.
#pragma once

#include "coil/engine/chunk_runner.h"
#include "plot/field_grid.h"

namespace ulvo {

void accumulate_winding_field_fast(Winding& winding, FieldGrid& grid,
                                   const ChunkRunner& runner);

}  // namespace ulvo
