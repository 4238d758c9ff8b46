// A printable postfix form of a compiled expression, "2 3 4 * +", so that
// tests (and anyone debugging the parser) can compare whole node lists as
// one text.
#pragma once

#include <string>

#include "model/records.h"

namespace ulvo {

// One token per node, separated by blanks: numbers with %.17g (exact),
// operators as their character, "?:" for a selection, definitions by name,
// coils as "coil:NAME", functions by their upper-case name, "range" for a
// range (its bounds are separate lists) and "unit:LABEL" for a unit node.
std::string expression_text(const ExprNode* list);

}  // namespace ulvo
