// Runs compiled expressions on two fixed stacks shared by all nested
// evaluations (a definition inside an expression, a coil function that
// evaluates coil parameters while its caller's operands wait).
//
// Definitions and coil functions remember their last value (RememberedValue):
// within one combination of range values each is computed once for each
// value of S it reads, and using a remembered value replays what its
// evaluation left in S, so every printed value stays as a fresh evaluation
// would give it while chains of definitions and coils cost linear time.
// A definition's expression is entered on the evaluator's own stack of
// pending definitions, not by recursion, so chains of any length up to
// kMaxDefinitionNesting need no machine stack.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "expr/coil_calculator.h"
#include "model/model.h"

namespace ulvo {

constexpr int kValueStackCapacity = 1000;
constexpr int kCoilStackCapacity = 3;
// Definitions and coil functions being evaluated inside one another; a
// chain longer than this ends with an error rather than growing without end.
constexpr int kMaxDefinitionNesting = 200000;
// Coil functions called from inside the expressions of other coil
// functions; each level holds a coil's filament arrays on the machine stack.
constexpr int kMaxCoilFunctionNesting = 64;

class Evaluator {
 public:
  explicit Evaluator(Model& model) : model_(model) {}

  // Values remembered with one calculator are not those of another.
  void set_calculator(CoilCalculator* calculator) {
    calculator_ = calculator;
    model_.forget_remembered_values();
  }

  // The number as written: a length's unit is ignored.
  double evaluate(const ExprNode* list);
  // A length in metres: the unit node's factor or conversion is applied.
  double evaluate_length(const ExprNode* list);

  Model& model() { return model_; }

 private:
  // An evaluation whose value will be remembered once it is complete: a
  // definition (resume is its NODE_SYMBOL node, where the referring list
  // goes on) or a coil function (resume is none).
  struct Pending {
    RememberedValue* slot;
    const ExprNode* resume;
    std::uint64_t entry_s_epoch;
    double entry_s;
    bool reads_entry_s;
    bool coil_function;
  };
  // Coil functions are remembered per function and coils (in the order
  // written).
  struct CoilFunctionKey {
    Function function;
    const Coil* coils[kMaxCallCoils];
    bool operator==(const CoilFunctionKey&) const = default;
  };
  struct CoilFunctionKeyHash {
    std::size_t operator()(const CoilFunctionKey& key) const;
  };
  // A function that takes numbers (a frequency) remembers its value for the
  // numbers it was last called with.
  struct RememberedCall {
    RememberedValue remembered;
    double numbers[kMaxCallNumbers] = {};
    int numbers_given = 0;
    bool made_with(const CallArguments& arguments) const;
  };

  void push_value(double value) {
    if (value_top_ == kValueStackCapacity) overflow_values();
    values_[value_top_++] = value;
  }
  double pop_value() { return values_[--value_top_]; }
  [[noreturn]] void overflow_values();
  double current_s() const {
    return model_.s_value_cell != nullptr ? *model_.s_value_cell : 0.0;
  }

  bool recall(const RememberedValue& slot, double& value);
  void note_s_read();
  void begin_pending(RememberedValue* slot, const ExprNode* resume,
                     bool coil_function, bool reads_entry_s);
  const ExprNode* finish_pending(double value);
  const ExprNode* step(const ExprNode* node);
  const ExprNode* enter_definition(const ExprNode* node);
  double evaluate_call(const FunctionCall& call);
  double call_coil_function(Function function, const CallArguments& arguments);

  Model& model_;
  CoilCalculator* calculator_ = nullptr;
  double values_[kValueStackCapacity];
  int value_top_ = 0;
  const Coil* coils_[kCoilStackCapacity];
  int coil_top_ = 0;
  int nesting_ = 0;  // evaluate() inside evaluate(), through coil functions
  int coil_function_nesting_ = 0;
  std::vector<Pending> pending_;
  std::unordered_map<CoilFunctionKey, RememberedCall, CoilFunctionKeyHash>
      coil_functions_;
};

}  // namespace ulvo
