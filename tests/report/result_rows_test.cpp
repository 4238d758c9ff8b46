/*
 * Checks which calls run_results makes on a row sink, in what order and with what contents, for
 * plain sweeps, optimisations and a run that fails. Each input text is parsed into a model, a
 * calculator with hand-computable results is attached to its evaluator, and a sink turns every
 * call into one line of text. The tests compare the whole list of lines, so a missing, extra or
 * misplaced call fails just as a wrong number does.
 */
#include "report/result_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "expr/coil_calculator.h"
#include "report/columns.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;
using test_support::error_message;

// A stand-in for the inductance calculations: every coil function gives the
// coil's turns, so objectives and cells can be worked out by hand.
class TurnsCalculator : public CoilCalculator {
 public:
  explicit TurnsCalculator(Evaluator& evaluator) : evaluator_(evaluator) {}
  // The function asked for is ignored and only the first coil counts, so the argument list must
  // not be empty. The turns are evaluated anew on each call, which makes the result follow the
  // range values of the current combination.
  double coil_function(Function, const CallArguments& arguments) override {
    return evaluator_.evaluate(arguments.coils[0]->turns);
  }

 private:
  // Held by reference, so the evaluator must outlive this object.
  Evaluator& evaluator_;
};

// Writes down every call a sink gets, in order.
class RecordingSink : public RowSink {
 public:
  void begin_rows(const std::deque<Column>& columns) override {
    std::string line = "begin";
    for (const Column& column : columns) {
      line += std::string(" ") + column.heading;
      // The mark shows which columns carry the inductance printer, which the heading alone would
      // not tell.
      if (column.printer == CellPrinter::INDUCTANCE) line += "(H)";
    }
    calls.push_back(line);
  }
  void write_row(const ResultRow& row) override {
    calls.push_back("row" + cells(row));
  }
  void combination_scored(const ScoredCombination& combination) override {
    calls.push_back("scored " + std::to_string(combination.index) + " " +
                    number(combination.objective) + " at" +
                    values(combination));
  }
  void write_chosen_row(const ResultRow& row,
                        const ScoredCombination& chosen) override {
    calls.push_back("chosen " + std::to_string(chosen.index) + " " +
                    number(chosen.objective) + " at" + values(chosen) +
                    cells(row));
  }
  void end_rows() override { calls.push_back("end"); }

  std::vector<std::string> calls;

 private:
  static std::string number(double value) {
    // NaN is spelled out here because printf may write it with a sign, as "-nan", depending on the
    // platform and on how the value arose.
    if (std::isnan(value)) return "nan";
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 2.0 is recorded as "2".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  static std::string values(const ScoredCombination& combination) {
    std::string text;
    for (double value : combination.range_values) text += " " + number(value);
    return text;
  }
  static std::string cells(const ResultRow& row) {
    std::string text;
    // The brackets make padding visible: the value 1 in format "4.1" is recorded as "1=[ 1.0]".
    for (const ResultCell& cell : row.cells)
      text += " " + number(cell.value) + "=[" + cell.text + "]";
    return text;
  }
};

// Gives the sink's lines for one input. The calculator has to be attached before run_results,
// which evaluates the coil functions through it. When the run throws, the lines recorded so far
// are kept and the message follows as the last one.
std::vector<std::string> run(const std::string& input,
                             InductanceText style = InductanceText::BY_MAGNITUDE) {
  ParsedInput parsed(input);
  TurnsCalculator calculator(parsed.evaluator);
  parsed.evaluator.set_calculator(&calculator);
  RecordingSink sink;
  std::string error = error_message(
      [&] { run_results(parsed.model, parsed.evaluator, style, sink); });
  if (error != "no error") sink.calls.push_back("error " + error);
  return sink.calls;
}

// Leaves T undefined, so an input using this coil must define T itself.
constexpr char kCoil[] = "A { radius 0.1 height 0 turns T conductor 1 mm }\n";

TEST(ResultRowsTest, SinkSeesColumnsThenWholeRowsThenEnd) {
  const std::vector<std::string> expected = {
      "begin N",
      "row 1=[ 1.0]",
      "row 2=[ 2.0]",
      "end",
  };
  EXPECT_EQ(run(std::string("T = [from 1 to 2 step 1]\n") + kCoil +
                "SHOW T heading N format \"4.1\"\n"),
            expected);
}

// U works out as 4 - 1 = 3, 4 - 2 = 2 and 4 - 3 + 3 = 4, so index 1 wins. The sweep ends at T = 3,
// where U is 4; the chosen row's cell of 2 therefore proves that T was put back to 2 before the
// row was computed.
TEST(ResultRowsTest, OptimisationScoresEveryCombinationThenTheChosenRow) {
  // The objective is the turns T: 3, 1, 2 in sweep order; MINIMISE keeps the
  // second. The chosen row is computed at the restored range value.
  const std::string input =
      std::string("T = [from 1 to 3 step 1]\nU = 4 - T + (T = 3) * 3\n") +
      "A { radius 0.1 height 0 turns U conductor 1 mm }\n"
      "SHOW U heading U format \"4.1\"\nMINIMISE SELF(A)\n";
  const std::vector<std::string> expected = {
      "begin U",
      "scored 0 3 at 1",
      "scored 1 2 at 2",
      "scored 2 4 at 3",
      "chosen 1 2 at 2 2=[ 2.0]",
      "end",
  };
  EXPECT_EQ(run(input), expected);
}

// Ordered comparisons with NaN are false, so a NaN kept as the first best value could never be
// beaten by the 5 that follows it.
TEST(ResultRowsTest, FirstComparableValueIsBestAndTiesKeepTheFirst) {
  // Objective: NaN for T = 1, then 5, 5: the second combination is chosen.
  // (The objective may not name a range, so it reaches T through a coil.)
  const std::string through_coil =
      std::string("T = [from 1 to 3 step 1]\n") +
      "A { radius 0.1 height 0 turns (T = 1) ? 0/0 : 5 conductor 1 mm }\n"
      "SHOW T heading T format \"4.1\"\nMAXIMISE SELF(A)\n";
  const std::vector<std::string> expected = {
      "begin T",
      "scored 0 nan at 1",
      "scored 1 5 at 2",
      "scored 2 5 at 3",
      "chosen 1 5 at 2 2=[ 2.0]",
      "end",
  };
  EXPECT_EQ(run(through_coil), expected);
}

TEST(ResultRowsTest, FailingRowReachesNoSinkAndEndIsNotCalled) {
  // Turns 2, 1, 0: the third combination fails the coil check before its row.
  const std::string input =
      std::string("T = [from 1 to 3 step 1]\n") +
      "A { radius 0.1 height 0 turns 3 - T conductor 1 mm }\n"
      "SHOW T heading T format \"4.1\"\n";
  const std::vector<std::string> expected = {
      "begin T", "row 1=[ 1.0]", "row 2=[ 2.0]",
      "error A cannot have zero turns\n"};
  EXPECT_EQ(run(input), expected);
}

TEST(ResultRowsTest, InductanceTextFollowsTheStyleAndColumnsSayWhichHoldOne) {
  // The stand-in calculator makes SELF and RESISTANCE both 0.002.
  const char* input = "A { radius 0.1 height 0 turns 0.002 conductor 1 mm }\n";
  struct Case {
    InductanceText style;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {InductanceText::BY_MAGNITUDE,
       {"begin A.L(H) A.R", "row 0.002=[2000.00 uH] 0.002=[   0.00]", "end"}},
      {InductanceText::HENRIES,
       {"begin A.L(H) A.R", "row 0.002=[2.0000e-03] 0.002=[   0.00]", "end"}},
  };
  // The steps of run are repeated here because the default columns must be built between parsing
  // and running, as the input has no SHOW line. Parsing again for each case keeps one style's
  // columns out of the next.
  for (const Case& c : cases) {
    ParsedInput parsed(input);
    TurnsCalculator calculator(parsed.evaluator);
    parsed.evaluator.set_calculator(&calculator);
    build_default_columns(parsed.model, {true, false, false});
    RecordingSink sink;
    run_results(parsed.model, parsed.evaluator, c.style, sink);
    EXPECT_EQ(sink.calls, c.calls);
  }
}

}  // namespace
}  // namespace ulvo
