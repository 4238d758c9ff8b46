#include "report/solve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;

// Roots known in closed form or from the literature, each from a bracket
// with opposite signs at its ends; the count of evaluations stays small.
TEST(BrentRoot, FindsKnownRootsToTheTolerance) {
  struct Case {
    double (*f)(double);
    double a, b, root;
  } cases[] = {
      {[](double x) { return x * x - 2.0; }, 1.0, 2.0, std::sqrt(2.0)},
      // Dottie's number, the fixed point of cos (0.7390851332151607).
      {[](double x) { return std::cos(x) - x; }, 0.0, 1.0, 0.7390851332151607},
      // Wallis's cubic x^3 - 2x - 5, Brent's own test (2.0945514815423265).
      {[](double x) { return x * x * x - 2.0 * x - 5.0; }, 2.0, 3.0, 2.0945514815423265},
      // A root at the bracket's end, and one of a steep function.
      {[](double x) { return x - 3.0; }, 1.0, 3.0, 3.0},
      {[](double x) { return std::exp(20.0 * x) - 1e6; }, 0.0, 1.0, std::log(1e6) / 20.0},
  };
  for (const Case& c : cases) {
    int calls = 0;
    auto counted = [&](double x) {
      ++calls;
      return c.f(x);
    };
    const double root = brent_root(counted, c.a, c.b, c.f(c.a), c.f(c.b));
    EXPECT_NEAR(root, c.root, 1.5e-12 * std::fabs(c.root)) << c.root;
    EXPECT_LT(calls, 60) << c.root;
  }
}

TEST(BrentRoot, ANanValueEndsTheSearchInsideTheBracket) {
  const double root = brent_root([](double x) { return x > 1.5 ? std::nan("") : x - 2.0; },
                                 1.0, 3.0, -1.0, 1.0);
  EXPECT_GE(root, 1.0);
  EXPECT_LE(root, 3.0);
}

// What depends on a range: through definitions and coils' parameters.
TEST(ReachesRange, FollowsDefinitionsAndCoils) {
  ParsedInput input(
      "N = [from 1 to 3 step 1]\n"
      "R = [from 1 to 2 step 1]\n"
      "TWICE = 2 * N\n"
      "A { radius 0.1 height1 0 height2 0.02 turns TWICE conductor 1 mm }\n"
      "B { radius R height1 0 height2 0.02 turns 3 conductor 1 mm }\n");
  Model& model = input.model;
  const Range* n = &model.ranges[0];
  EXPECT_TRUE(reaches_range(model.symbols[4].expr, n));   // TWICE
  EXPECT_FALSE(reaches_range(model.symbols[3].expr, n));  // R
  EXPECT_TRUE(coil_reaches_range(*model.find_coil("A"), n));
  EXPECT_FALSE(coil_reaches_range(*model.find_coil("B"), n));
  EXPECT_TRUE(coil_reaches_range(*model.find_coil("B"), &model.ranges[1]));
}

}  // namespace
}  // namespace ulvo
