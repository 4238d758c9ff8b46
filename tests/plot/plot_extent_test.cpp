#include "plot/plot_extent.h"

#include <gtest/gtest.h>

#include "plot/field_grid.h"
#include "plot_test_support.h"

namespace ulvo {
namespace {

using plot_test::ParsedInput;

TEST(PlotExtentTest, DerivedAndGivenRegions) {
  struct Case {
    const char* what;
    const char* input;
    PlotExtent expected;
  };
  const Case cases[] = {
      // 2.5 x 0.1 out from the axis; heights 0..0.2 stretched by half about
      // their middle 0.1: span 0.3.
      {"solenoid",
       "C1 { radius 0.1 height1 0 height2 0.2 turns 10 conductor 1 mm }\n"
       "FIELD C1\n",
       {0.0, 0.25, -0.05, 0.25}},
      // One plane: the axial range is the radial extent on either side.
      {"flat spiral",
       "C1 { radius1 0.05 radius2 0.1 height 0 turns 10 conductor 1 mm }\n"
       "FIELD C1\n",
       {0.0, 0.25, -0.25, 0.25}},
      // Every coil counts, not only the plotted one: radius 0.2 x 2.5;
      // heights 0..0.3 give span 0.45 about 0.15.
      {"two coils",
       "C1 { radius 0.1 height1 0 height2 0.2 turns 10 conductor 1 mm }\n"
       "C2 { radius 0.2 height 0.3 turns 1 conductor 1 mm }\n"
       "FIELD C1\n",
       {0.0, 0.5, -0.075, 0.375}},
      // The ends are looked at with S = 0 and S = 1: radius 0.1 to 0.2,
      // height 0.1 to 0.3 (span 0.3 about 0.2).
      {"ends depend on S",
       "C1 { radius 0.1 + 0.1 * S height 0.1 + 0.2 * S turns 10 "
       "conductor 1 mm }\nFIELD C1\n",
       {0.0, 0.5, 0.05, 0.35}},
      // Heights below zero: -0.4..-0.2, span 0.3 about -0.3.
      {"below zero",
       "C1 { radius 0.04 height1 -0.4 height2 -0.2 turns 1 conductor 1 mm }\n"
       "FIELD C1\n",
       {0.0, 0.1, -0.45, -0.15}},
      {"over in millimetres",
       "C1 { radius 0.1 height 0 turns 1 conductor 1 mm }\n"
       "FIELD C1 OVER 300 mm , -100 mm , 400 mm\n",
       {0.0, 0.3, -0.1, 0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParsedInput input(c.input);
    const PlotExtent extent = compute_plot_extent(input.evaluator);
    EXPECT_EQ(extent.r_min, 0.0);
    EXPECT_NEAR(extent.r_max, c.expected.r_max, 1e-15);
    EXPECT_NEAR(extent.z_min, c.expected.z_min, 1e-15);
    EXPECT_NEAR(extent.z_max, c.expected.z_max, 1e-15);
  }
}

// OVER values in metres are used exactly as written: no enlargement, and
// descending axial bounds stay descending.
TEST(PlotExtentTest, OverValuesAreUsedUnchanged) {
  struct Case {
    const char* over;
    double r_max, z_min, z_max;
  };
  const Case cases[] = {
      {"0.3, -0.1, 0.4", 0.3, -0.1, 0.4},
      {"0.3, 0.4, -0.1", 0.3, 0.4, -0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    ParsedInput input(
        std::string("C1 { radius 0.1 height 0 turns 1 conductor 1 mm }\n"
                    "FIELD C1 OVER ") +
        c.over + "\n");
    const PlotExtent extent = compute_plot_extent(input.evaluator);
    EXPECT_EQ(extent.r_min, 0.0);
    EXPECT_EQ(extent.r_max, c.r_max);
    EXPECT_EQ(extent.z_min, c.z_min);
    EXPECT_EQ(extent.z_max, c.z_max);
  }
}

// The solenoid's region 0..0.25 by -0.05..0.25: spacing 0.005 radially and
// 0.006 axially, starting on the lower bounds and stopping one spacing short
// of the upper ones.
TEST(PlotExtentTest, GridPointsOfTheSolenoidRegion) {
  const FieldGrid grid(PlotExtent{0.0, 0.25, -0.05, 0.25});
  struct Case {
    int index;
    double radius, height;
  };
  const Case cases[] = {
      {0, 0.0, -0.05}, {1, 0.005, -0.044}, {25, 0.125, 0.1},
      {49, 0.245, 0.244},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_NEAR(grid.radius(c.index), c.radius, 1e-15);
    EXPECT_NEAR(grid.height(c.index), c.height, 1e-15);
  }
  EXPECT_EQ(grid.cells().size(), 2500u);
}

}  // namespace
}  // namespace ulvo
