// The magnetic field and vector potential of one circular current loop, in
// closed form (complete elliptic integrals): the building block of every
// field that is computed from a coil's rings rather than its segments.
#pragma once

namespace ulvo {

// Field of a loop carrying one ampere, at a point of the plane through its
// axis: b_r and b_z in tesla, a_phi (the only component of the vector
// potential) in weber per metre. The loop's flux function is r * a_phi: the
// flux through the circle of radius r at that height is 2 pi r a_phi, and the
// lines of B are the curves on which r * a_phi is constant.
struct LoopField {
  double b_r;
  double b_z;
  double a_phi;
};

// The loop has radius loop_radius (> 0, metres) and lies in the plane z =
// its height; the point is at distance r (>= 0) from the axis and dz = z -
// the loop's height. Accurate to a few units of 1e-15 of |B| (and of a_phi)
// everywhere, on and near the axis and far away included; within a
// thousandth of a radius of the wire the error grows slowly, like the
// logarithm of the distance. Exactly on the filament
// (r == loop_radius, dz == 0) the field is infinite and every component is
// returned as +infinity (b_r as 0).
LoopField loop_field(double loop_radius, double r, double dz);

// Above this m = k^2 the direct form of the elliptic terms loses less than
// the series form (loop_field and its vector lanes switch here).
constexpr double kLoopFieldDirectFormFrom = 0.7;

}  // namespace ulvo
