// The turn profile's running total against MUTUAL. The profile sums the
// whole turns of the profiled coil, round(N) loops, each against the
// source's filaments, without scaling by N; MUTUAL spreads N turns over 300
// filaments. So the last V is close to MUTUAL x round(N) / N, the difference
// being that of placing round(N) loops instead of 300 filaments.
#include "coil/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coil/loop_mutual.h"
#include "coil/reference_quantities.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;
using test_support::ProfileRow;

std::vector<ProfileRow> profile_rows(ParsedInput& input, const Coil& profiled, const Coil& source,
                                     unsigned threads = 1) {
  return test_support::profile_of([&](ProfileRows& rows) {
    filament_profile_rows(input.evaluator, profiled, source, rows, ChunkRunner(threads));
  });
}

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
    const std::vector<ProfileRow> rows = profile_rows(input, profiled, from);
    const double whole = std::round(c.turns);
    ASSERT_EQ(rows.back().turn, static_cast<int>(whole));
    const double mutual = reference::mutual_inductance(input.evaluator, profiled, from);
    const double expected = mutual * whole / c.turns;
    EXPECT_NEAR(rows.back().running_total, expected, 1e-3 * std::fabs(expected));
  }
}

std::vector<ProfileRow> profile_rows(const std::string& text, unsigned threads) {
  ParsedInput input(text);
  return profile_rows(input, input.coil("A"), input.coil("B"), threads);
}

TEST(Profile, SameRowsOnAnyThreadsAsTurnByTurn) {
  // 2,500 turns: several blocks of turns, each summed on the threads.
  const std::string cone =
      "A { radius1 0.09 radius2 0.12 height1 0 height2 0.3 turns 2500 conductor 0.0002 }\n"
      "B { radius 0.06 height1 0.02 height2 0.12 turns 40 conductor 0.0005 }\n";
  // Turn by turn, filament by filament, placed by hand.
  std::vector<ProfileRow> expected;
  double total = 0;
  for (int t = 0; t < 2500; ++t) {
    double turn_mutual = 0;
    for (int j = 0; j < 300; ++j) {
      double z = (t + 0.5) * ((0.3 - 0.0) / 2500) + 0.0;
      z -= (j + 0.5) * ((0.12 - 0.02) / 300) + 0.02;
      double turn_radius = (t + 0.5) * ((0.12 - 0.09) / 2500) + 0.09 - 0.0002;
      double filament_radius = (j + 0.5) * ((0.06 - 0.06) / 300) + 0.06 - 0.0005;
      turn_mutual += loop_mutual(turn_radius, filament_radius, z, (0.0002 + 0.0005) / 2.0);
    }
    turn_mutual = 40.0 / 300 * turn_mutual;
    total = total + turn_mutual;
    expected.push_back({t + 1, turn_mutual, total});
  }
  // Radius and height following S on either side.
  const std::string following_s =
      "A { radius 0.08 + 0.04*S height 0.2*S*S turns 1500 conductor 0.0002 }\n"
      "B { radius 0.05 + 0.01*S height 0.1 + 0.05*S turns 40 conductor 0.0005 }\n";
  const std::vector<ProfileRow> one_thread = profile_rows(following_s, 1);
  ASSERT_EQ(one_thread.size(), 1500u);
  for (unsigned threads : {1u, 2u, 3u, 16u}) {
    EXPECT_TRUE(profile_rows(cone, threads) == expected) << threads << " threads";
    EXPECT_TRUE(profile_rows(following_s, threads) == one_thread) << threads << " threads";
  }
}

// The turn-by-turn loop of the profile runs over turn t and filament j,
// evaluating turn t's height, filament j's height, turn t's radius and
// filament j's radius, each that follows S with S written first. So S ends
// at the winding fraction of the last of those that follows S, in that
// order, at the last pair: turn n - 1 at (n - 0.5) / n, filament 299 at
// 299.5 / 300; with nothing on S it keeps the value it had.
TEST(Profile, LeavesSAsTheTurnByTurnLoopDoes) {
  const double last_turn = 3.5 / 4;       // A has 4 turns
  const double last_filament = 299.5 / 300;
  struct Case {
    const char* a_radius;
    const char* a_height;
    const char* b_radius;
    const char* b_height;
    double s_after;
  } cases[] = {
      {"0.1", "0.02", "0.06", "0.04", 0.125},
      {"0.1", "0.02*S", "0.06", "0.04", last_turn},
      {"0.1", "0.02", "0.06", "0.04 + 0.01*S", last_filament},
      {"0.1 + 0.01*S", "0.02", "0.06", "0.04", last_turn},
      {"0.1", "0.02", "0.06 + 0.01*S", "0.04", last_filament},
      // The turn's radius comes after the filament's height.
      {"0.1 + 0.01*S", "0.02", "0.06", "0.04 + 0.01*S", last_turn},
      {"0.1", "0.02*S", "0.06 + 0.01*S", "0.04", last_filament},
      {"0.1", "0.02*S", "0.06", "0.04 + 0.01*S", last_filament},
      {"0.1 + 0.01*S", "0.02*S", "0.06 + 0.01*S", "0.04 + 0.01*S", last_filament},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("A { radius ") + c.a_radius + " height " + c.a_height +
                             " turns 4 conductor 1 mm }\nB { radius " + c.b_radius +
                             " height " + c.b_height + " turns 10 conductor 1 mm }\n";
    SCOPED_TRACE(text);
    ParsedInput input(text);
    input.model.set_s(0.125);
    profile_rows(input, input.coil("A"), input.coil("B"), 3);
    EXPECT_EQ(*input.model.s_value_cell, c.s_after);
  }
  // Past the first block of turns: the last turn is placed long before the
  // last row is written, and S still ends at it.
  ParsedInput input(
      "A { radius 0.1 + 0.01*S height 0.2*S turns 2500 conductor 0.1 mm }\n"
      "B { radius 0.06 height 0.04 turns 10 conductor 1 mm }\n");
  profile_rows(input, input.coil("A"), input.coil("B"), 3);
  EXPECT_EQ(*input.model.s_value_cell, 2499.5 / 2500);
}

}  // namespace
}  // namespace ulvo
