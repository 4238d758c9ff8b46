#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "coil/reference_quantities.h"
#include "expr/queries.h"
#include "lang/statements.h"
#include "model/error.h"
#include "model/wire_gauge.h"
#include "report/sweep.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;

// Coil functions with fixed, distinguishable values that record every call,
// so that operand order and the evaluation of unused alternatives show.
// Coil A counts 1, B 2, C 3.
class RecordingCalculator : public CoilCalculator {
 public:
  std::vector<std::string> calls;

  double coil_function(Function func, const CallArguments& arguments) override {
    const Coil& coil = *arguments.coils[0];
    std::string call = function_row(func).name;
    for (const Coil* named : arguments.coils)
      if (named != nullptr) call += std::string(" ") + named->name;
    switch (func) {
      case Function::SELF: calls.push_back(call); return 10 * code(coil);
      case Function::RESISTANCE: calls.push_back(call); return 100 * code(coil);
      case Function::LENGTH: calls.push_back(call); return 1000 * code(coil);
      case Function::MUTUAL:
        calls.push_back(call);
        return 10 * code(coil) + code(*arguments.coils[1]);
      case Function::COUPLING:
        calls.push_back(call);
        return 100 * code(coil) + code(*arguments.coils[1]);
      default: {
        // The radio-frequency functions: 10000 per coil, plus the frequency.
        const double frequency = arguments.numbers_given > 0 ? arguments.numbers[0] : 0;
        if (arguments.numbers_given > 0) call += " " + std::to_string(int(frequency));
        calls.push_back(call);
        return 10000 * code(coil) + frequency;
      }
    }
  }

 private:
  static double code(const Coil& coil) { return coil.name[0] - 'A' + 1; }
};

// SELF evaluates the coil's turns through the same evaluator, as the real
// calculations evaluate coil parameters in the middle of an expression.
class NestingCalculator : public CoilCalculator {
 public:
  explicit NestingCalculator(Evaluator& evaluator) : evaluator_(evaluator) {}
  double coil_function(Function, const CallArguments& arguments) override {
    const Coil& first = *arguments.coils[0];
    if (arguments.coils[1] == nullptr) return evaluator_.evaluate(first.turns);
    return evaluator_.evaluate(first.turns) - evaluator_.evaluate(arguments.coils[1]->turns);
  }

 private:
  Evaluator& evaluator_;
};

double truth(bool condition) { return condition ? 1.0 : 0.0; }

struct Workspace {
  Workspace() {
    define_builtins(model);
    model.new_coil("A");
    model.new_coil("B");
    model.new_coil("C");
    evaluator.set_calculator(&calculator);
  }
  ExprNode* parse(const std::string& text, bool length = false) {
    return test_support::parse_text(model, text, length);
  }
  void define(const std::string& name, const std::string& text) {
    test_support::define_text(model, name, text);
  }
  double value(const std::string& text) { return evaluator.evaluate(parse(text)); }

  Model model;
  Evaluator evaluator{model};
  RecordingCalculator calculator;
};

TEST(Evaluator, ArithmeticFollowsTheTextAndThePrecedence) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"7-2", 7 - 2},
      {"8/2", 8 / 2},
      {"2/8", 2.0 / 8},
      {"3-(2-4)", 3 - (2 - 4)},
      {"2+3*4", 2 + 3 * 4},
      {"(2+3)*4", (2 + 3) * 4},
      {"8/4/2", 8.0 / 4 / 2},
      {"10-4-3", 10 - 4 - 3},
      {"2*3-4/8+1", 2 * 3 - 4.0 / 8 + 1},
      {"1e-3*1000", 1e-3 * 1000},
      {"3*-2", 3 * -2},
      {"0.1+0.2", 0.1 + 0.2},
      // Comparisons give exactly 1 or 0; = compares the doubles exactly.
      {"2>1", 1.0},
      {"1>2", 0.0},
      {"2>2", 0.0},
      {"1<2", 1.0},
      {"2<1", 0.0},
      {"2<2", 0.0},
      {"2=2", 1.0},
      {"2=3", 0.0},
      {"0.1+0.2=0.3", truth(0.1 + 0.2 == 0.3)},
      {"0.5+0.25=0.75", 1.0},
      {"1<2<3", truth(1 < truth(2 < 3))},
      {"3>2=1", truth(3 > truth(2 == 1))},
      {"(2>1)*3+(1>2)*4", 3.0},
      // ?: tests its condition against 0 only.
      {"0 ? 5 : 6", 6},
      {"1 ? 5 : 6", 5},
      {"-0.5 ? 5 : 6", 5},
      {"0.000001 ? 5 : 6", 5},
      {"-0 ? 5 : 6", 6},
      {"0/0 ? 5 : 6", 5},
      {"1 ? 5 : 1/0", 5},
      {"0 ? 1 : 0 ? 2 : 3", 3},
      {"1 ? 0 ? 7 : 8 : 9", 8},
      {"sqrt(16)", 4},
      {"sqrt(2)", std::sqrt(2.0)},
      {"abs(0-3)", 3},
      {"abs(-3)", 3},
      {"exp(0)", 1},
      {"exp(1)", std::exp(1.0)},
      {"ln(1)", 0},
      {"ln(10)", std::log(10.0)},
      {"sin(0)", 0},
      {"sin(PI/2)", std::sin(3.141592653589793 / 2)},
      {"cos(0)", 1},
      {"cos(PI)", std::cos(3.141592653589793)},
      {"PI", 3.141592653589793},
      // Division by zero and the domains of the functions reach the
      // arithmetic unchanged.
      {"1/0", inf},
      {"-1/0", -inf},
      {"ln(0)", -inf},
      {"exp(1000)", inf},
      {"1e308*10", inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    EXPECT_EQ(workspace.value(c.text), c.expected);
  }
  for (const char* text : {"0/0", "sqrt(0-1)", "ln(-1)", "1/0-1/0"}) {
    SCOPED_TRACE(text);
    Workspace workspace;
    EXPECT_TRUE(std::isnan(workspace.value(text)));
  }
  // Not a number equals nothing, itself included.
  Workspace workspace;
  EXPECT_EQ(workspace.value("0/0 = 0/0"), 0.0);
}

TEST(Evaluator, CoilFunctionsTakeTheirCoilsInTheOrderWritten) {
  struct Case {
    const char* text;
    double expected;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"SELF(A)", 10, {"SELF A"}},
      {"RESISTANCE(B)", 200, {"RESISTANCE B"}},
      {"LENGTH(C)", 3000, {"LENGTH C"}},
      {"MUTUAL(A, B)", 12, {"MUTUAL A B"}},
      {"MUTUAL(B, A)", 21, {"MUTUAL B A"}},
      {"COUPLING(C, A)", 301, {"COUPLING C A"}},
      {"SELF(A) - SELF(B)", 10 - 20, {"SELF A", "SELF B"}},
      {"LENGTH(C) / SELF(B)", 3000.0 / 20, {"LENGTH C", "SELF B"}},
      {"MUTUAL(A, B) - MUTUAL(B, C)", 12 - 23, {"MUTUAL A B", "MUTUAL B C"}},
      // Both alternatives of ?: are computed, whichever is chosen.
      {"1 ? 5 : SELF(A)", 5, {"SELF A"}},
      {"0 ? SELF(A) : RESISTANCE(B)", 200, {"SELF A", "RESISTANCE B"}},
      {"SELF(C) ? MUTUAL(A, C) : 0", 13, {"SELF C", "MUTUAL A C"}},
      {"CAPACITANCE(B)", 20000, {"CAPACITANCE B"}},
      {"ACRESISTANCE(A, 7) - RESONANCE(C)", 10007 - 30000, {"ACRESISTANCE A 7", "RESONANCE C"}},
      // The frequency is computed before its function runs.
      {"QUALITY(B, SELF(C))", 20030, {"SELF C", "QUALITY B 30"}},
      // Frequencies nested four deep with a pair inside: the coil stack
      // holds no more than the pair at any time.
      {"QUALITY(A, QUALITY(B, QUALITY(C, ACRESISTANCE(A, MUTUAL(B, C)))))",
       10000 + 20000 + 30000 + 10000 + 23,
       {"MUTUAL B C", "ACRESISTANCE A 23", "QUALITY C 10023", "QUALITY B 40023",
        "QUALITY A 60023"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    EXPECT_EQ(workspace.value(c.text), c.expected);
    EXPECT_EQ(workspace.calculator.calls, c.calls);
  }
}

TEST(Evaluator, NestedEvaluationsLeaveTheCallersOperandsAlone) {
  Workspace workspace;
  NestingCalculator nesting(workspace.evaluator);
  workspace.evaluator.set_calculator(&nesting);
  workspace.model.coils[0].turns = workspace.parse("3+4");
  workspace.model.coils[1].turns = workspace.parse("10*(2-1)");
  EXPECT_EQ(workspace.value("2*SELF(A)+1"), 2 * (3 + 4) + 1);
  EXPECT_EQ(workspace.value("100 - MUTUAL(B, A)*(1+SELF(B))"),
            100 - (10 - 7) * (1 + 10));
  // The stacks are empty again: a plain expression still works.
  EXPECT_EQ(workspace.value("6/3"), 2);
}

TEST(Evaluator, DefinitionsAreEvaluatedAfreshAtEveryReference) {
  Workspace workspace;
  Model& model = workspace.model;
  workspace.define("X", "[from 1 to 3 step 1]*2");
  workspace.define("Y", "S+1");
  workspace.define("Z", "X*Y");
  ExprNode* x = workspace.parse("X");
  ExprNode* z = workspace.parse("Z");
  ASSERT_EQ(model.ranges.size(), 1u);
  for (double row : {1.0, 2.0, 3.0}) {
    model.set_range_value(model.ranges[0], row);
    EXPECT_EQ(workspace.evaluator.evaluate(x), row * 2);
    for (double s : {0.0, 0.25, 1.0}) {
      model.set_s(s);
      EXPECT_EQ(workspace.evaluator.evaluate(z), (row * 2) * (s + 1));
    }
  }
}

TEST(Evaluator, CoilFunctionsAreComputedOncePerCombination) {
  Workspace workspace;
  Model& model = workspace.model;
  workspace.define("R", "[from 1 to 2 step 1]");
  workspace.define("L", "SELF(A)");
  workspace.define("M", "L + MUTUAL(A, B)");
  for (double row : {1.0, 2.0}) {
    model.set_range_value(model.ranges[0], row);
    workspace.calculator.calls.clear();
    EXPECT_EQ(workspace.value("L + L"), 10 + 10);
    EXPECT_EQ(workspace.value("M * 0"), 0);
    EXPECT_EQ(workspace.value("0 ? L : SELF(A)"), 10);
    EXPECT_EQ(workspace.calculator.calls,
              (std::vector<std::string>{"SELF A", "MUTUAL A B"}));
  }
}

// SELF writes S as it works (as the calculations do for a winding whose
// shape follows S) and leaves it at 0.75; MUTUAL reads S through the
// evaluator (as a resistance does through an ambient temperature that
// follows S). Both count their calls.
class SideEffectCalculator : public CoilCalculator {
 public:
  SideEffectCalculator(Evaluator& evaluator, ExprNode* s_list)
      : evaluator_(evaluator), s_list_(s_list) {}
  int self_calls = 0;
  int mutual_calls = 0;
  double coil_function(Function, const CallArguments& arguments) override {
    if (arguments.coils[1] != nullptr) {
      ++mutual_calls;
      return 100 * evaluator_.evaluate(s_list_);
    }
    ++self_calls;
    evaluator_.model().set_s(0.5);
    evaluator_.model().set_s(0.75);
    return 10;
  }

 private:
  Evaluator& evaluator_;
  ExprNode* s_list_;
};

struct SideEffectCase {
  const char* text;
  double s_on_entry;
  double expected;  // as a fresh evaluation gives it
  double s_after;
};

void expect_cases(Workspace& workspace, const std::vector<SideEffectCase>& cases) {
  for (const SideEffectCase& c : cases) {
    SCOPED_TRACE(c.text);
    workspace.model.set_s(c.s_on_entry);
    EXPECT_EQ(workspace.value(c.text), c.expected);
    EXPECT_EQ(*workspace.model.s_value_cell, c.s_after);
  }
}

TEST(Evaluator, RememberedValuesReplayWhatTheyLeaveInS) {
  Workspace workspace;
  SideEffectCalculator calculator(workspace.evaluator, workspace.parse("S"));
  workspace.evaluator.set_calculator(&calculator);
  workspace.define("L", "SELF(A)");
  workspace.define("Y", "S * 2 + L * 0 + S");  // reads S before and after SELF
  expect_cases(workspace, {
      {"S + L + S", 0.25, 0.25 + 10 + 0.75, 0.75},
      {"S + L + S", 0.25, 0.25 + 10 + 0.75, 0.75},  // L remembered
      {"L * 0 + S", 0.5, 0.75, 0.75},
      {"SELF(A) + S", 0.5, 10.75, 0.75},
      {"Y", 0.25, 0.25 * 2 + 0 + 0.75, 0.75},
      {"Y", 0.125, 0.125 * 2 + 0 + 0.75, 0.75},  // Y read S on entry: again
      {"Y", 0.125, 0.125 * 2 + 0 + 0.75, 0.75},  // the same S: remembered
  });
  EXPECT_EQ(calculator.self_calls, 1);
}

TEST(Evaluator, CoilFunctionsFollowSWhenTheAmbientTemperatureDoes) {
  Workspace workspace;
  SideEffectCalculator calculator(workspace.evaluator, workspace.parse("S"));
  workspace.evaluator.set_calculator(&calculator);
  workspace.model.ambient_expr = workspace.parse("20 + S");
  workspace.define("K", "MUTUAL(A, B)");
  expect_cases(workspace, {
      {"K", 0.25, 25, 0.25},
      {"K + K", 0.5, 100, 0.5},  // K follows S on entry
      {"K + SELF(A) + K", 0.25, 25 + 10 + 75, 0.75},
      {"MUTUAL(A, B)", 0.75, 75, 0.75},  // remembered from the line before
  });
  // MUTUAL for S = 0.25, 0.5, 0.25 and 0.75: one value is remembered, the
  // last.
  EXPECT_EQ(calculator.mutual_calls, 4);
}

TEST(Evaluator, ChainsThroughCoilFunctionsTakeLinearTime) {
  // Each coil's turns use the SELF of the coil before, once for every value
  // of S the calculation writes (ten filaments here): without remembered
  // values the calls would multiply by ten per coil.
  class FilamentCalculator : public CoilCalculator {
   public:
    explicit FilamentCalculator(Evaluator& evaluator) : evaluator_(evaluator) {}
    int calls = 0;
    double coil_function(Function, const CallArguments& arguments) override {
      if (arguments.coils[1] != nullptr) return 0;
      const Coil& coil = *arguments.coils[0];
      ++calls;
      double sum = 0;
      for (int k = 0; k < 10; ++k) {
        evaluator_.model().set_s((k + 0.5) / 10);
        sum += evaluator_.evaluate(coil.turns);
      }
      return sum / 10;
    }

   private:
    Evaluator& evaluator_;
  };
  Workspace workspace;
  FilamentCalculator calculator(workspace.evaluator);
  workspace.evaluator.set_calculator(&calculator);
  Model& model = workspace.model;
  model.coils[0].turns = workspace.parse("1 + S*0");
  for (int k = 1; k < 40; ++k) {
    Coil* coil = model.new_coil(("K" + std::to_string(k)).c_str());
    const std::string previous = k == 1 ? "A" : "K" + std::to_string(k - 1);
    coil->turns = workspace.parse("1 + S*0*SELF(" + previous + ")");
  }
  EXPECT_EQ(workspace.value("SELF(K39)"), 1);
  EXPECT_EQ(calculator.calls, 40);
}

TEST(Evaluator, RadioFrequencyFunctionsAreComputedOncePerCombinationAndFrequency) {
  Workspace rf;
  rf.define("F", "[from 1 to 2 step 1]");
  rf.define("R", "ACRESISTANCE(A, F)");
  rf.define("C", "CAPACITANCE(B)");
  rf.define("G", "QUALITY(A, C)");
  EXPECT_EQ(rf.value("R + R + C + G"), 2 * 10000 + 20000 + (10000 + 20000));
  EXPECT_EQ(rf.calculator.calls,
            (std::vector<std::string>{"ACRESISTANCE A 0", "CAPACITANCE B",
                                      "QUALITY A 20000"}));
  // Another frequency is another value.
  rf.calculator.calls.clear();
  EXPECT_EQ(rf.value("ACRESISTANCE(A, 5) + ACRESISTANCE(A, 0)"),
            10005 + 10000);
  EXPECT_EQ(rf.calculator.calls,
            (std::vector<std::string>{"ACRESISTANCE A 5", "ACRESISTANCE A 0"}));
}

TEST(Evaluator, ACalculatorOfInductancesAloneRefusesRadioFrequency) {
  Workspace workspace;
  ReferenceCalculator inductances(workspace.evaluator);
  workspace.evaluator.set_calculator(&inductances);
  EXPECT_EQ(error_message([&] { workspace.value("QUALITY(B, 1)"); }),
            "QUALITY of B needs the radio-frequency calculator\n");
}

TEST(Evaluator, ADefinitionFollowsRestoredRangeValues) {
  Workspace workspace;
  Model& model = workspace.model;
  workspace.define("X", "[from 1 to 3 step 1]*2");
  workspace.define("Y", "X + X");
  ExprNode* y = workspace.parse("Y");
  model.set_range_value(model.ranges[0], 1);
  EXPECT_EQ(workspace.evaluator.evaluate(y), 4);
  save_range_values(model);
  model.set_range_value(model.ranges[0], 3);
  EXPECT_EQ(workspace.evaluator.evaluate(y), 12);
  restore_range_values(model);
  EXPECT_EQ(workspace.evaluator.evaluate(y), 4);
}

TEST(Evaluator, SharedDefinitionsAreEvaluatedOncePerCombination) {
  // W40 reaches W0 along 2 to the 40th paths; it still evaluates, and
  // follows the range.
  Workspace workspace;
  Model& model = workspace.model;
  workspace.define("W0", "[from 1 to 2 step 0.5]");
  for (int k = 1; k <= 40; ++k) {
    const std::string previous = "W" + std::to_string(k - 1);
    workspace.define("W" + std::to_string(k), previous + "+" + previous);
  }
  ExprNode* w40 = workspace.parse("W40");
  for (double row : {1.0, 1.5}) {
    model.set_range_value(model.ranges[0], row);
    EXPECT_EQ(workspace.evaluator.evaluate(w40), row * 1099511627776.0);
  }
}

TEST(Evaluator, ADefinitionAgreesWithItsTextWrittenInline) {
  const char* const texts[] = {
      "2*3+1", "1/3", "10-4-3", "1 < 2 ? 7 : 8", "sqrt(2)*PI", "3>2=1",
      "0.1+0.2",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Workspace workspace;
    workspace.define("D", text);
    const std::string inline_text = std::string("(") + text + ")";
    EXPECT_EQ(workspace.value("D"), workspace.value(inline_text));
    EXPECT_EQ(workspace.value("1-D*D"),
              workspace.value("1-" + inline_text + "*" + inline_text));
  }
}

TEST(Evaluator, OnlyEvaluateLengthAppliesTheUnit) {
  struct Case {
    const char* text;
    double written;
    double metres;
  };
  const Case cases[] = {
      {"10 mm", 10, 10 * 0.001},
      {"22 awg", 22, gauge_to_radius(22)},
      {"-2 awg", -2, gauge_to_radius(-2)},
      {"4 inch", 4, 4 * 0.0254000508001016},
      {"2'", 2, 2 * 0.3048006096012192},
      {"0.5", 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    ExprNode* length = workspace.parse(c.text, true);
    EXPECT_EQ(workspace.evaluator.evaluate(length), c.written);
    EXPECT_EQ(workspace.evaluator.evaluate_length(length), c.metres);
  }
  EXPECT_EQ(0.01, 10 * 0.001);
  // A list without a unit node is its plain value either way.
  Workspace workspace;
  EXPECT_EQ(workspace.evaluator.evaluate_length(workspace.parse("10")), 10);
}

// A definition of `ones` nested additions that end in the previous
// definition: "1+(1+(...(1+D)...))". Its postfix list pushes all its ones
// before the previous definition is evaluated, so the values of a chain of
// them pile up on the value stack.
void define_pile(Workspace& workspace, int count, int ones) {
  workspace.define("D0", "1");
  for (int k = 1; k <= count; ++k) {
    std::string text;
    for (int i = 0; i < ones; ++i) text += "1+(";
    text += "D" + std::to_string(k - 1);
    for (int i = 0; i < ones; ++i) text += ")";
    workspace.define("D" + std::to_string(k), text);
  }
}

TEST(Evaluator, TheValueStackIsGuarded) {
  // D9 needs 9 * 111 + 1 = 1000 values at its deepest: exactly the stack.
  Workspace workspace;
  define_pile(workspace, 9, 111);
  EXPECT_EQ(workspace.value("D9"), 9 * 111 + 1);
  EXPECT_EQ(workspace.value("D9+1"), 9 * 111 + 2);
  // A value pushed before D9 is one too many.
  const std::string overflow =
      "expression needs more than " + std::to_string(kValueStackCapacity) +
      " values to evaluate\n";
  Workspace again;
  define_pile(again, 9, 111);
  EXPECT_EQ(error_message([&] { again.value("1+D9"); }), overflow);
  Workspace deeper;
  define_pile(deeper, 30, 111);
  EXPECT_EQ(error_message([&] { deeper.value("D30"); }), overflow);
}

TEST(Evaluator, TheCoilStackHoldsThreeCoils) {
  Workspace workspace;
  Model& model = workspace.model;
  auto coil_node = [&](int index, ExprNode* next) {
    ExprNode* node = model.new_node(NODE_COIL);
    node->payload.coil = &model.coils[index];
    node->next = next;
    return node;
  };
  // A B C MUTUAL SELF *: three coils at once, the most the stack holds.
  ExprNode* times = model.new_node(NODE_OP);
  times->payload.op = '*';
  ExprNode* self = model.new_node(NODE_CALL);
  self->payload.call = {Function::SELF, 0};
  self->next = times;
  ExprNode* mutual = model.new_node(NODE_CALL);
  mutual->payload.call = {Function::MUTUAL, 0};
  mutual->next = self;
  ExprNode* three = coil_node(0, coil_node(1, coil_node(2, mutual)));
  EXPECT_EQ(workspace.evaluator.evaluate(three), (10 * 2 + 3) * 10);
  EXPECT_EQ(workspace.calculator.calls,
            (std::vector<std::string>{"MUTUAL B C", "SELF A"}));

  ExprNode* four = coil_node(0, coil_node(1, coil_node(2, coil_node(0, nullptr))));
  Evaluator evaluator(model);
  EXPECT_EQ(error_message([&] { evaluator.evaluate(four); }), "cstack ovfl");
}

TEST(Evaluator, LongChainsOfDefinitionsNeedNoMachineStack) {
  // D0 = 1, Dk = D(k-1) + 1: no values pile up, only the nesting grows; the
  // evaluator keeps the pending definitions on a stack of its own.
  auto chain = [](Workspace& workspace, int length) {
    workspace.define("D0", "1");
    for (int k = 1; k < length; ++k)
      workspace.define("D" + std::to_string(k), "D" + std::to_string(k - 1) + "+1");
    return workspace.parse("D" + std::to_string(length - 1));
  };
  Workspace within;
  ExprNode* longest = chain(within, kMaxDefinitionNesting);
  EXPECT_EQ(within.evaluator.evaluate(longest), kMaxDefinitionNesting);

  Workspace beyond;
  ExprNode* too_long = chain(beyond, kMaxDefinitionNesting + 1);
  EXPECT_EQ(error_message([&] { beyond.evaluator.evaluate(too_long); }),
            "definitions and coil functions nested more than " +
                std::to_string(kMaxDefinitionNesting) + " deep\n");
  // The evaluator is usable again after the error, and the chain's lower
  // part, evaluated on its own, is remembered for the next try.
  EXPECT_EQ(beyond.value("D5 * 2"), 12);
  EXPECT_EQ(beyond.value("D" + std::to_string(kMaxDefinitionNesting / 2)),
            kMaxDefinitionNesting / 2 + 1);
  EXPECT_EQ(beyond.evaluator.evaluate(too_long), kMaxDefinitionNesting + 1);
}

}  // namespace
}  // namespace ulvo
