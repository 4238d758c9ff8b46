// The sweep, optimisation and profile charts: their parts, and that they
// are well-formed documents whatever the headings hold.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "plot/sweep_chart.h"
#include "svg_test_support.h"

namespace ulvo {
namespace {

using svg_test::count_of;
using svg_test::run_svg;
using test_support::ParsedInput;

void expect_well_formed(const std::string& svg) {
  const std::optional<std::string> errors = svg_test::xml_errors(svg);
  if (errors) {
    EXPECT_EQ(*errors, "");
  }
}

constexpr const char* kTwoRanges =
    "GAP = [from 0.01 to 0.03 step 0.01]\n"
    "A { radius 0.1 height1 0 height2 0.02 turns [from 5 to 25 step 5] conductor 1 mm }\n"
    "B { radius 0.1 height1 0.02 + GAP height2 0.04 + GAP turns 10 conductor 1 mm }\n";

// The innermost range (A's turns) along x; one line per gap; the columns
// that only show a range (GAP, A.n) get no panel.
TEST(SweepChart, PanelPerColumnAndLinePerOuterValue) {
  const svg_test::SvgRun run = run_svg(kTwoRanges);
  ASSERT_EQ(run.status, 0) << run.err;
  // Default columns: GAP, A.n (ranges), B.h1, B.h2, A.L, A.R, B.L, B.R,
  // A-B.M, A-B.K.
  EXPECT_EQ(count_of(run.out, "<g class=\"panel\">"), 8);
  EXPECT_EQ(count_of(run.out, "class=\"axis y-axis\""), 8);
  EXPECT_EQ(count_of(run.out, "class=\"axis x-axis\""), 8);  // numbers on the last only
  EXPECT_EQ(count_of(run.out, "class=\"data-line\""), 8 * 3);
  EXPECT_EQ(count_of(run.out, "class=\"point\""), 8 * 3 * 5);
  for (const char* label : {">GAP = 0.01<", ">GAP = 0.02<", ">GAP = 0.03<"})
    EXPECT_NE(run.out.find(label), std::string::npos) << label;
  EXPECT_NE(run.out.find(">A.n<"), std::string::npos);           // the x axis
  EXPECT_NE(run.out.find(">A.L (\xC2\xB5H)<"), std::string::npos);  // SI prefix
  EXPECT_NE(run.out.find(">A-B.K<"), std::string::npos);
  EXPECT_EQ(count_of(run.out, "<svg "), 1);
  expect_well_formed(run.out);
}

// A long sweep stays a small document: points on one half-pixel column are
// drawn as its first, lowest, highest and last. Missing values break the
// line; a column with none at all says so.
TEST(SweepChart, LongSweepsStaySmallAndGapsBreakTheLine) {
  const svg_test::SvgRun run = run_svg(
      "A { radius 0.1 height1 0 height2 0.02 turns 5 conductor 1 mm }\n"
      "X = [from 1 to 100000 step 1]\n"
      "SHOW X heading \"x\"\n"
      "SHOW sqrt(X - 50000) heading \"root\"\n"
      "SHOW 1 / (X - 7) heading \"inv\"\n"
      "SHOW 1e300 * 1e300 * X heading \"big\" format \"7.3\"\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LT(run.out.size(), 200000u);
  EXPECT_EQ(count_of(run.out, "<g class=\"panel\">"), 3);
  EXPECT_EQ(count_of(run.out, "class=\"data-line\""), 1 + 2);
  EXPECT_EQ(count_of(run.out, ">no finite values<"), 1);
  expect_well_formed(run.out);
}

// -heading leaves the headings out of the picture, units stay.
TEST(SweepChart, NoHeadingsWithDashHeading) {
  const svg_test::SvgRun run = svg_test::run_with({"-svg", "-heading"}, kTwoRanges);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find(">A.L"), std::string::npos);
  EXPECT_NE(run.out.find(">(\xC2\xB5H)<"), std::string::npos);
  EXPECT_NE(run.out.find(">range on line 1 = 0.01<"), std::string::npos);
}

// Headings are the user's text: what XML treats specially is escaped, and
// a column's suffix (with %% printing one %) becomes its unit.
TEST(SweepChart, HeadingsAreEscaped) {
  const svg_test::SvgRun run = run_svg(
      "A { radius 0.1 height1 0 height2 0.02 turns [from 5 to 25 step 5] conductor 1 mm }\n"
      "SHOW SELF(A) * 1e6 heading \"L<A> & 'B'\" format \"7.3 uH & %%\"\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("L&lt;A&gt; &amp; &apos;B&apos;"), std::string::npos) << run.out.substr(0, 2000);
  EXPECT_NE(run.out.find("(uH &amp; %)"), std::string::npos);
  expect_well_formed(run.out);
}

// Every combination's objective, the chosen one ringed, its row beside.
TEST(SweepChart, OptimisationMarksTheChosenCombination) {
  const svg_test::SvgRun run = run_svg(
      "LIFT = [from 0 to 500 step 25]\n"
      "S1 { radius 55 mm height1 20 mm height2 620 mm turns 1000 conductor 24 awg }\n"
      "P1 { radius 90 mm height1 LIFT mm height2 LIFT + 60 mm turns 8 conductor 2 mm }\n"
      "SHOW LIFT heading \"lift mm\" format \"7.0\"\n"
      "SHOW COUPLING(P1, S1) heading \"k\" format \"6.4\"\n"
      "MAXIMISE COUPLING(P1, S1)\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(count_of(run.out, "class=\"optimum\""), 1);
  EXPECT_EQ(count_of(run.out, "class=\"point\""), 21);
  EXPECT_NE(run.out.find(">lift mm: 300<"), std::string::npos);
  EXPECT_NE(run.out.find(">MAXIMISE: the objective of every combination<"), std::string::npos);
  expect_well_formed(run.out);
}

// One row: one labelled bar per column.
TEST(SweepChart, OneRowIsABarPerColumn) {
  const svg_test::SvgRun run = run_svg(
      "A { radius 0.1 height1 0 height2 0.02 turns 5 conductor 1 mm }\n"
      "B { radius 0.1 height1 0.03 height2 0.05 turns 10 conductor 1 mm }\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(count_of(run.out, "class=\"bar\""), 6);  // A.L A.R B.L B.R A-B.M A-B.K
  EXPECT_NE(run.out.find(">A-B.M (\xC2\xB5H)<"), std::string::npos);
  expect_well_formed(run.out);
}

// Values at the ends of the doubles, one step from overflowing, or past it:
// every number written into the picture is finite, and the values that are
// finite are drawn.
TEST(SweepChart, ExtremeValuesGiveFiniteCoordinates) {
  const std::string coil = "C { radius 25 mm height1 0 height2 50 mm turns 17 conductor 0.5 mm }\n";
  struct Case {
    std::string input;
    int bars, lines;
  } cases[] = {
      {"SHOW 5e-324 heading d format \"5.1\"\n", 1, 0},
      {"SHOW 1.7e308 heading d format \"5.1\"\nSHOW -1.7e308 heading e format \"5.1\"\n"
       "SHOW 1e308 * 10 heading f format \"5.1\"\n",
       2, 0},
      {"R = [from 1 to 3 step 1]\nSHOW R heading r\nSHOW (R - 2) * 1.7e308 heading d\n"
       "SHOW R * 1e308 heading e\nSHOW R * 5e-324 heading f\n",
       0, 3},
      {"R = [from -1.7e308 to 1.7e308 step 1.7e308]\nSHOW R heading r\nSHOW 1 + 0 * R heading d\n",
       0, 1},
  };
  const std::regex not_finite("=\"[^\"]*(nan|inf)[^\"]*\"", std::regex::icase);
  for (const Case& c : cases) {
    const svg_test::SvgRun run = run_svg(coil + c.input);
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch found;
    EXPECT_FALSE(std::regex_search(run.out, found, not_finite)) << c.input << found.str();
    EXPECT_EQ(count_of(run.out, "class=\"bar\""), c.bars) << c.input;
    EXPECT_EQ(count_of(run.out, "class=\"data-line\""), c.lines) << c.input;
    expect_well_formed(run.out);
  }
}

// An optimum whose objective is not finite has no place on the axis: it is
// not ringed, and its row is still written beside the chart.
TEST(SweepChart, AnObjectiveThatIsNotFiniteIsNotRinged) {
  const svg_test::SvgRun run = run_svg(
      "T = [from 3 to 5 step 1]\n"
      "C1 { radius 0.1 height 0 turns T conductor 1 mm }\n"
      "MAXIMISE LENGTH(C1) * 0 - 1 / 0\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(count_of(run.out, "class=\"optimum\""), 0);
  EXPECT_EQ(count_of(run.out, "chosen (ringed):"), 1);
  EXPECT_EQ(run.out.find("inf\""), std::string::npos);
}

TEST(SweepChart, ColumnsThatShowARange) {
  ParsedInput input(
      "N = [from 1 to 3 step 1]\n"
      "M = N\n"
      "TWICE = 2 * N\n"
      "A { radius [from 10 to 20 step 5] mm height1 0 height2 0.02 turns N conductor 1 mm }\n");
  const Model& model = input.model;
  EXPECT_EQ(range_shown_by(model, model.symbols[2].expr), 0);   // N (after S and PI)
  EXPECT_EQ(range_shown_by(model, model.symbols[3].expr), 0);   // M = N
  EXPECT_EQ(range_shown_by(model, model.symbols[4].expr), -1);  // 2 * N
  EXPECT_EQ(range_shown_by(model, model.coils[0].radius1), 1);  // with its unit
  EXPECT_EQ(range_shown_by(model, model.coils[0].height2), -1);
}

TEST(ProfileChart, BarPerTurnAndTheRunningTotal) {
  const svg_test::SvgRun run = run_svg(
      "PICKUP { radius 0.1 height1 0 height2 0.01 turns 10 conductor 0.0005 }\n"
      "DRIVE { radius 0.1 height1 0.02 height2 0.03 turns 10 conductor 0.0005 }\n"
      "PROFILE PICKUP FROM DRIVE\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(count_of(run.out, "class=\"bar\""), 10);
  EXPECT_EQ(count_of(run.out, "class=\"running-total\""), 1);
  EXPECT_NE(run.out.find(">Turn profile of PICKUP from DRIVE<"), std::string::npos);
  EXPECT_NE(run.out.find(">dV per turn (\xC2\xB5H)<"), std::string::npos);
  EXPECT_NE(run.out.find(">V, running total (\xC2\xB5H)<"), std::string::npos);
  expect_well_formed(run.out);
}

}  // namespace
}  // namespace ulvo

namespace ulvo {
namespace {

// Every bundled example draws, as a well-formed document under a megabyte.
TEST(SvgExamples, EveryExampleDrawsUnderAMegabyte) {
  int drawn = 0;
  for (const char* name : {"coupling_optimisation", "field_plot", "gap_sweep", "inches",
                           "primary_turns_sweep", "resonant_transformer", "rf_q_sweep",
                           "rf_solenoids", "spiral_field", "turn_profile"}) {
    const std::string path = std::string(ULVO_SOURCE_DIR) + "/examples/" + name + ".in";
    if (!test_support::needs_met(path)) continue;  // a part this build leaves out
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) continue;  // an example renamed or gone
    std::string input;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      input.append(buffer, got);
    std::fclose(file);
    const svg_test::SvgRun run = svg_test::run_svg(input);
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_LT(run.out.size(), 1000000u) << name;
    EXPECT_EQ(svg_test::count_of(run.out, "</svg>"), 1) << name;
    expect_well_formed(run.out);
    ++drawn;
  }
  EXPECT_GE(drawn, 8);
}

}  // namespace
}  // namespace ulvo
