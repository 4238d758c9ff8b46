// Contour lines of a quantity sampled on a rectangular grid of nodes
// (marching squares, crossings placed by linear interpolation along the
// cell edges and joined into lines), and their drawing as smooth SVG paths.
#pragma once

#include <vector>

#include "plot/svg_document.h"

namespace ulvo {

// Node (i, j), i = 0 .. columns - 1 along x and j = 0 .. rows - 1 along y,
// holds values[j * columns + i]. +infinity counts as above every level;
// NaN as below.
struct NodeGrid {
  int columns = 0;
  int rows = 0;
  std::vector<double> values;
  double at(int i, int j) const { return values[std::size_t(j) * columns + i]; }
};

// A point of a contour in node units: x = 2.5 lies halfway between the
// nodes of columns 2 and 3.
struct ContourPoint {
  double x;
  double y;
};

struct ContourLine {
  std::vector<ContourPoint> points;
  bool closed = false;  // a loop: the last point joins the first
};

// Every line on which the grid's values equal `level`. A saddle cell is
// resolved by the mean of its four corners.
std::vector<ContourLine> trace_contours(const NodeGrid& grid, double level);

// Node coordinates to page pixels: x_pixel = x0 + x * dx, y likewise.
struct NodeToPage {
  double x0, dx, y0, dy;
};

// Writes the line as one <path> through its points (Catmull-Rom splines as
// cubic Bezier pieces), leaving out points closer than `min_spacing` pixels
// to the last one kept. `attributes` is ulvo's own markup.
void write_smooth_path(SvgDocument& svg, const ContourLine& line, const NodeToPage& page,
                       double min_spacing, const char* attributes);

}  // namespace ulvo
