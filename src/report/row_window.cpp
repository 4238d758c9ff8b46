#include "report/row_window.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "expr/queries.h"
#include "model/error.h"

namespace ulvo {

namespace {

constexpr const char* kWindowForm =
    "-rows takes FROM:TO, two whole numbers with 1 <= FROM <= TO (rows are numbered from 1): %s\n";

// A whole number of at most 19 digits, nothing before or after it.
bool read_row_number(const char* begin, const char* end, std::uint64_t& number) {
  if (begin == end || end - begin > 19) return false;
  number = 0;
  for (const char* c = begin; c != end; ++c) {
    if (*c < '0' || *c > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(*c - '0');
  }
  return true;
}

}  // namespace

RowWindow parse_row_window(const char* text) {
  const char* colon = std::strchr(text, ':');
  RowWindow window;
  if (colon == nullptr || !read_row_number(text, colon, window.first) ||
      !read_row_number(colon + 1, colon + std::strlen(colon), window.last) ||
      window.first < 1 || window.last < window.first)
    fatal_error(kWindowForm, text);
  return window;
}

namespace {

// What makes a row depend on the rows before it through S, if anything: a
// column that reads S in an optimisation (the chosen row is computed with S
// as the sweep's last combination left it), a range bound that reads S, or
// a coil whose checks read it (they run before S is set to 0 for the row).
struct RowDependence {
  const Column* column = nullptr;
  const Range* range = nullptr;
  const Coil* coil = nullptr;
};

RowDependence find_row_dependence(const Model& model, bool with_columns, bool with_starts) {
  RowDependence found;
  const bool optimising = model.maximise_expr != nullptr || model.minimise_expr != nullptr;
  if (with_columns && optimising) {
    for (const Column& column : model.columns)
      if (depends_on_s(model, column.expr)) {
        found.column = &column;
        return found;
      }
  }
  if (!with_starts) return found;
  for (const Range& range : model.ranges)
    if (depends_on_s(model, range.from) || depends_on_s(model, range.to) ||
        depends_on_s(model, range.step)) {
      found.range = &range;
      return found;
    }
  // A radius that depends on S is not checked for sign.
  for (const Coil& coil : model.coils) {
    const bool radius_read =
        !depends_on_s(model, coil.radius1) && depends_on_s(model, coil.radius2);
    if (depends_on_s(model, coil.turns) || depends_on_s(model, coil.conductor) || radius_read) {
      found.coil = &coil;
      return found;
    }
  }
  return found;
}

}  // namespace

void check_row_window(const Model& model, const RowWindow& window) {
  if (window.whole()) return;
  const RowDependence found = find_row_dependence(model, true, window.first != 1);
  if (found.column != nullptr)
    fatal_error("-rows cannot split this %s: column %s reads S, which the chosen row "
                "sees as the sweep's last combination left it\n",
                model.maximise_expr != nullptr ? "MAXIMISE" : "MINIMISE", found.column->heading);
  if (found.range != nullptr)
    fatal_error("-rows cannot start at row %llu of this input: the range on line %d has a "
                "bound that reads S, which every row before it leaves as its calculations "
                "set it\n",
                static_cast<unsigned long long>(window.first), found.range->line);
  if (found.coil != nullptr)
    fatal_error("-rows cannot start at row %llu of this input: coil %s is checked at every "
                "row with S as the row before it left it\n",
                static_cast<unsigned long long>(window.first), found.coil->name);
}

bool rows_stand_alone(const Model& model) {
  const RowDependence found = find_row_dependence(model, true, true);
  return found.column == nullptr && found.range == nullptr && found.coil == nullptr;
}

}  // namespace ulvo
