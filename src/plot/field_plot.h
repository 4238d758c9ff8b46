// The field plot: the magnetic field of one coil sampled on a 50 x 50 grid
// of the half-plane through the axis, drawn as a one-page PostScript plot.
#pragma once

#include <cstdio>

#include "expr/evaluator.h"
#include "model/step_watch.h"

namespace ulvo {

// Computes the plot region and the field grid of the coil, then writes the
// whole page to `out`. Nothing is written before the grid is complete, so an
// error leaves `out` untouched.
// `threads` shares the field sum among threads (0: one per core); with
// `reference` the sum runs segment by segment on this thread alone, as the
// benchmarks and tests compare. Every choice writes the same page.
// `watch` hears of the segments summed, block by block (the fast sum only).
void run_field_plot(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    unsigned threads = 0, bool reference = false,
                    StepWatch* watch = nullptr);

}  // namespace ulvo
