#include "expr/queries.h"
#include "lang/coil_statement.h"
#include "lang/parser.h"
#include "lang/report_statements.h"
#include "lang/statements.h"
#include "model/units.h"
#include "model/constants.h"
#include "model/error.h"

namespace ulvo {

namespace {

// UNITS METRES | METERS | METRIC | INCHES
bool units_statement(Lexer& lexer, Model& model) {
  if (!lexer.match_keyword("UNITS")) return false;
  if (lexer.match_keyword("METRES") || lexer.match_keyword("METERS") ||
      lexer.match_keyword("METRIC"))
    model.default_unit = {1.0, kMetreLabel};
  else if (lexer.match_keyword("INCHES"))
    model.default_unit = {kInchToMetre, kInchLabel};
  else
    lexer.input_error("length unit not recognised");
  return true;
}

// AMBIENT expression; the last one given counts.
bool ambient_statement(Lexer& lexer, Model& model) {
  if (!lexer.match_keyword("AMBIENT")) return false;
  model.ambient_expr = parse_expression(lexer, model);
  return true;
}

// NAME = expression. The symbol is created only after its expression has
// been read, so a definition can never refer to itself.
bool definition_statement(Lexer& lexer, Model& model, const char* name) {
  if (!lexer.expect_char('=')) return false;
  if (model.find_symbol(name) != nullptr)
    fatal_error("duplicate definition of %s", name);
  ExprNode* expr = parse_expression(lexer, model);
  define_symbol(model, name, expr);
  return true;
}

// SOLVE is a name like any other where "=" (a definition) or "{" (a coil)
// follows it, and the statement everywhere else.
bool solve_or_named(Lexer& lexer, Model& model) {
  if (!lexer.match_keyword("SOLVE")) return false;
  if (definition_statement(lexer, model, "SOLVE") || coil_statement(lexer, model, "SOLVE"))
    return true;
  solve_statement(lexer, model);
  return true;
}

}  // namespace

void define_builtins(Model& model) {
  ExprNode* s_node = model.new_node(NODE_CONST);
  model.s_value_cell = &s_node->payload.number;
  define_symbol(model, "S", s_node);
  ExprNode* pi_node = model.new_node(NODE_CONST);
  pi_node->payload.number = kPi;
  define_symbol(model, "PI", pi_node);
}

void read_statements(Lexer& lexer, Model& model) {
  lexer.reset();
  for (;;) {
    lexer.skip_blanks();
    if (lexer.end_of_input()) break;
    // Keyword statements come first: a keyword followed by a delimiter is
    // always read as its statement.
    if (units_statement(lexer, model) || ambient_statement(lexer, model) ||
        show_statement(lexer, model) || profile_statement(lexer, model) ||
        field_statement(lexer, model) || optimise_statement(lexer, model) ||
        solve_or_named(lexer, model))
      continue;
    char name[kNameCapacity];
    if (lexer.read_word(name) == 0) lexer.input_error("unrecognised statement");
    if (definition_statement(lexer, model, name)) continue;
    if (coil_statement(lexer, model, name)) continue;
    lexer.input_error("unrecognised statement");
  }
  if (model.coils.empty()) lexer.input_error("no coils defined");
  if (model.profile_coil != nullptr && !model.ranges.empty())
    lexer.input_error("cannot have ranges when profiling");
  if (model.solve_range != nullptr &&
      (model.maximise_expr != nullptr || model.minimise_expr != nullptr))
    lexer.input_error("cannot have SOLVE with MAXIMISE or MINIMISE");
}

}  // namespace ulvo
