/*
 * Sums one coil's field over the grid and passes it to the PostScript writer; each entry point
 * ends in the run_field_plot that takes a runner, which computes, tells the watch, then writes.
 */
#include "plot/field_plot.h"

#include "model/error.h"
#include "plot/coil_outlines.h"
#include "plot/field_engine.h"
#include "plot/field_grid.h"
#include "plot/plot_extent.h"
#include "plot/postscript_writer.h"

namespace ulvo {

ComputedField compute_field(Evaluator& evaluator, const Coil& coil,
                            const ChunkRunner& runner, bool segment_by_segment, StepWatch* watch) {
  // Built before the region is computed, so a coil with under one whole turn or too many is
  // refused ahead of a bad region; 3 whole turns make 6000 segments to sum.
  Winding winding(evaluator, coil);
  const PlotExtent extent = compute_plot_extent(evaluator);
  // Must precede the grid, whose points are spaced over this region.
  check_plot_extent(extent);
  ComputedField field{extent, FieldGrid(extent), {}};
  if (segment_by_segment)
    accumulate_winding_field(winding, field.grid);
  else
    accumulate_winding_field_fast(winding, field.grid, runner,
                                  best_field_lanes(), watch);
  if (!field_is_finite(field.grid))
    fatal_error("the field of %s is not finite\n", coil.name);
  field.outlines = coil_outlines(evaluator);
  return field;
}

// All of the computation comes first and the page after it, so an error
// while computing leaves `out` empty.
void run_field_plot(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    unsigned threads, bool segment_by_segment, StepWatch* watch) {
  // The temporary runner lives until this full expression ends, so it outlasts the call that
  // borrows it.
  run_field_plot(evaluator, coil, out, ChunkRunner(threads), segment_by_segment, watch);
}

void run_field_plot(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    const ChunkRunner& runner, bool segment_by_segment, StepWatch* watch) {
  const ComputedField field = compute_field(evaluator, coil, runner, segment_by_segment, watch);
  // Null means nobody is listening; write_field always passes a watch.
  if (watch != nullptr) watch->before_output();
  write_field_postscript(coil, field.extent, field.grid, field.outlines, out);
}

void PostScriptFieldPage::write_field(const FieldRun& run) {
  run.watch.set_unit("segments");
  run_field_plot(run.evaluator, run.coil, out_, run.runner, run.segment_by_segment, &run.watch);
}

}  // namespace ulvo
