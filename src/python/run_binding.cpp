// ulvo.run: an input in the language, run as the program runs it, with the
// results kept as numbers (ulvo.Result) instead of printed.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/collected_run.h"
#include "model/error.h"
#include "report/chosen_row.h"
#include "python/bindings.h"
#include "python/signal_watch.h"

namespace ulvo::python {

namespace {

using namespace py::literals;

// The values lie row after row in one flat vector, so column j of row i is at i * width + j: with
// width 3, column 1 of row 2 is values[7]. It creates Python objects, so the interpreter lock must
// be held.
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

// These names are also what Result::state stores, and run_from_state compares against "profile",
// so the two must change together.
const char* kind_name(RunKind kind) {
  switch (kind) {
    case RunKind::PROFILE: return "profile";
    case RunKind::FIELD: return "field";
    case RunKind::RESULTS: break;
  }
  return "results";
}

// Copies the values into a new array in C order, the last index running fastest. The product of
// `shape` must equal values.size(), because the copy takes its length from `values` and not from
// the array.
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
  // The Python tuples are built once, here, so reading `rows` or `columns` again returns the same
  // objects without converting anything. `run` is moved into run_ first, and the rest of the body
  // has to read run_.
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

  // Each call makes a fresh array from the collected numbers, so what a caller writes into it does
  // not reach this result. A run without rows gives the shape (0, width).
  py::array_t<double> to_numpy() const {
    const CollectedRows& rows = run_.rows;
    return vector_array(rows.values, {static_cast<py::ssize_t>(rows.row_count),
                                      static_cast<py::ssize_t>(rows.width)});
  }

  // None tells the caller that the run has no grid, which an empty array would leave open.
  py::object field_axis(const std::vector<double>& axis) const {
    if (run_.kind != RunKind::FIELD) return py::none();
    return vector_array(axis, {static_cast<py::ssize_t>(axis.size())});
  }
  // The height runs fastest: with 4 heights, the value at (r[2], z[1]) is values[9]. Both sizes
  // come from the run's own axes, so `values` must be a component of the same field.
  py::object field_component(const std::vector<double>& values) const {
    if (run_.kind != RunKind::FIELD) return py::none();
    return vector_array(values, {static_cast<py::ssize_t>(run_.field.r.size()),
                                 static_cast<py::ssize_t>(run_.field.z.size())});
  }
  const CollectedRun& run() const { return run_; }

  // The flag decides, not the row number, since the number and objective mean nothing while no row
  // is chosen.
  py::object chosen() const {
    if (!run_.rows.chosen) return py::none();
    return py::make_tuple(run_.rows.chosen_row, run_.rows.chosen_objective);
  }

  // A table's result as plain values, so that a part computed in another
  // process comes back whole (a field's grid is not sent).
  py::tuple state() const {
    // The tuple below has no place for a grid, and run_from_state would read the kind "field" as a
    // results run, so a field run is refused before anything is built.
    if (run_.kind == RunKind::FIELD)
      throw py::type_error("a field run's ulvo.Result cannot be pickled");
    const CollectedRows& rows = run_.rows;
    py::list columns;
    for (const CollectedColumn& column : rows.columns)
      columns.append(py::make_tuple(column.heading, column.inductance));
    // run_from_state reads these nine entries by position, 0 to 8, so an entry added or moved here
    // has to be added or moved there too.
    return py::make_tuple(kind(), columns, rows.width, rows.values, rows.row_count, rows.goal,
                          rows.chosen, rows.chosen_row, rows.chosen_objective);
  }
  // The inverse of state(): it fills a CollectedRun from the same positions. The Python tuples of
  // a Result are not part of the state; the constructor makes them again from these numbers.
  static CollectedRun run_from_state(const py::tuple& state) {
    CollectedRun run;
    // Two kinds are enough, because state() raises for a field run.
    run.kind = state[0].cast<std::string>() == "profile" ? RunKind::PROFILE : RunKind::RESULTS;
    CollectedRows& rows = run.rows;
    for (const py::handle column : state[1].cast<py::list>())
      rows.columns.push_back({column.cast<py::tuple>()[0].cast<std::string>(),
                              column.cast<py::tuple>()[1].cast<bool>()});
    rows.width = state[2].cast<std::size_t>();
    rows.values = state[3].cast<std::vector<double>>();
    rows.row_count = state[4].cast<std::size_t>();
    rows.goal = state[5].cast<std::string>();
    rows.chosen = state[6].cast<bool>();
    rows.chosen_row = state[7].cast<std::size_t>();
    rows.chosen_objective = state[8].cast<double>();
    return run;
  }

 private:
  CollectedRun run_;
  py::tuple columns_;
  py::tuple rows_;
};

// The parts of one sweep, in row order, as the whole run's result: their
// rows one after the other, or the best of an optimisation's chosen rows.
CollectedRun merge_parts(const std::vector<const Result*>& parts) {
  // The first part supplies the columns, width, goal and kind of the merged run, so there has to
  // be one.
  if (parts.empty()) throw py::value_error("merge_results needs at least one part");
  CollectedRun merged;
  const CollectedRows& first = parts.front()->run().rows;
  merged.kind = parts.front()->run().kind;
  CollectedRows& rows = merged.rows;
  rows.columns = first.columns;
  rows.width = first.width;
  rows.goal = first.goal;
  // Points into one of the parts, whose values are copied only once the winner is known. The parts
  // must therefore outlive the loop.
  const CollectedRows* best = nullptr;
  for (const Result* part : parts) {
    const CollectedRows& part_rows = part->run().rows;
    // Tested before any value is appended: in the flat vector, rows of another width would shift
    // every row after them.
    if (part_rows.width != rows.width || part_rows.goal != rows.goal)
      throw py::value_error("merge_results: the parts are not of the same sweep");
    // An empty goal marks a plain sweep, whose rows are joined. Parts of 3 and 1 rows at width 2
    // give 8 values and a row_count of 4, in the order the parts were passed.
    if (rows.goal.empty()) {
      rows.values.insert(rows.values.end(), part_rows.values.begin(), part_rows.values.end());
      rows.row_count += part_rows.row_count;
    } else if (part_rows.chosen &&
               (best == nullptr ||
                better_chosen_row(rows.goal == "maximum", part_rows.chosen_objective,
                                  part_rows.chosen_row, best->chosen_objective,
                                  best->chosen_row))) {
      // The first part with a chosen row is taken as it is, and later ones have to beat it by
      // objective and row number. A part that chose nothing is passed over, so some empty windows
      // do not fail the merge.
      best = &part_rows;
    }
  }
  if (!rows.goal.empty()) {
    // raise_error throws, so `best` is not null below. This is reached when no part at all had a
    // chosen row.
    if (best == nullptr) raise_error(kNoPartChoseMessage, py::tuple());
    rows.values = best->values;
    rows.row_count = best->row_count;
    rows.chosen = true;
    // The row number is carried over without an offset, because it counts rows of the sweep and
    // not rows within the part.
    rows.chosen_row = best->chosen_row;
    rows.chosen_objective = best->chosen_objective;
  }
  return merged;
}

}  // namespace

// Runs the input and returns what it collected, or throws. `run` is declared outside the lambda so
// that the rows collected before a failure are still there for the error to carry.
CollectedRun run_text(const std::string& text, const RunSettings& settings) {
  CollectedRun run;
  // Its constructor calls into Python's threading module, so it is made here, before the
  // calculation starts without the lock.
  SignalWatch watch;
  std::string message;
  try {
    // The lambda works on C++ objects only. An empty message means that the run succeeded.
    message = run_unlocked([&] {
      std::istringstream input(text);
      run_collected(input, settings, run, &watch);
    });
  } catch (const PythonSignalRaised&) {
    // The exception raised by the signal handler is still set in the interpreter, and this picks
    // it up, so the caller sees KeyboardInterrupt itself and not ulvo.Error.
    throw py::error_already_set();
  }
  if (!message.empty()) raise_error(message.c_str(), rows_tuple(run.rows));
  return run;
}

namespace {

// The column type is the module's own attribute, so no copy of it is kept
// here.
Result module_result(CollectedRun run) {
  // Column is looked up when a result is made, so the module has to be importable as ulvo by then.
  return Result(std::move(run), py::module_::import("ulvo").attr("Column"));
}

// ulvo.Column, the (heading, inductance) pair of a result column.
void bind_column_type(py::module_& module) {
  // Pickle finds a class by its module and name. Naming the module "ulvo" here, and storing the
  // type there as Column below, lets a column be pickled on its own.
  py::object column_type =
      py::module_::import("collections")
          .attr("namedtuple")("Column", "heading inductance", "module"_a = "ulvo");
  column_type.attr("__doc__") =
      "A result column: its heading, and whether its values are inductances "
      "(henries).";
  module.attr("Column") = column_type;
}

// One class serves all three kinds of run: the grid properties exist on every Result and give None
// unless it is a field run.
void bind_result_type(py::module_& module) {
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
      .def_property_readonly("chosen", &Result::chosen,
                             "MAXIMISE/MINIMISE: (row, objective) of the chosen row, its number "
                             "counted as -rows counts rows; None for any other run, or when the "
                             "rows of a part held no comparable value.")
      .def(py::pickle([](const Result& r) { return r.state(); },
                      [](const py::tuple& state) {
                        // Going through module_result gives an unpickled result real ulvo.Column
                        // entries again, although the state holds plain pairs.
                        return module_result(Result::run_from_state(state));
                      }))
      .def("__repr__", [](const Result& r) {
        const CollectedRun& run = r.run();
        // A field run is described by its grid, as it has no table: 10 radii and 20 heights read
        // "10 x 20 grid".
        const std::string size =
            run.kind == RunKind::FIELD
                ? std::to_string(run.field.r.size()) + " x " +
                      std::to_string(run.field.z.size()) + " grid"
                : std::to_string(run.rows.row_count) + " rows";
        return "<ulvo.Result " + std::string(r.kind()) + ": " + size + ">";
      });
}

// The keywords of ulvo.run as the options they stand for.
using RowWindow = std::pair<std::uint64_t, std::uint64_t>;
RunSettings settings_of_keywords(bool exact, bool heading, bool all, bool self_columns,
                                 bool mutual_columns, const std::optional<RowWindow>& rows) {
  RunSettings settings;
  settings.engine.mode = exact ? CalculationMode::EXACT : CalculationMode::FAST;
  settings.headings = heading;
  settings.all = all;
  settings.self_columns = self_columns;
  settings.mutual_columns = mutual_columns;
  if (rows) {
    // Both ends belong to the window, so (3, 3) asks for one row. (0, 5) and (5, 3) are refused
    // before the run starts.
    if (rows->first < 1 || rows->second < rows->first)
      throw py::value_error("rows=(first, last) needs 1 <= first <= last");
    settings.rows = {rows->first, rows->second};
  }
  return settings;
}

void bind_run_call(py::module_& module) {
  module.def(
      "run",
      [](const py::str& text, bool exact, bool heading, bool all, bool self_columns,
         bool mutual_columns, const std::optional<RowWindow>& rows) {
        // The text becomes a std::string here, while the lock is held, and that temporary lives
        // until run_text returns.
        return module_result(run_text(
            text, settings_of_keywords(exact, heading, all, self_columns, mutual_columns, rows)));
      },
      py::arg("text"), py::kw_only(), py::arg("exact") = false, py::arg("heading") = true,
      py::arg("all") = false, py::arg("self_columns") = true,
      py::arg("mutual_columns") = true, py::arg("rows") = py::none(),
      "Runs an input written in ulvo's language as the program would, and "
      "returns its results instead of printing them. The keywords are the "
      "options: exact=True is -exact, heading=False is -heading, all=True -all, self_columns=False "
      "-L, mutual_columns=False -M, rows=(first, last) -rows first:last. An error raises "
      "ulvo.Error with the program's message; its `rows` are those computed before it.");
}

void bind_count_rows(py::module_& module) {
  module.def(
      "count_rows",
      [](const py::str& text, bool walk, bool exact) -> py::object {
        // Declared outside the lambda, which fills it, so that the Python value can be made after
        // the lock is held again.
        std::optional<std::uint64_t> count;
        // Reading a Python string needs the interpreter lock, so the text is copied before the
        // counting begins.
        const std::string input_text = text;
        RunSettings settings;
        settings.engine.mode = exact ? CalculationMode::EXACT : CalculationMode::FAST;
        const std::string message = run_unlocked([&] {
          std::istringstream input(input_text);
          count = count_rows(input, settings, walk);
        });
        // A failure is raised before the count is looked at, so None means only that the count is
        // not known.
        if (!message.empty()) raise_error(message.c_str(), py::tuple());
        if (!count) return py::none();
        return py::int_(*count);
      },
      py::arg("text"), py::kw_only(), py::arg("walk") = true, py::arg("exact") = false,
      "The number of rows of the input's sweep, as rows=(first, last) and -rows number "
      "them, as -count prints it: known ahead where every range bound is a plain number, "
      "else found by walking the ranges without computing any column (walk=False: None "
      "instead); None where only the sweep itself can count them (a range bound reads S). "
      "exact=True counts as run(exact=True) runs, for bounds that use a coil. An input "
      "that is no sweep raises ulvo.Error.");
}

void bind_merge_results(py::module_& module) {
  module.def(
      "merge_results",
      [](const std::vector<const Result*>& parts) { return module_result(merge_parts(parts)); },
      py::arg("parts"),
      "The Results of run(text, rows=...) for consecutive row windows, in row order, "
      "as the one Result of run(text): their rows one after the other, or for "
      "MAXIMISE/MINIMISE the best chosen row (the first in row order among equals).");
}

}  // namespace

// Result is registered before the functions that take or return it, so that pybind11 can write its
// Python name in their signatures. Column only has to be there before the first Result is made.
void bind_run(py::module_& module) {
  bind_column_type(module);
  bind_result_type(module);
  bind_run_call(module);
  bind_count_rows(module);
  bind_merge_results(module);
}

}  // namespace ulvo::python
