// The coil quantities as defined, against hand calculations and the values
// of the worked examples.
#include "coil/reference_quantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coil/conductor.h"
#include "model/error.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

// Coils read from input text, looked up by name.
struct Coils : test_support::ParsedInput {
  using ParsedInput::ParsedInput;
  const Coil& operator[](const char* name) { return coil(name); }
};

const char* kPair =
    "A { radius 0.1 height1 0 height2 0.1 turns 100 conductor 0.0005 }\n"
    "B { radius 0.05 height1 0.2 height2 0.25 turns 50 conductor 0.0003 }\n";

TEST(ReferenceQuantities, DesignExamplesOfSelfMutualAndCoupling) {
  Coils coils(kPair);
  Evaluator& ev = coils.evaluator;
  const Coil &a = coils["A"], &b = coils["B"];
  EXPECT_NEAR(reference::self_inductance(ev, a), 2.07e-3, 0.005e-3);
  EXPECT_NEAR(reference::self_inductance(ev, b), 2.58e-4, 0.005e-4);
  double ab = reference::mutual_inductance(ev, a, b);
  EXPECT_NEAR(ab, 3.08e-5, 0.005e-5);
  EXPECT_NEAR(reference::mutual_inductance(ev, b, a), ab, 1e-12 * ab);
  EXPECT_NEAR(reference::coupling_coefficient(ev, a, b), 0.0422, 0.00005);
  // Its filaments lie a conductor radius further in, so MUTUAL(A, A) is a
  // little below SELF(A).
  EXPECT_NEAR(reference::mutual_inductance(ev, a, a), 2.05e-3, 0.005e-3);
  EXPECT_NEAR(reference::coupling_coefficient(ev, a, a), 0.992, 0.0005);
}

TEST(ReferenceQuantities, SelfScalesWithTheSquareOfTheTurns) {
  Coils coils(
      "A { radius 0.1 height1 0 height2 0.1 turns 100 conductor 0.0005 }\n"
      "A2 { radius 0.1 height1 0 height2 0.1 turns 200 conductor 0.0005 }\n");
  double single = reference::self_inductance(coils.evaluator, coils["A"]);
  EXPECT_NEAR(reference::self_inductance(coils.evaluator, coils["A2"]), 4 * single,
              1e-14 * single);
}

// Copies X, Y of the pair A, B that differ only in what the sums must not
// see: both moved up by 1 m (only differences of heights count; the sums
// round a little differently), or carrying currents that do not follow S
// (a constant current divided by itself is 1: nothing changes at all).
TEST(ReferenceQuantities, ChangesTheSumsDoNotSee) {
  struct Case {
    const char* what;
    const char* copies;
    double self_tolerance, mutual_tolerance;  // relative
  };
  const Case cases[] = {
      {"moved up together",
       "X { radius 0.1 height1 1 height2 1.1 turns 100 conductor 0.0005 }\n"
       "Y { radius 0.05 height1 1.2 height2 1.25 turns 50 conductor 0.0003 }\n",
       1e-12, 1e-9},
      {"currents that ignore S",
       "X { radius 0.1 height1 0 height2 0.1 turns 100 conductor 0.0005 current 7 }\n"
       "Y { radius 0.05 height1 0.2 height2 0.25 turns 50 conductor 0.0003 current 3 }\n",
       0.0, 0.0},
  };
  for (const Case& c : cases) {
    Coils coils(std::string(kPair) + c.copies);
    Evaluator& ev = coils.evaluator;
    double self = reference::self_inductance(ev, coils["A"]);
    double mutual = reference::mutual_inductance(ev, coils["A"], coils["B"]);
    EXPECT_NEAR(reference::self_inductance(ev, coils["X"]), self, c.self_tolerance * self)
        << c.what;
    EXPECT_NEAR(reference::mutual_inductance(ev, coils["X"], coils["Y"]), mutual,
                c.mutual_tolerance * mutual)
        << c.what;
  }
}

TEST(ReferenceQuantities, CurrentAlongTheWindingWeightsThePairs) {
  // Weights 2 - s_j between 1 and 2, referred to the larger end current 2:
  // the result lies between half of the plain SELF and the plain SELF.
  Coils coils(std::string(kPair) +
              "AW { radius 0.1 height1 0 height2 0.1 turns 100 conductor 0.0005 current 2 - S }\n"
              "AC { radius 0.1 height1 0 height2 0.1 turns 100 conductor 0.0005 current 2 + 0*S }\n");
  Evaluator& ev = coils.evaluator;
  double plain = reference::self_inductance(ev, coils["A"]);
  double weighted = reference::self_inductance(ev, coils["AW"]);
  EXPECT_GT(weighted, plain / 2);
  EXPECT_LT(weighted, plain);
  EXPECT_EQ(*coils.model.s_value_cell, 1.0);  // the last evaluation is at S = 1
  // A constant weight referred to itself changes nothing but rounding.
  EXPECT_NEAR(reference::self_inductance(ev, coils["AC"]), plain, 1e-12 * plain);
  // The first coil's current is never used by MUTUAL.
  EXPECT_EQ(reference::mutual_inductance(ev, coils["AW"], coils["B"]),
            reference::mutual_inductance(ev, coils["A"], coils["B"]));
}

TEST(ReferenceQuantities, SIsLeftAtTheLastValueWritten) {
  Coils coils(std::string(kPair) +
              "R { radius 0.1 + 0.01*S height1 0 height2 0.1 turns 10 conductor 0.0005 }\n");
  Evaluator& ev = coils.evaluator;
  coils.model.set_s(0.25);
  reference::self_inductance(ev, coils["A"]);
  EXPECT_EQ(*coils.model.s_value_cell, 0.25);  // nothing depends on S: untouched
  reference::self_inductance(ev, coils["R"]);
  EXPECT_EQ(*coils.model.s_value_cell, (299 + 0.5) / 300);
  coils.model.set_s(0.25);
  conductor_length(ev, coils["R"]);
  EXPECT_EQ(*coils.model.s_value_cell, (299 + 0.5) / 300);
}

TEST(ReferenceQuantities, AnSDependentRadiusIsNotMovedIn) {
  // 0.1 + 0*S places MUTUAL's filaments at the evaluated radius; the
  // constant 0.1 a conductor radius further in.
  Coils coils(std::string(kPair) +
              "AS { radius 0.1 + 0*S height1 0 height2 0.1 turns 100 conductor 0.0005 }\n");
  Evaluator& ev = coils.evaluator;
  EXPECT_NE(reference::mutual_inductance(ev, coils["AS"], coils["B"]),
            reference::mutual_inductance(ev, coils["A"], coils["B"]));
}

TEST(ReferenceQuantities, MeaninglessFilamentsAreRefused) {
  Coils coils(
      "THICK { radius 0.001 height1 0 height2 0.1 turns 10 conductor 0.001 }\n"
      "BARE { radius 0.1 height 0 turns 10 conductor 0 }\n");
  Evaluator& ev = coils.evaluator;
  try {
    reference::mutual_inductance(ev, coils["THICK"], coils["THICK"]);
    FAIL() << "no error";
  } catch (const UlvoError& error) {
    EXPECT_STREQ(error.what(), "THICK has a conductor radius as large as its winding radius\n");
  }
  try {
    reference::self_inductance(ev, coils["BARE"]);
    FAIL() << "no error";
  } catch (const UlvoError& error) {
    EXPECT_STREQ(error.what(), "BARE cannot have zero conductor radius\n");
  }
}

}  // namespace
}  // namespace ulvo
