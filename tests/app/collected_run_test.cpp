// Runs whose results are kept as numbers: the same values the table shows,
// the rows before an error kept, and each run mode's own shape.
#include "app/collected_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "model/error.h"

namespace ulvo {
namespace {

// Runs small input texts through run_collected and checks the numbers left in the CollectedRun
// that it fills in place. Table and profile runs put their values in one flat vector, row after
// row, with the columns described beside it, while a field run fills separate grid vectors and no
// rows. The helper returns its run only on success, so the test of a failing run calls
// run_collected itself to keep hold of the partly filled object.
CollectedRun collect(const std::string& text, RunSettings settings = {}) {
  std::istringstream input(text);
  CollectedRun run;
  run_collected(input, settings, run);
  return run;
}

TEST(CollectedRun, ResultsKeepHeadingsKindsAndFullValues) {
  const CollectedRun run = collect(
      "N = [from 1 to 3 step 1]\n"
      "C { radius 0.1 height 0 turns N conductor 1 mm }\n"
      "SHOW N / 3 AS third\nSHOW SELF(C) AS L WITH INDUCTANCE\n");
  EXPECT_EQ(run.kind, RunKind::RESULTS);
  ASSERT_EQ(run.rows.columns.size(), 2u);
  EXPECT_EQ(run.rows.columns[0].heading, "THIRD");
  EXPECT_FALSE(run.rows.columns[0].inductance);
  EXPECT_TRUE(run.rows.columns[1].inductance);
  ASSERT_EQ(run.rows.row_count, 3u);
  // With two columns, row r and column c sit at 2 * r + c, so index 4 is THIRD in the last row and
  // index 5 the inductance beside it.
  EXPECT_EQ(run.rows.values[0], 1.0 / 3);  // not the "0.333" of its cell
  EXPECT_EQ(run.rows.values[4], 3.0 / 3);
  // SELF grows with the square of the turns.
  EXPECT_DOUBLE_EQ(run.rows.values[5], 9 * run.rows.values[1]);
}

TEST(CollectedRun, WithoutHeadingsTheColumnsAreLeftOut) {
  RunSettings settings;
  settings.headings = false;
  const CollectedRun run =
      collect("C { radius 0.1 height 0 turns 5 conductor 1 mm }\n", settings);
  EXPECT_TRUE(run.rows.columns.empty());
  EXPECT_EQ(run.rows.values.size(), 2u);  // C.L and C.R
}

TEST(CollectedRun, RowsBeforeAnErrorStay) {
  RunSettings settings;
  // With the inductance columns off, each row holds just the swept turns.
  settings.self_columns = settings.mutual_columns = false;
  CollectedRun run;
  std::istringstream plain(
      "C1 { radius 0.1 height 0 turns 3 - [from 1 to 5 step 1] conductor 1 mm }\n");
  try {
    // The turns run 3 - 1 = 2, 3 - 2 = 1, then 3 - 3 = 0, so the third row throws after two are
    // stored.
    run_collected(plain, settings, run);
    FAIL() << "the row with zero turns must end the run";
  } catch (const UlvoError& error) {
    EXPECT_STREQ(error.what(), "C1 cannot have zero turns\n");
  }
  ASSERT_EQ(run.rows.row_count, 2u);
  EXPECT_EQ(run.rows.values, (std::vector<double>{2.0, 1.0}));
}

TEST(CollectedRun, ProfileRowsAreTurnsAndRunningTotals) {
  const CollectedRun run = collect(
      "A { radius 0.1 height1 0 height2 0.05 turns 4 conductor 1 mm }\n"
      "B { radius 0.12 height 0.02 turns 2 conductor 1 mm }\nPROFILE A FROM B\n");
  EXPECT_EQ(run.kind, RunKind::PROFILE);
  ASSERT_EQ(run.rows.columns.size(), 3u);
  EXPECT_EQ(run.rows.columns[1].heading, "dV");
  ASSERT_EQ(run.rows.row_count, 4u);
  double total = 0;
  for (std::size_t t = 0; t < 4; ++t) {
    EXPECT_EQ(run.rows.values[3 * t], t + 1.0);
    total += run.rows.values[3 * t + 1];
    // Exact equality holds only if the run adds the dV values in this same order, starting from
    // zero.
    EXPECT_EQ(run.rows.values[3 * t + 2], total);
  }
}

TEST(CollectedRun, FieldRunKeepsTheGridOfTheJsonDocument) {
  const CollectedRun run = collect(
      "C { radius 0.05 height1 0 height2 0.1 turns 3 conductor 1 mm }\n"
      "FIELD C OVER 0.1, -0.05, 0.15\n");
  EXPECT_EQ(run.kind, RunKind::FIELD);
  EXPECT_EQ(run.rows.row_count, 0u);
  ASSERT_EQ(run.field.r.size(), 50u);
  ASSERT_EQ(run.field.z.size(), 50u);
  ASSERT_EQ(run.field.b_r.size(), 2500u);
  ASSERT_EQ(run.field.b_z.size(), 2500u);
  EXPECT_EQ(run.field.r[0], 0.0);
  EXPECT_EQ(run.field.z[0], -0.05);
  // On the axis the rings' field is axial.
  for (int b = 0; b < 50; ++b) {
    // The first 50 entries all belong to r[0] = 0, so z varies fastest in the 50 * 50 = 2500
    // values.
    EXPECT_EQ(run.field.b_r[b], 0.0);
    EXPECT_GT(run.field.b_z[b], 0.0);
  }
}

}  // namespace
}  // namespace ulvo
