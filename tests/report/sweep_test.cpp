#include "report/sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;

// The range values of every combination, in the order the sweep visits them.
std::vector<std::vector<double>> combinations(ParsedInput& parsed) {
  std::vector<std::vector<double>> visited;
  Sweep sweep(parsed.model, parsed.evaluator);
  sweep.sweep_ranges([&] {
    std::vector<double> values;
    for (const Range& range : parsed.model.ranges) values.push_back(range.value);
    visited.push_back(values);
  });
  return visited;
}

TEST(SweepTest, NestedLoopsFirstRangeOutermost) {
  struct Case {
    const char* input;
    std::vector<std::vector<double>> expected;
  };
  const Case cases[] = {
      {"X = [from 1 to 2 step 1]\nY = [from 10 to 20 step 10]\n",
       {{1, 10}, {1, 20}, {2, 10}, {2, 20}}},
      // The end of an inner range follows the outer range's value.
      {"X = [from 1 to 3 step 1]\nY = [from 1 to X step 1]\n",
       {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}}},
      // An inner range without values empties the outer loop's passes too.
      {"X = [from 1 to 2 step 1]\nY = [from 5 to 1 step 1]\nZ = [from 1 to 1 step 1]\n",
       {}},
      // An inner range that has values only for some outer values.
      {"X = [from 1 to 3 step 1]\nY = [from 2 to X step 1]\n",
       {{2, 2}, {3, 2}, {3, 3}}},
      // No range at all: exactly one combination.
      {"X = 1\n", {{}}},
  };
  for (const Case& c : cases) {
    ParsedInput parsed(std::string(c.input) +
                       "C1 { radius 0.1 height 0 turns 10 conductor 1 mm }\n");
    EXPECT_EQ(combinations(parsed), c.expected) << c.input;
  }
}

// The loops run without recursion, so the number of ranges is not bounded by
// the machine stack: 110,000 ranges of one value each make one combination.
TEST(SweepTest, AnyNumberOfRanges) {
  constexpr int kRanges = 110000;
  std::string input = "X = 0";
  for (int i = 0; i < kRanges; ++i) input += "\n+[from 1 to 1 step 1]";
  input += "\nC1 { radius 0.1 height 0 turns 10 conductor 1 mm }\n";
  ParsedInput parsed(input);
  ASSERT_EQ(parsed.model.ranges.size(), static_cast<std::size_t>(kRanges));
  int visits = 0;
  Sweep sweep(parsed.model, parsed.evaluator);
  sweep.sweep_ranges([&] {
    ++visits;
    EXPECT_EQ(parsed.evaluator.evaluate(parsed.model.find_symbol("X")->expr),
              kRanges);
  });
  EXPECT_EQ(visits, 1);
}

}  // namespace
}  // namespace ulvo
