// Medhurst's measured factor by which the high-frequency resistance of a
// single-layer solenoid exceeds that of the same wire, straight and alone,
// at the same frequency (skin effect fully developed in both).
#pragma once

namespace ulvo {

// The factor at a length-to-diameter ratio l/D >= 0 (l = winding length,
// D = winding diameter) and a wire-diameter-to-pitch ratio d/p in [0, 1];
// bilinear in l/D up to 10, in D/l beyond (D/l = 0 is the endless
// solenoid), and in d/p. At the table's grid points it gives the
// tabulated value exactly.
double medhurst_factor(double length_over_diameter, double wire_over_pitch);

}  // namespace ulvo
