/*
 * Checks how the text of a coil statement becomes a Coil in the model, and which message comes
 * back when the text is not acceptable. Most tests put a text into an Input, call read once, then
 * compare the returned message and look at the coils the model holds. Expressions are compared in
 * two ways: by pointer, to tell one shared expression from two separate ones, and by
 * expression_text, to see what was parsed. The handler coil_statement and the function
 * derive_short_name are also called directly, where the result of a whole read would not show the
 * detail under test.
 */
#include "lang/coil_statement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

#include "expr/evaluator.h"
#include "expr/expression_text.h"
#include "lang/statements.h"
#include "model/error.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;

// Holds what one reading needs: a model with the builtins already defined, the text as a stream,
// and a lexer on that stream. Members are initialised in the order of their declaration, so stream
// must stay declared before lexer, which is constructed from it.
struct Input {
  explicit Input(const std::string& text) : stream(text), lexer(stream) {
    define_builtins(model);
  }
  // Reads all the statements and turns the outcome into a string, so that success ("no error") and
  // failure can be compared in the same way.
  std::string read() {
    return error_message([&] { read_statements(lexer, model); });
  }
  Model model;
  std::istringstream stream;
  Lexer lexer;
};

TEST(CoilStatement, ACompleteCoil) {
  Input input("c1 { radius 0.1 height 0 turns 10 conductor 1 mm }");
  // An ASSERT rather than an EXPECT: it ends the test on failure, so coils[0] is not reached when
  // the reading did not succeed.
  ASSERT_EQ(input.read(), "no error");
  ASSERT_EQ(input.model.coils.size(), 1u);
  const Coil& coil = input.model.coils[0];
  EXPECT_STREQ(coil.name, "C1");
  EXPECT_STREQ(coil.short_name, "C1");
  // The shorthands store one expression in both fields.
  EXPECT_EQ(coil.radius1, coil.radius2);
  // Compares pointers, not values: "height 0" must give both fields the same node.
  EXPECT_EQ(coil.height1, coil.height2);
  // The current is the one parameter this statement leaves out, and its absence is not an error;
  // the field stays null.
  EXPECT_EQ(coil.current, nullptr);
  // A length written without a unit gets metres. The number is printed with 17 significant digits,
  // which shows the double nearest to 0.1 as 0.10000000000000001.
  EXPECT_EQ(expression_text(coil.radius1), "unit:m 0.10000000000000001");
  EXPECT_EQ(expression_text(coil.height1), "unit:m 0");
  EXPECT_EQ(expression_text(coil.turns), "10");
  EXPECT_EQ(expression_text(coil.conductor), "unit:mm 1");
}

TEST(CoilStatement, ParametersInAnyOrderCaseAndLayout) {
  Input input(
      "X = 0.2\n"
      "Coil_2 {\n"
      "  CONDUCTOR 22 AWG ; comments between parameters\n"
      "  turns 4*5\n"
      "  ; a line of its own\n"
      "  Height1 0 height2 X\n"
      "  radius1 0.1 radius2(0.1)\n"
      "  current S*2\n"
      "}\n");
  ASSERT_EQ(input.read(), "no error");
  const Coil& coil = input.model.coils[0];
  EXPECT_STREQ(coil.name, "COIL_2");
  // Written twice, the radii are two expressions even with equal texts.
  EXPECT_NE(coil.radius1, coil.radius2);
  // The parentheses around 0.1 leave no trace in the text; they only separate the keyword from its
  // expression.
  EXPECT_EQ(expression_text(coil.radius2), "unit:m 0.10000000000000001");
  EXPECT_NE(coil.height1, coil.height2);
  // A definition is kept as a reference by name, so the text shows X and not its value 0.2.
  EXPECT_EQ(expression_text(coil.height2), "unit:m X");
  // The text puts operators after their operands and nothing is folded: 4*5 stays "4 5 *" and does
  // not become 20.
  EXPECT_EQ(expression_text(coil.turns), "4 5 *");
  EXPECT_EQ(expression_text(coil.conductor), "unit:awg 22");
  EXPECT_EQ(expression_text(coil.current), "S 2 *");
}

TEST(CoilStatement, ALaterParameterReplacesTheFieldsItSets) {
  Input input("C1 { radius 0.1 height 0 turns 10 conductor 1 mm radius1 0.3 "
              "turns 20 }");
  ASSERT_EQ(input.read(), "no error");
  const Coil& coil = input.model.coils[0];
  // The shorthand radius first sets both fields to one expression. The later radius1 then replaces
  // only its own field, so radius2 keeps 0.1 and the two pointers part.
  EXPECT_NE(coil.radius1, coil.radius2);
  EXPECT_EQ(expression_text(coil.radius1), "unit:m 0.29999999999999999");
  EXPECT_EQ(expression_text(coil.radius2), "unit:m 0.10000000000000001");
  EXPECT_EQ(expression_text(coil.turns), "20");
}

TEST(CoilStatement, ErrorsOfTheCoilStatement) {
  struct Case {
    std::string text;
    std::string message;
  };
  auto error = [](int line, const char* text) {
    return "input file, line " + std::to_string(line) + ": " + text + "\n";
  };
  const char* const radius = "missing radius in coil";
  const char* const height = "missing height in coil";
  const char* const turns = "missing turns in coil";
  const char* const conductor = "missing conductor in coil";
  const char* const single_radius = "requires single radius expression for S dependancy";
  const char* const single_height = "requires single height expression for S dependancy";
  const char* const self = "self-referencing coil description";
  const Case cases[] = {
      {"C1 { radius 0.1 height 0 turns 10 conductor 1 mm }", "no error"},
      // The checks after "}" come in a fixed order.
      {"C1 { radius 0.1 height 0 turns 10 }", error(1, conductor)},
      {"C1 { radius1 0.1 height 0 turns 10 conductor 1 mm }", error(1, radius)},
      {"C1 { radius2 0.1 height 0 turns 10 conductor 1 mm }", error(1, radius)},
      {"C1 { height 0 turns 10 conductor 1 mm }", error(1, radius)},
      {"C1 { radius 0.1 height1 0 turns 10 conductor 1 mm }", error(1, height)},
      {"C1 { radius 0.1 height2 0 turns 10 conductor 1 mm }", error(1, height)},
      {"C1 { radius 0.1 height 0 conductor 1 mm }", error(1, turns)},
      {"C1 { }", error(1, radius)},
      {"C1 { turns 1 conductor 1 }", error(1, radius)},
      {"C1 { radius 1 conductor 1 }", error(1, height)},
      {"C1 { radius 1 height 1 }", error(1, turns)},
      {"C1 {\n radius 0.1\n height 0\n turns 10\n}\n\n", error(5, conductor)},
      // S needs one shared expression, compared by identity.
      {"C1 { radius S*0.1 height 0 turns 10 conductor 1 mm }", "no error"},
      {"C1 { radius 0.1 height S turns 10 conductor 1 mm }", "no error"},
      {"C1 { radius1 S*0.1 radius2 S*0.1 height 0 turns 10 conductor 1 mm }",
       error(1, single_radius)},
      {"C1 { radius1 S radius2 1 height 0 turns 10 conductor 1 mm }",
       error(1, single_radius)},
      {"C1 { radius1 1 radius2 S height 0 turns 10 conductor 1 mm }",
       error(1, single_radius)},
      {"R = S*0.1\nC1 { radius1 R radius2 R height 0 turns 10 conductor 1 mm }",
       error(2, single_radius)},
      {"C1 { radius1 [from S to 1 step 1] radius2 0.1 height 0 turns 10 "
       "conductor 1 mm }",
       error(1, single_radius)},
      {"C1 { radius 0.1 height1 S height2 S turns 10 conductor 1 mm }",
       error(1, single_height)},
      {"C1 { radius1 S radius2 S height1 S height2 1 turns 1 conductor 1 }",
       error(1, single_radius)},
      {"C1 { radius1 S radius2 S turns 1 conductor 1 }", error(1, height)},
      // The coil exists inside its own braces, so it can be named there.
      {"C1 { radius SELF(C1) height 0 turns 10 conductor 1 mm }", error(1, self)},
      {"C1 { radius 0.1 height LENGTH(C1) turns 10 conductor 1 mm }", error(1, self)},
      {"C1 { radius 0.1 height 0 turns 10 conductor RESISTANCE(C1) mm }",
       error(1, self)},
      {"C1 { radius 0.1 height 0 turns [from 1 to LENGTH(C1) step 1] "
       "conductor 1 mm }",
       error(1, self)},
      {"C2 { radius 0.1 height 0 turns 10 conductor 1 mm }\n"
       "C1 { radius 0.1 height 0 turns 10 conductor 1 mm current MUTUAL(C2, C1) }",
       error(2, self)},
      {"C1 { radius 0.1 height 0 turns 10 conductor 1 mm current SELF(C1) }",
       error(1, self)},
      {"C1 { radius1 S radius2 SELF(C1) height 0 turns 1 conductor 1 }",
       error(1, single_radius)},
      {"C1 { radius SELF(C1) height 0 turns 1 }", error(1, conductor)},
      // Other coils may be named freely.
      {"C2 { radius 0.1 height 0 turns 10 conductor 1 mm }\n"
       "C1 { radius 0.1 height 0 turns LENGTH(C2) conductor 1 mm "
       "current SELF(C2) }",
       "no error"},
      // A second coil of the same name: the name finds the first coil, so
      // neither the definition nor the direct reference names the new one.
      {"C1 { radius 0.1 height 0 turns 10 conductor 1 mm }\n"
       "D = SELF(C1)\n"
       "C1 { radius 0.1 height 0 turns D conductor 1 mm current LENGTH(C1) }",
       "no error"},
      // Parameter keywords need a delimiter after them.
      {"C1 { radius=0.1 height 0 turns 10 conductor 1 mm }",
       error(1, "unrecognised coil parameter")},
      {"C1 { radius(0.1) height 0 turns 10 conductor 1 mm }", "no error"},
      {"C1 { radius; 0.1\n height 0 turns 10 conductor 1 mm }",
       error(1, "unrecognised coil parameter")},
      {"C1 { radius 0.1 diameter 2 }", error(1, "unrecognised coil parameter")},
      {"C1 {\n radius 0.1\n 0.2 }", error(3, "unrecognised coil parameter")},
      {"C1 { radius 0.1 height 0 turns 10 conductor 1 mm, }",
       error(1, "unrecognised coil parameter")},
      // Conductor and turns may not depend on S, even through a definition.
      {"C1 { radius 0.1 height 0 turns 10 conductor S mm }",
       error(1, "Quib was too lazy to code for non-uniform wire")},
      {"W = S\nC1 { radius 0.1 height 0 turns 10 conductor W }",
       error(2, "Quib was too lazy to code for non-uniform wire")},
      {"C1 { radius 0.1 height 0 turns 10*S conductor 1 mm }",
       error(1, "Not meaningful for turns to depend on S")},
      // Found when the parameter has been read, which may be a line later.
      {"C1 {\n turns 10*S\n radius 0.1 }",
       error(3, "Not meaningful for turns to depend on S")},
      {"C1 { radius 0.1 height 0", error(1, "missing closing }")},
      {"C1 {\n radius 0.1\n\n", error(3, "missing closing }")},
      {"C1 {", error(1, "missing closing }")},
      {"C1 { radius 0.1 height 0 turns 10 conductor", error(1, "not a valid expression")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new Input for each row, because coils and definitions stay in a model and would change
    // what names mean in the next row.
    Input input(c.text);
    EXPECT_EQ(input.read(), c.message);
  }
}

TEST(CoilStatement, TheHandlerLeavesOtherStatementsAlone) {
  // The handler gets the name as an argument, so the stream starts just after it. With "=" in
  // place of an opening brace the handler must return false, add no coil and leave the cursor on
  // the "=", so that another handler can still read the statement.
  std::istringstream stream("  = 1");
  Lexer lexer(stream);
  Model model;
  define_builtins(model);
  EXPECT_FALSE(coil_statement(lexer, model, "C1"));
  EXPECT_TRUE(model.coils.empty());
  EXPECT_EQ(std::string(lexer.cursor()), "= 1");
}

TEST(CoilStatement, ShortNames) {
  struct Case {
    const char* name;
    const char* short_name;
  };
  // All rows fit one rule. Names of up to three characters stay whole. In longer ones vowels and
  // underscores are dropped, consonants are kept only until three characters have been kept,
  // digits are kept throughout, and the last character is kept whatever it is. SECONDARY gives S,
  // C, N, skips D and R, and ends with Y: SCNY. In A1B2C3D4E5 the characters 1, B and 2 fill the
  // three places, so C and D go while 3, 4 and 5 stay.
  const Case cases[] = {
      {"PRIMARY", "PRMY"},
      {"SECONDARY", "SCNY"},
      {"AIRCOIL", "RCL"},
      {"COIL1", "CL1"},
      {"SEC_2", "SC2"},
      {"TX12", "TX12"},
      {"BASE", "BSE"},
      {"L1", "L1"},
      {"ABC", "ABC"},
      {"AEI", "AEI"},
      {"Q", "Q"},
      {"AAAA", "A"},
      {"ABCD", "BCD"},
      {"XYZ_", "XYZ_"},
      {"A1B2C3D4E5", "1B2345"},
      // More than 9 characters to keep: the first 9 are kept.
      {"C1234567890123", "C12345678"},
      {"ABC123456789", "BC1234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char short_name[kShortNameCapacity + 4];
    // The four extra characters act as a guard zone behind the field. Filling everything with '#'
    // also means that the terminator EXPECT_STREQ relies on must come from derive_short_name
    // itself.
    std::fill(std::begin(short_name), std::end(short_name), '#');
    derive_short_name(c.name, short_name);
    EXPECT_STREQ(short_name, c.short_name);
    // Nothing is written past the record's field.
    for (int i = kShortNameCapacity; i < kShortNameCapacity + 4; ++i)
      EXPECT_EQ(short_name[i], '#');
  }
  // The same derivation seen through a whole statement: the lower-case name gives the same short
  // name as PRIMARY in the table.
  Input input("primary { radius 1 height 0 turns 1 conductor 1 }");
  ASSERT_EQ(input.read(), "no error");
  EXPECT_STREQ(input.model.coils[0].short_name, "PRMY");
}

}  // namespace
}  // namespace ulvo
