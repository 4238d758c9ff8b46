/*
 * Appends columns to the model in a fixed order: definitions, coil dimensions that vary, each
 * coil's own inductance and resistance, then the pairs. Each column joins an expression to a
 * heading, width, format and printer; no cell is evaluated here. Coil functions are built as small
 * node chains, while definitions are reached through a symbol node and dimensions reuse the coil's
 * own expression.
 */
#include "report/columns.h"

#include <cstdio>
#include <cstring>

#include "expr/queries.h"
#include "model/column_format.h"

namespace ulvo {

namespace {

constexpr int kDimensionWidth = 7;
constexpr int kResistanceWidth = 7;
constexpr int kPairWidth = 11;
constexpr int kMinimumDefinitionWidth = 7;

// A heading with one name leaves name2 null; snprintf ignores the spare argument, so one call
// serves both forms. A heading longer than kHeadingCapacity - 1 characters is cut short.
void add_column(Model& model, ExprNode* expr, int width, const char* format,
                CellPrinter printer, const char* heading_format,
                const char* name1, const char* name2 = nullptr) {
  Column* column = model.new_column(expr);
  std::snprintf(column->heading, kHeadingCapacity, heading_format, name1, name2);
  copy_text(column->format, kFormatCapacity, format);
  column->width = static_cast<int16_t>(width);
  column->printer = printer;
}

void add_dimension(Model& model, const Coil& coil, ExprNode* expr,
                   const char* heading_format,
                   const char* format = kDefaultColumnFormat) {
  add_column(model, expr, kDimensionWidth, format, CellPrinter::NONE,
             heading_format, coil.short_name);
}

// Operands come before the call, as in postfix order: first coil, second coil, function. The head
// of the chain is returned, and the nodes point at the coils, which must therefore stay where they
// are.
ExprNode* pair_function_expr(Model& model, Coil& first, Coil& second,
                             Function func) {
  ExprNode* reference1 = model.new_node(NODE_COIL);
  reference1->payload.coil = &first;
  ExprNode* reference2 = model.new_node(NODE_COIL);
  reference2->payload.coil = &second;
  ExprNode* call = model.new_node(NODE_CALL);
  call->payload.call = {func, 0};
  reference1->next = reference2;
  reference2->next = call;
  return reference1;
}

void add_definition_columns(Model& model, const ColumnOptions& options) {
  for (Symbol& symbol : model.symbols) {
    // Two tests decide: a constant definition needs options.all, and one that depends on S gets no
    // column even then.
    if (!((!is_constant(symbol.expr) || options.all) &&
          !depends_on_s(model, symbol.expr)))
      continue;
    ExprNode* reference = model.new_node(NODE_SYMBOL);
    reference->payload.symbol = &symbol;
    int width = static_cast<int>(std::strlen(symbol.name));
    // A name of 3 characters still gets a width of 7, one of 12 gets 12, so the heading fits.
    if (width < kMinimumDefinitionWidth) width = kMinimumDefinitionWidth;
    add_column(model, reference, width, kDefaultColumnFormat, CellPrinter::NONE, "%s",
               symbol.name);
  }
}

// The dimensions that vary from row to row; a shared radius or height (the
// shorthand) is one column, two separately written ends are two.
void add_dimension_columns(Model& model, Coil& coil) {
  // This compares the expression pointers, not values: ends written apart get two columns even if
  // they come out equal.
  if (coil.radius1 == coil.radius2) {
    if (!is_constant(coil.radius1) && !depends_on_s(model, coil.radius1))
      add_dimension(model, coil, coil.radius1, "%s.r");
  } else {
    if (!is_constant(coil.radius1)) add_dimension(model, coil, coil.radius1, "%s.r1");
    if (!is_constant(coil.radius2)) add_dimension(model, coil, coil.radius2, "%s.r2");
  }
  if (coil.height1 == coil.height2) {
    if (!is_constant(coil.height1) && !depends_on_s(model, coil.height1))
      add_dimension(model, coil, coil.height1, "%s.h");
  } else {
    if (!is_constant(coil.height1)) add_dimension(model, coil, coil.height1, "%s.h1");
    if (!is_constant(coil.height2)) add_dimension(model, coil, coil.height2, "%s.h2");
  }
  if (!is_constant(coil.turns)) add_dimension(model, coil, coil.turns, "%s.n", kTwoDecimalsFormat);
  if (!is_constant(coil.conductor)) add_dimension(model, coil, coil.conductor, "%s.w");
}

}  // namespace

void build_default_columns(Model& model, const ColumnOptions& options) {
  add_definition_columns(model, options);
  for (Coil& coil : model.coils) add_dimension_columns(model, coil);
  if (options.self) {
    for (Coil& coil : model.coils) {
      add_column(model, coil_function_expr(model, coil, Function::SELF),
                 kInductanceColumnWidth, "", CellPrinter::INDUCTANCE, "%s.L",
                 coil.short_name);
      add_column(model, coil_function_expr(model, coil, Function::RESISTANCE),
                 kResistanceWidth, kTwoDecimalsFormat, CellPrinter::NONE, "%s.R",
                 coil.short_name);
    }
  }
  if (options.mutual) {
    for (auto first = model.coils.begin(); first != model.coils.end(); ++first) {
      // Starting after first gives each pair once and no coil with itself: A, B and C give A-B,
      // A-C and B-C, and a single coil gives none.
      for (auto second = first + 1; second != model.coils.end(); ++second) {
        add_column(model,
                   pair_function_expr(model, *first, *second, Function::MUTUAL),
                   kPairWidth, "", CellPrinter::INDUCTANCE, "%s-%s.M",
                   first->short_name, second->short_name);
        add_column(model,
                   pair_function_expr(model, *first, *second, Function::COUPLING),
                   kPairWidth, "6.4", CellPrinter::NONE, "%s-%s.K",
                   first->short_name, second->short_name);
      }
    }
  }
}

}  // namespace ulvo
