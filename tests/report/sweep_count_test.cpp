// The number of combinations worked out ahead for the progress line: by
// hand for each case, and equal to the combinations the sweep then visits.
#include "report/sweep_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/same_bits.h"
#include "report/sweep.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;

// Every input needs a coil; this one has no range of its own.
std::string with_coil(const char* ranges) {
  return std::string(ranges) + "\nC { radius 0.1 height 0 turns 2 conductor 1 mm }\n";
}

// Counts what the sweep reports, and hands it the total when asked.
class CountingWatch : public StepWatch {
 public:
  bool wants_total() const override { return true; }
  void expect_steps(std::uint64_t total) override { expected = total; }
  void steps_done(std::uint64_t count) override { done += count; }
  std::optional<std::uint64_t> expected;
  std::uint64_t done = 0;
};

// The whole checked sweep, its watch hearing of the total and every step.
CountingWatch swept(ParsedInput& parsed) {
  CountingWatch watch;
  Sweep sweep(parsed.model, parsed.evaluator, &watch);
  sweep.sweep_ranges([] {});
  return watch;
}

TEST(SweepCount, CountsPlainRangesAndRefusesTheRest) {
  constexpr std::optional<std::uint64_t> kUnknown;
  struct Case {
    const char* input;
    std::optional<std::uint64_t> count;
  } cases[] = {
      {"X = [from 1 to 3 step 1]", 3},
      {"X = [from 0.1 to 0.3 step 0.1]", 3},  // end tolerance of the sweep
      {"X = [from -3 to -1 step 1]", 2},      // a negative end fails itself
      {"X = [from 0 to 0 step 1]", 1},
      {"X = [from 5 to 1 step 1]", 0},
      {"X = [from 0 to 1 step 0.25]\nY = [from 10 to 20 step 10]", 5 * 2},
      {"N = 4\nX = [from 1 to N step 1]", 4},  // a definition without a range
      {"X = [from 1 to 3 step 1]\nY = [from 1 to X step 1]", kUnknown},
      {"X = [from 1 to 3 step S + 1]", kUnknown},
      {"X = [from 1 to 1e12 step 1]", kUnknown},  // too many to walk through
      {"X = [from 1 to 3 step 0]", kUnknown},
      {"", 1},  // no range: one combination
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ParsedInput parsed(with_coil(c.input));
    EXPECT_EQ(count_combinations(parsed.model, parsed.evaluator), c.count);
    if (!c.count) continue;
    const CountingWatch watch = swept(parsed);
    EXPECT_EQ(watch.expected, c.count);
    EXPECT_EQ(watch.done, *c.count);
  }
}

TEST(SweepCount, DependentBoundsAreCountedAsTheSweepGoes) {
  // Y runs over 1..1, 1..2 and 1..3: six rows, none known ahead.
  ParsedInput parsed(with_coil("X = [from 1 to 3 step 1]\nY = [from 1 to X step 1]"));
  CountingWatch watch;
  Sweep sweep(parsed.model, parsed.evaluator, &watch);
  sweep.sweep_ranges([] {});
  EXPECT_EQ(watch.expected, std::nullopt);
  EXPECT_EQ(watch.done, 6u);
}

// Walking the loops counts what the checked sweep visits, by hand: Y over
// 1..X for X = 1..3 (1 + 2 + 3); Z over 0.5..X/2 in steps of 0.5 within
// that (1 + (1 + 2) + (1 + 2 + 3) = 10); plain ranges as counted ahead; a
// bound that reads S cannot be walked; a range the sweep refuses ends the
// walk with the sweep's error.
TEST(SweepCount, WalkingCountsWhatTheSweepVisits) {
  constexpr std::optional<std::uint64_t> kUnknown;
  struct Case {
    const char* input;
    std::optional<std::uint64_t> count;
  } cases[] = {
      {"X = [from 1 to 3 step 1]\nY = [from 1 to X step 1]", 6},
      {"X = [from 1 to 3 step 1]\nY = [from 1 to X step 1]\nZ = [from 0.5 to Y/2 step 0.5]", 10},
      {"X = [from 0 to 1 step 0.25]\nY = [from 10 to 20 step 10]", 5 * 2},
      {"X = [from 5 to 1 step 1]\nY = [from 1 to X step 1]", 0},
      {"X = [from 1 to 3 step S + 1]", kUnknown},
      {"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ParsedInput parsed(with_coil(c.input));
    EXPECT_EQ(walk_combinations(parsed.model, parsed.evaluator), c.count);
    if (c.count) {
      EXPECT_EQ(swept(parsed).done, *c.count);
    }
  }
  ParsedInput refused(with_coil("X = [from 1 to 3 step 1]\nY = [from 1 to X step 0]"));
  EXPECT_THROW(walk_combinations(refused.model, refused.evaluator), UlvoError);
}

}  // namespace
}  // namespace ulvo

namespace ulvo {
namespace {

// Every combination's range values as the loops reach them, bit for bit.
std::vector<std::vector<double>> walked_values(ParsedInput& parsed, Sweep& sweep) {
  std::vector<std::vector<double>> values;
  sweep.sweep_ranges([&] {
    std::vector<double> row;
    for (const Range& range : parsed.model.ranges) row.push_back(range.value);
    values.push_back(row);
  });
  return values;
}

// Two ways to row FROM that must agree: placed by the row's number (plain
// bounds) and walked (the same ranges, one bound written to follow another
// range), against the whole sweep's own values; steps of 0.1 and 0.7 carry
// the rounding of repeated addition, which placing must repeat.
TEST(SweepWindow, PlacedAndWalkedWindowsAreTheWholeSweepsCombinations) {
  const char* plain = "X = [from 0.1 to 0.9 step 0.1]\nY = [from -2 to 3 step 0.7]\nZ = [from 1 to 3 step 1]";
  const char* walked = "X = [from 0.1 to 0.9 step 0.1]\nY = [from -2 to 3 step 0.7]\nZ = [from 1 to 3 + X*0 step 1]";
  ParsedInput whole_input(with_coil(plain));
  Sweep whole_sweep(whole_input.model, whole_input.evaluator);
  const std::vector<std::vector<double>> whole = walked_values(whole_input, whole_sweep);
  ASSERT_EQ(whole.size(), 9u * 8u * 3u);  // 0.1 .. 0.9 (within the tolerance), -2 .. 2.9, 1 .. 3
  for (const char* text : {plain, walked}) {
    for (std::uint64_t first : {0u, 1u, 7u, 24u, 100u, 215u, 216u, 300u}) {
      SCOPED_TRACE(std::string(text) + " from " + std::to_string(first));
      ParsedInput parsed(with_coil(text));
      Sweep sweep(parsed.model, parsed.evaluator);
      sweep.limit_to(first, first + 9);
      const std::vector<std::vector<double>> window = walked_values(parsed, sweep);
      const std::size_t expected = first >= whole.size() ? 0 : std::min<std::size_t>(10, whole.size() - first);
      ASSERT_EQ(window.size(), expected);
      for (std::size_t i = 0; i < window.size(); ++i)
        for (std::size_t r = 0; r < window[i].size(); ++r)
          EXPECT_TRUE(same_bits(window[i][r], whole[first + i][r])) << i << " " << r;
    }
  }
}

}  // namespace
}  // namespace ulvo
