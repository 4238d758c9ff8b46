// The field plot: the magnetic field of one coil sampled on a 50 x 50 grid
// of the half-plane through the axis, drawn as a one-page PostScript plot.
#pragma once

#include <cstdio>

#include <vector>

#include "coil/engine/chunk_runner.h"
#include "expr/evaluator.h"
#include "model/step_watch.h"
#include "plot/coil_outlines.h"
#include "plot/field_grid.h"
#include "plot/field_sink.h"
#include "plot/plot_extent.h"

namespace ulvo {

// Everything a field plot is drawn from: the plot region, the field on its
// grid, and the outlines of every coil.
struct ComputedField {
  PlotExtent extent;
  FieldGrid grid;
  std::vector<OutlineChord> outlines;
};

// `runner`, `segment_by_segment` and `watch` as for run_field_plot. Ends
// the run when the region is empty or not finite, or the field is not
// finite.
ComputedField compute_field(Evaluator& evaluator, const Coil& coil,
                            const ChunkRunner& runner, bool segment_by_segment = false,
                            StepWatch* watch = nullptr);

// Computes the plot region and the field grid of the coil, then writes the
// whole page to `out`. Nothing is written before the grid is complete, so an
// error leaves `out` untouched.
// `runner` shares the field sum among the run's threads (`threads` among a
// pool of its own, 0: one per CPU); with `segment_by_segment` the sum runs
// segment by segment on this thread alone, as the benchmarks and tests
// compare. Every choice writes the same page.
// `watch` hears of the segments summed, block by block (the fast sum only).
void run_field_plot(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    unsigned threads = 0, bool segment_by_segment = false,
                    StepWatch* watch = nullptr);
void run_field_plot(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    const ChunkRunner& runner, bool segment_by_segment = false,
                    StepWatch* watch = nullptr);

// The field plot as a field run's output: the whole page, its field summed
// as the run says, the watch hearing of the segments.
class PostScriptFieldPage : public FieldDocument {
 public:
  using FieldDocument::FieldDocument;
  void write_field(const FieldRun& run) override;
};

}  // namespace ulvo
