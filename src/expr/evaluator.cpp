#include "expr/evaluator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "expr/function_table.h"
#include "expr/queries.h"
#include "model/error.h"
#include "model/same_bits.h"

namespace ulvo {

namespace {

double apply_math(Function func, double x) {
  switch (func) {
    case Function::SQRT: return std::sqrt(x);
    case Function::SIN: return std::sin(x);
    case Function::COS: return std::cos(x);
    case Function::EXP: return std::exp(x);
    case Function::LN: return std::log(x);
    case Function::ABS: return std::fabs(x);
    default: break;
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

std::size_t Evaluator::CoilFunctionKeyHash::operator()(
    const CoilFunctionKey& key) const {
  std::size_t hash = static_cast<std::size_t>(key.function);
  for (const Coil* coil : key.coils) hash = hash * 31 + std::hash<const void*>()(coil);
  return hash;
}

// A remembered call holds only for the numbers it was made with, bit for
// bit.
bool Evaluator::RememberedCall::made_with(const CallArguments& arguments) const {
  if (numbers_given != arguments.numbers_given) return false;
  for (int i = 0; i < numbers_given; ++i)
    if (!same_bits(numbers[i], arguments.numbers[i])) return false;
  return true;
}

void Evaluator::overflow_values() {
  fatal_error("expression needs more than %d values to evaluate\n",
              kValueStackCapacity);
}

// A remembered value that holds now is used, and what its evaluation left in
// S is put back, so that what follows sees S as a fresh evaluation would
// have left it.
bool Evaluator::recall(const RememberedValue& slot, double& value) {
  if (slot.range_epoch != model_.range_epoch) return false;
  if (slot.reads_entry_s) {
    if (!same_bits(slot.entry_s, current_s())) return false;
    note_s_read();
  }
  if (slot.writes_s) model_.set_s(slot.exit_s);
  value = slot.value;
  return true;
}

// S is read: every pending definition that has not written S since it began
// depends on the S it began with. Those are the topmost ones (S writes only
// ever move forward), and they are marked from the top down; one already
// marked was marked together with all below it that share its start. A coil
// function stops the marking: what it reads does not decide its value (see
// coil_function).
void Evaluator::note_s_read() {
  for (std::size_t i = pending_.size(); i-- > 0;) {
    Pending& pending = pending_[i];
    if (pending.coil_function || pending.reads_entry_s ||
        pending.entry_s_epoch != model_.s_epoch)
      break;
    pending.reads_entry_s = true;
  }
}

void Evaluator::begin_pending(RememberedValue* slot, const ExprNode* resume,
                              bool coil_function, bool reads_entry_s) {
  if (pending_.size() >= static_cast<std::size_t>(kMaxDefinitionNesting))
    fatal_error("definitions and coil functions nested more than %d deep\n",
                kMaxDefinitionNesting);
  pending_.push_back(Pending{slot, resume, model_.s_epoch, current_s(),
                             reads_entry_s, coil_function});
}

// Remembers the value of the topmost pending evaluation and returns the node
// it was entered from.
const ExprNode* Evaluator::finish_pending(double value) {
  const Pending done = pending_.back();
  pending_.pop_back();
  RememberedValue& slot = *done.slot;
  slot.range_epoch = model_.range_epoch;
  slot.reads_entry_s = done.reads_entry_s;
  slot.entry_s = done.entry_s;
  slot.writes_s = model_.s_epoch != done.entry_s_epoch;
  slot.exit_s = current_s();
  slot.value = value;
  return done.resume;
}

// A call's numbers were pushed before its coils, each in the order written;
// they come off their stacks last first. A function of a number is worked
// out here, one of coils by the calculator.
double Evaluator::evaluate_call(const FunctionCall& call) {
  const FunctionShape& shape = function_row(call.function).shape;
  if (shape.coils == 0) return apply_math(call.function, pop_value());
  CallArguments arguments;
  for (int i = shape.coils; i-- > 0;) arguments.coils[i] = coils_[--coil_top_];
  arguments.numbers_given = call.numbers;
  for (int i = call.numbers; i-- > 0;) arguments.numbers[i] = pop_value();
  return call_coil_function(call.function, arguments);
}

// The calculations write S before every evaluation that depends on it whose
// value they use, so a coil function's value does not follow the S it finds
// (it may still read it, in an evaluation whose value it leaves unused). The
// one way in for that S is the ambient temperature of a resistance, which is
// evaluated as it stands: when it follows S, every coil function (which may
// reach a resistance through a coil's expressions) is taken to follow the S
// it begins with.
double Evaluator::call_coil_function(Function function,
                                     const CallArguments& arguments) {
  CoilFunctionKey key{function, {}};
  std::copy(std::begin(arguments.coils), std::end(arguments.coils), key.coils);
  RememberedCall& call = coil_functions_[key];
  double value;
  if (call.made_with(arguments) && recall(call.remembered, value)) return value;
  if (coil_function_nesting_ == kMaxCoilFunctionNesting)
    fatal_error("coil functions nested more than %d deep\n",
                kMaxCoilFunctionNesting);
  const bool follows_s = model_.ambient_expr != nullptr &&
                         depends_on_s(model_, model_.ambient_expr);
  if (follows_s) note_s_read();
  std::copy(std::begin(arguments.numbers), std::end(arguments.numbers), call.numbers);
  call.numbers_given = arguments.numbers_given;
  begin_pending(&call.remembered, nullptr, true, follows_s);
  ++coil_function_nesting_;
  value = calculator_->coil_function(function, arguments);
  --coil_function_nesting_;
  finish_pending(value);
  return value;
}

// A definition whose remembered value holds gives it at once; any other is
// entered: its list is walked next, and its end returns to the node after
// this one.
const ExprNode* Evaluator::enter_definition(const ExprNode* node) {
  Symbol& symbol = *node->payload.symbol;
  double value;
  if (recall(symbol.remembered, value)) {
    push_value(value);
    return node->next;
  }
  begin_pending(&symbol.remembered, node, false, false);
  return symbol.expr;
}

// Does what one node says and returns the node to go on with.
const ExprNode* Evaluator::step(const ExprNode* node) {
  switch (node->kind) {
    case NODE_CONST:
      if (model_.is_s_node(node)) note_s_read();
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
      return enter_definition(node);
    case NODE_COIL:
      if (coil_top_ == kCoilStackCapacity) fatal_error("cstack ovfl");
      coils_[coil_top_++] = node->payload.coil;
      break;
    case NODE_RANGE:
      push_value(node->payload.range->value);
      break;
    case NODE_CALL:
      push_value(evaluate_call(node->payload.call));
      break;
    case NODE_UNIT:
      break;
  }
  return node->next;
}

double Evaluator::evaluate(const ExprNode* list) {
  // The outermost evaluation starts from empty stacks, whatever an earlier
  // one that ended with an error left behind.
  if (nesting_ == 0) {
    value_top_ = 0;
    coil_top_ = 0;
    coil_function_nesting_ = 0;
    pending_.clear();
  }
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
  } nesting(nesting_);

  // Definitions entered below this evaluation's start are its own; the end
  // of a definition's list returns to the node that named it.
  const std::size_t base = pending_.size();
  const ExprNode* node = list;
  for (;;) {
    if (node != nullptr) {
      node = step(node);
    } else if (pending_.size() > base) {
      node = finish_pending(values_[value_top_ - 1])->next;
    } else {
      return pop_value();
    }
  }
}

double Evaluator::evaluate_length(const ExprNode* list) {
  const UnitSpec* unit = find_unit(list);
  if (unit == nullptr) return evaluate(list);
  if (unit->convert != nullptr) return unit->convert(evaluate(list));
  return evaluate(list) * unit->factor;
}

}  // namespace ulvo
