// The filament kernels over numpy arrays: the arguments broadcast against
// each other as numpy arithmetic does, and each element is one call of the
// same kernel the coil sums use.
#include <pybind11/numpy.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "coil/loop_mutual.h"
#include "python/bindings.h"

namespace ulvo::python {

namespace {

using namespace py::literals;

// Numbers only: numpy would read "1.5" as 1.5, but a text where a length
// belongs is a mistake, not a number.
py::array_t<double> as_number_array(const py::handle& value, const char* name) {
  py::module_ numpy = py::module_::import("numpy");
  if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value))
    throw py::type_error(std::string(name) + " must be a number or an array of numbers");
  py::array array;
  try {
    array = numpy.attr("asarray")(value);
  } catch (py::error_already_set&) {
    throw py::type_error(std::string(name) + " must be a number or an array of numbers");
  }
  char kind = array.dtype().kind();
  if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f')
    throw py::type_error(std::string(name) + " must be a number or an array of numbers");
  return array.attr("astype")("float64");
}

// Broadcasts the arguments, then applies the kernel element by element with
// the interpreter lock released. All scalars give a float, anything else an
// array of the broadcast shape.
template <std::size_t N, typename Kernel>
py::object apply_elementwise(Kernel kernel, const std::array<py::handle, N>& values,
                             const std::array<const char*, N>& names) {
  // Plain Python numbers need no arrays: one call, no numpy on the way.
  std::array<double, N> scalars;
  bool plain = true;
  for (std::size_t i = 0; i < N && plain; ++i) {
    if (PyFloat_CheckExact(values[i].ptr()))
      scalars[i] = PyFloat_AS_DOUBLE(values[i].ptr());
    else
      plain = false;
  }
  if (plain) {
    std::array<const double*, N> in;
    for (std::size_t i = 0; i < N; ++i) in[i] = &scalars[i];
    return py::float_(kernel(in, 0));
  }
  py::module_ numpy = py::module_::import("numpy");
  py::tuple converted(N);
  bool all_scalars = true;
  for (std::size_t i = 0; i < N; ++i) {
    py::array_t<double> array = as_number_array(values[i], names[i]);
    if (array.ndim() != 0) all_scalars = false;
    converted[i] = array;
  }
  py::list broadcast = numpy.attr("broadcast_arrays")(*converted);
  py::array first = broadcast[0];
  std::vector<py::ssize_t> shape(first.shape(), first.shape() + first.ndim());
  // Broadcast arrays repeat elements through zero strides; flat copies make
  // element k of every argument sit at index k.
  std::array<py::array_t<double>, N> inputs;
  for (std::size_t i = 0; i < N; ++i)
    inputs[i] = numpy.attr("ascontiguousarray")(broadcast[i], "dtype"_a = "float64")
                    .attr("ravel")();
  py::array_t<double> result(shape);
  const py::ssize_t count = result.size();
  std::array<const double*, N> in;
  for (std::size_t i = 0; i < N; ++i) in[i] = inputs[i].data();
  double* out = result.mutable_data();
  {
    py::gil_scoped_release unlocked;
    for (py::ssize_t k = 0; k < count; ++k) out[k] = kernel(in, k);
  }
  if (all_scalars) return py::float_(out[0]);
  return result;
}

}  // namespace

void bind_loop_functions(py::module_& module) {
  module.def(
      "loop_mutual",
      [](py::object a, py::object b, py::object d, py::object w) {
        return apply_elementwise<4>(
            [](const std::array<const double*, 4>& in, py::ssize_t k) {
              return loop_mutual(in[0][k], in[1][k], in[2][k], in[3][k]);
            },
            {a, b, d, w}, {"a", "b", "d", "w"});
      },
      py::arg("a"), py::arg("b"), py::arg("d"), py::arg("w"),
      "Mutual inductance in henries of coaxial circular filaments of radii a "
      "and b whose planes are d apart (metres), from ulvo's kernel tables; "
      "where the two coincide, the self inductance of one loop of radius a "
      "made of wire of radius w. Arguments broadcast like numpy arithmetic.");
}

}  // namespace ulvo::python
