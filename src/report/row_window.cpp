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

void check_row_window(const Model& model, const RowWindow& window) {
  if (window.whole()) return;
  const bool optimising = model.maximise_expr != nullptr || model.minimise_expr != nullptr;
  // The chosen row is computed with S as the sweep's last combination left
  // it, and a window's last combination is not the whole run's.
  if (optimising) {
    for (const Column& column : model.columns)
      if (depends_on_s(model, column.expr))
        fatal_error("-rows cannot split this %s: column %s reads S, which the chosen row "
                    "sees as the sweep's last combination left it\n",
                    model.maximise_expr != nullptr ? "MAXIMISE" : "MINIMISE", column.heading);
  }
  if (window.first == 1) return;
  // The rows before the window are not computed, so S holds nothing they
  // would have left in it.
  for (const Range& range : model.ranges)
    if (depends_on_s(model, range.from) || depends_on_s(model, range.to) ||
        depends_on_s(model, range.step))
      fatal_error("-rows cannot start at row %llu of this input: the range on line %d has a "
                  "bound that reads S, which every row before it leaves as its calculations "
                  "set it\n",
                  static_cast<unsigned long long>(window.first), range.line);
  // The coil checks run before S is set to 0 for the row, so they see what
  // the row before left; a radius that depends on S is not checked for sign.
  for (const Coil& coil : model.coils) {
    const bool radius_read =
        !depends_on_s(model, coil.radius1) && depends_on_s(model, coil.radius2);
    if (depends_on_s(model, coil.turns) || depends_on_s(model, coil.conductor) || radius_read)
      fatal_error("-rows cannot start at row %llu of this input: coil %s is checked at every "
                  "row with S as the row before it left it\n",
                  static_cast<unsigned long long>(window.first), coil.name);
  }
}

}  // namespace ulvo
