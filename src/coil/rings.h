// The accurate calculations' picture of a coil: one circular ring of round
// wire per turn, each at the middle of its turn along the winding, and, when
// the turns are not whole, one last ring for the part turn, weighted by it.
// Also the one definition of a uniform solenoid, the coils whose self
// inductance is that of a helix rather than of stacked rings.
#pragma once

#include <optional>
#include <vector>

#include "expr/evaluator.h"

namespace ulvo {

// A ring of a coil of N turns, K = floor(N), f = N - K: ring k < K sits at
// winding fraction (k + 0.5) / N with weight 1; the part turn's ring, when
// f > 0, at (K + f/2) / N with weight f.
struct CoilRing {
  double fraction;  // S at the ring
  double weight;    // turns the ring stands for: 1, or f for the last
  double radius;    // metres, of the conductor's centre
  double height;    // metres
  double current;   // the coil's current at the ring divided by the larger of
                    // its two end currents; 1 when the current ignores S
};

// More rings than this are refused: a coil is summed pair by pair.
constexpr double kMaxRings = 1e6;

// The rings and what they were made from: when nothing depends on S the
// rings follow from the five numbers alone (every ring's radius and height
// linear in its fraction, every current 1).
struct CoilWinding {
  std::vector<CoilRing> rings;
  bool follows_s;  // radius, height or current depends on S
  double turns;
  double r1, r2, h1, h2;  // metres
};

// Turns evaluated plainly, radius1, radius2, height1, height2 with their
// unit; then, ring by ring, whatever depends on S (S written before each
// evaluation: height, radius, current); then the current at S = 0 and at
// S = 1. Refuses turns that are not positive or give more than kMaxRings
// rings, and a current whose larger end value is zero.
CoilWinding coil_winding(Evaluator& evaluator, const Coil& coil);

// The rings alone.
std::vector<CoilRing> coil_rings(Evaluator& evaluator, const Coil& coil);

// Refuses rings the ring kernel cannot take: a radius, height or current
// that is not a finite number, a ring radius of zero or less, or a
// conductor radius at least as large as the smallest ring radius.
void check_rings(const Coil& coil, const std::vector<CoilRing>& rings,
                 double conductor);
// A ring (or a solenoid's radius and length) that is not finite.
void check_finite_ring(const Coil& coil, double radius, double height, double current);
// The conductor radius against the smallest of a coil's ring radii.
void check_ring_radius(const Coil& coil, double smallest_radius, double conductor);
// Turns that are not positive, not a number, or more than kMaxRings.
void check_turns_for_rings(const Coil& coil, double turns);

// A coil is a uniform solenoid in a row when its radius1 and radius2 have
// the same value, height1 and height2 differ, and nothing in its radius,
// height or current depends on S (a swept value counts: it is constant
// within the row). Its dimensions, in metres:
struct UniformSolenoid {
  double radius;     // of the conductor's centre
  double length;     // |height2 - height1|
  double turns;      // N > 0, not necessarily whole
  double conductor;  // conductor radius
};

// The solenoid's dimensions when the coil is one in the current row
// (evaluates radius1, radius2, height1, height2, then turns and conductor),
// nothing otherwise (evaluating no more than it takes to tell).
std::optional<UniformSolenoid> uniform_solenoid(Evaluator& evaluator,
                                                const Coil& coil);

}  // namespace ulvo
