// The outline of every coil on a field plot: each winding followed from its
// start to its end as a chain of straight chords in the half-plane through
// the axis.
#pragma once

#include <vector>

#include "expr/evaluator.h"

namespace ulvo {

constexpr int kOutlineChords = 20;  // per coil

// One chord, from (r1, z1) to (r2, z2), plot-plane metres.
struct OutlineChord {
  double r1, z1, r2, z2;
};

// 20 chords of every coil's winding, from its start to its end, in coil
// definition order. A radius or height that depends on S is evaluated at
// the chord's end fractions i / 20 and (i + 1) / 20 (the height first, S
// written before each); the others follow the straight line between the
// end values. Writes S.
std::vector<OutlineChord> coil_outlines(Evaluator& evaluator);

}  // namespace ulvo
