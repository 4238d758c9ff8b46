// The accurate mode's coil quantities: the helix for uniform solenoids, the
// ring sums for the rest, the identities between SELF, MUTUAL and COUPLING,
// the turn profile and the refusals.
#include "coil/exact/exact_calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coil/engine/ring_sum.h"
#include "coil/exact/helix_self.h"
#include "coil/rings.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;
using test_support::ParsedInput;

struct Exact {
  explicit Exact(const std::string& text) : input(text), calculator(input.evaluator, runner) {}
  const Coil& operator[](const char* name) { return input.coil(name); }
  double self(const char* name) { return calculator.self_inductance(input.coil(name)); }
  double mutual(const char* a, const char* b) {
    return calculator.mutual_inductance(input.coil(a), input.coil(b));
  }
  double coupling(const char* a, const char* b) {
    return calculator.coupling_coefficient(input.coil(a), input.coil(b));
  }
  ParsedInput input;
  ChunkRunner runner{3};
  ExactCalculator calculator;
};

TEST(ExactCalculator, UniformSolenoidIsAHelixAndSoIsItsPath) {
  // 100 turns of radius 50 mm on 100 mm, conductor radius 0.4 mm: the helix
  // gives 675.301254824 uH (mpmath, 30 digits); R, which follows S, is
  // integrated along its path and is the same helix (its rings would give
  // 675.28755 uH).
  Exact exact(
      "A { radius 0.05 height1 0 height2 0.1 turns 100 conductor 0.4 mm }\n"
      "R { radius 0.05 + 0*S height1 0 height2 0.1 turns 100 conductor 0.4 mm }\n");
  EXPECT_NEAR(exact.self("A"), 675.301254824e-6, 1e-8 * 675.3e-6);
  EXPECT_NEAR(exact.self("R"), 675.301254824e-6, 1e-8 * 675.3e-6);
}

TEST(ExactCalculator, MutualOfACoilWithItselfIsItsSelf) {
  Exact exact(
      "A { radius 0.05 height1 0 height2 0.1 turns 100 conductor 0.4 mm }\n"
      "C { radius1 0.05 radius2 0.1 height1 0 height2 0.05 turns 20.5 conductor 0.5 mm }\n");
  for (const char* name : {"A", "C"}) {
    EXPECT_EQ(exact.mutual(name, name), exact.self(name)) << name;
    EXPECT_EQ(exact.coupling(name, name), 1.0) << name;
  }
}

TEST(ExactCalculator, PairsAreSymmetricAndOnlyHeightDifferencesCount) {
  Exact exact(
      "A { radius 0.1 height1 0 height2 0.1 turns 100 conductor 0.0005 }\n"
      "B { radius 0.05 height1 0.2 height2 0.25 turns 50 conductor 0.0003 current 3 - S }\n"
      "A2 { radius 0.1 height1 1 height2 1.1 turns 100 conductor 0.0005 }\n"
      "B2 { radius 0.05 height1 1.2 height2 1.25 turns 50 conductor 0.0003 current 3 - S }\n");
  double ab = exact.mutual("A", "B");
  EXPECT_NEAR(exact.mutual("B", "A"), ab, 1e-13 * ab);
  EXPECT_NEAR(exact.mutual("A2", "B2"), ab, 1e-9 * ab);
  EXPECT_NEAR(exact.coupling("B", "A"), exact.coupling("A", "B"), 1e-13);
}

TEST(ExactCalculator, ExchangingStartAndEndChangesNothing) {
  struct Pair {
    const char *coil, *reversed;
  } pairs[] = {
      {"C { radius1 0.05 radius2 0.1 height1 0 height2 0.05 turns 20 conductor 0.5 mm }",
       "D { radius1 0.1 radius2 0.05 height1 0.05 height2 0 turns 20 conductor 0.5 mm }"},
      {"C { radius 0.05 height1 0 height2 0.05 turns 20 conductor 0.5 mm }",
       "D { radius 0.05 height1 0.05 height2 0 turns 20 conductor 0.5 mm }"},
      {"C { radius1 0.1 radius2 0.2 height 0 turns 8 conductor 1 mm }",
       "D { radius1 0.2 radius2 0.1 height 0 turns 8 conductor 1 mm }"},
  };
  // The path integral is the same run backwards; its fixed rules are not,
  // and agree to their accuracy.
  for (const Pair& pair : pairs) {
    Exact exact(std::string(pair.coil) + "\n" + pair.reversed + "\n");
    EXPECT_NEAR(exact.self("D"), exact.self("C"), 1e-10 * exact.self("C")) << pair.coil;
  }
}

TEST(ExactCalculator, CurrentsCountOnlyWhenTheyFollowS) {
  Exact exact(
      "A { radius 0.1 height1 0 height2 0.05 turns 20 conductor 0.5 mm }\n"
      "A5 { radius 0.1 height1 0 height2 0.05 turns 20 conductor 0.5 mm current 5 }\n"
      "T { radius 0.1 height1 0 height2 0.05 turns 20 conductor 0.5 mm current 2 - S }\n"
      "T2 { radius 0.1 height1 0 height2 0.05 turns 20 conductor 0.5 mm current 4 - 2*S }\n");
  EXPECT_EQ(exact.self("A5"), exact.self("A"));
  // A tapered current is no uniform solenoid: its rings carry (2 - s) / 2,
  // and the scale of the current does not matter.
  EXPECT_LT(exact.self("T"), exact.self("A"));
  EXPECT_NEAR(exact.self("T2"), exact.self("T"), 1e-13 * exact.self("T"));
}

// The rows of A's profile from B by the accurate calculator.
std::vector<test_support::ProfileRow> exact_profile(Exact& exact, const char* a, const char* b) {
  return test_support::profile_of(
      [&](ProfileRows& rows) { exact.calculator.profile_rows(exact[a], exact[b], rows); });
}

TEST(ExactCalculator, ProfileHasARowPerRingAndEndsAtMutual) {
  Exact exact(
      "A { radius 0.1 height1 0 height2 0.025 turns 2.5 conductor 0.5 mm }\n"
      "B { radius 0.1 height1 0.04 height2 0.05 turns 10 conductor 0.5 mm }\n");
  const auto rows = exact_profile(exact, "A", "B");
  ASSERT_EQ(rows.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].turn, i + 1);
  EXPECT_NEAR(rows[2].running_total, exact.mutual("A", "B"), 1e-13 * rows[2].running_total);
  EXPECT_EQ(rows[0].running_total, rows[0].turn_mutual);
  // The part turn's ring is the nearest to B but stands for half a turn.
  EXPECT_LT(rows[2].turn_mutual, rows[1].turn_mutual);

  // Rows are summed in blocks; a profile of 600.5 rings spans three.
  Exact many(
      "A { radius1 0.1 radius2 0.12 height1 0 height2 0.3 turns 600.5 conductor 0.1 mm }\n"
      "B { radius 0.05 height1 0.1 height2 0.2 turns 10 conductor 0.5 mm }\n");
  const auto long_rows = exact_profile(many, "A", "B");
  ASSERT_EQ(long_rows.size(), 601u);
  EXPECT_EQ(long_rows.back().turn, 601);
  double mutual = many.mutual("A", "B");
  EXPECT_NEAR(long_rows.back().running_total, mutual, 1e-12 * mutual);

  // From itself: the ring sum of A (not the helix).
  const auto own = exact_profile(exact, "A", "A");
  RingSide side = ring_side(coil_winding(exact.input.evaluator, exact["A"]));
  double rings = ring_self_sum(side, 0.0005, exact.runner);
  EXPECT_NEAR(own[2].running_total, rings, 1e-13 * rings);
}

TEST(ExactCalculator, RefusesRingsTheKernelCannotTake) {
  struct Case {
    const char* coil;
    const char* message;
  } cases[] = {
      {"C { radius1 0.1 radius2 -0.1 height 0 turns 2 conductor 0.001 }",
       "C has a ring radius of zero or less\n"},
      {"C { radius 0.001 height1 0 height2 0.01 turns 5 conductor 0.001 }",
       "C has a conductor radius as large as its smallest ring radius\n"},
      // The last ring, at s = 0.95, has radius 0.005.
      {"C { radius1 0.1 radius2 0 height 0 turns 10 conductor 0.006 }",
       "C has a conductor radius as large as its smallest ring radius\n"},
      {"C { radius 0.1 height 0 turns 0 conductor 0.001 }", "C cannot have zero turns\n"},
      {"C { radius 0.1 height1 0 height2 1 turns 1e7 conductor 0.001 }",
       "C has too many turns to sum ring by ring\n"},
      {"C { radius 0.1 height1 0 height2 1/0 turns 5 conductor 0.001 }",
       "C has a ring whose radius, height or current is not a finite number\n"},
      {"C { radius1 0.1 radius2 0.2 height1 0 height2 1/0 turns 5 conductor 0.001 }",
       "C has a ring whose radius, height or current is not a finite number\n"},
      // The rings pass, but the wire's path reaches the axis at its end.
      {"C { radius1 0.1 radius2 0 height 0 turns 10 conductor 0.001 }",
       "C has a ring radius of zero or less\n"},
  };
  for (const Case& c : cases) {
    Exact exact(std::string(c.coil) + "\n");
    EXPECT_EQ(error_message([&] { exact.self("C"); }), c.message) << c.coil;
  }
  // Two cones of 40,000 turns: each SELF and their MUTUAL are banded, the
  // profile would be 1.6e9 pairs; so would MUTUAL of two windings whose
  // radius follows S, which are summed pair by pair.
  Exact exact(
      "A { radius1 0.1 radius2 0.2 height1 0 height2 1 turns 40000 conductor 0.00001 }\n"
      "B { radius1 0.1 radius2 0.2 height1 2 height2 3 turns 40000 conductor 0.00001 }\n"
      "C { radius 0.1 + 0.1*S*S height1 0 height2 1 turns 40000 conductor 0.00001 }\n"
      "D { radius 0.1 + 0.1*S*S height1 2 height2 3 turns 40000 conductor 0.00001 }\n");
  EXPECT_EQ(error_message([&] { exact.mutual("A", "B"); }), "no error");
  EXPECT_EQ(error_message([&] { exact.mutual("C", "D"); }),
            "C and D have too many rings to sum pair by pair\n");
  EXPECT_EQ(error_message([&] { exact_profile(exact, "A", "B"); }),
            "A and B have too many rings to sum pair by pair\n");
}

}  // namespace
}  // namespace ulvo
