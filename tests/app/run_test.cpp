// A whole run in process: what was written before an error stays written,
// and reaches the output before the error message does.
#include "app/run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/test_support.h"

namespace ulvo {
namespace {

TEST(RunProgram, RowsWrittenBeforeAnErrorComeFirstOnASharedTerminal) {
  // Standard output fully buffered, standard error not, both on one file,
  // as on a terminal or with 2>&1: the rows must be flushed before the
  // message is written.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::FILE* out = fdopen(dup(fileno(file)), "w");
  std::FILE* err = fdopen(dup(fileno(file)), "w");
  std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
  std::setvbuf(err, nullptr, _IONBF, 0);
  std::istringstream input(
      "C1 { radius 0.1 height 0 turns 3 - [from 1 to 5 step 1] conductor 1 mm }\n");
  const char* argv[] = {"ulvo", "-L", "-M"};
  EXPECT_EQ(run_program(3, argv, input, out, err), 1);
  std::fclose(out);
  std::fclose(err);
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  EXPECT_EQ(text, "   C1.n\n   2.00\n   1.00\nERROR: C1 cannot have zero turns\n");
}

TEST(RunProgram, ReferenceAndEngineWriteTheSameTable) {
  const std::string input =
      "P { radius1 0.08 radius2 0.2 height 0 turns [from 2 to 6 step 2] conductor 3 mm }\n"
      "S2 { radius 0.05 + 0.01*S height1 0.02 height2 0.3 turns 200 conductor 0.3 mm"
      "     current 1.5 - S }\n";
  auto table = [&](EngineChoice engine) {
    std::istringstream in(input);
    const char* argv[] = {"ulvo", "-csv"};
    return test_support::capture_output([&](std::FILE* out) {
      EXPECT_EQ(run_program(2, argv, in, out, stderr, engine), 0);
    });
  };
  std::string reference = table({CalculationMode::REFERENCE, 1});
  EXPECT_EQ(table({CalculationMode::FAST, 1}), reference);
  EXPECT_EQ(table({CalculationMode::FAST, 3}), reference);
}

// A run started in one calculation mode refuses an option that asks for
// another, rather than letting either win; the option of the mode it was
// started in is no clash.
TEST(RunProgram, ACalculationModeOptionCannotOverrideTheStartedMode) {
  const std::string input = "C { radius 0.1 height 0 turns 5 conductor 1 mm }\n";
  const char* argv[] = {"ulvo", "-exact"};
  auto run = [&](CalculationMode mode) {
    std::istringstream in(input);
    std::string errors;
    int status = 0;
    const std::string out = test_support::capture_output([&](std::FILE* out) {
      errors = test_support::capture_output([&](std::FILE* err) {
        status = run_program(2, argv, in, out, err, {mode, 1});
      });
    });
    return std::make_pair(status, errors);
  };
  EXPECT_EQ(run(CalculationMode::REFERENCE),
            std::make_pair(1, std::string("ERROR: -exact cannot go with the calculations this "
                                          "run was started with\n")));
  EXPECT_EQ(run(CalculationMode::EXACT), std::make_pair(0, std::string()));
  EXPECT_EQ(run(CalculationMode::FAST), std::make_pair(0, std::string()));
}

// What a run writes on standard error and returns when its standard output
// cannot take the output.
struct FailedRun {
  int status;
  std::string errors;
};

// `err` is made before `out` is spoilt, so that it cannot take over the
// number of a descriptor closed under `out`.
FailedRun run_into(std::FILE* out, std::FILE* err, const std::string& text) {
  std::istringstream input(text);
  const char* argv[] = {"ulvo"};
  FailedRun result{run_program(1, argv, input, out, err), ""};
  std::rewind(err);
  for (int c = std::fgetc(err); c != EOF; c = std::fgetc(err))
    result.errors += static_cast<char>(c);
  std::fclose(err);
  return result;
}

TEST(RunProgram, LostOutputIsAnError) {
  const std::string one_row =
      "C1 { radius 0.1 height 0 turns 10 conductor 1 mm }\n";
  // Enough rows to fill the stream's buffer more than once, so the failure
  // is met in the middle of the sweep, not only at the final flush.
  const std::string many_rows =
      "C1 { radius 0.1 height 0 turns [from 1 to 5000 step 1] conductor 1 mm }\n"
      "SHOW 1 heading ONE\n";
  const std::string expected = "ERROR: cannot write the output\n";

  for (const std::string& input : {one_row, many_rows}) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    FailedRun run = run_into(full, std::tmpfile(), input);
    std::fclose(full);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, expected);
  }

  // A closed descriptor.
  std::FILE* err = std::tmpfile();
  std::FILE* closed = fdopen(dup(STDOUT_FILENO), "w");
  ASSERT_NE(closed, nullptr);
  close(fileno(closed));
  FailedRun run = run_into(closed, err, one_row);
  std::fclose(closed);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, expected);
}

}  // namespace
}  // namespace ulvo
