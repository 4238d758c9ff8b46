// The checks of a coil's values in every row of a sweep, in their order.
#include "coil/coil_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "model/wire_gauge.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;
using test_support::ParsedInput;

// Feeds coil descriptions to check_coil_values and compares the text of the error thrown, or "no
// error" when none is. The first test parses a new coil for each case and fixes which fault is
// reported when several are present: turns, then conductor radius, then radius, with zero and
// negative values told apart for the first two. The second parses one coil and moves its ranges by
// hand, as a sweep would, to show that the checks use the current row's values.
TEST(CoilChecks, ValueChecksInTheirOrder) {
  struct Case {
    const char* parameters;
    const char* message;
  };
  // Half a turn passes the turns check, so the case with turns 0.5 gets as far as its zero
  // conductor.
  const Case cases[] = {
      {"radius 0.1 height 0 turns 10 conductor 1 mm", "no error"},
      {"radius 0.1 height 0 turns 0 conductor 1 mm", "C1 cannot have zero turns\n"},
      {"radius 0.1 height 0 turns 0-1 conductor 1 mm",
       "C1 cannot have negative turns\n"},
      {"radius 0.1 height 0 turns 0.5 conductor 0 mm",
       "C1 cannot have zero conductor radius\n"},
      {"radius 0.1 height 0 turns 10 conductor -1 mm",
       "C1 cannot have negative conductor radius\n"},
      {"radius -0.1 height 0 turns 10 conductor 1 mm",
       "C1 cannot have negative radius\n"},
      {"radius1 -0.1 radius2 0.1 height 0 turns 10 conductor 1 mm",
       "C1 cannot have negative radius\n"},
      {"radius1 0.1 radius2 -1 mm height 0 turns 10 conductor 1 mm",
       "C1 cannot have negative radius\n"},
      // The first failure in the order wins.
      {"radius -1 height 0 turns 0 conductor 0", "C1 cannot have zero turns\n"},
      {"radius -1 height 0 turns -1 conductor 0", "C1 cannot have negative turns\n"},
      {"radius -1 height 0 turns 1 conductor 0", "C1 cannot have zero conductor radius\n"},
      {"radius -1 height 0 turns 1 conductor -1",
       "C1 cannot have negative conductor radius\n"},
      // Not tested: a zero radius, the heights, the current, and a radius
      // that depends on S.
      {"radius 0 height -5 turns 10 conductor 1 mm current -3", "no error"},
      {"radius S-2 height 0 turns 10 conductor 1 mm", "no error"},
      // Wire gauge converts to a positive radius whatever the gauge.
      {"radius -2 awg height 0 turns 10 conductor -2 awg", "no error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    // The coil is named C1 here because the expected messages begin with that name.
    ParsedInput input(std::string("C1 { ") + c.parameters + " }");
    EXPECT_EQ(error_message([&] {
                check_coil_values(input.evaluator, input.model.coils[0]);
              }),
              c.message);
  }
}

TEST(CoilChecks, ValueChecksFollowTheRangesOfTheRow) {
  ParsedInput input("Coil_A { radius 0.1 height 0 turns [from 0 to 2 step 1] "
                    "conductor [from -1 to 1 step 1] mm }");
  Model& model = input.model;
  Evaluator& evaluator = input.evaluator;
  // The same coil and evaluator serve every case below, so only the range values differ between
  // checks.
  const Coil& coil = model.coils[0];
  struct Case {
    double turns, conductor;
    const char* message;
  };
  // The last case passes after three failing ones, so an error in one row must not carry over to
  // the next.
  const Case cases[] = {
      {0, 1, "COIL_A cannot have zero turns\n"},
      {1, -1, "COIL_A cannot have negative conductor radius\n"},
      {1, 0, "COIL_A cannot have zero conductor radius\n"},
      {2, 1, "no error"},
  };
  for (const Case& c : cases) {
    // Ranges are numbered as they appear in the text: 0 is the turns, 1 the conductor in mm. Both
    // must be set before the check, or it would see a mix of two rows.
    model.set_range_value(model.ranges[0], c.turns);
    model.set_range_value(model.ranges[1], c.conductor);
    EXPECT_EQ(error_message([&] { check_coil_values(evaluator, coil); }),
              c.message);
  }
  // This is why the -2 awg conductor in the first test raises no error: the gauge number is
  // negative, but the radius it converts to is not.
  EXPECT_GT(gauge_to_radius(-2), 0.0);
}

}  // namespace
}  // namespace ulvo
