#include "expr/queries.h"

#include <unordered_set>
#include <vector>

namespace ulvo {

namespace {

// Visits every node reachable from a list: the list itself, the expressions
// of the definitions it names and, when asked, the bounds of its ranges.
// Stops at the first node the predicate accepts. The walk keeps its own
// stack, so its depth does not depend on the input.
template <typename Predicate>
bool any_reachable_node(const ExprNode* list, bool into_range_bounds,
                        Predicate accepts) {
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
      } else if (node->kind == NODE_RANGE && into_range_bounds) {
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
  return !any_reachable_node(list, false, [](const ExprNode& node) {
    return node.kind == NODE_RANGE;
  });
}

bool refers_to_coil(const ExprNode* list, const Coil* coil) {
  return any_reachable_node(list, true, [coil](const ExprNode& node) {
    return node.kind == NODE_COIL && node.payload.coil == coil;
  });
}

bool depends_on_s(const Model& model, const ExprNode* list) {
  return any_reachable_node(list, true, [&model](const ExprNode& node) {
    return node.kind == NODE_CONST && model.is_s_node(&node);
  });
}

void save_range_values(Model& model) {
  for (Range& range : model.ranges) range.saved = range.value;
}

void restore_range_values(Model& model) {
  for (Range& range : model.ranges) range.value = range.saved;
}

}  // namespace ulvo
