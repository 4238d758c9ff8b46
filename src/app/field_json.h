// A field run with -json: the field of the coil's rings on the plot's grid,
// as numbers rather than a picture.
#pragma once

#include <cstdio>

#include "expr/evaluator.h"
#include "model/step_watch.h"

namespace ulvo {

// The coil and the region are refused as the plot refuses them; then the
// field of every ring at each of the 50 x 50 grid points, and only then the
// document. `watch` hears of the points done, a radius at a time.
void run_field_json(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    StepWatch& watch);

}  // namespace ulvo
