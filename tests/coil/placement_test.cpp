// A winding's placement against its definition: straight lines between the
// end values, cut into equal steps, or the expression of S at the winding
// fraction; the MUTUAL inset only on straight lines.
#include "coil/placement.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;

TEST(Placement, StraightLinesCutIntoEqualSteps) {
  ParsedInput input(
      "C { radius1 0.1 radius2 0.4 height1 -0.2 height2 0.6 turns 5 conductor 1 mm }\n");
  WindingPlacement placement = place_winding(input.evaluator, input.coil("C"), 4);
  EXPECT_FALSE(placement.radius.follows_s());
  EXPECT_DOUBLE_EQ(placement.radius.step(), 0.075);
  EXPECT_DOUBLE_EQ(placement.height.step(), 0.2);
  // The middles of the four steps, and the ends.
  EXPECT_DOUBLE_EQ(placement.radius.at(input.evaluator, middle_of_step(0)), 0.1375);
  EXPECT_DOUBLE_EQ(placement.radius.at(input.evaluator, middle_of_step(3)), 0.3625);
  EXPECT_DOUBLE_EQ(placement.height.at(input.evaluator, 0), -0.2);
  EXPECT_DOUBLE_EQ(placement.height.at(input.evaluator, 4), 0.6);
  EXPECT_DOUBLE_EQ(placement.height.at_fraction(input.evaluator, 0.25), 0.0);
  // Moved in by a conductor radius of 0.01; the height never is.
  placement.radius.move_in(0.01);
  EXPECT_DOUBLE_EQ(placement.radius.at(input.evaluator, middle_of_step(0)), 0.1275);
  // Cut again into eight steps.
  placement.cut_into(8);
  EXPECT_DOUBLE_EQ(placement.height.at(input.evaluator, middle_of_step(0)), -0.15);
  EXPECT_DOUBLE_EQ(placement.radius.fraction(2), 0.25);
}

TEST(Placement, ACoordinateThatFollowsSIsEvaluatedAtItsFraction) {
  ParsedInput input(
      "C { radius 0.1 + 0.2*S height 0.5*S*S turns 5 conductor 1 mm }\n");
  Model& model = input.model;
  WindingPlacement placement = place_winding(input.evaluator, input.coil("C"), 10);
  ASSERT_TRUE(placement.radius.follows_s());
  placement.radius.move_in(0.01);  // not applied to an expression of S
  EXPECT_DOUBLE_EQ(placement.radius.at(input.evaluator, middle_of_step(4)), 0.1 + 0.2 * 0.45);
  EXPECT_EQ(*model.s_value_cell, 0.45);
  EXPECT_DOUBLE_EQ(placement.height.at(input.evaluator, 5), 0.5 * 0.5 * 0.5);
  EXPECT_EQ(*model.s_value_cell, 0.5);
  EXPECT_DOUBLE_EQ(placement.height.at_fraction(input.evaluator, 0.2), 0.5 * 0.2 * 0.2);
  EXPECT_EQ(*model.s_value_cell, 0.2);
}

TEST(Placement, FilamentFractionsAreTheMiddlesOfTheirSteps) {
  EXPECT_EQ(filament_fraction(0), 0.5 / 300);
  EXPECT_EQ(filament_fraction(299), 299.5 / 300);
}

}  // namespace
}  // namespace ulvo
