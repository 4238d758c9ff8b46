// The Python module `ulvo`: the calculator of the command-line program,
// called from Python with the same library, so results agree to the bit.
#include <pybind11/pybind11.h>

#include "coil/rf/eddy_solve.h"
#include "model/version.h"
#include "python/bindings.h"

PYBIND11_MODULE(ulvo, module) {
  module.doc() =
      "ulvo, a calculator for air-cored coils: whole inputs of its language "
      "(run), single coils (Coil, self_inductance, ...) and the filament "
      "kernel over numpy arrays (loop_mutual).";
  module.attr("version") = ulvo::kVersion;
  // Whether -exact has its eddy-current solve (a build without Eigen 3
  // refuses ACRESISTANCE, ACINDUCTANCE and QUALITY there).
  module.attr("has_eddy_solve") = ulvo::eddy_solve_available();
  ulvo::python::bind_error(module);
  ulvo::python::bind_run(module);
  ulvo::python::bind_cluster(module);
  ulvo::python::bind_coil_helpers(module);
  ulvo::python::bind_loop_functions(module);
}
