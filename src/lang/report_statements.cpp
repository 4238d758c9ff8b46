#include "lang/report_statements.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "expr/queries.h"
#include "lang/parser.h"

namespace ulvo {

namespace {

void read_heading_clause(Lexer& lexer, Column& column) {
  if (lexer.read_quoted(column.heading, kHeadingCapacity, "heading") > 0) return;
  if (lexer.read_word(column.heading) > 0) return;
  lexer.input_error("missing heading");
}

// The count of significant figures after SI, when one is written: digits up
// to a delimiter, from 1 to kMaxSignificantFigures.
int read_significant_figures(Lexer& lexer) {
  lexer.skip_blanks();
  const char* start = lexer.cursor();
  if (!is_format_digit(*start)) return kDefaultSignificantFigures;
  int length = 0;
  long figures = 0;
  for (; is_format_digit(start[length]); ++length)
    if (figures <= kMaxSignificantFigures) figures = figures * 10 + (start[length] - '0');
  if (!Lexer::is_delimiter(start[length]) || figures < 1 || figures > kMaxSignificantFigures)
    lexer.input_error("SI takes 1 to %d significant figures", kMaxSignificantFigures);
  lexer.advance(length);
  return static_cast<int>(figures);
}

// A printer word chooses how the cells are written, the later of INDUCTANCE
// and SI winning; a quoted format does not take a printer away.
void read_format_clause(Lexer& lexer, Column& column) {
  if (lexer.match_keyword("INDUCTANCE")) {
    column.printer = CellPrinter::INDUCTANCE;
    return;
  }
  if (lexer.match_keyword("SI")) {
    column.printer = CellPrinter::SI;
    column.significant_figures = static_cast<int16_t>(read_significant_figures(lexer));
    return;
  }
  if (lexer.read_quoted(column.format, kFormatCapacity, "format") == 0)
    lexer.input_error("missing format");
}

Coil* read_coil_name(Lexer& lexer, Model& model, const char* missing_name,
                     const char* undefined_coil) {
  char name[kNameCapacity];
  if (lexer.read_word(name) == 0) lexer.input_error("%s", missing_name);
  Coil* coil = model.find_coil(name);
  if (coil == nullptr) lexer.input_error(undefined_coil, name);
  return coil;
}

}  // namespace

int column_width(const Column& column) {
  int width;
  switch (column.printer) {
    case CellPrinter::INDUCTANCE: width = kInductanceColumnWidth; break;
    case CellPrinter::SI: width = si_column_width(column.significant_figures, column.unit); break;
    default: width = column_format_width(column.format); break;
  }
  int heading_length = static_cast<int>(std::strlen(column.heading));
  return heading_length > width ? heading_length : width;
}

// SHOW expression { (HEADING | AS) text-or-name | (FORMAT | WITH) format }
//   format = quoted-format | INDUCTANCE | SI [ figures ]
bool show_statement(Lexer& lexer, Model& model) {
  if (!lexer.match_keyword("SHOW")) return false;
  Column* column = model.new_column(parse_expression(lexer, model));
  column->unit = result_unit(column->expr);
  for (;;) {
    if (lexer.match_keyword("HEADING") || lexer.match_keyword("AS"))
      read_heading_clause(lexer, *column);
    else if (lexer.match_keyword("FORMAT") || lexer.match_keyword("WITH"))
      read_format_clause(lexer, *column);
    else
      break;
  }
  if (column->heading[0] == '\0') lexer.input_error("missing heading");
  if (column->printer == CellPrinter::NONE) {
    if (column->format[0] == '\0')
      copy_text(column->format, kFormatCapacity, kDefaultColumnFormat);
    if (!is_column_format(column->format)) lexer.input_error("invalid format specifier");
  }
  column->width = static_cast<int16_t>(column_width(*column));
  return true;
}

// PROFILE coil FROM coil
bool profile_statement(Lexer& lexer, Model& model) {
  if (!lexer.match_keyword("PROFILE")) return false;
  if (model.profile_coil != nullptr)
    lexer.input_error("cannot have more than one profile statement");
  model.profile_coil = read_coil_name(lexer, model,
                                      "expecting coil name after PROFILE",
                                      "undefined coil [%s] for profiling");
  if (!lexer.match_keyword("FROM")) lexer.input_error("expecting FROM in profile");
  model.profile_from_coil = read_coil_name(lexer, model,
                                           "expecting coil name after FROM",
                                           "undefined coil [%s] for profiling");
  return true;
}

// FIELD coil [ OVER length [","] length [","] length ]
bool field_statement(Lexer& lexer, Model& model) {
  if (!lexer.match_keyword("FIELD")) return false;
  if (model.field_coil != nullptr)
    lexer.input_error("cannot have more than one field statement");
  model.field_coil = read_coil_name(lexer, model,
                                    "expecting coil name after FIELD",
                                    "undefined coil [%s] for field plot");
  if (lexer.match_keyword("OVER")) {
    model.field_over[0] = parse_length(lexer, model);
    lexer.expect_char(',');
    model.field_over[1] = parse_length(lexer, model);
    lexer.expect_char(',');
    model.field_over[2] = parse_length(lexer, model);
  }
  return true;
}

// MAXIMISE expression | MINIMISE expression
bool optimise_statement(Lexer& lexer, Model& model) {
  bool maximise = lexer.match_keyword("MAXIMISE");
  if (!maximise && !lexer.match_keyword("MINIMISE")) return false;
  if (model.maximise_expr != nullptr || model.minimise_expr != nullptr)
    lexer.input_error("cannot have more than one optimisation");
  lexer.skip_blanks();
  std::string text = lexer.cursor();
  const char* start = lexer.cursor();
  const int line = lexer.line_number();
  ExprNode* expr = parse_expression(lexer, model);
  // The expression as written, for the chart's axis: the text it was read
  // from on its first line (up to a comment), cut where the reading ended
  // when that is still on the same line.
  if (lexer.line_number() == line && !lexer.end_of_input())
    text.resize(std::min(text.size(), std::size_t(lexer.cursor() - start)));
  text = text.substr(0, text.find(';'));
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  model.optimisation_text = text;
  (maximise ? model.maximise_expr : model.minimise_expr) = expr;
  if (depends_on_s(model, expr)) lexer.input_error("expression cannot involve S");
  // The optimum is sought over the ranges the coils use; a range in the
  // expression itself would change with the very combination being judged.
  if (!is_constant(expr))
    lexer.input_error("optimisation contains meaningless range");
  if (model.ranges.empty())
    lexer.input_error("needs a range of parameters for optimisation");
  return true;
}

// SOLVE expression "=" expression BY name, the name defined as a range
// alone (N = [from 5 to 60 step 1]). Its keyword has been read.
void solve_statement(Lexer& lexer, Model& model) {
  if (model.solve_range != nullptr) lexer.input_error("cannot have more than one SOLVE");
  ExprNode* expr = parse_expression(lexer, model);
  // The two sides are read as one comparison, the last node of the postfix
  // list; made a subtraction, the list gives the difference whose zero is
  // sought. The list is the statement's own, shared with nothing yet.
  ExprNode* last = expr;
  while (last->next != nullptr) last = last->next;
  if (last->kind != NODE_OP || last->payload.op != '=')
    lexer.input_error("SOLVE needs an expression, = and the value it should reach");
  last->payload.op = '-';
  if (depends_on_s(model, expr)) lexer.input_error("expression cannot involve S");
  if (!lexer.match_keyword("BY")) lexer.input_error("expecting BY in SOLVE");
  char name[kNameCapacity];
  if (lexer.read_word(name) == 0) lexer.input_error("expecting a range's name after BY");
  const Symbol* symbol = model.find_symbol(name);
  if (symbol == nullptr || symbol->expr == nullptr || symbol->expr->kind != NODE_RANGE ||
      symbol->expr->next != nullptr)
    lexer.input_error("SOLVE ... BY %s: %s is not defined as a range", name, name);
  model.solve_expr = expr;
  model.solve_range = symbol->expr->payload.range;
  model.solve_symbol = symbol;
}

}  // namespace ulvo
