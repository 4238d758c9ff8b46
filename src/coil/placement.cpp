/*
 * Builds a winding's radius and height from the coil's expressions, evaluating them on
 * construction.
 */
#include "coil/placement.h"

#include "expr/queries.h"

namespace ulvo {

// Members initialise in declaration order, so start_ is evaluated before end_. cut_into needs
// both: ends 2 and 6 with 4 steps give a step of 1.
WindingCoordinate::WindingCoordinate(Evaluator& evaluator, const ExprNode* start,
                                     const ExprNode* end, double steps)
    : expr_(start),
      follows_s_(depends_on_s(evaluator.model(), start)),
      start_(evaluator.evaluate_length(start)),
      end_(evaluator.evaluate_length(end)) {
  cut_into(steps);
}

WindingCoordinate winding_radius(Evaluator& evaluator, const Coil& coil, double steps) {
  return WindingCoordinate(evaluator, coil.radius1, coil.radius2, steps);
}

WindingCoordinate winding_height(Evaluator& evaluator, const Coil& coil, double steps) {
  return WindingCoordinate(evaluator, coil.height1, coil.height2, steps);
}

// Separate statements keep the radius ends ahead of the height ends.
WindingPlacement place_winding(Evaluator& evaluator, const Coil& coil, double steps) {
  WindingPlacement placement;
  placement.radius = winding_radius(evaluator, coil, steps);
  placement.height = winding_height(evaluator, coil, steps);
  return placement;
}

}  // namespace ulvo
