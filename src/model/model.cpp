/*
 * Creates the model's records and finds coils and symbols by name. A new record is appended to one
 * of the model's deques and handed out as a pointer; the model stays its owner, so callers may
 * link records but not free them. Coils and symbols are also entered in an index under their
 * stored name, which the lookups search.
 */
#include "model/model.h"

#include <cstring>
#include <new>

#include "model/error.h"

namespace ulvo {

namespace {

// Every record starts cleared; running out of memory ends the run with
// kOutOfMemoryMessage, as every other allocation failure does.
template <typename T>
T* alloc_cleared(std::deque<T>& pool) {
  try {
    return &pool.emplace_back();
  } catch (const std::bad_alloc&) {
    fatal_error("%s", kOutOfMemoryMessage);
  }
}

}  // namespace

ExprNode* coil_function_expr(Model& model, Coil& coil, Function func) {
  ExprNode* reference = model.new_node(NODE_COIL);
  reference->payload.coil = &coil;
  ExprNode* call = model.new_node(NODE_CALL);
  // In postfix order the coil comes before the call; the 0 says that no number arguments precede
  // it.
  call->payload.call = {func, 0};
  reference->next = call;
  return reference;
}

void copy_text(char* field, int capacity, const char* text) {
  std::size_t length = std::strlen(text);
  // One place is kept for the terminator: with capacity 10, a text of 12 characters keeps its
  // first 9. The capacity must be at least 1.
  if (length > static_cast<std::size_t>(capacity - 1)) length = capacity - 1;
  std::memcpy(field, text, length);
  field[length] = '\0';
}

Coil* Model::new_coil(const char* name) {
  Coil* coil = alloc_cleared(coils);
  copy_text(coil->name, kNameCapacity, name);
  coil_index_.emplace(coil->name, coil);
  return coil;
}

namespace {

template <typename T>
T* find_in(const std::unordered_map<std::string, T*>& index, const char* name) {
  auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

}  // namespace

Coil* Model::find_coil(const char* name) { return find_in(coil_index_, name); }

Symbol* Model::new_symbol(const char* name) {
  Symbol* symbol = alloc_cleared(symbols);
  copy_text(symbol->name, kNameCapacity, name);
  symbol_index_.emplace(symbol->name, symbol);
  return symbol;
}

Symbol* Model::find_symbol(const char* name) {
  return find_in(symbol_index_, name);
}

Range* Model::new_range() { return alloc_cleared(ranges); }

Column* Model::new_column(ExprNode* expr) {
  Column* column = alloc_cleared(columns);
  column->expr = expr;
  return column;
}

ExprNode* Model::new_node(int16_t kind) {
  ExprNode* node = alloc_cleared(nodes_);
  node->kind = kind;
  return node;
}

ExprNode* Model::new_unit_node(ExprNode* list, double factor,
                               double (*convert)(double), const char* label) {
  UnitSpec* unit = alloc_cleared(units_);
  unit->factor = factor;
  unit->convert = convert;
  // Only the pointer is kept, so the label's text must outlive the unit.
  unit->label = label;
  ExprNode* node = new_node(NODE_UNIT);
  node->payload.unit = unit;
  node->next = list;
  return node;
}

// The first unit in the list wins, so one that new_unit_node put in front hides those behind it.
// Without a unit, or for a null list, the result is null.
UnitSpec* find_unit(const ExprNode* list) {
  for (; list != nullptr; list = list->next)
    if (list->kind == NODE_UNIT) return list->payload.unit;
  return nullptr;
}

}  // namespace ulvo
