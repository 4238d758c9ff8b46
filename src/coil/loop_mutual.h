// The filament-loop kernel: every inductance the calculator reports is a sum
// of loop_mutual over pairs of coaxial filaments into which the windings are
// cut.
#pragma once

namespace ulvo {

// Mutual inductance in henries of two coaxial circular filaments of radii a
// and b whose planes are d apart (only d*d is used), all in metres. When the
// two coincide it is instead the self inductance of one loop of radius a made
// of wire of radius w; w is used for nothing else. Callers pass positive
// radii and a positive w. Special cases are listed in loop_mutual.cpp.
double loop_mutual(double a, double b, double d, double w);

}  // namespace ulvo
