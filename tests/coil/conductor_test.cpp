// Conductor length and resistance against hand calculations.
#include "coil/conductor.h"

#include <gtest/gtest.h>

#include "model/constants.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;

TEST(Conductor, LengthAndResistance) {
  ParsedInput coils(
      "C { radius 0.1 height 0 turns 10 conductor 0.0005 }\n"
      "SPIRAL { radius1 0.1 radius2 0.2 height1 0 height2 5 turns 10 conductor 1 mm }\n");
  Evaluator& ev = coils.evaluator;
  EXPECT_NEAR(conductor_length(ev, coils.coil("C")), 2 * kPi * 0.1 * 10, 1e-12);
  // The mean circumference, whatever the heights.
  EXPECT_NEAR(conductor_length(ev, coils.coil("SPIRAL")), 10 * 2 * kPi * 0.15, 1e-12);
  // rho = 1.75e-8 at 25 degrees: 2 pi 0.1 10 / (pi 0.0005^2) * 1.75e-8 = 0.14.
  EXPECT_NEAR(coil_resistance(ev, coils.coil("C")), 0.14, 1e-12);
}

TEST(Conductor, ResistanceFollowsTheLastAmbient) {
  ParsedInput coils("C { radius 0.1 height 0 turns 10 conductor 0.0005 }\nAMBIENT 20\nAMBIENT 0\n");
  EXPECT_NEAR(coil_resistance(coils.evaluator, coils.coil("C")), 0.14 * 1.58 / 1.75, 1e-12);
}

}  // namespace
}  // namespace ulvo
