// The text of the progress line, worked out by hand for each case.
#include "app/progress_line.h"

#include <gtest/gtest.h>

#include <string>

namespace ulvo {
namespace {

TEST(ProgressLine, TextGivesCountRateAndTimeLeft) {
  struct Case {
    const char* unit;
    std::uint64_t done, total;
    double elapsed;
    const char* text;
  } cases[] = {
      // 1200 rows in 4 s: 300 rows/s; 3800 left take 12.67 s, shown as 13s.
      {"rows", 1200, 5000, 4.0, "rows 1200 of 5000 (24%), 300 rows/s, 13s left"},
      // 10 of 100000 in 2 s: 5 rows/s, 99990 / 5 = 19998 s = 5 h 33 m 18 s.
      {"rows", 10, 100000, 2.0, "rows 10 of 100000 (0%), 5.00 rows/s, 5h 33m left"},
      // 600 of 1200 in 60 s: 10/s, 60 s left is a minute.
      {"turns", 600, 1200, 60.0, "turns 600 of 1200 (50%), 10 turns/s, 1m 00s left"},
      // 125 s left: 2 m 05 s.
      {"segments", 100, 350, 50.0, "segments 100 of 350 (28%), 2.00 segments/s, 2m 05s left"},
      {"rows", 3000, 3000, 1.5, "rows 3000 of 3000 (100%), 2000 rows/s, 0s left"},
      // No total known: the count and the rate only.
      {"rows", 4321, 0, 2.0, "rows 4321, 2160 rows/s"},
  };
  for (const Case& c : cases) {
    char text[160];
    format_progress(text, sizeof text, c.unit, c.done, c.total, c.elapsed);
    EXPECT_EQ(std::string(text), c.text);
  }
}

TEST(ProgressLine, NeverDrawsWhereStandardErrorIsNoTerminal) {
  // A short run on a disabled line writes nothing at all, erase included.
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  {
    ProgressLine line(err, false, false);
    line.set_total(10);
    for (int i = 0; i < 10; ++i) line.advance(1);
    line.before_output();
    line.erase();
  }
  EXPECT_EQ(std::ftell(err), 0);
  std::fclose(err);
}

}  // namespace
}  // namespace ulvo
