#include "expr/evaluator.h"

#include <cmath>
#include <functional>

#include "expr/queries.h"
#include "model/error.h"
#include "model/same_bits.h"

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

std::size_t Evaluator::CoilFunctionKeyHash::operator()(
    const CoilFunctionKey& key) const {
  std::size_t hash = std::hash<const void*>()(key.first);
  hash = hash * 31 + std::hash<const void*>()(key.second);
  return hash * 31 + static_cast<std::size_t>(key.kind);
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

// The calculations write S before every evaluation that depends on it whose
// value they use, so a coil function's value does not follow the S it finds
// (it may still read it, in an evaluation whose value it leaves unused). The
// one way in for that S is the ambient temperature of a resistance, which is
// evaluated as it stands: when it follows S, every coil function (which may
// reach a resistance through a coil's expressions) is taken to follow the S
// it begins with.
double Evaluator::coil_function(const ExprNode* node, const Coil* first,
                                const Coil* second, double argument) {
  int kind;
  switch (node->kind) {
    case NODE_COIL_FUNC: kind = static_cast<int>(node->payload.coil_func); break;
    case NODE_PAIR_FUNC: kind = 16 + static_cast<int>(node->payload.pair_func); break;
    default: kind = 32 + static_cast<int>(node->payload.rf_func); break;
  }
  RememberedCall& call = coil_functions_[CoilFunctionKey{first, second, kind}];
  double value;
  if (same_bits(call.argument, argument) && recall(call.remembered, value))
    return value;
  if (coil_function_nesting_ == kMaxCoilFunctionNesting)
    fatal_error("coil functions nested more than %d deep\n",
                kMaxCoilFunctionNesting);
  const bool follows_s = model_.ambient_expr != nullptr &&
                         depends_on_s(model_, model_.ambient_expr);
  if (follows_s) note_s_read();
  call.argument = argument;
  begin_pending(&call.remembered, nullptr, true, follows_s);
  ++coil_function_nesting_;
  switch (node->kind) {
    case NODE_COIL_FUNC:
      value = calculator_->coil_function(node->payload.coil_func, *first);
      break;
    case NODE_PAIR_FUNC:
      value = calculator_->pair_function(node->payload.pair_func, *first, *second);
      break;
    default:
      value = calculator_->rf_function(node->payload.rf_func, *first, argument);
      break;
  }
  --coil_function_nesting_;
  finish_pending(value);
  return value;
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
    if (node == nullptr) {
      if (pending_.size() == base) break;
      node = finish_pending(values_[value_top_ - 1])->next;
      continue;
    }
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
      case NODE_SYMBOL: {
        Symbol& symbol = *node->payload.symbol;
        double value;
        if (recall(symbol.remembered, value)) {
          push_value(value);
          break;
        }
        begin_pending(&symbol.remembered, node, false, false);
        node = symbol.expr;
        continue;
      }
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
        push_value(coil_function(node, coil, nullptr));
        break;
      }
      case NODE_PAIR_FUNC: {
        const Coil* second = coils_[--coil_top_];
        const Coil* first = coils_[--coil_top_];
        push_value(coil_function(node, first, second));
        break;
      }
      case NODE_RF_FUNC: {
        // The frequency, where the function takes one, was computed first.
        const Coil* coil = coils_[--coil_top_];
        double frequency =
            rf_function_takes_frequency(node->payload.rf_func) ? pop_value() : 0.0;
        push_value(coil_function(node, coil, nullptr, frequency));
        break;
      }
      case NODE_UNIT:
        break;
    }
    node = node->next;
  }
  return pop_value();
}

double Evaluator::evaluate_length(const ExprNode* list) {
  const UnitSpec* unit = find_unit(list);
  if (unit == nullptr) return evaluate(list);
  if (unit->convert != nullptr) return unit->convert(evaluate(list));
  return evaluate(list) * unit->factor;
}

}  // namespace ulvo
