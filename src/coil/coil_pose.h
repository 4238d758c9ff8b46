// Where a coil stands relative to the common axis: the offset of its axis
// along x and the tilt of its axis toward an azimuth, as its offset, tilt
// and tilt_direction clauses give them. A coil that writes none of them,
// or writes them as 0, is coaxial and every calculation treats it exactly
// as before the clauses existed.
#pragma once

#include "expr/evaluator.h"
#include "model/records.h"

namespace ulvo {

struct CoilPose {
  double offset = 0.0;     // metres, along +x
  double tilt = 0.0;       // radians between the coil's axis and +z
  double direction = 0.0;  // radians about +z from +x, toward which it leans

  bool off_axis() const { return offset != 0.0 || tilt != 0.0; }
};

// Evaluates the clauses the coil writes (offset, tilt, tilt_direction, in
// that order) and refuses a value that is not a finite number.
CoilPose coil_pose(Evaluator& evaluator, const Coil& coil);

// The coil is off the common axis in the current row (a coil without the
// clauses evaluates nothing).
bool off_axis(Evaluator& evaluator, const Coil& coil);

// The filament model's sums take every coil about the common axis: refuses
// `what` ("MUTUAL or COUPLING", "the turn profile") of two different coils
// when either is off it (the first tested first), saying that -exact
// computes it. A coil with itself does not depend on where it is.
void refuse_off_axis_without_exact(Evaluator& evaluator, const Coil& first, const Coil& second,
                                   const char* what);

}  // namespace ulvo
