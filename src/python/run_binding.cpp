// ulvo.run: an input in the language, run as the program runs it, with the
// results kept as numbers (ulvo.Result) instead of printed.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <new>
#include <sstream>
#include <string>
#include <utility>

#include "app/collected_run.h"
#include "model/error.h"
#include "python/bindings.h"
#include "python/signal_watch.h"

namespace ulvo::python {

namespace {

using namespace py::literals;

py::tuple rows_tuple(const CollectedRows& rows) {
  const std::size_t width = rows.width;
  py::tuple result(rows.row_count);
  for (std::size_t i = 0; i < rows.row_count; ++i) {
    py::tuple row(width);
    for (std::size_t j = 0; j < width; ++j) row[j] = py::float_(rows.values[i * width + j]);
    result[i] = std::move(row);
  }
  return result;
}

const char* kind_name(RunKind kind) {
  switch (kind) {
    case RunKind::PROFILE: return "profile";
    case RunKind::FIELD: return "field";
    case RunKind::RESULTS: break;
  }
  return "results";
}

py::array_t<double> vector_array(const std::vector<double>& values,
                                 std::vector<py::ssize_t> shape) {
  py::array_t<double> array(std::move(shape));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

// What one run made: the columns and rows of a results or profile run, or
// the grid of a field run.
class Result {
 public:
  Result(CollectedRun run, py::handle column_type) : run_(std::move(run)) {
    py::list columns;
    for (const CollectedColumn& column : run_.rows.columns)
      columns.append(column_type(column.heading, column.inductance));
    columns_ = py::tuple(columns);
    rows_ = rows_tuple(run_.rows);
  }

  const char* kind() const { return kind_name(run_.kind); }
  py::tuple columns() const { return columns_; }
  py::tuple rows() const { return rows_; }

  py::array_t<double> to_numpy() const {
    const CollectedRows& rows = run_.rows;
    return vector_array(rows.values, {static_cast<py::ssize_t>(rows.row_count),
                                      static_cast<py::ssize_t>(rows.width)});
  }

  py::object field_axis(const std::vector<double>& axis) const {
    if (run_.kind != RunKind::FIELD) return py::none();
    return vector_array(axis, {static_cast<py::ssize_t>(axis.size())});
  }
  py::object field_component(const std::vector<double>& values) const {
    if (run_.kind != RunKind::FIELD) return py::none();
    return vector_array(values, {static_cast<py::ssize_t>(run_.field.r.size()),
                                 static_cast<py::ssize_t>(run_.field.z.size())});
  }
  const CollectedRun& run() const { return run_; }

 private:
  CollectedRun run_;
  py::tuple columns_;
  py::tuple rows_;
};

}  // namespace

CollectedRun run_text(const std::string& text, const RunSettings& settings) {
  CollectedRun run;
  SignalWatch watch;
  std::string message;
  try {
    message = run_unlocked([&] {
      std::istringstream input(text);
      run_collected(input, settings, run, &watch);
    });
  } catch (const PythonSignalRaised&) {
    throw py::error_already_set();
  }
  if (!message.empty()) raise_error(message.c_str(), rows_tuple(run.rows));
  return run;
}

void bind_run(py::module_& module) {
  py::object column_type =
      py::module_::import("collections")
          .attr("namedtuple")("Column", "heading inductance", "module"_a = "ulvo");
  column_type.attr("__doc__") =
      "A result column: its heading, and whether its values are inductances "
      "(henries).";
  module.attr("Column") = column_type;

  py::class_<Result>(module, "Result",
                     "What one run made: `kind` ('results', 'profile' or "
                     "'field'), `columns` and `rows` of a results table or turn "
                     "profile, and for a field run the grid `r`, `z`, `Br`, `Bz`.")
      .def_property_readonly("kind", &Result::kind)
      .def_property_readonly("columns", &Result::columns,
                             "The columns: (heading, inductance) pairs; empty with heading=False.")
      .def_property_readonly("rows", &Result::rows,
                             "The rows: tuples of floats at full precision, NaN where "
                             "the program prints nan.")
      .def("to_numpy", &Result::to_numpy, "The rows as a 2-D float array.")
      .def_property_readonly(
          "r", [](const Result& r) { return r.field_axis(r.run().field.r); },
          "Field run: the radii of the grid points (metres).")
      .def_property_readonly(
          "z", [](const Result& r) { return r.field_axis(r.run().field.z); },
          "Field run: the heights of the grid points (metres).")
      .def_property_readonly(
          "Br", [](const Result& r) { return r.field_component(r.run().field.b_r); },
          "Field run: the radial field at (r[a], z[b]) as Br[a, b], in tesla per "
          "ampere of the coil's larger end current (the closed-form field of its "
          "rings, as -json gives it).")
      .def_property_readonly(
          "Bz", [](const Result& r) { return r.field_component(r.run().field.b_z); },
          "Field run: the axial field at (r[a], z[b]) as Bz[a, b], as Br.")
      .def("__repr__", [](const Result& r) {
        const CollectedRun& run = r.run();
        const std::string size =
            run.kind == RunKind::FIELD
                ? std::to_string(run.field.r.size()) + " x " +
                      std::to_string(run.field.z.size()) + " grid"
                : std::to_string(run.rows.row_count) + " rows";
        return "<ulvo.Result " + std::string(r.kind()) + ": " + size + ">";
      });

  module.def(
      "run",
      [](const py::str& text, bool exact, bool heading, bool all, bool self_columns,
         bool mutual_columns) {
        RunSettings settings;
        settings.engine.mode = exact ? CalculationMode::EXACT : CalculationMode::FAST;
        settings.headings = heading;
        settings.all = all;
        settings.self_columns = self_columns;
        settings.mutual_columns = mutual_columns;
        // The type is the module's own attribute, so no copy of it is kept
        // here.
        return Result(run_text(text, settings),
                      py::module_::import("ulvo").attr("Column"));
      },
      py::arg("text"), py::kw_only(), py::arg("exact") = false, py::arg("heading") = true,
      py::arg("all") = false, py::arg("self_columns") = true,
      py::arg("mutual_columns") = true,
      "Runs an input written in ulvo's language as the program would, and "
      "returns its results instead of printing them. The keywords are the "
      "options: exact=True is -exact, heading=False is -heading, all=True -all, self_columns=False "
      "-L, mutual_columns=False -M. An error raises ulvo.Error with the "
      "program's message; its `rows` are those computed before it.");
}

}  // namespace ulvo::python
