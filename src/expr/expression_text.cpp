/*
 * Writes a compiled expression as postfix text by walking its node list once, in stored order.
 */
#include "expr/expression_text.h"

#include <cstdio>

#include "expr/function_table.h"

namespace ulvo {

namespace {

void append_node(std::string& text, const ExprNode& node) {
  switch (node.kind) {
    case NODE_CONST: {
      // The longest %.17g text of a finite double, such as -1.7976931348623157e+308, has 24
      // characters, which leaves room for the terminator.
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
    // The parser's own name, so a function printed here reads back as the
    // same function.
    case NODE_CALL: text += function_row(node.payload.call.function).name; return;
    case NODE_UNIT:
      text += "unit:";
      text += node.payload.unit->label;
      return;
  }
  // Reached only by a kind outside the cases above, since each of them returns.
  text += "?node";
}

}  // namespace

std::string expression_text(const ExprNode* list) {
  std::string text;
  for (const ExprNode* node = list; node != nullptr; node = node->next) {
    // Adding the blank before a token leaves none at the end.
    if (!text.empty()) text += ' ';
    append_node(text, *node);
  }
  return text;
}

}  // namespace ulvo
