// The threaded, lane-wise field sum writes the very page the segment by
// segment sum writes, for any number of threads.
#include <gtest/gtest.h>

#include <string>

#include "plot/field_plot.h"
#include "plot_test_support.h"

namespace ulvo {
namespace {

std::string page(const std::string& input, unsigned threads, bool reference) {
  plot_test::ParsedInput parsed(input);
  return plot_test::capture_output([&](std::FILE* out) {
    run_field_plot(parsed.evaluator, *parsed.model.field_coil, out, threads, reference);
  });
}

TEST(FieldEngineTest, SamePageAsSegmentBySegmentForAnyThreads) {
  const char* inputs[] = {
      // a solenoid with the grid crossing its winding (near-wire cut-offs)
      "C { radius 0.1 height1 0 height2 0.2 turns 3 conductor 1 mm }\n"
      "FIELD C OVER 0.2, -0.1, 0.3\n",
      // radius, height and current following S; grid points on the axis
      "C { radius 0.05 + 0.05*S height 0.1*S*S turns 2 conductor 1 mm current 2 - S }\n"
      "FIELD C\n",
      // a winding on the axis itself: distances of zero are skipped
      "C { radius 0 height1 -0.1 height2 0.1 turns 1 conductor 1 mm }\n"
      "D { radius 0.1 height 0 turns 1 conductor 1 mm }\n"
      "FIELD C\n",
  };
  for (const char* input : inputs) {
    std::string expected = page(input, 1, true);
    EXPECT_EQ(page(input, 1, false), expected) << input;
    EXPECT_EQ(page(input, 3, false), expected) << input;
  }
}

}  // namespace
}  // namespace ulvo
