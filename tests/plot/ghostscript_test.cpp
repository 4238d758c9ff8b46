// Renders a field plot with Ghostscript, when it is installed, to show that
// the page is valid PostScript and draws inside its plot area.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "plot/field_plot.h"
#include "plot_test_support.h"

namespace ulvo {
namespace {

using plot_test::ParsedInput;

// Runs the command through the shell; returns its exit status and, in
// `output`, what it wrote to standard output.
int run_command(const std::string& command, std::string& output) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[256];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, got);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GhostscriptTest, FieldPageRendersInsideThePlotArea) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Ghostscript (gs) is not installed; page not rendered";

  char path[] = "/tmp/ulvo_field_XXXXXX";
  const int descriptor = mkstemp(path);
  ASSERT_NE(descriptor, -1);
  std::FILE* page = fdopen(descriptor, "w");
  ASSERT_NE(page, nullptr);
  {
    ParsedInput input(
        "C1 { radius 0.1 height1 0 height2 0.2 turns 5 conductor 1 mm }\n"
        "FIELD C1\n");
    run_field_plot(input.evaluator, *input.model.field_coil, page);
  }
  std::fclose(page);

  // The bounding-box device reports the extent of everything painted.
  std::string output;
  const int status = run_command(
      std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox ") + path +
          " 2>&1",
      output);
  std::remove(path);
  ASSERT_EQ(status, 0) << output;

  const std::size_t found = output.find("%%BoundingBox:");
  ASSERT_NE(found, std::string::npos) << output;
  int left = 0, bottom = 0, right = 0, top = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + found, "%%%%BoundingBox: %d %d %d %d",
                        &left, &bottom, &right, &top),
            4)
      << output;
  // The frame borders the plot area, 50..562 by 50..742, and the clip path
  // keeps everything inside it.
  EXPECT_GE(left, 49);
  EXPECT_LE(left, 51);
  EXPECT_GE(bottom, 49);
  EXPECT_LE(bottom, 51);
  EXPECT_GE(right, 561);
  EXPECT_LE(right, 563);
  EXPECT_GE(top, 741);
  EXPECT_LE(top, 743);
}

}  // namespace
}  // namespace ulvo
