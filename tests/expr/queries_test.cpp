#include "expr/queries.h"

#include <gtest/gtest.h>

#include <string>

#include "lang/statements.h"
#include "report/sweep.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

// Coils A (radius a range), B (radius depending on S) and C, and
// definitions that reach a range, S or a coil in different ways.
struct Workspace {
  Workspace() {
    define_builtins(model);
    Coil* a = model.new_coil("A");
    a->radius1 = a->radius2 = parse("[from 0.1 to 0.2 step 0.1]", true);
    Coil* b = model.new_coil("B");
    b->radius1 = b->radius2 = parse("0.1 + S*0.01", true);
    model.new_coil("C");
    define("RANGED", "[from 1 to 2 step 1]");
    define("USES_RANGED", "2*RANGED");
    define("PLUS_S", "S+1");
    define("USES_PLUS_S", "PLUS_S*PLUS_S");
    define("SELF_A", "SELF(A)");
    define("PLAIN", "2*PI");
  }
  ExprNode* parse(const std::string& text, bool length = false) {
    return test_support::parse_text(model, text, length);
  }
  void define(const std::string& name, const std::string& text) {
    test_support::define_text(model, name, text);
  }
  Coil* coil(const char* name) { return model.find_coil(name); }

  Model model;
};

TEST(Queries, OnlyRangesMakeAnExpressionNonConstant) {
  struct Case {
    const char* text;
    bool constant;
  };
  const Case cases[] = {
      {"2", true},
      {"S*2", true},
      {"PLAIN", true},
      {"PLUS_S", true},
      // Coil functions count as constant whatever the coil's parameters are.
      {"SELF(A)", true},
      {"MUTUAL(A, B)", true},
      {"SELF_A", true},
      {"[from 1 to 2 step 1]", false},
      {"1 + [from 1 to 2 step 1]", false},
      {"RANGED", false},
      {"USES_RANGED", false},
      {"PLAIN + 0*USES_RANGED", false},
      {"0 ? 1 : RANGED", false},
      // The frequency of a radio-frequency function is looked into.
      {"CAPACITANCE(A)", true},
      {"ACRESISTANCE(A, 1e6)", true},
      {"QUALITY(A, [from 1 to 2 step 1])", false},
      {"ACRESISTANCE(B, 1e6*USES_RANGED)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    EXPECT_EQ(is_constant(workspace.parse(c.text)), c.constant);
  }
  EXPECT_TRUE(is_constant(nullptr));
}

TEST(Queries, DependsOnSFollowsTheIdentityOfS) {
  struct Case {
    const char* text;
    bool depends;
  };
  const Case cases[] = {
      {"S*2", true},
      {"s", true},
      {"PLUS_S", true},
      {"USES_PLUS_S", true},
      {"[from S to 1 step 0.1]", true},
      {"[from 0 to S step 0.1]", true},
      {"[from 0 to 1 step S/10]", true},
      {"[from 0 to [from 1 to PLUS_S step 1] step 1]", true},
      {"0 ? 1 : S", true},
      {"2", false},
      {"PI", false},
      {"RANGED", false},
      // Coil functions change S while they compute, but do not depend on it.
      {"SELF(B)", false},
      {"MUTUAL(A, B)", false},
      {"RESONANCE(B)", false},
      {"ACRESISTANCE(B, 1e6)", false},
      {"QUALITY(A, 1e6*(1+S))", true},
      {"ACRESISTANCE(A, PLUS_S)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    EXPECT_EQ(depends_on_s(workspace.model, workspace.parse(c.text)), c.depends);
  }
  // A constant that equals the current value of S is not S, not even the
  // 0 that S holds before anything writes it.
  Workspace workspace;
  EXPECT_FALSE(depends_on_s(workspace.model, workspace.parse("0")));
  workspace.model.set_s(0.5);
  EXPECT_FALSE(depends_on_s(workspace.model, workspace.parse("0.5")));
  EXPECT_TRUE(depends_on_s(workspace.model, workspace.coil("B")->radius1));
  EXPECT_FALSE(depends_on_s(workspace.model, workspace.coil("A")->radius1));
  EXPECT_FALSE(depends_on_s(workspace.model, nullptr));
}

TEST(Queries, RefersToCoilLooksThroughDefinitionsAndRangeBounds) {
  struct Case {
    const char* text;
    bool a, b, c;  // refers to A, B, C
  };
  const Case cases[] = {
      {"SELF(A)", true, false, false},
      {"MUTUAL(A, B)", true, true, false},
      {"COUPLING(C, B)", false, true, true},
      {"SELF_A", true, false, false},
      {"1 + SELF_A*2", true, false, false},
      {"[from 1 to 2 step LENGTH(A)]", true, false, false},
      {"[from RESISTANCE(B) to 2 step 1]", false, true, false},
      {"[from 1 to [from 1 to SELF_A step 1] step 1]", true, false, false},
      {"0 ? 1 : LENGTH(C)", false, false, true},
      {"CAPACITANCE(B)", false, true, false},
      {"ACRESISTANCE(C, 1e6)", false, false, true},
      {"QUALITY(C, SELF_A)", true, false, true},
      {"ACRESISTANCE(B, RESONANCE(C))", false, true, true},
      // A's radius is a range, but naming nothing, it refers to no coil.
      {"RANGED", false, false, false},
      {"PLUS_S", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Workspace workspace;
    ExprNode* list = workspace.parse(c.text);
    EXPECT_EQ(refers_to_coil(list, workspace.coil("A")), c.a);
    EXPECT_EQ(refers_to_coil(list, workspace.coil("B")), c.b);
    EXPECT_EQ(refers_to_coil(list, workspace.coil("C")), c.c);
  }
  Workspace workspace;
  EXPECT_FALSE(refers_to_coil(nullptr, workspace.coil("A")));
}

TEST(Queries, LongAndSharedChainsOfDefinitionsAreFollowed) {
  // A chain of 5000 definitions, and a lattice in which every definition
  // uses the one before it twice, so that it reaches its first definition
  // by 2 to the 60th paths.
  for (const char* first : {"S", "SELF(C)", "[from 1 to 2 step 1]", "1"}) {
    SCOPED_TRACE(first);
    Workspace workspace;
    workspace.define("L0", first);
    for (int k = 1; k < 5000; ++k)
      workspace.define("L" + std::to_string(k), "L" + std::to_string(k - 1));
    workspace.define("W0", first);
    for (int k = 1; k <= 60; ++k) {
      const std::string previous = "W" + std::to_string(k - 1);
      workspace.define("W" + std::to_string(k), previous + "+" + previous);
    }
    const std::string name = first;
    for (const char* last : {"L4999", "W60"}) {
      SCOPED_TRACE(last);
      ExprNode* list = workspace.parse(last);
      EXPECT_EQ(depends_on_s(workspace.model, list), name == "S");
      EXPECT_EQ(refers_to_coil(list, workspace.coil("C")), name == "SELF(C)");
      EXPECT_EQ(is_constant(list), name[0] != '[');
    }
  }
}

TEST(Queries, SaveAndRestoreRangeValues) {
  Workspace workspace;
  Model& model = workspace.model;
  workspace.parse("[from 0 to 9 step 1] + [from 0 to 9 step 1]");
  ASSERT_EQ(model.ranges.size(), 4u);  // with those of A and RANGED
  for (const Range& range : model.ranges) EXPECT_EQ(range.saved, 0.0);
  const double best[] = {0.1, -2.5, 1e300, 0.30000000000000004};
  for (int i = 0; i < 4; ++i) model.set_range_value(model.ranges[i], best[i]);
  save_range_values(model);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(model.ranges[i].saved, best[i]);
    model.set_range_value(model.ranges[i], 100 + i);
  }
  restore_range_values(model);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(model.ranges[i].value, best[i]);
    EXPECT_EQ(model.ranges[i].saved, best[i]);
  }
  // Without ranges there is nothing to do.
  Model empty;
  save_range_values(empty);
  restore_range_values(empty);
  EXPECT_TRUE(empty.ranges.empty());
}

}  // namespace
}  // namespace ulvo
