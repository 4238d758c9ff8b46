// The rectangle of the half-plane through the coil axis that a field plot
// covers: radial coordinate r from the axis, axial coordinate z, in metres.
#pragma once

#include "expr/evaluator.h"

namespace ulvo {

struct PlotExtent {
  double r_min = 0.0;  // always 0: the plot starts on the axis
  double r_max = 0.0;
  double z_min = 0.0;
  double z_max = 0.0;
};

// A region derived from the coils reaches this many times the largest end
// radius out from the axis, and stretches the range of heights by this
// factor about its middle.
constexpr double kRadialEnlargement = 2.5;
constexpr double kAxialEnlargement = 1.5;

// The OVER values of the FIELD statement, used exactly as written (no
// enlargement, no reordering of the axial bounds); without OVER, the end
// points (S = 0 and S = 1) of every coil, enlarged. Writes S. Refuses first
// any coil off the common axis (coil/coil_pose.h): the plots have none.
PlotExtent compute_plot_extent(Evaluator& evaluator);

// Grids over a region (the page's, a picture's) have at most this many
// points along an axis; their coordinates, a bound plus index times extent
// over points, are then finite for every region check_plot_extent accepts.
constexpr double kMaxGridPointsPerAxis = 4096;

// Refuses a region of no extent in one direction, or with an infinite or
// NaN bound, or so wide that a grid coordinate would overflow: it cannot be
// mapped onto a page.
void check_plot_extent(const PlotExtent& extent);

}  // namespace ulvo
