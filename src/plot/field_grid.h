// The magnetic field of one coil on a 50 x 50 grid of the half-plane through
// its axis: the winding cut into straight current elements along its helix,
// and the Biot-Savart sum of those elements at every grid point.
#pragma once

#include <cstdint>
#include <vector>

#include "coil/placement.h"
#include "expr/evaluator.h"
#include "model/constants.h"
#include "plot/plot_extent.h"

namespace ulvo {

constexpr int kSegmentsPerTurn = 2000;
constexpr int kGridPoints = 50;  // per axis
// A segment adds nothing to a grid point closer to it than this fraction of
// the segment's own radius: the 1/d^3 of the sum would otherwise grow
// without bound on and next to the wire.
constexpr double kNearWireRatio = 0.05;
// Whole turns are counted in 32 bits; the segment count, 2000 times that,
// in 64.
constexpr double kTurnsLimit = 2147483648.0;  // 2^31

// The in-plane field at one grid point: along r, then along z.
struct FieldCell {
  double br = 0.0;
  double bz = 0.0;
};

// Cells radial index major: cell (a, b) is number a * 50 + b, a along r and
// b along z. Grid point (a, b) lies at (radius(a), height(b)); the grid
// starts on the lower bounds and stops one spacing short of the upper ones.
class FieldGrid {
 public:
  static constexpr int kSize = kGridPoints;

  explicit FieldGrid(const PlotExtent& extent);

  double radius(int a) const { return radius_[a]; }
  double height(int b) const { return height_[b]; }
  FieldCell& cell(int a, int b) { return cells_[a * kSize + b]; }
  const FieldCell& cell(int a, int b) const { return cells_[a * kSize + b]; }
  const std::vector<FieldCell>& cells() const { return cells_; }

 private:
  double radius_[kSize];
  double height_[kSize];
  std::vector<FieldCell> cells_;  // every cell starts at zero
};

// One current element of the winding: its position (radius r at azimuth
// phi, height z), its current, and the cosine and sine of phi. The current
// runs toward increasing azimuth.
struct WindingSegment {
  double z = 0.0;
  double r = 0.0;
  double current = 0.0;
  double cos_phi = 0.0;
  double sin_phi = 0.0;
};

// The winding of one coil as 2000 segments per whole turn, followed from its
// start (radius1, height1) to its end (radius2, height2). Construction
// evaluates the end values and the turns, and refuses a coil of less than
// one whole turn or of 2^31 turns or more.
class Winding {
 public:
  Winding(Evaluator& evaluator, const Coil& coil);

  int64_t whole_turns() const { return whole_turns_; }
  int64_t segment_count() const { return segment_count_; }

  // Segment j sits in the middle of step j of the equal steps from start to
  // end. Evaluates the height, then the radius, then the current, each only
  // when it depends on S, writing S just before; so segments must be asked
  // for in order, j = 0, 1, ..., as any of these may itself write S.
  WindingSegment segment(int64_t j);

 private:
  Evaluator& evaluator_;
  const Coil& coil_;
  bool current_depends_on_s_;
  WindingPlacement placement_;  // one step per segment
  int64_t whole_turns_ = 0;
  int64_t segment_count_ = 0;
};

// Adds one segment's Biot-Savart contribution to every cell, grid point by
// grid point (a outer, b inner). The element counts as one of unit length,
// and only the r and z components are kept.
void add_segment_field(const WindingSegment& segment, FieldGrid& grid);

// Sums every segment of the winding into the grid, segment by segment, so
// each cell adds its contributions in winding order.
void accumulate_winding_field(Winding& winding, FieldGrid& grid);

bool field_is_finite(const FieldGrid& grid);

// The mean over the cells of the field's magnitude, sqrt(br^2 + bz^2): the
// strength that the stroke lengths of the plot are measured against.
double mean_field_magnitude(const FieldGrid& grid);
// The same mean held as largest * relative: the largest component magnitude
// of the grid and the mean of |B| / largest, neither of which overflows or
// underflows whatever the field's size. Both 0 for an all-zero grid.
struct ScaledFieldMean {
  double largest;
  double relative;
};
ScaledFieldMean scaled_mean_field_magnitude(const FieldGrid& grid);

}  // namespace ulvo
