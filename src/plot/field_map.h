// The field map: one coil's field in the plane through its axis as an SVG
// picture. |B| per ampere as a colour map on a log scale, the lines of B as
// contours of the flux function r A_phi at equal steps, the winding's
// cross-section as one circle per ring, on axes of equal scale with z to the
// right and r up (mirrored below the axis).
#pragma once

#include <cstdio>

#include "coil/engine/chunk_runner.h"
#include "expr/evaluator.h"
#include "model/step_watch.h"
#include "plot/field_sink.h"
#include "plot/plot_extent.h"

namespace ulvo {

// The length unit of the axes: the input's, with millimetres for a metric
// region under a metre.
struct AxisUnit {
  double metres;      // one unit in metres
  const char* label;  // "mm", "m", "in"
};
AxisUnit axis_unit_for(const Model& model, const PlotExtent& extent);

// Where the plot region lies on the page: z runs from z_lo at `left` to the
// right, r from the axis line `axis_y` up (and, mirrored, down), with the
// same number of pixels per metre both ways.
struct FieldMapLayout {
  double z_lo, z_hi, r_hi;      // metres; z_lo < z_hi
  double pixels_per_metre;
  double left, top;             // the plot area's upper left corner
  double plot_width, plot_height;
  double axis_y;
  double page_width, page_height;

  double z_pixel(double z) const { return left + (z - z_lo) * pixels_per_metre; }
  // Above the axis; the mirror image is 2 axis_y minus this.
  double r_pixel(double r) const { return axis_y - r * pixels_per_metre; }
};
FieldMapLayout field_map_layout(const PlotExtent& extent);

// The whole run: the same region and the same refusals as the PostScript
// plot (the region, then the coil), then the rings of the coil, the coil's
// SELF for the title, the field at every node of the map, and only then the
// document. An error, or a stop asked of the run through `watch` (which
// hears of the nodes done), leaves `out` untouched. The runner's threads
// share the field's nodes; any number draws the same picture. A `mode_name`
// other than "" says in the title which calculation SELF is (the
// evaluator's calculator computes it).
void run_field_map(Evaluator& evaluator, Coil& coil, std::FILE* out,
                   const ChunkRunner& runner, StepWatch& watch, const char* mode_name = "");

// The field map as a field run's output.
class SvgFieldMap : public FieldDocument {
 public:
  using FieldDocument::FieldDocument;
  void write_field(const FieldRun& run) override;
};

}  // namespace ulvo
