// The field of a coil taken as its rings (one circular loop per turn, the
// part turn weighted), each ring's current divided by the coil's larger end
// current: tesla per ampere of that end current. The field map, the -json
// field and the functions BZ and BR all sum it here.
#pragma once

#include <vector>

#include "coil/rings.h"

namespace ulvo {

struct RingFieldSample {
  double b_r;   // tesla per ampere
  double b_z;
  double flux;  // r A_phi, weber per radian per ampere: constant along a line of B
};

// The sum of every ring's closed-form field at distance r (>= 0) from the
// axis and height z. A ring of negative radius is the loop of its absolute
// radius with the current reversed (as the segment sum of the field plot
// has it); a ring of zero radius or zero current adds nothing.
RingFieldSample ring_field_at(const std::vector<CoilRing>& rings, double r, double z);

}  // namespace ulvo
