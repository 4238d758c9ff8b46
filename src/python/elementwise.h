// Functions of numbers applied over numpy arrays: the arguments broadcast
// against each other as numpy arithmetic does, and the function runs once per
// element with the interpreter lock released. Plain Python floats need no
// arrays at all.
#pragma once

#include <pybind11/numpy.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "python/bindings.h"

namespace ulvo::python {

// Numbers only: numpy would read "1.5" as 1.5, but a text where a length
// belongs is a mistake, not a number. Raises TypeError for anything else.
py::array_t<double> as_number_array(const py::handle& value, const char* name);

// The values a kernel's argument takes. NaN is in every range (it gives NaN),
// so that a missing value in an array stays missing rather than failing the
// whole array.
enum class Domain { kAny, kPositive, kNotNegative };

// Whether `value` lies outside `domain`.
inline bool outside(Domain domain, double value) {
  return (domain == Domain::kPositive && value <= 0) ||
         (domain == Domain::kNotNegative && value < 0);
}

// Raises ValueError for `value` of the argument `name` outside `domain`.
[[noreturn]] void refuse_argument(const char* name, Domain domain, double value);

// `function` maps the N arguments of one element, as std::array<double, N>,
// to its M results, as std::array<double, M>. All scalar arguments give
// floats, anything else arrays of the broadcast shape; M > 1 results come as
// a tuple. An element with an argument outside its domain raises ValueError
// (and `function` never sees it).
template <std::size_t N, std::size_t M, typename Function>
py::object apply_elementwise(Function function, const std::array<py::handle, N>& values,
                             const std::array<const char*, N>& names,
                             const std::array<Domain, N>& domains) {
  std::array<double, N> args;
  bool plain = true;
  for (std::size_t i = 0; i < N && plain; ++i) {
    plain = PyFloat_CheckExact(values[i].ptr());
    if (plain) args[i] = PyFloat_AS_DOUBLE(values[i].ptr());
  }
  std::vector<py::ssize_t> shape;
  bool all_scalars = plain;
  std::array<py::array_t<double>, N> inputs;
  std::array<py::array_t<double>, M> outputs;
  py::ssize_t count = 1;
  if (!plain) {
    using namespace py::literals;
    py::module_ numpy = py::module_::import("numpy");
    py::tuple converted(N);
    all_scalars = true;
    for (std::size_t i = 0; i < N; ++i) {
      py::array_t<double> array = as_number_array(values[i], names[i]);
      if (array.ndim() != 0) all_scalars = false;
      converted[i] = array;
    }
    py::list broadcast = numpy.attr("broadcast_arrays")(*converted);
    py::array first = broadcast[0];
    shape.assign(first.shape(), first.shape() + first.ndim());
    // Broadcast arrays repeat elements through zero strides; flat copies
    // put element k of every argument at index k.
    for (std::size_t i = 0; i < N; ++i)
      inputs[i] = numpy.attr("ascontiguousarray")(broadcast[i], "dtype"_a = "float64")
                      .attr("ravel")();
    for (std::size_t j = 0; j < M; ++j) outputs[j] = py::array_t<double>(shape);
    count = outputs[0].size();
  }
  std::array<double, M> scalar_results{};
  // The first argument outside its domain, N when there is none.
  auto first_outside = [&domains](const std::array<double, N>& x) {
    std::size_t i = 0;
    while (i < N && !outside(domains[i], x[i])) ++i;
    return i;
  };
  std::size_t refused = N;
  {
    py::gil_scoped_release unlocked;
    if (plain) {
      refused = first_outside(args);
      if (refused == N) scalar_results = function(args);
    } else {
      std::array<const double*, N> in;
      for (std::size_t i = 0; i < N; ++i) in[i] = inputs[i].data();
      std::array<double*, M> out;
      for (std::size_t j = 0; j < M; ++j) out[j] = outputs[j].mutable_data();
      for (py::ssize_t k = 0; k < count; ++k) {
        for (std::size_t i = 0; i < N; ++i) args[i] = in[i][k];
        refused = first_outside(args);
        if (refused != N) break;
        const std::array<double, M> results = function(args);
        for (std::size_t j = 0; j < M; ++j) out[j][k] = results[j];
      }
      if (all_scalars && refused == N)
        for (std::size_t j = 0; j < M; ++j) scalar_results[j] = out[j][0];
    }
  }
  if (refused != N) refuse_argument(names[refused], domains[refused], args[refused]);
  py::tuple results(M);
  for (std::size_t j = 0; j < M; ++j) {
    if (all_scalars)
      results[j] = py::float_(scalar_results[j]);
    else
      results[j] = outputs[j];
  }
  if (M == 1) return results[0];
  return results;
}

}  // namespace ulvo::python
