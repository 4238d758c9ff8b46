// Runs compiled expressions on two fixed stacks shared by all nested
// evaluations (a definition inside an expression, a coil function that
// evaluates coil parameters while its caller's operands wait). Allocates
// nothing.
#pragma once

#include "expr/coil_calculator.h"
#include "model/model.h"

namespace ulvo {

constexpr int kValueStackCapacity = 1000;
constexpr int kCoilStackCapacity = 3;
// Nesting of definitions and coil functions inside one evaluation; bounded
// so that a long chain of definitions ends with an error, not a stack
// overflow.
constexpr int kMaxEvaluationNesting = 1000;
// Coil functions called from inside the expressions of other coil
// functions; each level holds a coil's filament arrays on the stack.
constexpr int kMaxCoilFunctionNesting = 64;

class Evaluator {
 public:
  explicit Evaluator(Model& model) : model_(model) {}

  void set_calculator(CoilCalculator* calculator) { calculator_ = calculator; }

  // The number as written: a length's unit is ignored.
  double evaluate(const ExprNode* list);
  // A length in metres: the unit node's factor or conversion is applied.
  double evaluate_length(const ExprNode* list);

  Model& model() { return model_; }

 private:
  void push_value(double value) {
    if (value_top_ == kValueStackCapacity) overflow_values();
    values_[value_top_++] = value;
  }
  double pop_value() { return values_[--value_top_]; }
  [[noreturn]] void overflow_values();
  double evaluate_symbol(Symbol& symbol);
  void enter_coil_function();
  void leave_coil_function() { --coil_function_nesting_; }

  Model& model_;
  CoilCalculator* calculator_ = nullptr;
  double values_[kValueStackCapacity];
  int value_top_ = 0;
  const Coil* coils_[kCoilStackCapacity];
  int coil_top_ = 0;
  int nesting_ = 0;
  int coil_function_nesting_ = 0;
};

}  // namespace ulvo
