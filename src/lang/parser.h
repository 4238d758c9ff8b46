// The expression parser: a recursive descent with one operation per
// precedence level, compiling an expression at the lexer's cursor into a
// postfix node list. Names are bound to their records as they are read.
#pragma once

#include "lang/lexer.h"
#include "model/model.h"

namespace ulvo {

// Deeper nesting than this (parentheses, function arguments, ranges,
// chains of comparisons or ?:) is refused, so no input can exhaust the
// C++ stack while an expression is read.
constexpr int kMaxExpressionNesting = 256;

ExprNode* parse_expression(Lexer& lexer, Model& model);
// An expression with an optional unit suffix; the list starts with a unit
// node holding the factor (or conversion) the suffix, or the default unit,
// gave.
ExprNode* parse_length(Lexer& lexer, Model& model);

}  // namespace ulvo
