// The model: the four lists in creation order and the single-instance state
// that the statements set. Records live in deques, so their addresses stay
// valid while the lists grow, and nothing is freed before the model is.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "model/records.h"

namespace ulvo {

struct DefaultUnit {
  double factor = 1.0;
  const char* label = "m";
};

class Model {
 public:
  std::deque<Coil> coils;
  std::deque<Symbol> symbols;
  std::deque<Range> ranges;
  std::deque<Column> columns;

  // The number of the built-in S; the calculations write the position along
  // a winding here, and depends_on_s recognises S by this cell's identity.
  double* s_value_cell = nullptr;
  DefaultUnit default_unit;
  ExprNode* ambient_expr = nullptr;
  Coil* profile_coil = nullptr;
  Coil* profile_from_coil = nullptr;
  Coil* field_coil = nullptr;
  ExprNode* field_over[3] = {nullptr, nullptr, nullptr};
  ExprNode* maximise_expr = nullptr;
  ExprNode* minimise_expr = nullptr;
  // The maximised or minimised expression as it was written.
  std::string optimisation_text;
  // SOLVE: the difference of the statement's two sides, the range that
  // varies to bring it to zero and the name that range was given.
  ExprNode* solve_expr = nullptr;
  Range* solve_range = nullptr;
  const Symbol* solve_symbol = nullptr;

  Coil* new_coil(const char* name);
  Coil* find_coil(const char* name);
  Symbol* new_symbol(const char* name);
  Symbol* find_symbol(const char* name);
  Range* new_range();
  Column* new_column(ExprNode* expr);
  ExprNode* new_node(int16_t kind);
  ExprNode* new_unit_node(ExprNode* list, double factor,
                          double (*convert)(double), const char* label);

  // Counts the changes of range values, so that values remembered for one
  // combination of range values are never used for another. Every write of
  // Range.value goes through set_range_value.
  std::uint64_t range_epoch = 1;
  // Makes every remembered value stale, as a change of range values does.
  void forget_remembered_values() { ++range_epoch; }
  void set_range_value(Range& range, double value) {
    range.value = value;
    ++range_epoch;
  }

  bool is_s_node(const ExprNode* node) const {
    return s_value_cell != nullptr && &node->payload.number == s_value_cell;
  }
  // Every write of S goes through here and is counted, so that the
  // evaluator can tell whether an evaluation read S before it wrote it.
  std::uint64_t s_epoch = 1;
  void set_s(double value) {
    *s_value_cell = value;
    ++s_epoch;
  }

 private:
  // Names to records, so that a lookup costs the same however long the list
  // is; the lists themselves keep creation order for everything that walks
  // them. The first record of a name stays its entry, as a walk from the
  // head would find it.
  std::unordered_map<std::string, Coil*> coil_index_;
  std::unordered_map<std::string, Symbol*> symbol_index_;
  std::deque<ExprNode> nodes_;
  std::deque<UnitSpec> units_;
};

UnitSpec* find_unit(const ExprNode* list);

// The list that calls a coil function of one coil: the coil, then the call.
ExprNode* coil_function_expr(Model& model, Coil& coil, Function func);

// Copies a text into a fixed field, cutting it to the field's capacity.
void copy_text(char* field, int capacity, const char* text);

}  // namespace ulvo
