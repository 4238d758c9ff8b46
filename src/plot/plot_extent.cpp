#include "plot/plot_extent.h"

#include <cmath>

#include "coil/coil_pose.h"
#include "model/error.h"

namespace ulvo {

namespace {

// Starting values of the search: any coil end beats them.
constexpr double kSearchStartLow = -1e+99;
constexpr double kSearchStartHigh = 1e+99;

// Widens the bounds to take one end of a winding in. Both height tests are
// made for every value, so one coil alone sets both bounds.
void take_in_end(Evaluator& evaluator, const ExprNode* radius,
                 const ExprNode* height, PlotExtent& extent) {
  const double r = evaluator.evaluate_length(radius);
  if (r > extent.r_max) extent.r_max = r;
  const double z = evaluator.evaluate_length(height);
  if (z > extent.z_max) extent.z_max = z;
  if (z < extent.z_min) extent.z_min = z;
}

// The plots draw the half-plane through the common axis, with every coil
// about it; a coil off it would be drawn where it is not.
void refuse_off_axis_coils(Evaluator& evaluator) {
  for (const Coil& coil : evaluator.model().coils)
    if (off_axis(evaluator, coil))
      fatal_error("%s is off the common axis (offset or tilt): the field plots draw every "
                  "coil about the common axis and cannot show it\n", coil.name);
}

}  // namespace

PlotExtent compute_plot_extent(Evaluator& evaluator) {
  Model& model = evaluator.model();
  refuse_off_axis_coils(evaluator);
  PlotExtent extent;
  extent.r_min = 0.0;
  if (model.field_over[0] != nullptr) {
    extent.r_max = evaluator.evaluate_length(model.field_over[0]);
    extent.z_min = evaluator.evaluate_length(model.field_over[1]);
    extent.z_max = evaluator.evaluate_length(model.field_over[2]);
    return extent;
  }

  extent.r_max = kSearchStartLow;
  extent.z_max = kSearchStartLow;
  extent.z_min = kSearchStartHigh;
  // Every coil, not only the plotted one, so that all outlines fit. S is
  // written once for each pair of evaluations.
  for (const Coil& coil : model.coils) {
    model.set_s(0.0);
    take_in_end(evaluator, coil.radius1, coil.height1, extent);
    model.set_s(1.0);
    take_in_end(evaluator, coil.radius2, coil.height2, extent);
  }

  extent.r_max = extent.r_max * kRadialEnlargement;
  const double span = (extent.z_max - extent.z_min) * kAxialEnlargement;
  const double centre = (extent.z_max + extent.z_min) / 2;
  if (span == 0.0) {
    // All windings lie in one plane: give the axial range the radial
    // extent on either side, so the plot is not empty.
    extent.z_max = centre + extent.r_max;
    extent.z_min = centre - extent.r_max;
  } else {
    extent.z_max = centre + span / 2;
    extent.z_min = centre - span / 2;
  }
  return extent;
}

void check_plot_extent(const PlotExtent& extent) {
  if (!std::isfinite(extent.r_min) || !std::isfinite(extent.r_max) ||
      !std::isfinite(extent.z_min) || !std::isfinite(extent.z_max) ||
      !std::isfinite((extent.r_max - extent.r_min) * kMaxGridPointsPerAxis) ||
      !std::isfinite((extent.z_max - extent.z_min) * kMaxGridPointsPerAxis))
    fatal_error("the field plot region is not finite\n");
  if (extent.r_max - extent.r_min == 0.0 || extent.z_max == extent.z_min)
    fatal_error("the field plot region is empty\n");
}

}  // namespace ulvo
