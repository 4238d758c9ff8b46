// Refusals of values that would make a coil quantity meaningless: the
// calculations meet them where no per-row check has run (a profile or
// field run, or a coil function called from a current expression).
#pragma once

#include "model/records.h"

namespace ulvo {

// A conductor radius of zero or less would make the self inductance of a
// single loop divide by zero or take the logarithm of a negative number.
void check_conductor_radius(const Coil& coil, double conductor);

// An interpolated filament lies one conductor radius inside the winding;
// none of them may reach the axis. first_radius and step are the values the
// placement uses: filament k sits at (k + 0.5) * step + first_radius - w.
void check_filament_radii(const Coil& coil, double first_radius, double step,
                          double conductor, int filaments);

}  // namespace ulvo
