/*
 * Runs whole inputs through the statement reader and checks the model they produce or the message
 * they stop with. It covers the built-in symbols, definitions, UNITS, AMBIENT, the checks made
 * once the input has ended, and how a keyword is told from a name. An Input registers the
 * built-ins on construction, read() then consumes the text, and only after that do the tests look
 * at symbols, coils or values. Unlike a bare expression, an input needs at least one coil to be
 * accepted, so most rows include kCoil, which takes up one line of the count.
 */
#include "lang/statements.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

#include <sstream>
#include <string>

#include "expr/evaluator.h"
#include "model/error.h"

namespace ulvo {
namespace {

// A whole input read as the program reads it: built-ins first, then every
// statement. `read` returns the error message, or "no error".
struct Input {
  explicit Input(const std::string& text) : stream(text), lexer(stream) {
    define_builtins(model);
  }
  std::string read() {
    return test_support::error_message([&] { read_statements(lexer, model); });
  }
  // Evaluates against the model as it stands at the call, so a range value set beforehand takes
  // effect. The symbol is dereferenced unchecked: the name must have been defined, and callers
  // give it in the upper case in which names are stored.
  double value_of(const char* name) {
    Evaluator evaluator(model);
    return evaluator.evaluate(model.find_symbol(name)->expr);
  }

  Model model;
  // Has to be declared before lexer, which is constructed from it; members are initialised in
  // declaration order.
  std::istringstream stream;
  Lexer lexer;
};

// Every valid input needs a coil.
const std::string kCoil = "C1 { radius 0.1 height 0 turns 10 conductor 1 mm }\n";

TEST(Statements, BuiltinsAreSAndPiInThatOrder) {
  Model model;
  define_builtins(model);
  // The built-ins occupy indexes 0 and 1, so the first definition of an input lands at index 2,
  // which the next test relies on.
  ASSERT_EQ(model.symbols.size(), 2u);
  const Symbol& s = model.symbols[0];
  const Symbol& pi = model.symbols[1];
  EXPECT_STREQ(s.name, "S");
  EXPECT_STREQ(pi.name, "PI");
  ASSERT_NE(s.expr, nullptr);
  EXPECT_EQ(s.expr->kind, NODE_CONST);
  EXPECT_EQ(s.expr->next, nullptr);
  EXPECT_EQ(s.expr->payload.number, 0.0);
  // The cell is the number inside S's own constant node. Writing through it changes what each
  // expression referring to S yields, without touching the symbol table, and a replaced node would
  // leave the pointer behind.
  EXPECT_EQ(model.s_value_cell, &s.expr->payload.number);
  EXPECT_TRUE(model.is_s_node(s.expr));
  EXPECT_FALSE(model.is_s_node(pi.expr));
  ASSERT_NE(pi.expr, nullptr);
  EXPECT_EQ(pi.expr->kind, NODE_CONST);
  EXPECT_EQ(pi.expr->payload.number, 3.141592653589793);
  // What the calculations write through the cell is what S evaluates to.
  model.set_s(0.625);
  Evaluator evaluator(model);
  EXPECT_EQ(evaluator.evaluate(s.expr), 0.625);
  EXPECT_EQ(model.default_unit.factor, 1.0);
  EXPECT_STREQ(model.default_unit.label, "m");
}

TEST(Statements, DefinitionsNameTheirExpressions) {
  Input run("X = 2\ny = X*3 ; names are upper-cased\nZ =\n  Y + [from 1 to 2 step 1]\n" +
          kCoil);
  EXPECT_EQ(run.read(), "no error");
  ASSERT_EQ(run.model.symbols.size(), 5u);
  EXPECT_STREQ(run.model.symbols[2].name, "X");
  EXPECT_STREQ(run.model.symbols[3].name, "Y");
  EXPECT_STREQ(run.model.symbols[4].name, "Z");
  EXPECT_EQ(run.value_of("Y"), 6);
  // Y is 2 * 3 = 6, so with the range set to 2 the value of Z is 6 + 2 = 8. Z is worked out from
  // the range's current value, not from one fixed when it was read.
  run.model.set_range_value(run.model.ranges[0], 2);
  EXPECT_EQ(run.value_of("Z"), 8);
}

TEST(Statements, ErrorsOfTheStatementLoop) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      // A duplicate definition carries neither a line number nor a break.
      {"X = 1\nX = 2\n" + kCoil, "duplicate definition of X"},
      {"S = 1\n" + kCoil, "duplicate definition of S"},
      {"pi = 3\n" + kCoil, "duplicate definition of PI"},
      {"a = 1\nb = 2\nA = 2\n" + kCoil, "duplicate definition of A"},
      // Found before the second expression is read.
      {"X = 1\nX = nothing_defined\n" + kCoil, "duplicate definition of X"},
      // A definition cannot use itself, nor one written after it.
      {"X = X + 1\n" + kCoil, "input file, line 1: undefined symbol [X]\n"},
      {"Y = 1 +\n x\nX = 1\n" + kCoil, "input file, line 2: undefined symbol [X]\n"},
      {"UNITS MM\n" + kCoil, "input file, line 1: length unit not recognised\n"},
      {"UNITS INCH\n" + kCoil, "input file, line 1: length unit not recognised\n"},
      {"UNITS METRESX\n" + kCoil, "input file, line 1: length unit not recognised\n"},
      {"UNITS\n", "input file, line 1: length unit not recognised\n"},
      {kCoil + "2 = 3\n", "input file, line 2: unrecognised statement\n"},
      {kCoil + "X 1\n", "input file, line 2: unrecognised statement\n"},
      {kCoil + "X\n\n+ 1\n", "input file, line 4: unrecognised statement\n"},
      {kCoil + "_X = 1\n", "input file, line 2: unrecognised statement\n"},
      // A definition takes no unit: the unit word starts the next statement.
      {kCoil + "R = 0.1 mm\n", "input file, line 2: unrecognised statement\n"},
      // The checks at the end of the input give the last line's number.
      {"", "input file, line 0: no coils defined\n"},
      {"; nothing but comments\n\n   \n", "input file, line 3: no coils defined\n"},
      {"X = 1", "input file, line 1: no coils defined\n"},
      {kCoil + "PROFILE C1 FROM C1\nX = [from 1 to 2 step 1]\n\n; end\n",
       "input file, line 5: cannot have ranges when profiling\n"},
      // A range counts even when nothing uses it, and wherever it is written.
      {"X = [from 1 to 2 step 1]\n" + kCoil + "PROFILE C1 FROM C1",
       "input file, line 3: cannot have ranges when profiling\n"},
      {kCoil + "PROFILE C1 FROM C1\nSHOW [from 1 to 2 step 1] AS R\n",
       "input file, line 3: cannot have ranges when profiling\n"},
      {kCoil + "X = 1 y = 2 z = x+y\n", "no error"},
      {kCoil + "PROFILE C1 FROM C1\n", "no error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input run(c.text);
    EXPECT_EQ(run.read(), c.message);
  }
}

TEST(Statements, UnitsSetTheDefaultUnitOfLaterLengths) {
  constexpr double kInch = 0.0254000508001016;
  struct Case {
    const char* text;
    double factor;
    const char* label;
  };
  // The unit words match in any case, and a line break may stand before them. With two UNITS
  // statements the later one holds.
  const Case cases[] = {
      {"UNITS METRES", 1.0, "m"},
      {"units meters", 1.0, "m"},
      {"Units Metric", 1.0, "m"},
      {"UNITS INCHES", kInch, "\""},
      {"units inches", kInch, "\""},
      {"UNITS\n  INCHES", kInch, "\""},
      {"UNITS INCHES UNITS METRES", 1.0, "m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The coil follows because an input without one is an error. The brackets are needed: c.text
    // and "\n" are both character pointers and cannot be added, whereas "\n" + kCoil is a
    // std::string.
    Input run(c.text + ("\n" + kCoil));
    ASSERT_EQ(run.read(), "no error");
    EXPECT_EQ(run.model.default_unit.factor, c.factor);
    EXPECT_STREQ(run.model.default_unit.label, c.label);
  }
  // Makes sure the constant is distinguishable from 0.0254 as a double, so the exact comparisons
  // above do tell the two apart.
  EXPECT_NE(kInch, 0.0254);

  // Each length keeps the unit that was in force when it was read.
  Input run("C1 { radius 2 height 0 turns 1 conductor 1 mm }\n"
          "UNITS INCHES\n"
          "C2 { radius 2 height 0 turns 1 conductor 1 mm }\n"
          "UNITS METRIC\n"
          "C3 { radius 2 height 0 turns 1 conductor 1 mm }\n");
  ASSERT_EQ(run.read(), "no error");
  Evaluator evaluator(run.model);
  EXPECT_EQ(evaluator.evaluate_length(run.model.coils[0].radius1), 2.0);
  EXPECT_EQ(evaluator.evaluate_length(run.model.coils[1].radius1), 2 * kInch);
  EXPECT_EQ(evaluator.evaluate_length(run.model.coils[2].radius1), 2.0);
  // A written unit takes precedence over the default: 1 mm stays 0.001 m although INCHES was in
  // force.
  EXPECT_EQ(evaluator.evaluate_length(run.model.coils[1].conductor), 0.001);
}

TEST(Statements, TheLastAmbientCounts) {
  // The second AMBIENT replaces the first and may use T, defined just before it: 30 + 5 = 35.
  Input run("AMBIENT 20\n" + kCoil + "T = 5\nAMBIENT 30 + T\n");
  ASSERT_EQ(run.read(), "no error");
  ASSERT_NE(run.model.ambient_expr, nullptr);
  Evaluator evaluator(run.model);
  EXPECT_EQ(evaluator.evaluate(run.model.ambient_expr), 35);

  // Without the statement the pointer stays null, so code that uses the ambient expression has to
  // allow for that.
  Input without(kCoil);
  ASSERT_EQ(without.read(), "no error");
  EXPECT_EQ(without.model.ambient_expr, nullptr);
}

TEST(Statements, AKeywordStatementWinsOverADefinitionOfThatName) {
  struct Case {
    std::string text;
    std::string message;
  };
  // What decides is the character after the word. A blank or "{" ends a keyword, so "ambient = 1"
  // is read as AMBIENT followed by the faulty expression "= 1". "=" is no such delimiter, so
  // "AMBIENT=3" defines a symbol.
  const Case cases[] = {
      {kCoil + "SHOW = 1\n", "input file, line 2: not a valid expression\n"},
      {kCoil + "ambient = 1\n", "input file, line 2: not a valid expression\n"},
      {kCoil + "units = 1\n", "input file, line 2: length unit not recognised\n"},
      {kCoil + "UNITS{ radius 1 }\n", "input file, line 2: length unit not recognised\n"},
      {kCoil + "Field { radius 1 }\n",
       "input file, line 2: expecting coil name after FIELD\n"},
      {kCoil + "PROFILE = 1\n",
       "input file, line 2: expecting coil name after PROFILE\n"},
      {kCoil + "MINIMISE = 1\n", "input file, line 2: not a valid expression\n"},
      // Not followed by a delimiter, the same words are names.
      {kCoil + "SHOWN = 1\n", "no error"},
      {kCoil + "AMBIENT=3\n", "no error"},
      {kCoil + "UNITS_2 = 3\n", "no error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Input run(c.text);
    EXPECT_EQ(run.read(), c.message);
  }
  // "no error" alone would not show which way the text was taken; the null ambient expression and
  // the symbol's value of 3 do.
  Input run(kCoil + "AMBIENT=3\n");
  ASSERT_EQ(run.read(), "no error");
  EXPECT_EQ(run.model.ambient_expr, nullptr);
  EXPECT_EQ(run.value_of("AMBIENT"), 3);
}

TEST(Statements, StatementsNeedNoSeparator) {
  // Six statements on one line. Each ends where the next word cannot continue it: the 1 of X
  // before C1, the heading x before UNITS, the 2 of Y before AMBIENT.
  Input run("X = 1 C1 { radius X height 0 turns 10 conductor 1 mm } SHOW X AS x "
          "UNITS INCHES Y = 2 AMBIENT Y");
  ASSERT_EQ(run.read(), "no error");
  EXPECT_EQ(run.model.coils.size(), 1u);
  EXPECT_EQ(run.model.columns.size(), 1u);
  EXPECT_STREQ(run.model.default_unit.label, "\"");
  EXPECT_EQ(run.value_of("Y"), 2);
  EXPECT_NE(run.model.ambient_expr, nullptr);
}

}  // namespace
}  // namespace ulvo
