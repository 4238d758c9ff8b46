// The coil statement and the abbreviation of coil names for column headings.
#pragma once

#include "lang/lexer.h"
#include "model/model.h"

namespace ulvo {

// NAME { parameters }: false (nothing consumed but blanks) when no "{"
// follows the name.
bool coil_statement(Lexer& lexer, Model& model, const char* name);

// The abbreviation used in default headings such as "PRMY.L"; at most
// kShortNameCapacity - 1 characters.
void derive_short_name(const char* name, char* short_name);

}  // namespace ulvo
