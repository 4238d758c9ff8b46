/*
 * Computes the field of a coil's rings on the plot's square grid, then writes it as JSON or leaves
 * it in the caller's grid. Both ways go through one function, which fixes the region and its rings
 * first and then has the runner fill ranges of flat arrays.
 */
#include "app/field_json.h"

#include <vector>

#include "coil/ring_field_lanes.h"
#include "coil/rings.h"
#include "plot/field_grid.h"
#include "plot/ring_field.h"
#include "plot/ring_field_points.h"
#include "report/json_field.h"

namespace ulvo {

namespace {

constexpr char kFieldNote[] =
    "Br[i][j] and Bz[i][j] are the field at r[i], z[j] in tesla per ampere of the "
    "coil's larger end current: the closed-form field of one circular ring per turn "
    "(the part turn weighted), as in the SVG field map; the grid is the field plot's, "
    "50 x 50 points from the region's lower bounds, one spacing short of its upper "
    "ones; null on a ring's wire";

}  // namespace

RingFieldGrid ring_field_grid(Evaluator& evaluator, const Coil& coil,
                              const ChunkRunner& runner, StepWatch& watch) {
  const RingFieldRegion region = ring_field_region(evaluator, coil);
  const std::vector<CoilRing>& rings = region.rings;
  const FieldGrid points(region.extent);

  constexpr int n = FieldGrid::kSize;
  RingFieldGrid grid{std::vector<double>(n), std::vector<double>(n),
                     std::vector<double>(n * n), std::vector<double>(n * n)};
  // Both axes must be complete before the sampling starts, because every range reads them.
  for (int a = 0; a < n; ++a) grid.r[a] = points.radius(a);
  for (int b = 0; b < n; ++b) grid.z[b] = points.height(b);
  if (watch.wants_total()) watch.expect_steps(n * n);
  // Point (a, b) at index a * n + b.
  const RingFieldLanes field(rings);
  // The range is half-open and a call writes only its own elements, so ranges that do not overlap
  // need no lock. `samples` counts from `begin`: for points 100 to 149, point 120 (r[2], z[20]) is
  // samples[20].
  sample_ring_field_ranges(runner, watch, n * n, rings.size(), [&](int begin, int end) {
    const std::vector<RingFieldSample> samples = field.sample_grid(grid.r, grid.z, begin, end);
    for (int point = begin; point < end; ++point) {
      grid.b_r[std::size_t(point)] = samples[std::size_t(point - begin)].b_r;
      grid.b_z[std::size_t(point)] = samples[std::size_t(point - begin)].b_z;
    }
  });
  return grid;
}

void run_field_json(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    const ChunkRunner& runner, StepWatch& watch) {
  const RingFieldGrid grid = ring_field_grid(evaluator, coil, runner, watch);
  watch.before_output();
  write_json_field(out, {kFieldNote, grid.r, grid.z, grid.b_r, grid.b_z});
}

void JsonFieldDocument::write_field(const FieldRun& run) {
  run.watch.set_unit("points");
  run_field_json(run.evaluator, run.coil, out_, run.runner, run.watch);
}

void CollectedField::write_field(const FieldRun& run) {
  // Assigned only once the whole grid is back, so a run that throws leaves the caller's grid as it
  // was.
  grid_ = ring_field_grid(run.evaluator, run.coil, run.runner, run.watch);
}

}  // namespace ulvo
