#include "plot/field_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/constants.h"
#include "plot/plot_extent.h"
#include "plot_test_support.h"

namespace ulvo {
namespace {

using plot_test::ParsedInput;

constexpr double kMuOverFourPi = kMu0 / (4.0 * kPi);

std::string coil_input(const std::string& parameters,
                       const std::string& field = "FIELD C1\n") {
  return "C1 { " + parameters + " conductor 1 mm }\n" + field;
}

FieldGrid field_of(ParsedInput& input) {
  const Coil& coil = *input.model.field_coil;
  Winding winding(input.evaluator, coil);
  FieldGrid grid(compute_plot_extent(input.evaluator));
  accumulate_winding_field(winding, grid);
  return grid;
}

// Whole turns are the turns truncated toward zero; 2000 segments each, in
// 64 bits, so counts far beyond 16 turns do not overflow.
TEST(WindingTest, SegmentCounts) {
  struct Case {
    const char* turns;
    int64_t whole_turns;
    int64_t segments;
  };
  const Case cases[] = {
      {"1", 1, 2000},
      {"3.7", 3, 6000},
      {"16", 16, 32000},
      {"20", 20, 40000},
      {"2147483647", 2147483647, 2147483647LL * 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turns);
    ParsedInput input(
        coil_input(std::string("radius 0.1 height 0 turns ") + c.turns));
    Winding winding(input.evaluator, *input.model.field_coil);
    EXPECT_EQ(winding.whole_turns(), c.whole_turns);
    EXPECT_EQ(winding.segment_count(), c.segments);
  }
}

// 3.7 turns give 3 whole turns, 6000 segments, and the winding still runs
// from its start to its end: segment j sits at fraction (j + 0.5) / 6000 of
// the way, at azimuth 2 pi (k + 0.5) / 2000 for its place k in its turn.
TEST(WindingTest, SegmentPositionsAndAzimuths) {
  ParsedInput input(coil_input(
      "radius1 0.1 radius2 0.4 height1 0 height2 0.3 turns 3.7 current 7"));
  Winding winding(input.evaluator, *input.model.field_coil);
  ASSERT_EQ(winding.segment_count(), 6000);
  struct Case {
    int64_t j;
    int place_in_turn;
    double z, r;
  };
  const Case cases[] = {
      {0, 0, 0.5 * 0.3 / 6000, 0.1 + 0.5 * 0.3 / 6000},
      {1, 1, 1.5 * 0.3 / 6000, 0.1 + 1.5 * 0.3 / 6000},
      {1999, 1999, 1999.5 * 0.3 / 6000, 0.1 + 1999.5 * 0.3 / 6000},
      {2000, 0, 2000.5 * 0.3 / 6000, 0.1 + 2000.5 * 0.3 / 6000},
      {4500, 500, 4500.5 * 0.3 / 6000, 0.1 + 4500.5 * 0.3 / 6000},
      {5999, 1999, 0.3 - 0.5 * 0.3 / 6000, 0.4 - 0.5 * 0.3 / 6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.j);
    const WindingSegment segment = winding.segment(c.j);
    const double azimuth = 2 * M_PI * (c.place_in_turn + 0.5) / 2000;
    EXPECT_NEAR(segment.z, c.z, 1e-15);
    EXPECT_NEAR(segment.r, c.r, 1e-15);
    EXPECT_NEAR(segment.cos_phi, std::cos(azimuth), 1e-12);
    EXPECT_NEAR(segment.sin_phi, std::sin(azimuth), 1e-12);
    // A current that does not depend on S is taken as 1.
    EXPECT_EQ(segment.current, 1.0);
  }
}

// Ends and a current that depend on S are evaluated at the segment's
// winding fraction (j + 0.5) / m.
TEST(WindingTest, EndsAndCurrentDependingOnS) {
  ParsedInput input(coil_input(
      "radius 0.1 + 0.2 * S height 0.5 * S turns 2 current 3 * S"));
  Winding winding(input.evaluator, *input.model.field_coil);
  for (int64_t j : {0, 1234, 3999}) {
    SCOPED_TRACE(j);
    const double fraction = (j + 0.5) / 4000;
    const WindingSegment segment = winding.segment(j);
    EXPECT_NEAR(segment.z, 0.5 * fraction, 1e-15);
    EXPECT_NEAR(segment.r, 0.1 + 0.2 * fraction, 1e-15);
    EXPECT_NEAR(segment.current, 3 * fraction, 1e-15);
  }
}

// One segment against one grid point, worked out by hand. The grid spans
// r 0..5 and z -2.5..2.5, so the spacing is 0.1 and grid point (10, 25) is
// (1, 0). A segment of radius 1 at azimuth 0 and height h sits at distance
// |h| from it; the cut-off is 0.05 x |r| = 0.05.
TEST(FieldSumTest, OneSegmentAndTheNearWireCutOff) {
  const PlotExtent extent{0.0, 5.0, -2.5, 2.5};
  struct Case {
    const char* what;
    WindingSegment segment;
    bool dropped;
  };
  const Case cases[] = {
      {"inside the cut-off", {0.04, 1.0, 2.0, 1.0, 0.0}, true},
      {"on the cut-off", {0.05, 1.0, 2.0, 1.0, 0.0}, true},
      {"outside the cut-off", {0.06, 1.0, 2.0, 1.0, 0.0}, false},
      // The segment's own radius counts by its size: radius -1 at azimuth
      // pi is the same point of space.
      {"negative radius inside", {0.04, -1.0, 2.0, -1.0, 0.0}, true},
      {"negative radius outside", {0.06, -1.0, 2.0, -1.0, 0.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldGrid grid(extent);
    add_segment_field(c.segment, grid);
    const FieldCell& near = grid.cell(10, 25);
    const double h = c.segment.z;
    if (c.dropped) {
      EXPECT_EQ(near.br, 0.0);
      EXPECT_EQ(near.bz, 0.0);
    } else {
      // R = (0, 0, -h): br = K cos phi (0 - h), bz = K (r - r_a cos phi),
      // which is 0 since r cos phi = 1 = r_a.
      const double k = kMuOverFourPi * 2.0 / (h * h * h);
      EXPECT_NEAR(near.br, -k * h * c.segment.cos_phi, 1e-12 * k * h);
      EXPECT_EQ(near.bz, 0.0);
    }
    // Far points are never dropped: on the axis, R = (-1, 0, -h) seen from
    // the source at (1, 0, h): br = K cos phi (0 - h), bz = K r. The
    // negative radius at azimuth pi runs the other way round the axis.
    const FieldCell& axis = grid.cell(0, 25);
    const double d = std::sqrt(1.0 + h * h);
    const double k = kMuOverFourPi * 2.0 / (d * d * d);
    EXPECT_NEAR(axis.br, -k * h * c.segment.cos_phi, 1e-12 * k);
    EXPECT_NEAR(axis.bz, k * c.segment.r, 1e-12 * k);
  }
}

// A segment on the axis (radius 0) is at distance 0 from the grid point on
// the axis at its height: that point is skipped, with no division by zero.
TEST(FieldSumTest, SegmentOnTheAxis) {
  FieldGrid grid(PlotExtent{0.0, 5.0, -2.5, 2.5});
  add_segment_field({0.0, 0.0, 1.0, 1.0, 0.0}, grid);
  EXPECT_EQ(grid.cell(0, 25).br, 0.0);
  EXPECT_EQ(grid.cell(0, 25).bz, 0.0);
  EXPECT_TRUE(field_is_finite(grid));
  // One spacing further along the axis: R = (0, 0, 0.1) and t = (0, 1, 0)
  // give t x R = (0.1, 0, 0), so br = K 0.1 with d = 0.1, and no bz.
  EXPECT_NEAR(grid.cell(0, 26).br, kMuOverFourPi / 0.01,
              1e-12 * kMuOverFourPi / 0.01);
  EXPECT_EQ(grid.cell(0, 26).bz, 0.0);
  // Off the axis at its height: R = (1, 0, 0), bz = K (0 - 1 x 1) = -K.
  EXPECT_NEAR(grid.cell(10, 25).bz, -kMuOverFourPi, 1e-12 * kMuOverFourPi);
}

// A single loop of radius R on the axis: every segment is at distance
// sqrt(R^2 + z^2) and adds mu0 R / (4 pi d^3) to bz; the radial parts
// cancel around the loop. The region is r 0..0.25, z -0.25..0.25, so grid
// point (0, b) lies at z = -0.25 + 0.01 b.
TEST(FieldSumTest, SingleLoopOnTheAxis) {
  ParsedInput input(coil_input("radius 0.1 height 0 turns 1"));
  const FieldGrid grid = field_of(input);
  for (int b : {0, 10, 25, 37, 49}) {
    SCOPED_TRACE(b);
    const double z = -0.25 + 0.01 * b;
    const double d = std::sqrt(0.1 * 0.1 + z * z);
    const double expected = 2000 * kMuOverFourPi * 0.1 / (d * d * d);
    EXPECT_NEAR(grid.cell(0, b).bz, expected, 1e-12 * expected);
    EXPECT_NEAR(grid.cell(0, b).br, 0.0, 1e-9 * expected);
  }
}

// A solenoid of 10 turns from height 0 to 0.2, radius 0.1. Turning it half
// a turn about the radial line through its middle (z = 0.1, grid row 25)
// maps the helix onto itself with the current reversed, so across the
// mid-plane br changes sign and bz stays the same. On the axis at the middle
// bz is that of a current sheet: mu0 (N / L) (L / 2) / sqrt((L / 2)^2 + R^2)
// per unit current, here with elements of unit length instead of the
// 2 pi R / 2000 of the winding.
TEST(FieldSumTest, SolenoidSymmetryAndCentreField) {
  ParsedInput input(
      coil_input("radius 0.1 height1 0 height2 0.2 turns 10"));
  const FieldGrid grid = field_of(input);
  const double centre_bz = grid.cell(0, 25).bz;
  const double sheet = 4 * M_PI * kMuOverFourPi * (10 / 0.2) * 0.1 /
                       std::sqrt(0.1 * 0.1 + 0.1 * 0.1);
  const double element_length = 2 * M_PI * 0.1 / 2000;
  EXPECT_NEAR(centre_bz * element_length, sheet, 1e-3 * sheet);
  EXPECT_LT(std::fabs(grid.cell(0, 25).br), 1e-9 * centre_bz);

  // Rows away from the winding (r = 0.1 is row 20).
  for (int a : {0, 5, 10, 30, 45}) {
    for (int k : {1, 5, 12, 24}) {
      SCOPED_TRACE(testing::Message() << "a " << a << " k " << k);
      const FieldCell& above = grid.cell(a, 25 + k);
      const FieldCell& below = grid.cell(a, 25 - k);
      EXPECT_NEAR(above.br, -below.br, 1e-9 * centre_bz);
      EXPECT_NEAR(above.bz, below.bz, 1e-9 * centre_bz);
    }
  }
  // Inside the winding the field runs along +z; the radial field points
  // outward toward the top end (z > 0.1) off the axis.
  EXPECT_GT(grid.cell(10, 25).bz, 0.0);
  EXPECT_GT(grid.cell(10, 45).br, 0.0);
  EXPECT_LT(grid.cell(10, 5).br, 0.0);
}

// A current that does not depend on S is taken as 1, whatever its value; one
// that does scales every contribution, and with it every cell, exactly.
TEST(FieldSumTest, CurrentScalesTheGrid) {
  const std::string coil = "radius1 0.08 radius2 0.12 height1 0 height2 0.05 "
                           "turns 1";
  ParsedInput reference_input(coil_input(coil));
  const FieldGrid reference = field_of(reference_input);
  struct Case {
    const char* current;
    double factor;
  };
  const Case cases[] = {
      {" current 5", 1.0},
      {" current -2", 1.0},
      {" current 2 + 0 * S", 2.0},
      {" current 0 - 1 + 0 * S", -1.0},
      {" current 0 * S", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    ParsedInput input(coil_input(coil + c.current));
    const FieldGrid grid = field_of(input);
    for (int a = 0; a < FieldGrid::kSize; ++a) {
      for (int b = 0; b < FieldGrid::kSize; ++b) {
        ASSERT_EQ(grid.cell(a, b).br, c.factor * reference.cell(a, b).br);
        ASSERT_EQ(grid.cell(a, b).bz, c.factor * reference.cell(a, b).bz);
      }
    }
  }
}

// Ends written with S and the same ends written as two values place the
// segments at the same points, by two routes of arithmetic.
TEST(FieldSumTest, EndsWithSAgreeWithInterpolatedEnds) {
  struct Case {
    const char* with_s;
    const char* interpolated;
  };
  const Case cases[] = {
      {"radius 0.1 + 0.05 * S height1 0 height2 0.1 turns 2",
       "radius1 0.1 radius2 0.15 height1 0 height2 0.1 turns 2"},
      {"radius 0.1 height 0.02 + 0.1 * S turns 2",
       "radius 0.1 height1 0.02 height2 0.12 turns 2"},
  };
  const std::string over = "FIELD C1 OVER 0.3, -0.1, 0.2\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.with_s);
    ParsedInput with_s(coil_input(c.with_s, over));
    ParsedInput interpolated(coil_input(c.interpolated, over));
    const FieldGrid first = field_of(with_s);
    const FieldGrid second = field_of(interpolated);
    const double mean = mean_field_magnitude(second);
    for (int a = 0; a < FieldGrid::kSize; ++a) {
      for (int b = 0; b < FieldGrid::kSize; ++b) {
        ASSERT_NEAR(first.cell(a, b).br, second.cell(a, b).br, 1e-9 * mean);
        ASSERT_NEAR(first.cell(a, b).bz, second.cell(a, b).bz, 1e-9 * mean);
      }
    }
  }
}

TEST(FieldSumTest, MeanMagnitudeAndFiniteness) {
  FieldGrid grid(PlotExtent{0.0, 1.0, 0.0, 1.0});
  EXPECT_EQ(mean_field_magnitude(grid), 0.0);
  EXPECT_TRUE(field_is_finite(grid));
  grid.cell(0, 0) = {3.0, 4.0};    // magnitude 5
  grid.cell(49, 49) = {0.0, -5.0};  // magnitude 5
  EXPECT_EQ(mean_field_magnitude(grid), 10.0 / 2500);
  // Held in scaled form: largest component 5, relative mean 2 / 2500.
  const ScaledFieldMean scaled = scaled_mean_field_magnitude(grid);
  EXPECT_EQ(scaled.largest, 5.0);
  EXPECT_EQ(scaled.relative, 2.0 / 2500);
  // Far beyond the squares' range the mean is still the mean.
  grid.cell(0, 0) = {3e200, 4e200};
  grid.cell(49, 49) = {0.0, -5e200};
  EXPECT_DOUBLE_EQ(mean_field_magnitude(grid), 10e200 / 2500);
  grid.cell(0, 0) = {3e-200, 4e-200};
  grid.cell(49, 49) = {0.0, -5e-200};
  EXPECT_DOUBLE_EQ(mean_field_magnitude(grid), 10e-200 / 2500);
  grid.cell(7, 3).bz = NAN;
  EXPECT_FALSE(field_is_finite(grid));
  grid.cell(7, 3).bz = 0.0;
  grid.cell(7, 3).br = -INFINITY;
  EXPECT_FALSE(field_is_finite(grid));
}

}  // namespace
}  // namespace ulvo
