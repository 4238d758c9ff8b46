// ulvo.Error: every failure of a run, with the message the program would
// write after "ERROR: " and the rows that were complete before it.
#include <Python.h>

#include <cstring>
#include <string>

#include "python/bindings.h"

namespace ulvo::python {

namespace {

// Created once when the module is imported and kept for the life of the
// interpreter, as the module object keeps it too.
PyObject* error_type = nullptr;

}  // namespace

void bind_error(py::module_& module) {
  py::dict attributes;
  attributes["rows"] = py::tuple();
  attributes["__doc__"] =
      "An error of a ulvo run: the program's own message (line number "
      "included for errors in the input text), and in `rows` the rows that "
      "were computed before it.";
  error_type = PyErr_NewException("ulvo.Error", PyExc_Exception, attributes.ptr());
  if (error_type == nullptr) throw py::error_already_set();
  module.attr("Error") = py::handle(error_type);
}

void raise_error(const char* message, const py::object& rows) {
  std::string text(message);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  py::object error = py::reinterpret_borrow<py::object>(error_type)(text);
  error.attr("rows") = rows;
  PyErr_SetObject(error_type, error.ptr());
  throw py::error_already_set();
}

}  // namespace ulvo::python
