// Where the accurate calculations put a coil's rings, and which coils are
// uniform solenoids.
#include "coil/rings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;
using test_support::ParsedInput;

// Fractions, radii and heights come out of rounded arithmetic, so EXPECT_DOUBLE_EQ leaves them a
// few last bits. Weight and current must be exactly 1.0: a whole turn counts in full, and a coil
// that names no current gets the factor 1.
TEST(CoilRings, OneRingPerTurnAtTheMiddleOfItsTurn) {
  // A cone from radius 0.1 to 0.2 and height 0 to 0.04 in 4 turns: ring k
  // at s = (k + 0.5) / 4.
  ParsedInput input("C { radius1 0.1 radius2 0.2 height1 0 height2 0.04 turns 4 conductor 0.001 }\n");
  std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("C"));
  // The ASSERT ends the test on a wrong count, before the loop could index past the end of the
  // vector.
  ASSERT_EQ(rings.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    // For k = 0, s = 0.125 gives radius 0.1125 and height 0.005; for k = 3, s = 0.875 gives 0.1875
    // and 0.035. No ring sits at an end of the winding.
    double s = (k + 0.5) / 4;
    EXPECT_DOUBLE_EQ(rings[k].fraction, s);
    EXPECT_EQ(rings[k].weight, 1.0);
    EXPECT_DOUBLE_EQ(rings[k].radius, 0.1 + 0.1 * s);
    EXPECT_DOUBLE_EQ(rings[k].height, 0.04 * s);
    EXPECT_EQ(rings[k].current, 1.0);
  }
}

TEST(CoilRings, APartTurnGetsALastRingWeightedByIt) {
  // 2.5 turns: rings at s = 0.5/2.5, 1.5/2.5 and (2 + 0.25)/2.5, weights 1, 1, 0.5.
  ParsedInput input("C { radius 0.1 height1 0 height2 0.025 turns 2.5 conductor 0.001 }\n");
  std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("C"));
  ASSERT_EQ(rings.size(), 3u);
  // The last ring lies in the middle of the half turn that is left, 2.25 / 2.5 = 0.9, not where a
  // whole third turn would have its middle. The weights add up to the 2.5 turns.
  const double fractions[] = {0.2, 0.6, 0.9}, weights[] = {1, 1, 0.5};
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(rings[k].fraction, fractions[k]);
    EXPECT_EQ(rings[k].weight, weights[k]);
    EXPECT_DOUBLE_EQ(rings[k].height, 0.025 * fractions[k]);
  }
  // With less than one turn the part turn is the sole ring: its middle is 0.125 / 0.25 = 0.5, and
  // its weight is the whole turn count, 0.25.
  ParsedInput small("C { radius 0.1 height 0 turns 0.25 conductor 0.001 }\n");
  rings = coil_rings(small.evaluator, small.coil("C"));
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_DOUBLE_EQ(rings[0].fraction, 0.5);
  EXPECT_EQ(rings[0].weight, 0.25);
}

TEST(CoilRings, SDependentGeometryAndCurrentAreEvaluatedAtTheRing) {
  // radius 0.1 + 0.1 S^2, height 0.05 S, current 1 + S (larger end 2).
  ParsedInput input(
      "C { radius 0.1 + 0.1*S*S height 0.05*S turns 2 conductor 0.001 current 1 + S }\n");
  std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("C"));
  ASSERT_EQ(rings.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    double s = (k + 0.5) / 2;
    // At s = 0.25 the radius is 0.10625, where a straight line between the end radii 0.1 and 0.2
    // would give 0.125, so the expression itself has to be evaluated at each ring.
    EXPECT_DOUBLE_EQ(rings[k].radius, 0.1 + 0.1 * s * s);
    EXPECT_DOUBLE_EQ(rings[k].height, 0.05 * s);
    // Ring currents are relative to the end current 2: 1.25 / 2 = 0.625 and 1.75 / 2 = 0.875.
    EXPECT_DOUBLE_EQ(rings[k].current, (1 + s) / 2);
  }
  // A current that ignores S has no effect, whatever its value.
  ParsedInput constant("C { radius 0.1 height 0 turns 2 conductor 0.001 current 7 }\n");
  EXPECT_EQ(coil_rings(constant.evaluator, constant.coil("C"))[1].current, 1.0);
}

TEST(CoilRings, RefusesWhatRingsCannotBeMadeOf) {
  // In the last case S - S*S is 0 at both S = 0 and S = 1, though 0.25 halfway, so neither end can
  // serve as the reference current.
  struct Case {
    const char* coil;
    const char* message;
  } cases[] = {
      {"C { radius 0.1 height 0 turns 0 conductor 0.001 }", "C cannot have zero turns\n"},
      {"C { radius 0.1 height 0 turns -2 conductor 0.001 }", "C cannot have negative turns\n"},
      {"C { radius 0.1 height 0 turns 2e6 conductor 0.001 }",
       "C has too many turns to sum ring by ring\n"},
      {"C { radius 0.1 height 0 turns 2 conductor 0.001 current S - S*S }",
       "C has no finite, nonzero end current to refer to\n"},
  };
  for (const Case& c : cases) {
    ParsedInput input(std::string(c.coil) + "\n");
    // Parsing happens outside the lambda, so the message compared is the one coil_rings raises.
    EXPECT_EQ(error_message([&] { coil_rings(input.evaluator, input.coil("C")); }), c.message)
        << c.coil;
  }
  // The rings fall at s = 0.25 and 0.75, with radii 0.05 and -0.05. coil_rings accepts the
  // negative one; refusing it is left to check_rings.
  ParsedInput input("C { radius1 0.1 radius2 -0.1 height 0 turns 2 conductor 0.001 }\n");
  std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("C"));
  EXPECT_EQ(error_message([&] { check_rings(input.coil("C"), rings, 0.001); }),
            "C has a ring radius of zero or less\n");
  // A positive second radius gets past the first check and lets the conductor check be reached.
  // The conductor of 0.05 equals the radius, which is already too large; 0.049 below passes.
  rings[1].radius = 0.05;
  EXPECT_EQ(error_message([&] { check_rings(input.coil("C"), rings, 0.05); }),
            "C has a conductor radius as large as its smallest ring radius\n");
  EXPECT_EQ(error_message([&] { check_rings(input.coil("C"), {rings[0]}, 0.049); }), "no error");
}

TEST(UniformSolenoid, WhichCoilsAreOne) {
  // The answer depends on how the coil is written, not just on its shape: 0.1 + 0*S is constant
  // and 0.1*S rises evenly from 0 to 0.1, yet both are refused, while equal radius1 and radius2
  // are accepted. A single height is refused too, as the winding then has no length.
  struct Case {
    const char* coil;
    bool solenoid;
  } cases[] = {
      {"C { radius 0.1 height1 0 height2 0.1 turns 10 conductor 0.001 }", true},
      {"C { radius1 0.1 radius2 0.1 height1 0.1 height2 0 turns 10 conductor 0.001 }", true},
      // A swept radius is constant within its row; a current that ignores S changes nothing.
      {"C { radius [from 0.1 to 0.2 step 0.1] height1 0 height2 0.1 turns 10 conductor 0.001 current 3 }", true},
      {"C { radius1 0.1 radius2 0.2 height1 0 height2 0.1 turns 10 conductor 0.001 }", false},
      {"C { radius 0.1 height 0 turns 10 conductor 0.001 }", false},
      {"C { radius 0.1 + 0*S height1 0 height2 0.1 turns 10 conductor 0.001 }", false},
      {"C { radius 0.1 height 0.1*S turns 10 conductor 0.001 }", false},
      {"C { radius 0.1 height1 0 height2 0.1 turns 10 conductor 0.001 current 2 - S }", false},
  };
  for (const Case& c : cases) {
    ParsedInput input(std::string(c.coil) + "\n");
    EXPECT_EQ(uniform_solenoid(input.evaluator, input.coil("C")).has_value(), c.solenoid) << c.coil;
  }
  // The heights run downward here, yet the length must come out as positive 0.1. Millimetres
  // arrive as metres, and the 10.5 turns stay one number instead of being split into weighted
  // rings.
  ParsedInput input("C { radius 25 mm height1 0.1 height2 0 turns 10.5 conductor 0.5 mm }\n");
  std::optional<UniformSolenoid> solenoid = uniform_solenoid(input.evaluator, input.coil("C"));
  ASSERT_TRUE(solenoid.has_value());
  EXPECT_DOUBLE_EQ(solenoid->radius, 0.025);
  EXPECT_DOUBLE_EQ(solenoid->length, 0.1);
  EXPECT_EQ(solenoid->turns, 10.5);
  EXPECT_DOUBLE_EQ(solenoid->conductor, 0.0005);
}

}  // namespace
}  // namespace ulvo
