/*
 * Feeds short pieces of input text through the statement reader and checks what SHOW, PROFILE,
 * FIELD, MAXIMISE and MINIMISE leave in the model, or the exact error they stop with. Most tests
 * are tables: a row becomes an Input, which puts two coil definitions ahead of the text, registers
 * the built-ins and then reads to the end or to the first error. Tests of accepted input go on to
 * look at the model's columns, coil pointers and expressions; the error tables compare the whole
 * message, line number included. Only the first test bypasses the reader and fills a Column by
 * hand.
 */
#include "lang/report_statements.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

#include <sstream>
#include <string>

#include "expr/evaluator.h"
#include "expr/expression_text.h"
#include "lang/statements.h"
#include "model/error.h"

namespace ulvo {
namespace {

// Two coils on lines 1 and 2; the statement under test starts on line 3.
const std::string kCoils =
    "C1 { radius 0.1 height 0 turns 10 conductor 1 mm }\n"
    "C2 { radius 0.2 height 0.1 turns 5 conductor 1 mm }\n";

struct Input {
  explicit Input(const std::string& text) : stream(kCoils + text), lexer(stream) {
    define_builtins(model);
  }
  // Turns the outcome into a string: the message of the error that stopped the reading, or "no
  // error". A row can therefore hold either outcome in the same field. It uses up the stream, so
  // each Input is read once.
  std::string read() {
    return test_support::error_message([&] { read_statements(lexer, model); });
  }
  Model model;
  // Must stay above lexer: members are initialised in the order of their declaration, and the
  // lexer is built on this stream.
  std::istringstream stream;
  Lexer lexer;
};

// Builds the complete message, with the position in front and the line break at the end. Since the
// tests compare for equality, a right message on a wrong line fails too.
std::string error_on(int line, const std::string& text) {
  return "input file, line " + std::to_string(line) + ": " + text + "\n";
}

TEST(ReportStatements, ColumnWidthFromFormatAndHeading) {
  struct Case {
    const char* format;
    const char* heading;
    bool inductance;
    int width;
  };
  // The width is the larger of the heading's length and the format's width, which is the number
  // before the point plus the length of the suffix. "7.3 mm" gives 7 + 3 = 10 and "9.0 ohm" gives
  // 9 + 4 = 13, while "twelve chars" lifts either of the first two formats to 12. With the
  // inductance printer the format's width is replaced by 10, so "12.3" does not count there.
  const Case cases[] = {
      {"7.3", "", false, 7},
      {"7.3 mm", "", false, 10},
      {"7.3", "twelve chars", false, 12},
      {"7.3 mm", "twelve chars", false, 12},
      {"7.3", "seven..", false, 7},
      {"0.3", "", false, 0},
      {"0.3", "AB", false, 2},
      {"9.0 ohm", "", false, 13},
      {"", "", true, 10},
      {"12.3", "L", true, 10},
      {"", "twelve chars", true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " / " + c.heading);
    // Filled directly, because SHOW would turn down the empty headings and, without the inductance
    // printer, the empty format.
    Column column;
    copy_text(column.format, kFormatCapacity, c.format);
    copy_text(column.heading, kHeadingCapacity, c.heading);
    if (c.inductance) column.printer = CellPrinter::INDUCTANCE;
    EXPECT_EQ(column_width(column), c.width);
  }
}

TEST(ReportStatements, ShowMakesAColumn) {
  struct Case {
    const char* text;
    const char* heading;
    const char* format;
    bool inductance;
    int width;
  };
  // An unquoted heading is upper-cased and a quoted one keeps its case. Where a clause is repeated
  // the last one holds, and after an empty quoted heading a following word is still accepted as
  // the heading. The default format is "7.3". Widths follow from the final heading and format:
  // "5.2 mm" gives 5 + 3 = 8, and "0.3" under ABCD gives 4 because the heading is all there is to
  // measure.
  const Case cases[] = {
      {"SHOW 1 HEADING x", "X", "7.3", false, 7},
      {"show 1 as volts", "VOLTS", "7.3", false, 7},
      {"SHOW 1 HEADING \"Mixed case h\"", "Mixed case h", "7.3", false, 12},
      {"SHOW 1 HEADING \"\" abc", "ABC", "7.3", false, 7},
      {"SHOW 1 HEADING a HEADING \"b\"", "b", "7.3", false, 7},
      {"SHOW 1 AS \"first\" AS second", "SECOND", "7.3", false, 7},
      {"SHOW 1 FORMAT \"5.2 mm\" HEADING r", "R", "5.2 mm", false, 8},
      {"SHOW 1 WITH \"7.3 mm\" AS abcdefghijkl", "ABCDEFGHIJKL", "7.3 mm", false, 12},
      {"SHOW 1 FORMAT \"0.3\" AS ABCD", "ABCD", "0.3", false, 4},
      {"SHOW 1 FORMAT \"1.1\" FORMAT \"3.2\" AS q", "Q", "3.2", false, 3},
      {"SHOW 1 FORMAT INDUCTANCE AS L", "L", "", true, 10},
      {"SHOW 1 with inductance as \"a longer heading\"", "a longer heading", "",
       true, 16},
      // The inductance printer stays, and the format is then not checked.
      {"SHOW 1 FORMAT INDUCTANCE FORMAT \"12.3\" AS L", "L", "12.3", true, 10},
      {"SHOW 1 FORMAT \"12.3\" FORMAT INDUCTANCE AS L", "L", "12.3", true, 10},
      // Clauses may stand on later lines.
      {"SHOW 1\n  ; the heading\n  HEADING\n  h", "H", "7.3", false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input input(c.text);
    // These two are ASSERTs because the lines below index the column list, which would be out of
    // range after a failed read. A failure here ends the test, so later rows are not tried.
    ASSERT_EQ(input.read(), "no error");
    ASSERT_EQ(input.model.columns.size(), 1u);
    const Column& column = input.model.columns[0];
    EXPECT_STREQ(column.heading, c.heading);
    EXPECT_STREQ(column.format, c.format);
    EXPECT_EQ(column.printer == CellPrinter::INDUCTANCE, c.inductance);
    EXPECT_EQ(column.width, c.width);
    // The expression is the constant 1 in each row, which shows that the clause words after it
    // were not taken into the expression.
    EXPECT_EQ(expression_text(column.expr), "1");
  }
  // The second SHOW ends the clauses of the first without any separator. The expected texts are in
  // postfix order: operands first, then the operator or function.
  Input input("SHOW SELF(C1) AS L1 SHOW 2*PI AS TWO_PI");
  ASSERT_EQ(input.read(), "no error");
  ASSERT_EQ(input.model.columns.size(), 2u);
  EXPECT_EQ(expression_text(input.model.columns[0].expr), "coil:C1 SELF");
  EXPECT_EQ(expression_text(input.model.columns[1].expr), "2 PI *");
}

// FORMAT SI: the figures (4 unless written), the unit of the function the
// expression calls, and the width of the longest cell (a sign, the
// mantissa, a blank, the prefix, the unit) or of the heading.
TEST(ReportStatements, ShowWithSiPrinter) {
  struct Case {
    const char* text;
    CellPrinter printer;
    int figures;
    const char* unit;
    int width;
  };
  constexpr CellPrinter kSi = CellPrinter::SI;
  // The sums in the width column follow the parts of the cell: sign, mantissa with its point,
  // blank and prefix, unit. Four figures and "H" give 1 + 5 + 2 + 1 = 9. One figure still needs
  // three digits, as in "-100", hence 1 + 3 + 2. "self-resonance" has 14 characters and beats its
  // cell's 1 + 5 + 2 + 2 = 10. The unit is also found through definitions, as L2 = L1 = SELF(C1)
  // shows.
  const Case cases[] = {
      {"SHOW SELF(C1) AS L FORMAT SI", kSi, 4, "H", 1 + 5 + 2 + 1},
      {"SHOW RESISTANCE(C1) AS R WITH si 6", kSi, 6, "ohm", 1 + 7 + 2 + 3},
      {"SHOW COUPLING(C1, C2) AS k FORMAT SI 1", kSi, 1, "", 1 + 3 + 2},
      {"SHOW LENGTH(C1) AS w FORMAT SI 9", kSi, 9, "m", 1 + 10 + 2 + 1},
      {"SHOW MUTUAL(C1, C2) AS M FORMAT SI\n 3", kSi, 3, "H", 1 + 4 + 2 + 1},
      {"SHOW RESONANCE(C1) AS \"self-resonance\" FORMAT SI", kSi, 4, "Hz", 14},
      {"SHOW BR(C1, 0, 0.1) AS Br FORMAT SI", kSi, 4, "T/A", 1 + 5 + 2 + 3},
      // A unit only where the value is the function's own.
      {"SHOW SELF(C1) * 2 AS L FORMAT SI", kSi, 4, "", 1 + 5 + 2},
      {"SHOW SQRT(SELF(C1)) AS L FORMAT SI", kSi, 4, "", 1 + 5 + 2},
      {"L1 = SELF(C1) L2 = L1 SHOW L2 AS L FORMAT SI", kSi, 4, "H", 1 + 5 + 2 + 1},
      // The later printer word wins; a quoted format takes neither away.
      {"SHOW SELF(C1) AS L FORMAT INDUCTANCE FORMAT SI", kSi, 4, "H", 9},
      {"SHOW SELF(C1) AS L FORMAT SI 2 FORMAT INDUCTANCE", CellPrinter::INDUCTANCE, 2, "H",
       10},
      {"SHOW SELF(C1) AS L FORMAT SI FORMAT \"12.3\"", kSi, 4, "H", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input input(c.text);
    ASSERT_EQ(input.read(), "no error");
    ASSERT_EQ(input.model.columns.size(), 1u);
    const Column& column = input.model.columns[0];
    EXPECT_EQ(column.printer, c.printer);
    // The figures are kept apart from the printer: after SI 2 followed by INDUCTANCE the column
    // still holds 2, although the inductance printer decides the width of 10.
    EXPECT_EQ(column.significant_figures, c.figures);
    EXPECT_STREQ(column.unit, c.unit);
    EXPECT_EQ(column.width, c.width);
  }
}

TEST(ReportStatements, ShowErrors) {
  struct Case {
    std::string text;
    std::string message;
  };
  // One character past the limit of 99, not counting the quotes. The row with 99 characters must
  // pass, so the two together fix the boundary.
  const std::string long_heading = "\"" + std::string(100, 'h') + "\"";
  // 3 + 47 = 50 characters between the quotes, one too many; the row with 46 blanks makes 49 and
  // passes.
  const std::string long_format = "\"7.3" + std::string(47, ' ') + "\"";
  // A keyword has to be followed by a delimiter, so HEADING"x" and SI5 are not recognised and give
  // the "missing" messages. The digit count of SI must be a whole number from 1 to 9: 5.0 and 4x
  // are refused, and forty nines must end in the same message although they fit no integer type.
  // An unquoted heading is read as a name, so its limit is reported as one on names.
  const Case cases[] = {
      {"SHOW 1", error_on(3, "missing heading")},
      {"SHOW 1 HEADING", error_on(3, "missing heading")},
      {"SHOW 1 HEADING \"\"", error_on(3, "missing heading")},
      {"SHOW 1 HEADING \"\" 2", error_on(3, "missing heading")},
      {"SHOW 1 HEADING\"x\"", error_on(3, "missing heading")},
      // Without a heading the statement looks ahead for clauses first.
      {"SHOW 1\n\n\nC3 { radius 1 height 0 turns 1 conductor 1 }",
       error_on(6, "missing heading")},
      {"SHOW 1 AS x FORMAT \"12.3\"", error_on(3, "invalid format specifier")},
      {"SHOW 1 AS x FORMAT \"7\"", error_on(3, "invalid format specifier")},
      {"SHOW 1 AS x FORMAT \"7.\"", error_on(3, "invalid format specifier")},
      {"SHOW 1 AS x FORMAT \"7,3\"", error_on(3, "invalid format specifier")},
      {"SHOW 1 AS x FORMAT \"x.3\"", error_on(3, "invalid format specifier")},
      {"SHOW 1 AS x FORMAT \"7.x\"", error_on(3, "invalid format specifier")},
      {"SHOW 1 AS x FORMAT \" 7.3\"", error_on(3, "invalid format specifier")},
      {"SHOW 1 FORMAT AS x", error_on(3, "missing format")},
      {"SHOW 1 FORMAT \"\" AS x", error_on(3, "missing format")},
      {"SHOW 1 AS x FORMAT", error_on(3, "missing format")},
      {"SHOW 1 AS x FORMAT SI5", error_on(3, "missing format")},
      {"SHOW 1 AS x FORMAT SI 0", error_on(3, "SI takes 1 to 9 significant figures")},
      {"SHOW 1 AS x FORMAT SI 10", error_on(3, "SI takes 1 to 9 significant figures")},
      {"SHOW 1 AS x FORMAT SI 5.0", error_on(3, "SI takes 1 to 9 significant figures")},
      {"SHOW 1 AS x FORMAT SI 4x", error_on(3, "SI takes 1 to 9 significant figures")},
      {"SHOW 1 AS x FORMAT SI " + std::string(40, '9'),
       error_on(3, "SI takes 1 to 9 significant figures")},
      {"SHOW 1 AS " + long_heading, error_on(3, "heading longer than 99 characters")},
      {"SHOW 1 AS \"" + std::string(99, 'h') + "\"", "no error"},
      {"SHOW 1 AS x FORMAT " + long_format, error_on(3, "format longer than 49 characters")},
      {"SHOW 1 AS x FORMAT \"7.3" + std::string(46, ' ') + "\"", "no error"},
      {"SHOW 1 AS " + std::string(100, 'h'), error_on(3, "name longer than 99 characters")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input input(c.text);
    EXPECT_EQ(input.read(), c.message);
  }
}

TEST(ReportStatements, ProfileNamesTwoCoils) {
  struct Case {
    const char* text;
    int coil, from;  // indexes in the coil list
  };
  // The coils of kCoils have index 0 for C1 and 1 for C2. The last row shows that a coil may be
  // profiled from itself, with the clause spread over several lines.
  const Case cases[] = {
      {"PROFILE C1 FROM C2", 0, 1},
      {"profile c2 from c1", 1, 0},
      {"PROFILE C1\n FROM\n C1", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input input(c.text);
    ASSERT_EQ(input.read(), "no error");
    // Compared by address: the model has to point at the coil in its own list, so a copy with the
    // same name would fail.
    EXPECT_EQ(input.model.profile_coil, &input.model.coils[c.coil]);
    EXPECT_EQ(input.model.profile_from_coil, &input.model.coils[c.from]);
  }
}

TEST(ReportStatements, FieldNamesACoilAndOptionallyItsArea) {
  // This is 1/39.37, not 0.0254, and the foot used below is 12 times it. The lengths are compared
  // exactly, so the rounder value would fail.
  constexpr double kInch = 0.0254000508001016;
  struct Case {
    const char* text;
    double over[3];  // metres; none when the first is 0
  };
  const Case cases[] = {
      {"FIELD C2", {0, 0, 0}},
      {"FIELD C2 OVER 0.5, 0.1, 0.3", {0.5, 0.1, 0.3}},
      {"FIELD C2 OVER 0.5 0.1 0.3", {0.5, 0.1, 0.3}},
      {"FIELD C2 OVER 0.5, -0.2, 0.3", {0.5, -0.2, 0.3}},
      // Without commas a sign after a blank continues the length before it.
      {"FIELD C2 OVER 0.5 -0.2 0.3 0.4", {0.5 - 0.2, 0.3, 0.4}},
      {"FIELD C2 OVER 10 mm , 2 inch 1'", {10 * 0.001, 2 * kInch, 1 * 0.3048006096012192}},
      {"UNITS INCHES FIELD C2 OVER 1, 2, 3", {1 * kInch, 2 * kInch, 3 * kInch}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input input(c.text);
    ASSERT_EQ(input.read(), "no error");
    Model& model = input.model;
    // C2 is named in each row, hence the fixed index 1.
    EXPECT_EQ(model.field_coil, &model.coils[1]);
    Evaluator evaluator(model);
    for (int i = 0; i < 3; ++i) {
      // A first value of 0 marks a row without OVER, for which all three pointers have to stay
      // null. A row with a real first length of 0 could not be expressed in this table.
      if (c.over[0] == 0) {
        EXPECT_EQ(model.field_over[i], nullptr);
      } else {
        ASSERT_NE(model.field_over[i], nullptr);
        // Even a length written without a unit has a unit node at its top, which carries the
        // default unit in force when it was read.
        EXPECT_EQ(model.field_over[i]->kind, NODE_UNIT);
        // Exact equality works because the table computes its values with the same operations, for
        // example 0.5 - 0.2 instead of a written 0.3, which may differ in the last bit.
        EXPECT_EQ(evaluator.evaluate_length(model.field_over[i]), c.over[i]);
      }
    }
  }
}

TEST(ReportStatements, ProfileAndFieldErrorsInTheirOrder) {
  struct Case {
    const char* text;
    std::string message;
  };
  // Several rows hold two mistakes and fix which is reported first. A second PROFILE is refused
  // before its coil name is looked for, and an unknown first coil is reported before a missing
  // FROM. Names appear in the message upper-cased. In "0.5 -0.2 0.3" the first two figures join
  // into one length, so only two lengths are found and the third is missing.
  const Case cases[] = {
      {"PROFILE C1 FROM C2 PROFILE C1 FROM C2",
       error_on(3, "cannot have more than one profile statement")},
      {"PROFILE C1 FROM C2 PROFILE", error_on(3, "cannot have more than one profile statement")},
      {"PROFILE", error_on(3, "expecting coil name after PROFILE")},
      {"PROFILE 1 FROM C1", error_on(3, "expecting coil name after PROFILE")},
      {"PROFILE zz FROM C1", error_on(3, "undefined coil [ZZ] for profiling")},
      {"PROFILE zz", error_on(3, "undefined coil [ZZ] for profiling")},
      {"PROFILE C1 C2", error_on(3, "expecting FROM in profile")},
      {"PROFILE C1 FROMC2", error_on(3, "expecting FROM in profile")},
      {"PROFILE C1 FROM", error_on(3, "expecting coil name after FROM")},
      {"PROFILE C1 FROM\n\n", error_on(4, "expecting coil name after FROM")},
      {"PROFILE C1 FROM q", error_on(3, "undefined coil [Q] for profiling")},
      {"FIELD C1 FIELD C2", error_on(3, "cannot have more than one field statement")},
      {"FIELD", error_on(3, "expecting coil name after FIELD")},
      {"FIELD c3", error_on(3, "undefined coil [C3] for field plot")},
      {"FIELD C1 OVER 0.5 -0.2 0.3", error_on(3, "not a valid expression")},
      {"FIELD C1 OVER 0.5, 0.2", error_on(3, "not a valid expression")},
      // "," is no delimiter: "mm," is not a suffix, and MM is then read as
      // the start of the second length.
      {"FIELD C1 OVER 10 mm, 2 mm, 3 mm", error_on(3, "undefined symbol [MM]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input input(c.text);
    EXPECT_EQ(input.read(), c.message);
  }
}

TEST(ReportStatements, OptimisationChecksInTheirOrder) {
  // R3 is a coil whose radius is swept; it is written on line 3.
  const std::string swept =
      "R3 { radius [from 0.1 to 0.2 step 0.05] height 0 turns 10 conductor 1 mm }\n";
  struct Case {
    std::string text;
    std::string message;
  };
  // MAXIMISE and MINIMISE share one allowance: either of them after the other is refused. S and
  // ranges are found through definitions too, as with P and X. The check for S comes first, since
  // S * [from 1 to 2 step 1] breaks both rules and is reported for S.
  const Case cases[] = {
      {swept + "MAXIMISE SELF(R3)", "no error"},
      {swept + "minimise MUTUAL(R3, C1) / SELF(C1)", "no error"},
      {swept + "MAXIMISE SELF(R3) MAXIMISE SELF(C1)",
       error_on(4, "cannot have more than one optimisation")},
      {swept + "MAXIMISE SELF(R3) MINIMISE SELF(C1)",
       error_on(4, "cannot have more than one optimisation")},
      {swept + "MINIMISE SELF(R3) MINIMISE SELF(C1)",
       error_on(4, "cannot have more than one optimisation")},
      {swept + "MAXIMISE S", error_on(4, "expression cannot involve S")},
      {swept + "P = S*2\nMAXIMISE SELF(R3) + P", error_on(5, "expression cannot involve S")},
      {"MAXIMISE S * [from 1 to 2 step 1]", error_on(3, "expression cannot involve S")},
      {swept + "MAXIMISE [from 1 to 2 step 1]",
       error_on(4, "optimisation contains meaningless range")},
      {swept + "X = [from 1 to 2 step 1]\nMAXIMISE X*SELF(R3)",
       error_on(5, "optimisation contains meaningless range")},
      {"MAXIMISE SELF(C1)", error_on(3, "needs a range of parameters for optimisation")},
      // The range must come before the statement; the error is found after
      // the expression, whose end is only known on the next line.
      {"MAXIMISE SELF(C1)\n" + swept,
       error_on(4, "needs a range of parameters for optimisation")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input input(c.text);
    EXPECT_EQ(input.read(), c.message);
  }
  // Coil references count for neither S nor the ranges, whatever the
  // coil's parameters depend on.
  Input input("W { radius S*0.1 height 0 turns 10 conductor 1 mm }\n" + swept +
              "MINIMISE SELF(W) - SELF(R3)");
  // W depends on S through its radius and R3 on a range, yet the statement is accepted, because S
  // and the range stand in the coils and not in the expression itself.
  ASSERT_EQ(input.read(), "no error");
  // The two kinds are stored in separate pointers, so MINIMISE must leave the other one null.
  EXPECT_EQ(input.model.maximise_expr, nullptr);
  EXPECT_EQ(expression_text(input.model.minimise_expr),
            "coil:W SELF coil:R3 SELF -");
}

}  // namespace
}  // namespace ulvo
