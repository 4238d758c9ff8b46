// The field map: its parts, its physics, and what a renderer draws of it.
#include "plot/field_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "coil/loop_field.h"
#include "coil/reference_quantities.h"
#include "coil/rings.h"
#include "model/constants.h"
#include "plot/contour.h"
#include "plot/ring_field.h"
#include "svg_test_support.h"

namespace ulvo {
namespace {

using svg_test::count_of;
using svg_test::run_svg;
using test_support::ParsedInput;

constexpr const char* kSolenoid =
    "SOLENOID { radius 0.1 height1 0 height2 0.2 turns 8 conductor 1 mm }\n"
    "FIELD SOLENOID\n";

TEST(FieldMap, DocumentHasEveryPart) {
  const svg_test::SvgRun run = run_svg(kSolenoid);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& svg = run.out;
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 "), std::string::npos);
  EXPECT_NE(svg.find(">SOLENOID: 8 turns, SELF "), std::string::npos);
  EXPECT_NE(svg.find("r 0 to 250 mm, z -50 to 250 mm"), std::string::npos);
  EXPECT_NE(svg.find(">z (mm), along the axis<"), std::string::npos);
  EXPECT_NE(svg.find(">r (mm), from the axis<"), std::string::npos);
  EXPECT_EQ(count_of(svg, "class=\"axis x-axis\""), 1);
  EXPECT_EQ(count_of(svg, "class=\"axis y-axis\""), 1);
  EXPECT_EQ(count_of(svg, "class=\"colour-bar\""), 1);
  EXPECT_GE(count_of(svg, "e-6</text>"), 2);  // colour bar ticks in tesla per ampere
  EXPECT_NE(svg.find("|B| (T/A), log scale"), std::string::npos);
  EXPECT_GE(count_of(svg, "class=\"flux-line\""), 12);
  EXPECT_EQ(count_of(svg, "class=\"turn\""), 8);  // mirrored by the <use>
  EXPECT_EQ(count_of(svg, "<use xlink:href=\"#upper-half\""), 1);
  EXPECT_EQ(count_of(svg, "class=\"coil-axis\" stroke-dasharray"), 1);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("href=\"http"), std::string::npos);
  EXPECT_LT(svg.size(), 1000000u);
  const std::optional<std::string> errors = svg_test::xml_errors(svg);
  if (!errors) GTEST_SKIP() << "xmllint is not installed; the XML was not parsed";
  EXPECT_EQ(*errors, "");
}

// One circle per ring: a part turn gets its own, and windings whose radius,
// height or current follow S are drawn as they lie.
TEST(FieldMap, OneCirclePerRingForAnyWinding) {
  struct Case {
    const char* coil;
    int circles;
  };
  const Case cases[] = {
      {"C { radius 0.05 height1 0 height2 0.02 turns 2.5 conductor 1 mm }", 3},
      {"C { radius 0.05 + 0.05 * S height 0 turns 12 conductor 1 mm }", 12},
      {"C { radius1 0.03 radius2 0.08 height1 0 height2 0.05 turns 7 conductor 0.5 mm }", 7},
      {"C { radius 0.05 height1 0 height2 0.1 turns 30 conductor 0.5 mm current 1 + S }", 30},
  };
  for (const Case& c : cases) {
    const svg_test::SvgRun run = run_svg(std::string(c.coil) + "\nFIELD C\n");
    ASSERT_EQ(run.status, 0) << c.coil << run.err;
    EXPECT_EQ(count_of(run.out, "class=\"turn\""), c.circles) << c.coil;
    EXPECT_GE(count_of(run.out, "class=\"flux-line\""), 8) << c.coil;
  }
}

TEST(FieldMap, AxesInTheInputsUnit) {
  struct Case {
    const char* input;
    const char* label;
  };
  const Case cases[] = {
      {"C { radius 0.1 height1 0 height2 0.2 turns 3 conductor 1 mm }\nFIELD C\n", "z (mm)"},
      {"C { radius 1 height1 0 height2 2 turns 3 conductor 1 mm }\nFIELD C\n", "z (m)"},
      {"UNITS INCHES\nC { radius 2 height1 0 height2 4 turns 3 conductor 0.05 }\nFIELD C\n",
       "z (in)"},
  };
  for (const Case& c : cases) {
    const svg_test::SvgRun run = run_svg(c.input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.label), std::string::npos) << c.input;
  }
}

// Equal scale both ways, z to the right, r up from the axis line.
TEST(FieldMap, LayoutHasEqualScales) {
  const PlotExtent extent = {0.0, 0.25, -0.05, 0.25};
  const FieldMapLayout layout = field_map_layout(extent);
  EXPECT_NEAR(layout.plot_width / 0.30, layout.plot_height / 0.50, 1e-9);
  EXPECT_LT(layout.z_pixel(0.0), layout.z_pixel(0.1));
  EXPECT_GT(layout.r_pixel(0.0), layout.r_pixel(0.1));
  EXPECT_DOUBLE_EQ(layout.r_pixel(0.0), layout.axis_y);
  // Axial bounds written in descending order still run left to right.
  const FieldMapLayout reversed = field_map_layout({0.0, 0.25, 0.25, -0.05});
  EXPECT_DOUBLE_EQ(reversed.z_pixel(-0.05), layout.z_pixel(-0.05));
}

// |B| at the centre of a solenoid of N turns, length l and radius a:
// mu0 N I / sqrt(l^2 + 4 a^2) (the current sheet's field on its axis).
TEST(RingField, SolenoidCentreMatchesTheCurrentSheet) {
  struct Case {
    double radius, length, turns;
  };
  const Case cases[] = {{0.05, 0.2, 100}, {0.1, 0.2, 8}, {0.02, 0.5, 1000}, {0.1, 0.05, 10}};
  for (const Case& c : cases) {
    char input[200];
    std::snprintf(input, sizeof input,
                  "C { radius %g height1 0 height2 %g turns %g conductor 0.1 mm }\n", c.radius,
                  c.length, c.turns);
    ParsedInput parsed(input);
    const std::vector<CoilRing> rings = coil_rings(parsed.evaluator, parsed.coil("C"));
    const RingFieldSample centre = ring_field_at(rings, 0.0, c.length / 2);
    const double expected =
        kMu0Exact * c.turns / std::sqrt(c.length * c.length + 4 * c.radius * c.radius);
    EXPECT_NEAR(centre.b_z, expected, 0.01 * expected) << input;
    EXPECT_EQ(centre.b_r, 0.0);
  }
}

// The lines drawn for one loop are its field lines: traced on the map's kind
// of grid, every point of a contour has the level's value of the closed-form
// flux r A_phi, and the line runs along B there.
TEST(RingField, FluxContoursOfALoopAreItsFieldLines) {
  const double a = 0.1;
  const std::vector<CoilRing> loop = {{0.5, 1.0, a, 0.0, 1.0}};
  NodeGrid flux;
  flux.columns = 121;
  flux.rows = 61;
  const double z0 = -0.15, dz = 0.3 / 120, dr = 0.15 / 60;
  for (int j = 0; j < flux.rows; ++j)
    for (int i = 0; i < flux.columns; ++i)
      flux.values.push_back(ring_field_at(loop, j * dr, z0 + i * dz).flux);
  // The flux through the loop's own plane at half its radius, and a quarter
  // of it: one line through the loop, one further out.
  for (double level : {0.1 * a * loop_field(a, 0.5 * a, 0.0).a_phi,
                       0.25 * 0.05 * loop_field(a, 0.5 * a, 0.0).a_phi}) {
    const std::vector<ContourLine> lines = trace_contours(flux, level);
    ASSERT_FALSE(lines.empty());
    int checked = 0;
    for (const ContourLine& line : lines) {
      for (std::size_t k = 1; k + 1 < line.points.size(); k += 7) {
        const double z = z0 + line.points[k].x * dz, r = line.points[k].y * dr;
        const LoopField field = loop_field(a, r, z);
        EXPECT_NEAR(r * field.a_phi, level, 0.01 * level) << r << " " << z;
        const double tz = (line.points[k + 1].x - line.points[k - 1].x) * dz;
        const double tr = (line.points[k + 1].y - line.points[k - 1].y) * dr;
        const double sine = (tz * field.b_r - tr * field.b_z) /
                            (std::hypot(tz, tr) * std::hypot(field.b_r, field.b_z));
        EXPECT_LT(std::fabs(sine), 0.03) << r << " " << z;
        ++checked;
      }
    }
    EXPECT_GT(checked, 10);
  }
}

// rsvg-convert draws the map: the coil's centre at the bright end of the
// colour scale, the far corner at the dark end, and a winding circle (white
// inside) at the pixel its coordinates give, above and below the axis.
TEST(FieldMapRendering, RsvgColoursAndCircleWhereTheyBelong) {
  if (!svg_test::tool_installed("rsvg-convert"))
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed; map not rendered";
  if (!svg_test::png_reading_built())
    GTEST_SKIP() << "libpng was not found at build time; pixels not read";
  const svg_test::SvgRun run = run_svg(
      "SOLENOID { radius 0.1 height1 0 height2 0.2 turns 8 conductor 4 mm }\n"
      "FIELD SOLENOID OVER 0.5, -0.4, 0.6\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::string log;
  const std::optional<svg_test::Image> image = svg_test::render_with_rsvg(run.out, log);
  ASSERT_TRUE(image.has_value()) << log;
  const FieldMapLayout layout = field_map_layout({0.0, 0.5, -0.4, 0.6});
  EXPECT_EQ(image->width, int(std::lround(layout.page_width)));
  EXPECT_EQ(image->height, int(std::lround(layout.page_height)));

  // Just off the axis at the centre, between the lines of B.
  const svg_test::Pixel centre =
      image->at(int(layout.z_pixel(0.1)) + 2, int(layout.r_pixel(0.012)));
  EXPECT_GT(centre.red, 200);
  EXPECT_GT(centre.green, 190);
  EXPECT_LT(centre.blue, 110);
  const svg_test::Pixel far = image->at(int(layout.left) + 3, int(layout.top) + 3);
  EXPECT_LT(far.red, 100);
  EXPECT_LT(far.green, 60);
  EXPECT_GT(far.blue, 60);

  // The first ring is at height 0.2 / 16, radius 0.1; its circle, 4 mm at
  // about 0.54 pixels per millimetre, is white inside.
  const double x = layout.z_pixel(0.2 / 16), y = layout.r_pixel(0.1);
  for (const double row : {y, 2 * layout.axis_y - y}) {
    const svg_test::Pixel inside = image->at(int(std::lround(x)), int(std::lround(row)));
    EXPECT_GT(inside.red, 235) << row;
    EXPECT_GT(inside.green, 235) << row;
    EXPECT_GT(inside.blue, 235) << row;
    // Beside the circle the map shows through.
    const svg_test::Pixel beside = image->at(int(std::lround(x)) - 8, int(std::lround(row)));
    EXPECT_LT(std::min({beside.red, beside.green, beside.blue}), 200) << row;
  }
}

// Headless Chromium shows the document as a browser would: a screenshot of
// the page's size that is not blank.
TEST(FieldMapRendering, ChromiumScreenshotIsNotBlank) {
  const char* browser = svg_test::tool_installed("chromium-headless-shell") ? "chromium-headless-shell"
                        : svg_test::tool_installed("chromium")              ? "chromium"
                                                                            : nullptr;
  if (browser == nullptr)
    GTEST_SKIP() << "no headless Chromium (chromium-headless-shell) is installed; no screenshot";
  const svg_test::SvgRun run = run_svg(kSolenoid);
  ASSERT_EQ(run.status, 0) << run.err;
  const FieldMapLayout layout = field_map_layout({0.0, 0.25, -0.05, 0.25});
  const int width = int(std::lround(layout.page_width));
  const int height = int(std::lround(layout.page_height));
  svg_test::TempFile file(run.out);
  const std::string shot = file.sibling(".png");
  std::string log;
  const int status = svg_test::run_command(
      std::string(browser) + " --no-sandbox --disable-gpu --hide-scrollbars --screenshot=" +
          shot + " --window-size=" + std::to_string(width) + "," + std::to_string(height) +
          " file://" + file.path(),
      log);
  ASSERT_EQ(status, 0) << log;
  // Width and height from the PNG header (bytes 16 to 23, big-endian).
  std::FILE* png = std::fopen(shot.c_str(), "rb");
  ASSERT_NE(png, nullptr) << log;
  unsigned char header[24] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, png);
  std::fclose(png);
  ASSERT_EQ(got, sizeof header);
  auto big_endian = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  EXPECT_EQ(big_endian(16), width);
  EXPECT_EQ(big_endian(20), height);
  if (!svg_test::png_reading_built())
    GTEST_SKIP() << "libpng was not found at build time; the screenshot's pixels not read";
  const std::optional<svg_test::Image> image = svg_test::read_png(shot);
  ASSERT_TRUE(image.has_value());
  int coloured = 0;
  for (int y = 0; y < image->height; y += 4)
    for (int x = 0; x < image->width; x += 4) {
      const svg_test::Pixel p = image->at(x, y);
      if (std::abs(p.red - p.green) > 40 || std::abs(p.green - p.blue) > 40) ++coloured;
    }
  // The map covers most of the page.
  EXPECT_GT(coloured, image->width * image->height / 16 / 3);
}

}  // namespace
}  // namespace ulvo

namespace ulvo {
namespace {

TEST(FieldMap, SamePictureForAnyNumberOfThreads) {
  const char* input =
      "C { radius 0.05 + 0.02 * S height1 0 height2 0.1 turns 40 conductor 0.5 mm }\nFIELD C\n";
  std::string pictures[2];
  const unsigned threads[2] = {1, 5};
  for (int k = 0; k < 2; ++k) {
    ParsedInput parsed(input);
    ReferenceCalculator calculator(parsed.evaluator);
    parsed.evaluator.set_calculator(&calculator);
    StepWatch quiet;
    pictures[k] = test_support::capture_output([&](std::FILE* out) {
      run_field_map(parsed.evaluator, *parsed.model.field_coil, out, ChunkRunner(threads[k]),
                    quiet);
    });
  }
  EXPECT_GT(pictures[0].size(), 1000u);
  EXPECT_EQ(pictures[0], pictures[1]);
}

// The progress line counts the map's nodes: told the total first, then
// every node once, before the document is written.
TEST(FieldMap, WatchHearsOfEveryNode) {
  class CountingWatch : public StepWatch {
   public:
    bool wants_total() const override { return true; }
    void expect_steps(std::uint64_t steps) override { total = steps; }
    void steps_done(std::uint64_t count) override {
      EXPECT_FALSE(written);
      done += count;
    }
    void before_output() override { written = true; }
    void set_unit(const char* name) override { unit = name; }
    std::uint64_t total = 0, done = 0;
    bool written = false;
    std::string unit;
  };
  ParsedInput parsed(kSolenoid);
  ReferenceCalculator calculator(parsed.evaluator);
  parsed.evaluator.set_calculator(&calculator);
  CountingWatch watch;
  const ChunkRunner runner(3);
  const std::string picture = test_support::capture_output([&](std::FILE* out) {
    SvgFieldMap(out).write_field(
        {parsed.evaluator, *parsed.model.field_coil, runner, watch, "", false});
  });
  // The nodes about 3 pixels apart over the plot area: its width and
  // height from the region's rect in the document (r 0 to 250 mm above the
  // axis, z -50 to 250 mm).
  const std::size_t clip = picture.find("<clipPath id=\"plot-area\"><rect");
  ASSERT_NE(clip, std::string::npos);
  double x = 0, y = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(picture.c_str() + clip,
                        "<clipPath id=\"plot-area\"><rect x=\"%lf\" y=\"%lf\" width=\"%lf\" "
                        "height=\"%lf\"",
                        &x, &y, &width, &height),
            4);
  // (324 x 540 pixels: 109 x 91 nodes, give or take a column or a row where
  // the width in metres times pixels per metre rounds up.)
  const double columns = std::ceil(width / 3.0) + 1, rows = std::ceil(height / 2 / 3.0) + 1;
  EXPECT_EQ(watch.unit, "points");
  EXPECT_NEAR(double(watch.total), columns * rows, columns + rows + 1);
  EXPECT_EQ(watch.done, watch.total);
  EXPECT_TRUE(watch.written);
}

// A run asked to stop while the nodes are summed (the watch throws, as the
// program's does after a signal) writes nothing of the document.
TEST(FieldMap, StoppedWhileSummingWritesNothing) {
  struct Stop {};
  class StoppingWatch : public StepWatch {
   public:
    void steps_done(std::uint64_t) override { throw Stop{}; }
  };
  ParsedInput parsed(kSolenoid);
  ReferenceCalculator calculator(parsed.evaluator);
  parsed.evaluator.set_calculator(&calculator);
  StoppingWatch watch;
  bool stopped = false;
  const std::string picture = test_support::capture_output([&](std::FILE* out) {
    try {
      run_field_map(parsed.evaluator, *parsed.model.field_coil, out, ChunkRunner(2), watch);
    } catch (const Stop&) {
      stopped = true;
    }
  });
  EXPECT_TRUE(stopped);
  EXPECT_EQ(picture, "");
}

}  // namespace
}  // namespace ulvo

namespace ulvo {
namespace {

// Past 5000 rings a circle that would sit within a quarter pixel of the
// last one drawn is left out: a 20,000-turn solenoid 0.5 m long draws one
// circle every quarter pixel or a little more along its length.
TEST(FieldMap, RingsBeyondFiveThousandDrawnOncePerQuarterPixel) {
  const svg_test::SvgRun run =
      run_svg("C { radius 0.05 height1 0 height2 0.5 turns 20000 conductor 0.01 mm }\nFIELD C\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const FieldMapLayout layout = field_map_layout({0.0, 0.125, -0.125, 0.625});
  const double length_pixels = 0.5 * layout.pixels_per_metre;
  const int circles = count_of(run.out, "class=\"turn\"");
  EXPECT_LE(circles, int(length_pixels / 0.25) + 1);
  EXPECT_GE(circles, int(length_pixels / 0.3));
  EXPECT_LT(run.out.size(), 1000000u);
}

}  // namespace
}  // namespace ulvo

namespace ulvo {
namespace {

// The title's SELF is the run's: with -exact the accurate calculation's, as
// the table of the same run prints it.
TEST(FieldMap, TitleGivesTheSelfOfTheModeInForce) {
  for (const bool exact : {false, true}) {
    std::vector<const char*> options;
    if (exact) options.push_back("-exact");
    const svg_test::SvgRun table = svg_test::run_with(
        options, "S1 { radius 0.1 height1 0 height2 0.2 turns 8 conductor 1 mm }\n"
                 "SHOW SELF(S1) heading L with inductance\n");
    ASSERT_EQ(table.status, 0) << table.err;
    std::string self = table.out.substr(table.out.find('\n') + 1);
    self = self.substr(self.find_first_not_of(' '));
    self = self.substr(0, self.find('\n'));
    options.push_back("-svg");
    const svg_test::SvgRun map = svg_test::run_with(
        options, "S1 { radius 0.1 height1 0 height2 0.2 turns 8 conductor 1 mm }\nFIELD S1\n");
    ASSERT_EQ(map.status, 0) << map.err;
    const std::string title = "S1: 8 turns, SELF " + self + (exact ? " (-exact)<" : "<");
    EXPECT_NE(map.out.find(title), std::string::npos) << title;
  }
}

}  // namespace
}  // namespace ulvo
