// The turn profile's running total against MUTUAL. The profile sums the
// whole turns of the profiled coil, round(N) loops, each against the
// source's filaments, without scaling by N; MUTUAL spreads N turns over 300
// filaments. So the last V is close to MUTUAL x round(N) / N, the difference
// being that of placing round(N) loops instead of 300 filaments.
#include "coil/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coil/reference_quantities.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;

class LastRow : public ProfileRowWriter {
 public:
  void write_profile_row(int turn, double, double running_total) override {
    last_turn = turn;
    total = running_total;
  }
  int last_turn = 0;
  double total = 0.0;
};

TEST(Profile, LastRunningTotalFollowsMutual) {
  const std::string source =
      "B { radius 0.06 height1 0.02 height2 0.12 turns 40 conductor 0.5 mm }\n";
  struct Case {
    const char* profiled;
    double turns;
  };
  const Case cases[] = {
      // A solenoid around the source.
      {"A { radius 0.1 height1 0 height2 0.2 turns 50 conductor 1 mm }\n", 50},
      // A radius that grows along the winding.
      {"A { radius 0.08 + 0.04*S height1 0 height2 0.15 turns 30 conductor 1 mm }\n", 30},
      // Fractional turns, rounded down and up.
      {"A { radius 0.1 height1 0 height2 0.2 turns 20.4 conductor 1 mm }\n", 20.4},
      {"A { radius1 0.09 radius2 0.12 height1 0.05 height2 0.1 turns 12.6 conductor 1 mm }\n",
       12.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profiled);
    ParsedInput input(std::string(c.profiled) + source);
    const Coil& profiled = input.coil("A");
    const Coil& from = input.coil("B");
    LastRow rows;
    print_profile(input.evaluator, profiled, from, rows);
    const double whole = std::round(c.turns);
    EXPECT_EQ(rows.last_turn, static_cast<int>(whole));
    const double mutual = reference::mutual_inductance(input.evaluator, profiled, from);
    const double expected = mutual * whole / c.turns;
    EXPECT_NEAR(rows.total, expected, 1e-3 * std::fabs(expected));
  }
}

}  // namespace
}  // namespace ulvo
