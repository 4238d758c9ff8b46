/*
 * Checks the parser by turning text into linked lists of nodes in postfix order and comparing them
 * as printed by expression_text(), together with the text left at the cursor. Other tests follow
 * the nodes' pointers into the model, to see that names and ranges are tied to its own records, so
 * a Workspace has to outlive the lists it parsed. Where grouping or units matter, an Evaluator
 * runs the list too, so that a list which prints correctly must also give the right value.
 * Malformed text is judged by its full error message, including the line number.
 */
#include "lang/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/evaluator.h"
#include "expr/expression_text.h"
#include "expr/function_table.h"
#include "expr/queries.h"
#include "lang/statements.h"
#include "model/error.h"
#include "model/wire_gauge.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;

// A model with the built-ins, two coils A and B, and the definitions the
// tables use; each text is parsed with a lexer of its own.
struct Workspace {
  Workspace() {
    define_builtins(model);
    // The order of creation matters: a later test expects A at index 0 of model.coils and B at
    // index 1.
    model.new_coil("A");
    model.new_coil("B");
    // X must stay 2, because the table of lengths works out 2*X+1 as 5. P, Q, R, T and U give the
    // conditional rows five distinct operands, so a swapped branch shows up in the postfix text.
    define("X", "2");
    define("P", "1");
    define("Q", "2");
    define("R", "0");
    define("T", "4");
    define("U", "5");
  }

  // When rest is given it receives the text left at the cursor. With length set, the text is read
  // as a length and its list begins with a unit node. The last two parameters stand in the
  // opposite order to those of parse_text().
  ExprNode* parse(const std::string& text, std::string* rest = nullptr,
                  bool length = false) {
    return test_support::parse_text(model, text, length, rest);
  }
  void define(const char* name, const std::string& text) {
    test_support::define_text(model, name, text);
  }
  // Returns "no error" when the text parses, so a test can also use it to show that something is
  // accepted.
  std::string error(const std::string& text) {
    return error_message([&] { parse(text); });
  }

  Model model;
};

TEST(Parser, ConstructsCompileToTheirPostfixLists) {
  struct Case {
    const char* text;
    // Written as expression_text() prints it: items separated by blanks, a coil as "coil:" and its
    // name, and a range as the bare word "range" without its bounds.
    const char* postfix;
    const char* rest;  // what the parser leaves at the cursor
  };
  // An operator follows the lists of its operands, so 2+3*4 becomes 2 3 4 * +. Comparisons share
  // one level and group to the right: 3>2=1 is 3>(2=1). A "-" touching a number is its sign only
  // where an operand is expected, so "3--2" subtracts -2 while "X -2" subtracts 2. Text that
  // cannot continue the expression is no error here but stays at the cursor, which is how "1e"
  // yields 1 and leaves "e".
  const Case cases[] = {
      {"2+3*4", "2 3 4 * +", ""},
      {"(2+3)*4", "2 3 + 4 *", ""},
      {"2*(3+4)", "2 3 4 + *", ""},
      {"8/4/2", "8 4 / 2 /", ""},
      {"10-4-3", "10 4 - 3 -", ""},
      {"10-(4-3)", "10 4 3 - -", ""},
      {"1<2<3", "1 2 3 < <", ""},
      {"3>2=1", "3 2 1 = >", ""},
      {"P ? Q : R ? T : U", "P Q R T U ?: ?:", ""},
      {"P ? Q ? R : T : U", "P Q R T ?: U ?:", ""},
      {"X > 1 ? 2 : 3", "X 1 > 2 3 ?:", ""},
      {"(( ((1)) ))", "1", ""},
      {"sqrt(X)", "X SQRT", ""},
      {"SIN(1)+cos(2)", "1 SIN 2 COS +", ""},
      {"Exp(ln(abs(X)))", "X ABS LN EXP", ""},
      {"sqrt(X*X+1)", "X X * 1 + SQRT", ""},
      {"SELF(A)", "coil:A SELF", ""},
      {"resistance( a )", "coil:A RESISTANCE", ""},
      {"length(B)*2", "coil:B LENGTH 2 *", ""},
      {"MUTUAL(A, B)", "coil:A coil:B MUTUAL", ""},
      {"coupling(b,a)", "coil:B coil:A COUPLING", ""},
      // The radio-frequency functions: a frequency's list before its coil.
      {"CAPACITANCE(A)", "coil:A CAPACITANCE", ""},
      {"resonance( b )/1e6", "coil:B RESONANCE 1000000 /", ""},
      {"ACRESISTANCE(A, 7e6)", "7000000 coil:A ACRESISTANCE", ""},
      {"quality(b, X*1e6)", "X 1000000 * coil:B QUALITY", ""},
      {"AcInductance(A, 2e6)", "2000000 coil:A ACINDUCTANCE", ""},
      // The grounded resonance's top load may be left out.
      {"GROUNDEDRESONANCE(A)", "coil:A GROUNDEDRESONANCE", ""},
      {"groundedresonance(A, X*2)", "X 2 * coil:A GROUNDEDRESONANCE", ""},
      {"QUALITY(A, ACRESISTANCE(B, SELF(A)))", "coil:A SELF coil:B ACRESISTANCE coil:A QUALITY", ""},
      {"[from 1 to 5 step 1]", "range", ""},
      {"[FROM 1 TO 5 STEP 1]*X", "range X *", ""},
      {"S*2+PI", "S 2 * PI +", ""},
      // A sign belongs to a number only.
      {"-2", "-2", ""},
      {"+2", "2", ""},
      {"3*-2", "3 -2 *", ""},
      {"3--2", "3 -2 -", ""},
      {"X -2", "X 2 -", ""},
      {"-.5", "-0.5", ""},
      // Numbers are decimal: exponents yes, hexadecimal no.
      {"1.5e3", "1500", ""},
      {"2.5E-1", "0.25", ""},
      {"1.e2", "100", ""},
      {"5.", "5", ""},
      {"0.1", "0.10000000000000001", ""},
      {"1e", "1", "e"},
      {"1e+", "1", "e+"},
      {"0x10", "0", "x10"},
      // An expression ends where its grammar ends.
      {"2 3", "2", "3"},
      {"1+2 ; comment\n  * 3", "1 2 3 * +", ""},
      {"X\n= 1", "X 1 =", ""},
      {"2 mm", "2", "mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    std::string rest;
    EXPECT_EQ(expression_text(workspace.parse(c.text, &rest)), c.postfix);
    EXPECT_EQ(rest, c.rest);
  }
}

// Every row of the function table is read by its shape: coils first, then
// numbers, with a "," between arguments; the list holds the numbers, then
// the coils, then the call, which prints as the row's name. Without its
// "," a call of more than one argument gives the row's message, and
// without its "(" the name is an ordinary one.
TEST(Parser, EveryFunctionIsReadByItsRow) {
  // Two of each are enough for the present table; a row that takes more than two coils or two
  // numbers needs these arrays extended, as they are indexed by the row's counts.
  const char* const coils[] = {"A", "B"};
  const char* const numbers[] = {"7", "8"};
  for (const FunctionRow& row : kFunctions) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> arguments;
    // Arguments and postfix are built in different orders. For one coil and one number the call
    // reads "A, 7" while its list reads "7 coil:A" and then the row's name.
    std::string postfix;
    for (int i = 0; i < row.shape.numbers; ++i)
      postfix += std::string(numbers[i]) + " ";
    for (int i = 0; i < row.shape.coils; ++i) {
      arguments.push_back(coils[i]);
      postfix += std::string("coil:") + coils[i] + " ";
    }
    for (int i = 0; i < row.shape.numbers; ++i) arguments.push_back(numbers[i]);
    postfix += row.name;
    std::string with_commas;
    std::string second_comma_missing;
    // The two texts differ only before the second argument, where one has ", " and the other a
    // blank: "A, 7" against "A 7".
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      with_commas += (i > 0 ? ", " : "") + arguments[i];
      second_comma_missing += (i == 1 ? " " : i > 0 ? ", " : "") + arguments[i];
    }
    Workspace workspace;
    EXPECT_EQ(expression_text(workspace.parse(std::string(row.name) + "(" + with_commas + ")")),
              postfix);
    // A call with a single argument has no comma to leave out.
    if (arguments.size() > 1) {
      EXPECT_EQ(workspace.error(std::string(row.name) + "(" + second_comma_missing + ")"),
                std::string("input file, line 1: ") + row.faulty_arguments + "\n");
    }
    EXPECT_EQ(workspace.error(row.name),
              std::string("input file, line 1: undefined symbol [") + row.name + "]\n");
  }
}

TEST(Parser, NamesAreBoundToTheirRecordsAtOnce) {
  Workspace workspace;
  Model& model = workspace.model;
  // The lower-case x finds the symbol X, and the node holds the address of the model's own record,
  // not a copy.
  ExprNode* symbol = workspace.parse("x");
  ASSERT_EQ(symbol->kind, NODE_SYMBOL);
  EXPECT_EQ(symbol->payload.symbol, model.find_symbol("X"));

  // The coils keep the order of the call, B before A, although A was created first.
  ExprNode* pair = workspace.parse("MUTUAL(b, A)");
  ASSERT_EQ(pair->kind, NODE_COIL);
  EXPECT_EQ(pair->payload.coil, &model.coils[1]);
  ASSERT_EQ(pair->next->kind, NODE_COIL);
  EXPECT_EQ(pair->next->payload.coil, &model.coils[0]);
  EXPECT_EQ(pair->next->next->kind, NODE_CALL);
  EXPECT_EQ(pair->next->next->payload.call.function, Function::MUTUAL);
  // The call node comes last, and a null next ends the list.
  EXPECT_EQ(pair->next->next->next, nullptr);

  // A range's bounds are lists of their own, outside the list that holds
  // the range node.
  ExprNode* range = workspace.parse("[from X to 2*X step 0.5]");
  ASSERT_EQ(model.ranges.size(), 1u);
  EXPECT_EQ(range->payload.range, &model.ranges[0]);
  EXPECT_EQ(range->next, nullptr);
  EXPECT_EQ(expression_text(model.ranges[0].from), "X");
  EXPECT_EQ(expression_text(model.ranges[0].to), "2 X *");
  EXPECT_EQ(expression_text(model.ranges[0].step), "0.5");
}

TEST(Parser, ARangeInsideARangeBoundComesAfterIt) {
  Workspace workspace;
  Model& model = workspace.model;
  // The outer range takes the first record although the inner one is finished before it, so a
  // record is claimed when its range starts. The outer node's pointer must still be right after
  // the second record has been added.
  ExprNode* outer = workspace.parse("[from 1 to [from 2 to 3 step 1] step 1]");
  ASSERT_EQ(model.ranges.size(), 2u);
  EXPECT_EQ(outer->payload.range, &model.ranges[0]);
  ASSERT_EQ(model.ranges[0].to->kind, NODE_RANGE);
  EXPECT_EQ(model.ranges[0].to->payload.range, &model.ranges[1]);
  EXPECT_EQ(expression_text(model.ranges[0].from), "1");
  EXPECT_EQ(expression_text(model.ranges[0].step), "1");
  EXPECT_EQ(expression_text(model.ranges[1].from), "2");
  EXPECT_EQ(expression_text(model.ranges[1].to), "3");
}

// The grouping the precedence table gives, worked out independently of the
// parser: a higher level binds first; * / and + - group to the left, the
// comparisons to the right.
int level(char op) {
  switch (op) {
    case '*': case '/': return 3;
    case '+': case '-': return 2;
    default: return 1;
  }
}
// Comparisons give 1 or 0 as a double, so their result can serve as an operand of the next
// operator; "=" is the default case.
double apply(char op, double a, double b) {
  switch (op) {
    case '*': return a * b;
    case '/': return a / b;
    case '+': return a + b;
    case '-': return a - b;
    case '<': return a < b ? 1 : 0;
    case '>': return a > b ? 1 : 0;
    default: return a == b ? 1 : 0;
  }
}

TEST(Parser, PrecedenceAndGroupingOverEveryPairOfOperators) {
  const std::string ops = "*/+-<>=";
  for (char first : ops) {
    for (char second : ops) {
      const std::string text = std::string("7") + first + "3" + second + "2";
      SCOPED_TRACE(text);
      // The first operator is applied first if it binds tighter, or if both share a level above
      // the comparisons. So 7-3-2 is (7-3)-2 = 2, whereas 7>3>2 is 7>(3>2) = 7>1 = 1; grouped to
      // the left it would be 1>2 = 0.
      bool left_first = level(first) > level(second) ||
                        (level(first) == level(second) && level(first) > 1);
      // Grouped to the left, the first operator is written before the 2 is reached; grouped to the
      // right, all three operands come first and the second operator precedes the first.
      std::string postfix = left_first
          ? std::string("7 3 ") + first + " 2 " + second
          : std::string("7 3 2 ") + second + " " + first;
      double value = left_first ? apply(second, apply(first, 7, 3), 2)
                                : apply(first, 7, apply(second, 3, 2));
      Workspace workspace;
      ExprNode* list = workspace.parse(text);
      EXPECT_EQ(expression_text(list), postfix);
      Evaluator evaluator(workspace.model);
      // Compared exactly, since the expected value comes from the same double operations in the
      // same grouping.
      EXPECT_EQ(evaluator.evaluate(list), value);
    }
    // ?: binds loosest of all, on either side of a binary operator.
    const std::string op(1, first);
    Workspace workspace;
    EXPECT_EQ(expression_text(workspace.parse("1" + op + "2 ? 3 : 4")),
              "1 2 " + op + " 3 4 ?:");
    // The last branch takes the operator with it: 1 ? 2 : 3+4 means 1 ? 2 : (3+4). Read as (1 ? 2
    // : 3)+4 it would print 1 2 3 ?: 4 +.
    EXPECT_EQ(expression_text(workspace.parse("1 ? 2 : 3" + op + "4")),
              "1 2 3 4 " + op + " ?:");
    EXPECT_EQ(expression_text(workspace.parse("1 ? 2" + op + "3 : 4")),
              "1 2 3 " + op + " 4 ?:");
  }
}

TEST(Parser, ErrorsNameTheProblemAndTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"(1+2", "input file, line 1: missing )\n"},
      {"(1+2\n\n]", "input file, line 3: missing )\n"},
      {"sqrt(2", "input file, line 1: missing closing ')'\n"},
      {"sqrt(2 3)", "input file, line 1: missing closing ')'\n"},
      {"SELF(A", "input file, line 1: missing closing ')'\n"},
      {"MUTUAL(A, B]", "input file, line 1: missing closing ')'\n"},
      {"SELF()", "input file, line 1: missing coil name\n"},
      {"SELF(2)", "input file, line 1: missing coil name\n"},
      {"MUTUAL(A,)", "input file, line 1: missing coil name\n"},
      {"SELF(Z)", "input file, line 1: undefined coil\n"},
      {"1 +\nLENGTH(x)", "input file, line 2: undefined coil\n"},
      {"MUTUAL(A, Z)", "input file, line 1: undefined coil\n"},
      {"MUTUAL(A)", "input file, line 1: faulty arguments to mutual()\n"},
      {"MUTUAL(A B)", "input file, line 1: faulty arguments to mutual()\n"},
      {"COUPLING(A B)", "input file, line 1: faulty arguments to coupling()\n"},
      {"ACRESISTANCE(A)", "input file, line 1: faulty arguments to acresistance()\n"},
      {"QUALITY(A 1e6)", "input file, line 1: faulty arguments to quality()\n"},
      {"ACINDUCTANCE(A)", "input file, line 1: faulty arguments to acinductance()\n"},
      {"QUALITY(A, 1e6", "input file, line 1: missing closing ')'\n"},
      {"ACRESISTANCE(A,)", "input file, line 1: not a valid expression\n"},
      {"ACRESISTANCE(, 1)", "input file, line 1: missing coil name\n"},
      {"CAPACITANCE(A, 1)", "input file, line 1: missing closing ')'\n"},
      {"RESONANCE(Z)", "input file, line 1: undefined coil\n"},
      {"GROUNDEDRESONANCE(A, 1, 2)", "input file, line 1: missing closing ')'\n"},
      {"GROUNDEDRESONANCE(A 1)", "input file, line 1: missing closing ')'\n"},
      {"Y + 1", "input file, line 1: undefined symbol [Y]\n"},
      {"1 + abc", "input file, line 1: undefined symbol [ABC]\n"},
      // A function name without "(" is an ordinary name.
      {"SQRT", "input file, line 1: undefined symbol [SQRT]\n"},
      {"sqrt 2", "input file, line 1: undefined symbol [SQRT]\n"},
      {"self", "input file, line 1: undefined symbol [SELF]\n"},
      {"MUTUAL", "input file, line 1: undefined symbol [MUTUAL]\n"},
      {"quality", "input file, line 1: undefined symbol [QUALITY]\n"},
      {"RESONANCE * 2", "input file, line 1: undefined symbol [RESONANCE]\n"},
      // Coils and definitions are looked up separately.
      {"A", "input file, line 1: undefined symbol [A]\n"},
      // Names, never other notations of numbers.
      {"inf", "input file, line 1: undefined symbol [INF]\n"},
      {"e5", "input file, line 1: undefined symbol [E5]\n"},
      {"[1 to 5 step 1]", "input file, line 1: missing 'from' in range\n"},
      {"[from1 to 5 step 1]", "input file, line 1: missing 'from' in range\n"},
      {"[from 1 5 step 1]", "input file, line 1: missing 'to' in range\n"},
      {"[from 1 to 5 1]", "input file, line 1: missing 'step' in range\n"},
      {"[from 1 to 5 step 1", "input file, line 1: range missing closing ']'\n"},
      {"[from 1 to 5 step 1)", "input file, line 1: range missing closing ']'\n"},
      {"1 ? 2", "input file, line 1: expecting ':' in tertiary operator\n"},
      {"1 ? 2 ; no colon\n\n", "input file, line 2: expecting ':' in tertiary operator\n"},
      // No unary minus: a sign must be part of a number.
      {"-X", "input file, line 1: not a valid expression\n"},
      {"- 2", "input file, line 1: not a valid expression\n"},
      {"-(1)", "input file, line 1: not a valid expression\n"},
      {"2 * - 2", "input file, line 1: not a valid expression\n"},
      {"*2", "input file, line 1: not a valid expression\n"},
      {".", "input file, line 1: not a valid expression\n"},
      {"1 +", "input file, line 1: not a valid expression\n"},
      {"1 +\n\n", "input file, line 2: not a valid expression\n"},
      {"", "input file, line 0: not a valid expression\n"},
      {"1 ? 2 :", "input file, line 1: not a valid expression\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new model per row, so whatever a failed parse leaves behind cannot affect the next one.
    Workspace workspace;
    EXPECT_EQ(workspace.error(c.text), c.message);
  }
  Workspace workspace;
  // The limit is that of the lexer's names, and its error reaches the caller through the parser
  // unchanged.
  EXPECT_EQ(workspace.error("1 + " + std::string(100, 'n')),
            "input file, line 1: name longer than 99 characters\n");
}

TEST(Parser, DeepNestingIsRefusedWithAnError) {
  // Wraps a single 1 in depth copies of both parts: two levels of "(" and ")" give "((1))". With
  // an empty close, two levels of "1<" give "1<1<1", leaving line breaks aside.
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  const std::string too_deep = " expression nested more than " +
                               std::to_string(kMaxExpressionNesting) +
                               " deep\n";
  // Checks just the start and the end of the message, because the openings contain line breaks and
  // the line number therefore depends on how far the parser got. The size test must come before
  // compare(), whose start position is an unsigned subtraction that would wrap around for a short
  // message.
  auto refused = [&](const std::string& message) {
    return message.rfind("input file, line ", 0) == 0 &&
           message.size() > too_deep.size() &&
           message.compare(message.size() - too_deep.size(), too_deep.size(),
                           too_deep) == 0;
  };
  Workspace workspace;
  // Each level of parentheses is one more expression inside the outer one.
  EXPECT_EQ(workspace.error(nested(kMaxExpressionNesting - 1, "(", ")")),
            "no error");
  // The outermost expression counts as a level too. If the bound were 3, "((1))" would be three
  // levels and pass, while "(((1)))" would be four and be refused.
  EXPECT_EQ(workspace.error(nested(kMaxExpressionNesting, "(", ")")),
            "input file, line 1:" + too_deep);
  // Every construct that nests is read to 100,000 levels, and refused
  // beyond the bound. The parser keeps its own stack, so none of this
  // depends on the machine's.
  for (const auto& [open, close] :
       {std::pair<std::string, std::string>{"(\n", ")"},
        {"sqrt(\n", ")"},
        {"[from\n", " to 1 step 1]"},
        {"1<\n", ""},
        {"1?1:\n", ""}}) {
    SCOPED_TRACE(open);
    // For the parentheses, 100000 pairs make 100001 levels, so setting kMaxExpressionNesting below
    // that makes this line fail.
    EXPECT_EQ(workspace.error(nested(100000, open, close)), "no error");
    EXPECT_TRUE(refused(workspace.error(nested(kMaxExpressionNesting + 1, open, close))));
  }
  // A long chain that groups to the left is no nesting at all.
  EXPECT_EQ(workspace.error(nested(kMaxExpressionNesting + 1, "1+\n", "")), "no error");
  // Here the part before each operator is already complete, so nothing is left waiting. "1<" above
  // behaves differently because comparisons group to the right, and each one waits for all that
  // follows it.
  EXPECT_EQ(workspace.error(nested(kMaxExpressionNesting + 1, "2*\n", "")), "no error");
}

TEST(Parser, LengthsCarryTheirUnit) {
  // The foot is twelve of these inches: 12 * 0.0254000508001016 = 0.3048006096012192. Both must be
  // written to their last digit, because the lengths below are compared exactly.
  constexpr double kInch = 0.0254000508001016;
  constexpr double kFoot = 0.3048006096012192;
  struct Case {
    const char* text;
    const char* postfix;
    double written;  // evaluate: the number as written
    double metres;   // evaluate_length
    const char* rest;
  };
  // The unit node stands in front of the whole list, whatever the expression. A unit word needs no
  // blank before it but must be followed by a delimiter or the end of the text, so "10 mm)" is in
  // millimetres, while "10 mm," falls back to the default unit and leaves "mm," unread. The signs
  // " and ' need nothing after them: in "10 "x" the x simply remains.
  const Case cases[] = {
      {"10 mm", "unit:mm 10", 10, 10 * 0.001, ""},
      {"10mm", "unit:mm 10", 10, 10 * 0.001, ""},
      {"10 MM", "unit:mm 10", 10, 10 * 0.001, ""},
      {"10 mm)", "unit:mm 10", 10, 10 * 0.001, ")"},
      {"10\"", "unit:\" 10", 10, 10 * kInch, ""},
      {"10 \"x", "unit:\" 10", 10, 10 * kInch, "x"},
      {"10 inch", "unit:\" 10", 10, 10 * kInch, ""},
      {"10 INCHES", "unit:\" 10", 10, 10 * kInch, ""},
      {"10 inches}", "unit:\" 10", 10, 10 * kInch, "}"},
      {"3'", "unit:' 3", 3, 3 * kFoot, ""},
      {"3 '", "unit:' 3", 3, 3 * kFoot, ""},
      {"22 awg", "unit:awg 22", 22, gauge_to_radius(22), ""},
      {"22 AWG", "unit:awg 22", 22, gauge_to_radius(22), ""},
      {"-2 awg", "unit:awg -2", -2, gauge_to_radius(-2), ""},
      // The unit applies to the whole expression before it.
      {"2*X+1 mm", "unit:mm 2 X * 1 +", 5, 5 * 0.001, ""},
      {"(1 ? 4 : 5) inch", "unit:\" 1 4 5 ?:", 4, 4 * kInch, ""},
      // No suffix: the default unit, and nothing consumed.
      {"10", "unit:m 10", 10, 10, ""},
      {"10 m", "unit:m 10", 10, 10, "m"},
      {"10 cm", "unit:m 10", 10, 10, "cm"},
      {"10 mm;", "unit:m 10", 10, 10, "mm;"},
      {"10 mm,", "unit:m 10", 10, 10, "mm,"},
      {"10 inch;", "unit:m 10", 10, 10, "inch;"},
      {"10 inchx", "unit:m 10", 10, 10, "inchx"},
      {"10 awg=", "unit:m 10", 10, 10, "awg="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    std::string rest;
    ExprNode* list = workspace.parse(c.text, &rest, true);
    EXPECT_EQ(expression_text(list), c.postfix);
    EXPECT_EQ(rest, c.rest);
    Evaluator evaluator(workspace.model);
    // One list serves both readings: for "10 mm", evaluate() gives 10 as if there were no unit,
    // and evaluate_length() gives 0.01.
    EXPECT_EQ(evaluator.evaluate(list), c.written);
    EXPECT_EQ(evaluator.evaluate_length(list), c.metres);
  }
}

TEST(Parser, UnitSpecsHoldTheExactFactors) {
  struct Case {
    const char* text;
    double factor;
    // True when the unit converts through gauge_to_radius instead of multiplying by its factor.
    bool gauge;
    const char* label;
  };
  const Case cases[] = {
      {"1\"", 0.0254000508001016, false, "\""},
      {"1 inches", 0.0254000508001016, false, "\""},
      {"1 inch", 0.0254000508001016, false, "\""},
      {"1 mm", 0.001, false, "mm"},
      {"1'", 0.3048006096012192, false, "'"},
      {"1 awg", 0.0, true, "awg"},
      {"1", 1.0, false, "m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    ExprNode* list = workspace.parse(c.text, nullptr, true);
    ASSERT_EQ(list->kind, NODE_UNIT);
    const UnitSpec* unit = find_unit(list);
    ASSERT_NE(unit, nullptr);
    // find_unit() hands back the very record the node points to, not a copy.
    EXPECT_EQ(unit, list->payload.unit);
    EXPECT_EQ(unit->factor, c.factor);
    EXPECT_EQ(unit->convert == gauge_to_radius, c.gauge);
    // Together with the line above, this requires the gauge to use that one function and the other
    // units to have none, so their factor alone applies.
    EXPECT_EQ(unit->convert != nullptr, c.gauge);
    EXPECT_EQ(std::string(unit->label), c.label);
  }
  // The factors differ from the rounded 0.0254 and 0.3048 even as doubles, so the exact
  // comparisons above would notice if someone shortened them.
  EXPECT_NE(0.0254000508001016, 0.0254);
  EXPECT_NE(0.3048006096012192, 0.3048);
}

TEST(Parser, ALengthKeepsTheDefaultUnitInForceWhenItWasRead) {
  Workspace workspace;
  Model& model = workspace.model;
  ExprNode* metres = workspace.parse("10", nullptr, true);
  // Changes the default between two parses of the same text, so that "10" is first a length in
  // metres and then one in inches.
  model.default_unit = {0.0254000508001016, "\""};
  ExprNode* inches = workspace.parse("10", nullptr, true);
  ExprNode* millimetres = workspace.parse("10 mm", nullptr, true);
  // Set back before anything is evaluated. A list that looked up the default only now would give
  // 10 for inches, not 10 * 0.0254000508001016, so the unit has to be fixed at parse time.
  model.default_unit = {1.0, "m"};
  Evaluator evaluator(model);
  EXPECT_EQ(evaluator.evaluate_length(metres), 10.0);
  EXPECT_EQ(evaluator.evaluate_length(inches), 10 * 0.0254000508001016);
  EXPECT_EQ(std::string(find_unit(inches)->label), "\"");
  // A written unit wins over the default: this text was read while inches were in force.
  EXPECT_EQ(evaluator.evaluate_length(millimetres), 10 * 0.001);
}

}  // namespace
}  // namespace ulvo
