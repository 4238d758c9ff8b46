#include "expr/evaluator.h"

#include <cmath>

#include "model/error.h"

namespace ulvo {

namespace {

double apply_math(MathFunc func, double x) {
  switch (func) {
    case MathFunc::SQRT: return std::sqrt(x);
    case MathFunc::SIN: return std::sin(x);
    case MathFunc::COS: return std::cos(x);
    case MathFunc::EXP: return std::exp(x);
    case MathFunc::LN: return std::log(x);
    case MathFunc::ABS: return std::fabs(x);
  }
  return x;
}

double apply_op(char op, double a, double b) {
  switch (op) {
    case '*': return a * b;
    case '+': return a + b;
    case '-': return a - b;
    case '/': return a / b;
    case '>': return a > b ? 1.0 : 0.0;
    case '<': return a < b ? 1.0 : 0.0;
    default: return a == b ? 1.0 : 0.0;  // '='
  }
}

}  // namespace

void Evaluator::overflow_values() {
  fatal_error("expression needs more than %d values to evaluate\n",
              kValueStackCapacity);
}

void Evaluator::enter_coil_function() {
  if (++coil_function_nesting_ > kMaxCoilFunctionNesting)
    fatal_error("coil functions nested more than %d deep\n",
                kMaxCoilFunctionNesting);
}

double Evaluator::evaluate(const ExprNode* list) {
  if (++nesting_ > kMaxEvaluationNesting)
    fatal_error("definitions and coil functions nested more than %d deep\n",
                kMaxEvaluationNesting);
  for (const ExprNode* node = list; node != nullptr; node = node->next) {
    switch (node->kind) {
      case NODE_CONST:
        push_value(node->payload.number);
        break;
      case NODE_OP: {
        double b = pop_value();
        double a = pop_value();
        push_value(apply_op(node->payload.op, a, b));
        break;
      }
      case NODE_SELECT: {
        double otherwise = pop_value();
        double then = pop_value();
        double condition = pop_value();
        push_value(condition == 0.0 ? otherwise : then);
        break;
      }
      case NODE_SYMBOL:
        push_value(evaluate_symbol(*node->payload.symbol));
        break;
      case NODE_COIL:
        if (coil_top_ == kCoilStackCapacity) fatal_error("cstack ovfl");
        coils_[coil_top_++] = node->payload.coil;
        break;
      case NODE_RANGE:
        push_value(node->payload.range->value);
        break;
      case NODE_FUNC:
        push_value(apply_math(node->payload.math_func, pop_value()));
        break;
      case NODE_COIL_FUNC: {
        const Coil* coil = coils_[--coil_top_];
        enter_coil_function();
        double value = calculator_->coil_function(node->payload.coil_func, *coil);
        leave_coil_function();
        push_value(value);
        break;
      }
      case NODE_PAIR_FUNC: {
        const Coil* second = coils_[--coil_top_];
        const Coil* first = coils_[--coil_top_];
        enter_coil_function();
        double value =
            calculator_->pair_function(node->payload.pair_func, *first, *second);
        leave_coil_function();
        push_value(value);
        break;
      }
      case NODE_RF_FUNC: {
        // The frequency, where the function takes one, was computed first.
        RfFunc func = node->payload.rf_func;
        const Coil* coil = coils_[--coil_top_];
        double frequency = rf_function_takes_frequency(func) ? pop_value() : 0.0;
        enter_coil_function();
        double value = calculator_->rf_function(func, *coil, frequency);
        leave_coil_function();
        push_value(value);
        break;
      }
      case NODE_UNIT:
        break;
    }
  }
  --nesting_;
  return pop_value();
}

// A definition that reaches no coil function cannot change while the range
// values (and S, where it reaches S) stay as they are: it is evaluated once
// for each of their combinations, so chains such as X2 = X1 + X1,
// X3 = X2 + X2, ... cost one evaluation per definition instead of doubling
// at every step. Coil functions are left out: they move S as they work.
double Evaluator::evaluate_symbol(Symbol& symbol) {
  if (symbol.reaches_coil_function) return evaluate(symbol.expr);
  std::uint64_t s_epoch = symbol.reaches_s ? model_.s_epoch : 0;
  if (symbol.memo_range_epoch == model_.range_epoch && symbol.memo_s_epoch == s_epoch)
    return symbol.memo_value;
  double value = evaluate(symbol.expr);
  symbol.memo_value = value;
  symbol.memo_range_epoch = model_.range_epoch;
  symbol.memo_s_epoch = s_epoch;
  return value;
}

double Evaluator::evaluate_length(const ExprNode* list) {
  const UnitSpec* unit = find_unit(list);
  if (unit == nullptr) return evaluate(list);
  if (unit->convert != nullptr) return unit->convert(evaluate(list));
  return evaluate(list) * unit->factor;
}

}  // namespace ulvo
