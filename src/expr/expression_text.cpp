#include "expr/expression_text.h"

#include <cstdio>

#include "expr/function_names.h"

namespace ulvo {

namespace {

// The names come from the parser's own tables, so a function printed here
// reads back as the same function.
const char* math_name(MathFunc func) {
  for (const MathFuncName& entry : kMathFuncNames)
    if (entry.func == func) return entry.name;
  return "?func";
}
const char* coil_func_name(CoilFunc func) {
  for (const CoilFuncName& entry : kCoilFuncNames)
    if (entry.func == func) return entry.name;
  return "?coilfunc";
}
const char* pair_func_name(PairFunc func) {
  for (const PairFuncName& entry : kPairFuncNames)
    if (entry.func == func) return entry.name;
  return "?pairfunc";
}

void append_node(std::string& text, const ExprNode& node) {
  switch (node.kind) {
    case NODE_CONST: {
      char number[32];
      std::snprintf(number, sizeof number, "%.17g", node.payload.number);
      text += number;
      return;
    }
    case NODE_OP: text += node.payload.op; return;
    case NODE_SELECT: text += "?:"; return;
    case NODE_SYMBOL: text += node.payload.symbol->name; return;
    case NODE_COIL:
      text += "coil:";
      text += node.payload.coil->name;
      return;
    case NODE_RANGE: text += "range"; return;
    case NODE_FUNC: text += math_name(node.payload.math_func); return;
    case NODE_COIL_FUNC: text += coil_func_name(node.payload.coil_func); return;
    case NODE_PAIR_FUNC: text += pair_func_name(node.payload.pair_func); return;
    case NODE_RF_FUNC: text += rf_func_name(node.payload.rf_func); return;
    case NODE_UNIT:
      text += "unit:";
      text += node.payload.unit->label;
      return;
  }
  text += "?node";
}

}  // namespace

std::string expression_text(const ExprNode* list) {
  std::string text;
  for (const ExprNode* node = list; node != nullptr; node = node->next) {
    if (!text.empty()) text += ' ';
    append_node(text, *node);
  }
  return text;
}

}  // namespace ulvo
