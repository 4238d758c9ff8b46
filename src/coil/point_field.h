// BZ and BR: the flux density of a coil at one point, from its rings'
// closed-form field (the model of the field map and the -json field), in
// tesla per ampere of the coil's larger end current. The point is (r, 0, z)
// in the frame of the common axis, lengths in metres.
#pragma once

#include "expr/evaluator.h"
#include "model/records.h"

namespace ulvo {

// The axial (Function::BZ) or radial (Function::BR) component at distance
// r from the axis and height z. A negative r is the point across the axis:
// the axial field is the same there and the radial one, taken along the
// direction of positive r, changes sign. Refuses a point that is not finite,
// lies on a ring's wire (where the field is infinite) or is so far away that
// its squared distances overflow, and rings that are not finite, and a
// coil off the common axis (coil/coil_pose.h): the field of such a coil is
// not a function of r and z alone. Writes S,
// as laying out the rings does.
double field_at_point(Evaluator& evaluator, const Coil& coil, Function component,
                      double r, double z);

}  // namespace ulvo
