// The small pieces of the SVG pictures: escaping, ticks, prefixes, colours,
// contour tracing.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "plot/chart_parts.h"
#include "plot/colour_map.h"
#include "plot/contour.h"
#include "plot/svg_axes.h"
#include "plot/svg_document.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::capture_output;

std::string escaped(const char* text) {
  return capture_output([&](std::FILE* out) { write_xml_escaped(out, text); });
}

TEST(SvgDocument, EscapesWhatXmlTreatsSpecially) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"A-B.M", "A-B.M"},
      {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &apos;single&apos;"},
      {"&amp;", "&amp;amp;"},
      {"tab\there", "tab\there"},
      {"bell\x07 and newline\n", "bell? and newline?"},
      {"\xC2\xB5H and \xE2\x82\xAC", "\xC2\xB5H and \xE2\x82\xAC"},  // well-formed UTF-8 kept
      {"lone \xB5 byte", "lone ? byte"},
      {"cut \xE2\x82", "cut ??"},
      {"overlong \xC0\xAF", "overlong ??"},
      {"surrogate \xED\xA0\x80", "surrogate ???"},
      {"not a character \xEF\xBF\xBE", "not a character ???"},  // U+FFFE: UTF-8, not XML
  };
  for (const Case& c : cases) EXPECT_EQ(escaped(c.text), c.expected) << c.text;
}

TEST(SvgDocument, DocumentIsSelfContained) {
  const std::string svg = capture_output([](std::FILE* out) {
    SvgDocument doc(out, 300, 200);
    TextStyle style;
    doc.text(10, 20, "x < y", style);
    doc.finish();
  });
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 300 200\""), std::string::npos);
  EXPECT_NE(svg.find("font-family=\"sans-serif\""), std::string::npos);
  EXPECT_NE(svg.find(">x &lt; y</text>"), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(SvgAxes, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double span;
    int target;
    double step;
  };
  const Case cases[] = {{10.0, 5, 2.0},  {10.0, 10, 1.0}, {0.3, 8, 0.05},
                        {250.0, 8, 50.0}, {7e-6, 5, 2e-6}, {1.0, 1, 1.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(nice_step(c.span, c.target), c.step) << c.span;
}

TEST(SvgAxes, TicksCoverTheRangeAndStayFewFarFromZero) {
  const std::vector<double> ticks = ticks_between(-0.05, 0.25, 0.05);
  ASSERT_EQ(ticks.size(), 7u);
  EXPECT_NEAR(ticks.front(), -0.05, 1e-15);
  EXPECT_NEAR(ticks.back(), 0.25, 1e-15);
  // A step far below the values' own spacing: no endless list.
  EXPECT_LE(ticks_between(1e20, 1e20 + 1e5, 1e-3).size(), 1001u);
  double lo = 18.5432, hi = 18.5432 * (1 + 1e-13);
  widen_to_ticks(lo, hi, 4);
  EXPECT_LT(lo, 18.5432);
  EXPECT_GT(hi, 18.5432);
  EXPECT_LE(ticks_between(lo, hi, nice_step(hi - lo, 4)).size(), 10u);
}

// Near the largest doubles the straight line is still drawn by its
// fraction of the span: pixel(v) = lo_px + (v - lo) / (hi - lo) * span_px.
TEST(SvgAxes, ScalesReachTheLargestDoubles) {
  const LinearScale whole = {-DBL_MAX, DBL_MAX, 0.0, 800.0};
  EXPECT_EQ(whole.pixel(-DBL_MAX), 0.0);
  EXPECT_EQ(whole.pixel(0.0), 400.0);
  EXPECT_EQ(whole.pixel(DBL_MAX), 800.0);
  const LinearScale upper = {0.0, 1e308, 100.0, 700.0};
  EXPECT_DOUBLE_EQ(upper.pixel(5e307), 400.0);
  EXPECT_DOUBLE_EQ(upper.pixel(1e308), 700.0);
  // Parts of a span below the smallest double: the span is the step.
  EXPECT_EQ(nice_step(5e-324, 4), 5e-324);
  EXPECT_EQ(nice_step(1e-323, 8), 1e-323);
}

// Whatever finite values an axis is fitted to, it holds them all, with a
// positive step, and puts every one of them on the page.
TEST(SvgAxes, AxesOfExtremeValuesHoldThemOnThePage) {
  struct Case {
    std::vector<double> values;
    bool include_zero;
  };
  const Case cases[] = {
      {{5e-324}, false},          {{5e-324}, true},         {{-5e-324, 5e-324}, false},
      {{1e-320, 3e-320}, false},  {{1.7e308, -1.7e308}, false}, {{DBL_MAX}, false},
      {{DBL_MAX}, true},          {{-DBL_MAX}, true},       {{-DBL_MAX, 1.0}, false},
      {{1e308}, false},           {{1e308, 1e308 * 10}, true},
  };
  for (const Case& c : cases) {
    const ValueAxis axis = fit_value_axis(c.values, 96.0, 924.0, 4, c.include_zero);
    const std::string name = std::to_string(c.values.front()) + (c.include_zero ? " 0" : "");
    ASSERT_TRUE(axis.drawable) << name;
    EXPECT_TRUE(axis.step > 0.0 && std::isfinite(axis.step)) << name;
    for (double v : c.values) {
      if (!std::isfinite(v)) continue;
      const double pixel = axis.scale.pixel(v);
      EXPECT_TRUE(pixel >= 96.0 - 1e-6 && pixel <= 924.0 + 1e-6) << name << " at " << v;
    }
    const std::vector<double> ticks =
        ticks_between(axis.scale.value_lo, axis.scale.value_hi, axis.step);
    EXPECT_GE(ticks.size(), 2u) << name;
    for (double tick : ticks) EXPECT_TRUE(std::isfinite(axis.scale.pixel(tick))) << name;
  }
  // A page span no pixel can be computed on: no axis to draw, and no ticks.
  const ValueAxis none = fit_value_axis({1.0, 2.0}, -DBL_MAX, DBL_MAX, 4, false);
  EXPECT_FALSE(none.drawable);
  EXPECT_TRUE(ticks_between(none.scale.value_lo, none.scale.value_hi, none.step).empty());
}

TEST(SvgAxes, TickTextsAndPrefixes) {
  struct Case {
    double value, step;
    const char* text;
  };
  const Case cases[] = {{0.25, 0.05, "0.25"}, {150.0, 50.0, "150"}, {-1e-17, 0.1, "0.0"},
                        {2e-7, 1e-7, "2e-7"}, {-0.5, 0.5, "-0.5"},
                        {1.5e7, 5e6, "1.5e7"}, {-3e-12, 1e-12, "-3e-12"}, {1e100, 1e100, "1e100"}};
  for (const Case& c : cases) {
    char text[kTickTextCapacity];
    format_tick(c.value, c.step, text);
    EXPECT_STREQ(text, c.text);
  }
  EXPECT_STREQ(si_prefix_for(8.64e-6).symbol, "\xC2\xB5");
  EXPECT_EQ(si_prefix_for(8.64e-6).factor, 1e-6);
  EXPECT_STREQ(si_prefix_for(0.0185).symbol, "m");
  EXPECT_STREQ(si_prefix_for(2.5).symbol, "");
  EXPECT_STREQ(si_prefix_for(1e-3).symbol, "m");
}

// The published ends of viridis, and steadily rising lightness (so it reads
// in grey): Rec. 709 luma of every 16th entry.
TEST(ColourMap, ViridisFromDarkVioletToYellow) {
  const Rgb dark = colour_of_entry(0), bright = colour_of_entry(kColourMapSize - 1);
  EXPECT_EQ(dark.red, 68);
  EXPECT_EQ(dark.green, 1);
  EXPECT_EQ(dark.blue, 84);
  EXPECT_EQ(bright.red, 253);
  EXPECT_EQ(bright.green, 231);
  EXPECT_EQ(bright.blue, 37);
  double last = -1.0;
  for (int i = 0; i < kColourMapSize; i += 16) {
    const Rgb c = colour_of_entry(i);
    const double luma = 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
    EXPECT_GT(luma, last) << i;
    last = luma;
  }
  EXPECT_EQ(colour_entry(-1.0), 0);
  EXPECT_EQ(colour_entry(std::nan("")), 0);
  EXPECT_EQ(colour_entry(2.0), kColourMapSize - 1);
  char hex[kHexColourCapacity];
  hex_colour(bright, hex);
  EXPECT_STREQ(hex, "#fde725");
}

// x^2 + y^2 about the middle of a grid: every level is one closed circle,
// and every crossing lies on it to within the linear interpolation's error.
TEST(Contour, CirclesOfARadialFunctionAreClosedLoops) {
  NodeGrid grid;
  grid.columns = 41;
  grid.rows = 41;
  for (int j = 0; j < grid.rows; ++j)
    for (int i = 0; i < grid.columns; ++i)
      grid.values.push_back((i - 20.0) * (i - 20.0) + (j - 20.0) * (j - 20.0));
  for (double radius : {3.3, 7.5, 15.2}) {
    const std::vector<ContourLine> lines = trace_contours(grid, radius * radius);
    ASSERT_EQ(lines.size(), 1u) << radius;
    EXPECT_TRUE(lines[0].closed);
    EXPECT_GT(lines[0].points.size(), std::size_t(4 * radius));
    for (const ContourPoint& p : lines[0].points)
      EXPECT_NEAR(std::hypot(p.x - 20.0, p.y - 20.0), radius, 0.05);
  }
}

// A plane crosses the grid as one open line from edge to edge; a value
// that is infinite (the wire of a loop) counts as above every level.
TEST(Contour, OpenLinesRunFromEdgeToEdge) {
  NodeGrid grid;
  grid.columns = 11;
  grid.rows = 6;
  for (int j = 0; j < grid.rows; ++j)
    for (int i = 0; i < grid.columns; ++i) grid.values.push_back(i == 10 && j == 5 ? INFINITY : i + 0.0 * j);
  const std::vector<ContourLine> lines = trace_contours(grid, 4.25);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].closed);
  EXPECT_EQ(lines[0].points.size(), 6u);
  for (const ContourPoint& p : lines[0].points) EXPECT_DOUBLE_EQ(p.x, 4.25);
  EXPECT_TRUE(trace_contours(grid, 20.0).size() == 1u);  // only round the infinite node
}

}  // namespace
}  // namespace ulvo
