// The statements that say what a run reports: SHOW, PROFILE, FIELD,
// MAXIMISE and MINIMISE. Each returns false, consuming nothing but blanks,
// when its keyword is not next.
#pragma once

#include "lang/lexer.h"
#include "model/column_format.h"
#include "model/model.h"

namespace ulvo {

bool show_statement(Lexer& lexer, Model& model);
bool profile_statement(Lexer& lexer, Model& model);
bool field_statement(Lexer& lexer, Model& model);
bool optimise_statement(Lexer& lexer, Model& model);
void solve_statement(Lexer& lexer, Model& model);

// The plain-text width of a column from its format (or printer) and heading.
int column_width(const Column& column);

}  // namespace ulvo
