// What SELF and MUTUAL evaluate of their coils before the filaments are
// visited, in the order the definitions give, with the refusals of values
// that would make the sums meaningless. Shared by the straightforward and
// the fast quantities, so both evaluate (and move S) identically.
#pragma once

#include "coil/placement.h"
#include "expr/evaluator.h"

namespace ulvo {

struct SelfSetup {
  WindingPlacement placement;  // FILAMENTS steps, not moved in
  bool current_on_s;
  double turns;
  double conductor;
};

// Evaluates radius1, radius2, height1, height2, turns, conductor.
SelfSetup prepare_self(Evaluator& evaluator, const Coil& coil);

struct MutualSide {
  WindingPlacement placement;  // FILAMENTS steps, the radius moved in
  double conductor;
};

struct MutualSetup {
  MutualSide first, second;
  bool second_current_on_s;  // only the second coil's current is used
};

// Evaluates the four ends of the first coil, those of the second, then the
// first coil's conductor and the second's.
MutualSetup prepare_mutual(Evaluator& evaluator, const Coil& first,
                           const Coil& second);

}  // namespace ulvo
