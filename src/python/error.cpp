// ulvo.Error: every failure of a run, with the message the program would
// write after "ERROR: " and the rows that were complete before it.
#include <Python.h>

#include <cstring>
#include <string>

#include "python/bindings.h"

namespace ulvo::python {

void bind_error(py::module_& module) {
  py::dict attributes;
  attributes["rows"] = py::tuple();
  attributes["__doc__"] =
      "An error of a ulvo run: the program's own message (line number "
      "included for errors in the input text), and in `rows` the rows that "
      "were computed before it.";
  PyObject* error_type =
      PyErr_NewException("ulvo.Error", PyExc_Exception, attributes.ptr());
  if (error_type == nullptr) throw py::error_already_set();
  module.attr("Error") = py::reinterpret_steal<py::object>(error_type);
}

// The type is the module's own attribute, so no copy of it is kept here.
void raise_error(const char* message, const py::object& rows) {
  std::string text(message);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const py::object error_type = py::module_::import("ulvo").attr("Error");
  py::object error = error_type(text);
  error.attr("rows") = rows;
  PyErr_SetObject(error_type.ptr(), error.ptr());
  throw py::error_already_set();
}

}  // namespace ulvo::python
