/*
 * Turns the arguments of the elementwise functions into float64 arrays, and words the errors for
 * arguments and values they refuse.
 */
#include "python/elementwise.h"

#include <string>

namespace ulvo::python {

py::array_t<double> as_number_array(const py::handle& value, const char* name) {
  const std::string refusal = std::string(name) + " must be a number or an array of numbers";
  if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value))
    throw py::type_error(refusal);
  py::array array;
  try {
    array = py::module_::import("numpy").attr("asarray")(value);
  } catch (py::error_already_set&) {
    throw py::type_error(refusal);
  }
  const char kind = array.dtype().kind();
  // Text inside a list gets past the test above, which sees only a bare str or bytes: its array
  // has kind 'U' or 'S' and is refused here, as are complex and object arrays.
  if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f') throw py::type_error(refusal);
  return array.attr("astype")("float64");
}

void refuse_argument(const char* name, Domain domain, double value) {
  const char* rule = domain == Domain::kPositive ? " must be positive" : " must not be negative";
  throw py::value_error(std::string(name) + rule + " (got " +
                        py::repr(py::float_(value)).cast<std::string>() + ")");
}

}  // namespace ulvo::python
