// The field plot: the magnetic field of one coil sampled on a 50 x 50 grid
// of the half-plane through the axis, drawn as a one-page PostScript plot.
#pragma once

#include <cstdio>

#include "expr/evaluator.h"

namespace ulvo {

// Computes the plot region and the field grid of the coil, then writes the
// whole page to `out`. Nothing is written before the grid is complete, so an
// error leaves `out` untouched.
void run_field_plot(Evaluator& evaluator, const Coil& coil, std::FILE* out);

}  // namespace ulvo
