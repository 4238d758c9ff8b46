// Structural questions about compiled expressions, asked while the input is
// read and the columns are built, and depends_on_s also before a coil
// calculation (whose own cost dwarfs the walk). Each follows definitions
// and, where it matters, the bounds of ranges. Definitions carry their own
// answers (describe_definition), and refers_to_coil visits each definition
// at most once, so long chains of definitions cost linear time and no deep
// recursion.
#pragma once

#include "model/model.h"

namespace ulvo {

// True when the expression involves no range, directly or through
// definitions. An absent expression is constant.
bool is_constant(const ExprNode* list);
// True when the expression names the coil, through definitions and the
// bounds of ranges too.
bool refers_to_coil(const ExprNode* list, const Coil* coil);
// True when the expression reaches the built-in S (by identity), through
// definitions and range bounds. Coil functions do not count.
bool depends_on_s(const Model& model, const ExprNode* list);

// The unit of the expression's values when it is a call of a function whose
// result has one (SELF: "H", RESONANCE: "Hz", ...), directly or as a name
// defined as such a call; "" for anything else (a sum, a product, COUPLING).
const char* result_unit(const ExprNode* list);

// Works out what a definition's expression reaches (S, a range); called
// once when the definition is made, before any later expression can name it.
void describe_definition(const Model& model, Symbol& symbol);
// Makes a named definition: the symbol, its expression and what it reaches.
Symbol* define_symbol(Model& model, const char* name, ExprNode* expr);

}  // namespace ulvo
