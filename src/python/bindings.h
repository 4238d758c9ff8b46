// The pieces of the Python module `ulvo`, each adding its functions and
// types to the module object.
#pragma once

#include <pybind11/pybind11.h>

#include <new>
#include <string>

#include "app/collected_run.h"
#include "model/error.h"

namespace ulvo::python {

namespace py = pybind11;

// ulvo.Error, and the conversion of a failed run into it.
void bind_error(py::module_& module);
// Raises ulvo.Error with the program's message (its closing line break
// dropped) and the rows computed before the error.
[[noreturn]] void raise_error(const char* message, const py::object& rows);
// ulvo.run and ulvo.Result.
void bind_run(py::module_& module);
// ulvo.run_on_cluster, after bind_run (it calls run, count_rows and
// merge_results).
void bind_cluster(py::module_& module);
// ulvo.Coil and the quantities of one coil or a pair.
void bind_coil_helpers(py::module_& module);
// ulvo.loop_mutual, ulvo.loop_mutual_exact and ulvo.loop_field over numpy
// arrays.
void bind_loop_functions(py::module_& module);

// Runs `work` with the interpreter lock released and returns the message of
// the error that ended it (a ulvo error, or running out of memory), or an
// empty text when it finished. Other exceptions pass through, lock retaken.
template <typename Work>
std::string run_unlocked(Work work) {
  py::gil_scoped_release unlocked;
  try {
    work();
  } catch (const UlvoError& error) {
    return error.what();
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryMessage;
  }
  return {};
}

// Runs an input text with the interpreter lock released; an error raises
// ulvo.Error.
CollectedRun run_text(const std::string& text, const RunSettings& settings);

}  // namespace ulvo::python
