#include "plot/field_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coil/reference_quantities.h"
#include "model/error.h"
#include "plot_test_support.h"

namespace ulvo {
namespace {

using plot_test::capture_output;
using plot_test::ParsedInput;
using plot_test::parse_stroke;
using plot_test::split_lines;
using plot_test::StrokeLine;

// Runs the field plot of the input; returns the page, or the error message
// with what had been written by then.
struct RunResult {
  std::string page;
  std::string error;
};

RunResult run_field(const std::string& text) {
  ParsedInput input(text);
  ReferenceCalculator calculator(input.evaluator);
  input.evaluator.set_calculator(&calculator);
  RunResult result;
  result.page = capture_output([&](std::FILE* out) {
    try {
      run_field_plot(input.evaluator, *input.model.field_coil, out);
    } catch (const UlvoError& error) {
      result.error = error.what();
    }
  });
  return result;
}

std::string coil(const std::string& parameters,
                 const std::string& field = "FIELD C1\n") {
  return "C1 { " + parameters + " conductor 1 mm }\n" + field;
}

// Every refusal comes before anything is written.
TEST(FieldPlotTest, RefusedRuns) {
  const std::string none = "needs at least one whole turn for a field plot\n";
  const std::string many = "has too many turns for a field plot\n";
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {coil("radius 0.1 height 0 turns 0.5"), "C1 " + none},
      {coil("radius 0.1 height 0 turns 0"), "C1 " + none},
      {coil("radius 0.1 height 0 turns -3"), "C1 " + none},
      {coil("radius 0.1 height 0 turns sqrt(-1)"), "C1 " + none},
      {coil("radius 0.1 height 0 turns 2147483648"), "C1 " + many},
      {coil("radius 0.1 height 0 turns 1e308 * 10"), "C1 " + many},
      {coil("radius 0.1 height 0 turns 1",
            "FIELD C1 OVER 0, -0.1, 0.1\n"),
       "the field plot region is empty\n"},
      {coil("radius 0.1 height 0 turns 1",
            "FIELD C1 OVER 0.3, 0.2, 0.2\n"),
       "the field plot region is empty\n"},
      // A coil of radius 0 in one plane leaves nothing to derive a region
      // from.
      {coil("radius 0 height 0.1 turns 1"),
       "the field plot region is empty\n"},
      {coil("radius 0.1 height 0 turns 1",
            "FIELD C1 OVER 1e308 * 10, 0, 0.1\n"),
       "the field plot region is not finite\n"},
      {coil("radius 0.1 height 0 turns 1",
            "FIELD C1 OVER 0.3, 0, sqrt(-1)\n"),
       "the field plot region is not finite\n"},
      // Finite bounds whose grid coordinates would overflow.
      {coil("radius 0.1 height 0 turns 1",
            "FIELD C1 OVER 0.3, -1e308, 1e308\n"),
       "the field plot region is not finite\n"},
      {coil("radius 0.1 height 0 turns 1",
            "FIELD C1 OVER 1e306, 0, 0.1\n"),
       "the field plot region is not finite\n"},
      {coil("radius 0.1 height 0 turns 1 current sqrt(-1) + S"),
       "the field of C1 is not finite\n"},
      {coil("radius 0.1 height 0 turns 1 current 1e308 * 10 + S"),
       "the field of C1 is not finite\n"},
      // The outlines are evaluated before the page too: another coil's
      // radius calls SELF of a coil without a conductor.
      {coil("radius 0.1 height 0 turns 1",
            "Z { radius 0.05 height 0.3 turns 5 conductor 0 }\n"
            "D { radius 0.2 + SELF(Z)*0 height 0.5 turns 3 conductor 1 mm }\n"
            "FIELD C1 OVER 0.5, -0.2, 0.8\n"),
       "Z cannot have zero conductor radius\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const RunResult result = run_field(c.input);
    EXPECT_EQ(result.error, c.message);
    EXPECT_EQ(result.page, "");
  }
}

// Whole runs that make a page: the line structure and, for a current that
// is zero along the whole winding, strokes of no length.
TEST(FieldPlotTest, CompletedRuns) {
  struct Case {
    const char* what;
    std::string input;
    bool zero_field;
  };
  const Case cases[] = {
      {"twenty turns", coil("radius 0.1 height1 0 height2 0.4 turns 20"),
       false},
      {"zero current", coil("radius 0.1 height 0 turns 1 current 0 * S"),
       true},
      {"winding on the axis", coil("radius 0 height1 0 height2 0.1 turns 1",
                                   "FIELD C1 OVER 0.1, -0.1, 0.2\n"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult result = run_field(c.input);
    ASSERT_EQ(result.error, "");
    const std::vector<std::string> lines = split_lines(result.page);
    ASSERT_EQ(lines.size(), 39u + 6 + 5000 + 1 + 40 + 4);
    EXPECT_EQ(lines.back(), "showpage");
    int moving = 0;
    for (int i = 0; i < 5000; ++i) {
      StrokeLine stroke;
      ASSERT_TRUE(parse_stroke(lines[45 + i], stroke));
      if (stroke.x1 != stroke.x2 || stroke.y1 != stroke.y2) ++moving;
    }
    if (c.zero_field)
      EXPECT_EQ(moving, 0);
    else
      EXPECT_GT(moving, 2500);
  }
}

}  // namespace
}  // namespace ulvo
