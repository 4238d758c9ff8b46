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
  if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f') throw py::type_error(refusal);
  return array.attr("astype")("float64");
}

}  // namespace ulvo::python
