#include "plot/postscript_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "plot/field_grid.h"
#include "plot/field_plot.h"
#include "plot/plot_extent.h"
#include "plot_test_support.h"

namespace ulvo {
namespace {

using plot_test::capture_output;
using plot_test::ParsedInput;
using plot_test::parse_stroke;
using plot_test::split_lines;
using plot_test::StrokeLine;

// Page lengths in points as written: divided by 0.06, toward zero.
constexpr int P50 = 833;     // 833.3
constexpr int P396 = 6600;
constexpr int P562 = 9366;   // 9366.7
constexpr int P742 = 12366;  // 12366.7

// Everything before the frame, with each "%%" of the stored formats
// written as one "%".
constexpr char kHeader[] =
    "%!PS-Adobe-2.0\n"
    "%%Title: COIL1.ps\n"
    "%%Creator: ulvo v0.8b, 9th March 2002\n"
    "%%Orientation: Landscape\n"
    "%%Pages: 1\n"
    "%%BoundingBox: 0 0 612 792\n"
    "%%BeginSetup\n"
    "%%IncludeFeature: *PageSize Letter\n"
    "%%EndSetup\n"
    "%%Magnification: 1.0000\n"
    "%%EndComments\n"
    "/$F2psDict 200 dict def\n"
    "$F2psDict begin\n"
    "$F2psDict /mtrx matrix put\n"
    "/col-1 {0 setgray} bind def\n"
    "/col0 {0.000 0.000 0.000 srgb} bind def\n"
    "/col1 {0.000 0.000 1.000 srgb} bind def\n"
    "/col2 {0.000 1.000 0.000 srgb} bind def\n"
    "/col3 {0.500 0.000 0.000 srgb} bind def\n"
    "end\n"
    "save\n"
    "newpath 50 742 moveto 50 50 lineto 562 50 lineto 562 742 lineto "
    "closepath clip\n"
    "/gr {grestore} bind def\n"
    "/gs {gsave} bind def\n"
    "/rs {restore} bind def\n"
    "/l {lineto} bind def\n"
    "/m {moveto} bind def\n"
    "/n {newpath} bind def\n"
    "/s {stroke} bind def\n"
    "/slw {setlinewidth} bind def\n"
    "/srgb {setrgbcolor} bind def\n"
    "/sc {scale} bind def\n"
    "/$F2psBegin {$F2psDict begin /$F2psEnteredState save def} def\n"
    "/$F2psEnd {$F2psEnteredState restore end} def\n"
    "$F2psBegin\n"
    "%%Page: 1 1\n"
    "10 setmiterlimit 0.06000 0.06000 sc\n"
    "%%Page: 1 1\n"
    "7.500 slw\n";
constexpr int kHeaderLines = 39;  // "7.500 slw" included
constexpr int kFrameLines = 6;
constexpr int kStrokeLines = 2 * 50 * 50;
constexpr char kTrailer[] =
    "newpath 0 792 moveto 0 0 lineto 612 0 lineto 612 792 lineto "
    "closepath clip\n"
    "$F2psEnd\n"
    "rs\n"
    "showpage\n";
constexpr int kTrailerLines = 4;

std::string field_page(const std::string& input_text) {
  ParsedInput input(input_text);
  return capture_output([&](std::FILE* out) {
    run_field_plot(input.evaluator, *input.model.field_coil, out);
  });
}

std::string stroke(int x1, int y1, int x2, int y2, int colour) {
  return "n " + std::to_string(x1) + " " + std::to_string(y1) + " m " +
         std::to_string(x2) + " " + std::to_string(y2) + " l gs col" +
         std::to_string(colour) + " s gr";
}

TEST(PostScriptWriterTest, PageSegmentsAreExactIntegers) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;  // points
    PageSegment expected;   // points / 0.06, truncated toward zero
  };
  const Case cases[] = {
      {"plot area corners", 50, 396, 562, 742, {833, 6600, 9366, 12366}},
      {"toward zero", -0.042, -0.078, 0.078, 0, {0, -1, 1, 0}},  // -0.7, -1.3, 1.3
      // Beyond the 16-bit range, written as they are: this chord's slope
      // is what it is, not bent at -32768.
      {"beyond 16 bits", 306.003, 222.963, 177.963, -3228.297,
       {5100, 3716, 2966, -53804}},
      {"wholly beyond 2^31", 1e9, 1e9, 2e9, -1e9, {0, 0, 0, 0}},
      {"not a number", NAN, 0, 10, 10, {0, 0, 0, 0}},
      {"infinite", 10, 10, INFINITY, 10, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PageSegment segment = page_segment(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(segment.x1, c.expected.x1);
    EXPECT_EQ(segment.y1, c.expected.y1);
    EXPECT_EQ(segment.x2, c.expected.x2);
    EXPECT_EQ(segment.y2, c.expected.y2);
  }
}

TEST(PostScriptWriterTest, SegmentsBeyondTheLimitAreCutAlongTheirLine) {
  // From (1000.5, 1000.5) units with slope 1/2 (and -3) far past the box:
  // each end that leaves it is moved back along the line onto its edge.
  struct Case {
    double dx, dy;
  };
  for (const Case& c : {Case{4e9, 2e9}, Case{-1e12, 3e12}, Case{5e15, 0}}) {
    SCOPED_TRACE(c.dx);
    const double start = 1000.5 * 0.06;
    const PageSegment segment =
        page_segment(start, start, start + c.dx * 0.06, start + c.dy * 0.06);
    EXPECT_EQ(segment.x1, 1000);
    EXPECT_EQ(segment.y1, 1000);
    const double reach = std::max(std::fabs(double(segment.x2)), std::fabs(double(segment.y2)));
    EXPECT_NEAR(reach, kPageUnitLimit, 2.0);
    EXPECT_LE(reach, kPageUnitLimit);
    // The slope of what is written is the slope of the line.
    EXPECT_NEAR(double(segment.y2 - segment.y1) / double(segment.x2 - segment.x1),
                c.dy / c.dx, 1e-8);
  }
}

TEST(PostScriptWriterTest, LineWidths) {
  struct Case {
    double width;
    const char* expected;
  };
  const Case cases[] = {{7.5, "7.500 slw\n"}, {40, "40.000 slw\n"}};
  for (const Case& c : cases) {
    EXPECT_EQ(capture_output([&](std::FILE* out) {
                set_line_width(c.width, out);
              }),
              c.expected);
  }
}

// The region r 0..1, z 0..1 maps r to 346 r points from the axis line and z
// to 562 - 512 z points across the page.
TEST(PostScriptWriterTest, MirroredSegments) {
  const PlotExtent extent{0.0, 1.0, 0.0, 1.0};
  struct Case {
    const char* what;
    int16_t colour;
    double r1, z1, r2, z2;
    const char* expected;
  };
  const Case cases[] = {
      // Axis to r = 0.5 at z = 0.25: x 434 (7233.3), y 396 and 396 -+ 173
      // (3716.7 and 9483.3).
      {"one point to another", 0, 0.0, 0.25, 0.5, 0.25,
       "n 7233 6600 m 7233 3716 l gs col0 s gr\n"
       "n 7233 6600 m 7233 9483 l gs col0 s gr\n"},
      // Far outside the page, written as it is: z = -1000 is page x
      // 612 + 511950 points, r = 1000 is 396 -+ 346000 points.
      {"far outside", 3, 0.0, 0.0, 1e3, -1e3,
       "n 9366 6600 m 8542700 -5760066 l gs col3 s gr\n"
       "n 9366 6600 m 8542700 5773266 l gs col3 s gr\n"},
      // No number is written: the segment becomes the hidden point 0 0.
      {"not a number", -1, NAN, 0.0, 0.0, NAN,
       "n 0 0 m 0 0 l gs col-1 s gr\n"
       "n 0 0 m 0 0 l gs col-1 s gr\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(capture_output([&](std::FILE* out) {
                draw_mirrored_segment(extent, c.colour, c.r1, c.z1, c.r2,
                                      c.z2, out);
              }),
              c.expected);
  }
}

// The whole page of one coil: header byte for byte, the frame's six lines
// whatever the region, 5000 stroke lines, the outline, the trailer.
TEST(PostScriptWriterTest, PageLayout) {
  const char* regions[] = {"", " OVER 0.3, -0.1, 0.4", " OVER 2, 0.5, -1"};
  for (const char* region : regions) {
    SCOPED_TRACE(region);
    const std::string page = field_page(
        std::string("coil1 { radius 0.1 height1 0 height2 0.2 turns 1 "
                    "conductor 1 mm }\nFIELD coil1") +
        region + "\n");
    ASSERT_EQ(page.compare(0, sizeof kHeader - 1, kHeader), 0);
    const std::vector<std::string> lines = split_lines(page);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(
                                kHeaderLines + kFrameLines + kStrokeLines +
                                1 + 40 + kTrailerLines));
    const std::string frame[] = {
        stroke(P50, P396, P50, P50, 1),    stroke(P50, P396, P50, P742, 1),
        stroke(P50, P50, P562, P50, 1),    stroke(P50, P742, P562, P742, 1),
        stroke(P562, P50, P562, P396, 1),  stroke(P562, P742, P562, P396, 1),
    };
    for (int i = 0; i < kFrameLines; ++i)
      EXPECT_EQ(lines[kHeaderLines + i], frame[i]) << "frame line " << i;

    // Grid point (r_min, z_min) comes first, at (P562, P396) in both lines.
    const int first_stroke = kHeaderLines + kFrameLines;
    for (int i = 0; i < kStrokeLines; ++i) {
      StrokeLine line;
      ASSERT_TRUE(parse_stroke(lines[first_stroke + i], line))
          << lines[first_stroke + i];
      ASSERT_EQ(line.colour, 0);
      if (i < 2) {
        EXPECT_EQ(line.x1, P562);
        EXPECT_EQ(line.y1, P396);
      }
    }
    EXPECT_EQ(lines[first_stroke + kStrokeLines], "40.000 slw");
    for (int i = 0; i < 40; ++i) {
      StrokeLine line;
      ASSERT_TRUE(parse_stroke(lines[first_stroke + kStrokeLines + 1 + i],
                               line));
      EXPECT_EQ(line.colour, 3);
    }
    EXPECT_EQ(page.substr(page.size() - (sizeof kTrailer - 1)), kTrailer);
  }
}

// The region r 0..0.4, z 0..0.6 and three coils: each gets 40 lines in
// definition order, its 20 chords from its start to its end. A solenoid of
// radius 0.1 lies 86.5 points from the axis line (5158.3 and 8041.7), one of
// 0.05 43.25 points (5879.2 and 7320.8); the ring from radius 0.15 to 0.25
// at height 0.33 is a horizontal line at x 612 - (0.33 / 0.6 x 512 + 50).
TEST(PostScriptWriterTest, CoilOutlinesInDefinitionOrder) {
  const std::string page = field_page(
      "A { radius 0.1 height1 0.05 height2 0.25 turns 1 conductor 1 mm }\n"
      "B { radius 0.05 height1 0.11 height2 0.47 turns 1 conductor 1 mm }\n"
      "C { radius1 0.15 radius2 0.25 height 0.33 turns 1 conductor 1 mm }\n"
      "FIELD A OVER 0.4, 0, 0.6\n");
  const std::vector<std::string> lines = split_lines(page);
  const int first_outline = kHeaderLines + kFrameLines + kStrokeLines + 1;
  ASSERT_EQ(lines.size(),
            static_cast<std::size_t>(first_outline + 3 * 40 + kTrailerLines));
  struct Case {
    int coil;
    int chord;
    const char* first_image;
    const char* mirror_image;
  };
  const Case cases[] = {
      {0, 0, "n 8655 5158 m 8513 5158 l gs col3 s gr",
       "n 8655 8041 m 8513 8041 l gs col3 s gr"},
      {0, 19, "n 5953 5158 m 5811 5158 l gs col3 s gr",
       "n 5953 8041 m 5811 8041 l gs col3 s gr"},
      {1, 0, "n 7802 5879 m 7546 5879 l gs col3 s gr",
       "n 7802 7320 m 7546 7320 l gs col3 s gr"},
      {1, 19, "n 2938 5879 m 2682 5879 l gs col3 s gr",
       "n 2938 7320 m 2682 7320 l gs col3 s gr"},
      {2, 0, "n 4673 4437 m 4673 4365 l gs col3 s gr",
       "n 4673 8762 m 4673 8834 l gs col3 s gr"},
      {2, 19, "n 4673 3067 m 4673 2995 l gs col3 s gr",
       "n 4673 10132 m 4673 10204 l gs col3 s gr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "coil " << c.coil << " chord "
                                    << c.chord);
    const int line = first_outline + c.coil * 40 + c.chord * 2;
    EXPECT_EQ(lines[line], c.first_image);
    EXPECT_EQ(lines[line + 1], c.mirror_image);
  }
  // The solenoids' chords all stay at their radius, and the chords join.
  const int solenoid_y[2][2] = {{5158, 8041}, {5879, 7320}};
  for (int coil = 0; coil < 2; ++coil) {
    StrokeLine previous;
    for (int i = 0; i < 40; ++i) {
      StrokeLine stroke;
      ASSERT_TRUE(parse_stroke(lines[first_outline + coil * 40 + i], stroke));
      EXPECT_EQ(stroke.y1, solenoid_y[coil][i % 2]);
      EXPECT_EQ(stroke.y2, solenoid_y[coil][i % 2]);
      if (i % 2 != 0) continue;
      if (i >= 2) {
        EXPECT_EQ(stroke.x1, previous.x2);
      }
      previous = stroke;
    }
  }
}

// A winding whose radius depends on S is drawn through 21 points of it,
// evaluated at S = 0, 0.05, ... 1: here a spiral whose radius grows with
// S squared, at height 0.3 (x 612 - 306 = 306 points, 5100).
TEST(PostScriptWriterTest, OutlineThroughPointsOfAnSWinding) {
  const std::string page = field_page(
      "C { radius 0.1 + 0.2 * S * S height 0.3 turns 1 conductor 1 mm }\n"
      "FIELD C OVER 0.4, 0, 0.6\n");
  const std::vector<std::string> lines = split_lines(page);
  const int first_outline = kHeaderLines + kFrameLines + kStrokeLines + 1;
  for (int chord = 0; chord < 20; ++chord) {
    SCOPED_TRACE(chord);
    StrokeLine stroke;
    ASSERT_TRUE(parse_stroke(lines[first_outline + 2 * chord], stroke));
    const double start = chord / 20.0;
    const double end = (chord + 1) / 20.0;
    const double x_start = (0.1 + 0.2 * start * start) / 0.4 * 346;
    const double x_end = (0.1 + 0.2 * end * end) / 0.4 * 346;
    EXPECT_NEAR(stroke.y1, (396 - x_start) / 0.06, 1.0);
    EXPECT_NEAR(stroke.y2, (396 - x_end) / 0.06, 1.0);
    EXPECT_NEAR(stroke.x1, 5100, 1);
  }
}

// A zero grid gives strokes of no length (no division by zero); a grid
// point on the axis starts both its lines on the axis line, with the ends
// mirrored about it.
TEST(PostScriptWriterTest, StrokeEnds) {
  ParsedInput input(
      "C1 { radius 0.1 height1 0 height2 0.2 turns 1 conductor 1 mm }\n"
      "FIELD C1\n");
  const PlotExtent extent = compute_plot_extent(input.evaluator);
  FieldGrid grid(extent);
  const std::vector<OutlineChord> outlines = coil_outlines(input.evaluator);
  const auto strokes_of = [&](const FieldGrid& field) {
    const std::vector<std::string> lines = split_lines(
        capture_output([&](std::FILE* out) {
          write_field_postscript(*input.model.field_coil, extent, field,
                                 outlines, out);
        }));
    std::vector<StrokeLine> strokes;
    for (int i = 0; i < kStrokeLines; ++i) {
      StrokeLine stroke;
      EXPECT_TRUE(parse_stroke(lines[kHeaderLines + kFrameLines + i], stroke));
      strokes.push_back(stroke);
    }
    return strokes;
  };

  for (const StrokeLine& stroke : strokes_of(grid)) {
    ASSERT_EQ(stroke.x1, stroke.x2);
    ASSERT_EQ(stroke.y1, stroke.y2);
  }

  // Every cell (1, 1): all of mean strength sqrt(2), so each stroke's
  // components are W / 200 / sqrt(2) = 0.25 / 200 / sqrt(2) metres, which
  // is 0.25 / 200 / sqrt(2) / 0.3 x 512 points along z and
  // 0.25 / 200 / sqrt(2) / 0.25 x 346 points along r.
  // The same for fields of any size: the strokes follow the field's shape
  // only, however strong or weak it is (squares of 1e200 overflow, of
  // 1e-200 vanish, and 1e-310 is below the normal range).
  for (double size : {1.0, 1e200, 1e-200, 1e-310, 1.7e308}) {
    SCOPED_TRACE(size);
    for (int a = 0; a < FieldGrid::kSize; ++a)
      for (int b = 0; b < FieldGrid::kSize; ++b) grid.cell(a, b) = {size, size};
    const std::vector<StrokeLine> strokes = strokes_of(grid);
    const double along_z = 0.25 / 200 / std::sqrt(2.0) / 0.3 * 512 / 0.06;
    const double along_r = 0.25 / 200 / std::sqrt(2.0) / 0.25 * 346 / 0.06;
    for (int b = 0; b < 50; ++b) {
      SCOPED_TRACE(b);
      const StrokeLine& first = strokes[2 * b];
      const StrokeLine& mirror = strokes[2 * b + 1];
      EXPECT_EQ(first.y1, P396);
      EXPECT_EQ(mirror.y1, P396);
      EXPECT_EQ(first.x1, mirror.x1);
      EXPECT_NEAR(first.x1 - first.x2, along_z, 1.0);
      EXPECT_NEAR(P396 - first.y2, along_r, 1.0);
      EXPECT_NEAR(mirror.y2 - P396, along_r, 1.0);
    }
  }
}

}  // namespace
}  // namespace ulvo
