#include "app/field_json.h"

#include <vector>

#include "coil/rings.h"
#include "plot/field_grid.h"
#include "plot/plot_extent.h"
#include "plot/ring_field.h"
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

void run_field_json(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    StepWatch& watch) {
  { Winding refusals(evaluator, coil); }
  const PlotExtent extent = compute_plot_extent(evaluator);
  check_plot_extent(extent);
  const std::vector<CoilRing> rings = coil_rings(evaluator, coil);
  const FieldGrid points(extent);

  constexpr int n = FieldGrid::kSize;
  std::vector<double> r(n), z(n), b_r(n * n), b_z(n * n);
  for (int a = 0; a < n; ++a) r[a] = points.radius(a);
  for (int b = 0; b < n; ++b) z[b] = points.height(b);
  if (watch.wants_total()) watch.expect_steps(n * n);
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      const RingFieldSample field = ring_field_at(rings, r[a], z[b]);
      b_r[a * n + b] = field.b_r;
      b_z[a * n + b] = field.b_z;
    }
    watch.steps_done(n);
  }
  watch.before_output();
  write_json_field(out, {kFieldNote, r, z, b_r, b_z});
}

}  // namespace ulvo
