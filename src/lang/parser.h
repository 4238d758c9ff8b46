// The expression parser: one loop over a table of operator priorities,
// compiling an expression at the lexer's cursor into a postfix node list.
// Names are bound to their records as they are read.
#pragma once

#include "lang/lexer.h"
#include "model/model.h"

namespace ulvo {

// Deeper nesting than this (parentheses, function arguments, ranges,
// chains of comparisons or ?:) is refused. The parser keeps its own stack,
// so the bound only keeps its memory in proportion (a few tens of bytes a
// level); any nesting a person would write is far below it.
constexpr int kMaxExpressionNesting = 200000;

ExprNode* parse_expression(Lexer& lexer, Model& model);
// An expression with an optional unit suffix; the list starts with a unit
// node holding the factor (or conversion) the suffix, or the default unit,
// gave.
ExprNode* parse_length(Lexer& lexer, Model& model);

}  // namespace ulvo
