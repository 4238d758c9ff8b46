// Refusals of values that would make a coil quantity meaningless: once for
// every row of a sweep, and again in the calculations where no per-row check
// has run (a profile or field run, or a coil function called from a current
// expression).
#pragma once

#include "coil/placement.h"
#include "expr/evaluator.h"
#include "model/records.h"

namespace ulvo {

// Ends the run when the coil's values in the current row cannot be computed
// with: turns and conductor radius must be positive, and a radius that does
// not depend on S must not be negative.
void check_coil_values(Evaluator& evaluator, const Coil& coil);

// Zero or negative turns.
void check_turns(const Coil& coil, double turns);

// Turns that are not a number (0/0), which the comparisons of check_turns
// let through.
void check_turns_are_a_number(const Coil& coil, double turns);

// A conductor radius of zero or less would make the self inductance of a
// single loop divide by zero or take the logarithm of a negative number.
void check_conductor_radius(const Coil& coil, double conductor);

// An interpolated filament lies one conductor radius inside the winding;
// none of them may reach the axis. `radius` is the moved-in radius the
// filaments are placed on; one that follows S is not checked.
void check_filament_radii(const Coil& coil, const WindingCoordinate& radius);

}  // namespace ulvo
