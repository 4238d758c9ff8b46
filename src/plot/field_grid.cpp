#include "plot/field_grid.h"

#include <algorithm>
#include <cmath>

#include "expr/queries.h"
#include "model/error.h"

namespace ulvo {

FieldGrid::FieldGrid(const PlotExtent& extent)
    : cells_(static_cast<std::size_t>(kSize) * kSize) {
  for (int a = 0; a < kSize; ++a)
    radius_[a] = extent.r_min + a * (extent.r_max - extent.r_min) / kSize;
  for (int b = 0; b < kSize; ++b)
    height_[b] = extent.z_min + b * (extent.z_max - extent.z_min) / kSize;
}

// A coil without a current does not depend on S.
Winding::Winding(Evaluator& evaluator, const Coil& coil)
    : evaluator_(evaluator),
      coil_(coil),
      current_depends_on_s_(depends_on_s(evaluator.model(), coil.current)) {
  // At the current S; the straight lines serve only ends that do not
  // depend on it. The step count follows from the turns.
  placement_ = place_winding(evaluator, coil, 1.0);

  // Checked before any conversion, so that NaN and huge values never reach
  // an integer.
  const double turns = evaluator.evaluate(coil.turns);
  if (!(turns >= 1.0))
    fatal_error("%s needs at least one whole turn for a field plot\n",
                coil.name);
  if (turns >= kTurnsLimit)
    fatal_error("%s has too many turns for a field plot\n", coil.name);
  whole_turns_ = static_cast<int64_t>(std::trunc(turns));
  segment_count_ = whole_turns_ * kSegmentsPerTurn;

  placement_.cut_into(static_cast<double>(segment_count_));
}

WindingSegment Winding::segment(int64_t j) {
  const double steps = middle_of_step(static_cast<double>(j));
  const double segments = static_cast<double>(segment_count_);
  WindingSegment result;

  result.z = placement_.height.at(evaluator_, steps);
  result.r = placement_.radius.at(evaluator_, steps);
  // A current that does not vary along the winding only scales the whole
  // plot, and the plot is normalised anyway: take it as 1.
  result.current = current_depends_on_s_
                       ? value_at(evaluator_, coil_.current, placement_.height.fraction(steps))
                       : 1.0;

  // The turn position (j + 0.5) / 2000, computed from n and m; its
  // fractional part is the position within the turn, so every turn repeats
  // the same azimuths.
  const double turn_position =
      steps * static_cast<double>(whole_turns_) / segments;
  const double azimuth = kTwoPi * (turn_position - std::trunc(turn_position));
  result.cos_phi = std::cos(azimuth);
  result.sin_phi = std::sin(azimuth);
  return result;
}

// The element at Q = (r cos phi, r sin phi, z) with direction
// t = (-sin phi, cos phi, 0), seen from P = (r_a, 0, z_b):
//   R = P - Q, d = |R|, K = mu0 I / (4 pi d^3),
//   br += K (t_y R_z - t_z R_y) = K cos phi (z_b - z),
//   bz += K (t_x R_y - t_y R_x) = K (r - r_a cos phi).
// Grid points within the near-wire cut-off, and any at d = 0 (a winding on
// the axis), are left unchanged by this segment.
void add_segment_field(const WindingSegment& segment, FieldGrid& grid) {
  const double source_x = segment.r * segment.cos_phi;
  const double source_y = segment.r * segment.sin_phi;
  const double cutoff = kNearWireRatio * std::fabs(segment.r);
  const double scaled_current = kMu0 * segment.current;
  for (int a = 0; a < FieldGrid::kSize; ++a) {
    const double r_a = grid.radius(a);
    const double offset_x = r_a - source_x;
    const double offset_y = -source_y;
    const double axial_lever = segment.r - r_a * segment.cos_phi;
    for (int b = 0; b < FieldGrid::kSize; ++b) {
      const double offset_z = grid.height(b) - segment.z;
      const double distance =
          std::sqrt(offset_x * offset_x + offset_y * offset_y +
                    offset_z * offset_z);
      if (distance == 0.0 || distance <= cutoff) continue;
      const double k =
          scaled_current / (kFourPi * distance * distance * distance);
      FieldCell& cell = grid.cell(a, b);
      cell.br += k * segment.cos_phi * offset_z;
      cell.bz += k * axial_lever;
    }
  }
}

void accumulate_winding_field(Winding& winding, FieldGrid& grid) {
  const int64_t count = winding.segment_count();
  for (int64_t j = 0; j < count; ++j)
    add_segment_field(winding.segment(j), grid);
}

bool field_is_finite(const FieldGrid& grid) {
  for (const FieldCell& cell : grid.cells())
    if (!std::isfinite(cell.br) || !std::isfinite(cell.bz)) return false;
  return true;
}

namespace {

// Squares of components within these bounds neither overflow nor lose
// digits below the normal range, even summed over the whole grid.
constexpr double kSquareSafeLargest = 1e150;
constexpr double kSquareSafeSmallest = 1e-150;

double largest_component(const FieldGrid& grid) {
  double largest = 0.0;
  for (const FieldCell& cell : grid.cells())
    largest = std::max({largest, std::fabs(cell.br), std::fabs(cell.bz)});
  return largest;
}

// The mean of |B| / divisor over the cells.
double mean_magnitude_over(const FieldGrid& grid, double divisor) {
  double sum = 0.0;
  for (const FieldCell& cell : grid.cells()) {
    const double br = divisor == 1.0 ? cell.br : cell.br / divisor;
    const double bz = divisor == 1.0 ? cell.bz : cell.bz / divisor;
    sum += std::sqrt(br * br + bz * bz);
  }
  return sum / static_cast<double>(grid.cells().size());
}

}  // namespace

ScaledFieldMean scaled_mean_field_magnitude(const FieldGrid& grid) {
  const double largest = largest_component(grid);
  if (largest == 0.0) return {0.0, 0.0};
  return {largest, mean_magnitude_over(grid, largest)};
}

// Ordinary fields are summed as they are; very strong or very weak ones
// (huge currents, tiny or huge coils) through their scaled form, so that
// the mean follows only the field's shape.
double mean_field_magnitude(const FieldGrid& grid) {
  const double largest = largest_component(grid);
  if (largest == 0.0 ||
      (largest <= kSquareSafeLargest && largest >= kSquareSafeSmallest))
    return mean_magnitude_over(grid, 1.0);
  return largest * mean_magnitude_over(grid, largest);
}

}  // namespace ulvo
