// The single-loop kernels over numpy arrays, for people who build their own
// filament sums: each element is one call of the kernel the coil sums use.
#include <array>

#include "coil/loop_field.h"
#include "coil/loop_mutual.h"
#include "coil/loop_mutual_maxwell.h"
#include "python/elementwise.h"

namespace ulvo::python {

// Each binding hands its arguments to apply_elementwise, whose two template numbers are the counts
// of inputs and of results. Values, names, domains and the indices of x are matched by position
// alone, so a change of order in one list has to be made in all of them.
void bind_loop_functions(py::module_& module) {
  module.def(
      "loop_mutual",
      [](py::object a, py::object b, py::object d, py::object w) {
        // The domains are tested before the kernel runs, so w has to be positive for every
        // element, even one whose filaments lie far apart. d may be zero or negative.
        return apply_elementwise<4, 1>(
            [](const std::array<double, 4>& x) {
              // This runs with the interpreter lock released, so it must not touch a Python
              // object.
              return std::array<double, 1>{loop_mutual(x[0], x[1], x[2], x[3])};
            },
            {a, b, d, w}, {"a", "b", "d", "w"},
            {Domain::kPositive, Domain::kPositive, Domain::kAny, Domain::kPositive});
      },
      py::arg("a"), py::arg("b"), py::arg("d"), py::arg("w"),
      "Mutual inductance in henries of coaxial circular filaments of radii a "
      "and b whose planes are d apart (metres), from ulvo's kernel tables; "
      "where the two coincide, the self inductance of one loop of radius a "
      "made of wire of radius w. a, b and w must be positive (ValueError "
      "otherwise; NaN gives NaN). Arguments broadcast like numpy arithmetic.");
  module.def(
      "loop_mutual_exact",
      [](py::object a, py::object b, py::object d) {
        // With a single result the caller gets the value itself, not a tuple: numbers for a and b
        // and five distances d give one array of five.
        return apply_elementwise<3, 1>(
            [](const std::array<double, 3>& x) {
              return std::array<double, 1>{loop_mutual_maxwell(x[0], x[1], x[2])};
            },
            {a, b, d}, {"a", "b", "d"}, {Domain::kPositive, Domain::kPositive, Domain::kAny});
      },
      py::arg("a"), py::arg("b"), py::arg("d"),
      "Maxwell's mutual inductance in henries of coaxial circular filaments of "
      "radii a and b whose planes are d apart (metres), to a few parts "
      "in 1e15, the kernel of exact=True; +inf for coincident filaments. "
      "a and b must be positive (ValueError otherwise; NaN gives NaN). "
      "Arguments broadcast like numpy arithmetic.");
  module.def(
      "loop_field",
      [](py::object loop_radius, py::object r, py::object dz) {
        // Three results come back as a tuple, of floats or of arrays. r = 0, a point on the axis,
        // is accepted, while a loop radius of 0 is refused.
        return apply_elementwise<3, 3>(
            [](const std::array<double, 3>& x) {
              const LoopField field = loop_field(x[0], x[1], x[2]);
              // This order is the order of the returned tuple, which the docstring promises.
              return std::array<double, 3>{field.b_r, field.b_z, field.a_phi};
            },
            {loop_radius, r, dz}, {"loop_radius", "r", "dz"},
            {Domain::kPositive, Domain::kNotNegative, Domain::kAny});
      },
      py::arg("loop_radius"), py::arg("r"), py::arg("dz"),
      "The closed-form field of a circular loop carrying one ampere, at "
      "distance r from its axis and dz above its plane (metres): (Br, Bz) in "
      "tesla and A_phi in weber per metre. The loop radius must be positive and "
      "r not negative (ValueError otherwise; NaN gives NaN). Arguments "
      "broadcast like numpy arithmetic.");
}

}  // namespace ulvo::python
