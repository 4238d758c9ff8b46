// The statement loop and every statement of the input language.
#pragma once

#include "lang/lexer.h"
#include "model/model.h"

namespace ulvo {

// Creates the built-in symbols S and PI; S's number becomes the model's
// s_value_cell.
void define_builtins(Model& model);

// Reads the whole input statement by statement and makes the checks that
// need all of it. Returns only when the input is complete and valid.
void read_statements(Lexer& lexer, Model& model);

}  // namespace ulvo
