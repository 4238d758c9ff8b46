#include "expr/queries.h"

#include <unordered_set>
#include <vector>

#include "expr/function_table.h"

namespace ulvo {

namespace {

// Visits every node reachable from a list: the list itself, the expressions
// of the definitions it names and the bounds of its ranges.
// Stops at the first node the predicate accepts. The walk keeps its own
// stack, so its depth does not depend on the input.
template <typename Predicate>
bool any_reachable_node(const ExprNode* list, Predicate accepts) {
  std::vector<const ExprNode*> pending{list};
  std::unordered_set<const void*> seen;
  while (!pending.empty()) {
    const ExprNode* node = pending.back();
    pending.pop_back();
    for (; node != nullptr; node = node->next) {
      if (accepts(*node)) return true;
      if (node->kind == NODE_SYMBOL) {
        const Symbol* symbol = node->payload.symbol;
        if (seen.insert(symbol).second) pending.push_back(symbol->expr);
      } else if (node->kind == NODE_RANGE) {
        const Range* range = node->payload.range;
        if (seen.insert(range).second) {
          pending.push_back(range->step);
          pending.push_back(range->to);
          pending.push_back(range->from);
        }
      }
    }
  }
  return false;
}

}  // namespace

bool is_constant(const ExprNode* list) {
  for (const ExprNode* node = list; node != nullptr; node = node->next) {
    if (node->kind == NODE_RANGE) return false;
    if (node->kind == NODE_SYMBOL && node->payload.symbol->reaches_range) return false;
  }
  return true;
}

const char* result_unit(const ExprNode* list) {
  // A name stands for its definition; definitions are made of earlier ones,
  // so the chain ends, and the bound only keeps a pathological one short.
  constexpr int kMaxNamesFollowed = 1000;
  for (int names = 0; list != nullptr && names <= kMaxNamesFollowed; ++names) {
    // The postfix list's last node is the operation that gives the value.
    const ExprNode* last = list;
    while (last->next != nullptr) last = last->next;
    if (last->kind == NODE_CALL) return function_row(last->payload.call.function).unit;
    if (last != list || last->kind != NODE_SYMBOL) return "";
    list = last->payload.symbol->expr;
  }
  return "";
}

bool refers_to_coil(const ExprNode* list, const Coil* coil) {
  return any_reachable_node(list, [coil](const ExprNode& node) {
    return node.kind == NODE_COIL && node.payload.coil == coil;
  });
}

// Definitions answer from what describe_definition found; the bounds of
// ranges, which may hold ranges of their own to any depth, wait on a stack of
// their own rather than the machine's.
bool depends_on_s(const Model& model, const ExprNode* list) {
  std::vector<const ExprNode*> pending;
  for (;;) {
    for (const ExprNode* node = list; node != nullptr; node = node->next) {
      switch (node->kind) {
        case NODE_CONST:
          if (model.is_s_node(node)) return true;
          break;
        case NODE_SYMBOL:
          if (node->payload.symbol->reaches_s) return true;
          break;
        case NODE_RANGE: {
          const Range* range = node->payload.range;
          pending.insert(pending.end(), {range->step, range->to, range->from});
          break;
        }
        default:
          break;
      }
    }
    if (pending.empty()) return false;
    list = pending.back();
    pending.pop_back();
  }
}

void describe_definition(const Model& model, Symbol& symbol) {
  symbol.reaches_s = depends_on_s(model, symbol.expr);
  symbol.reaches_range = !is_constant(symbol.expr);
}

Symbol* define_symbol(Model& model, const char* name, ExprNode* expr) {
  Symbol* symbol = model.new_symbol(name);
  symbol->expr = expr;
  describe_definition(model, *symbol);
  return symbol;
}

}  // namespace ulvo
