#include "report/result_rows.h"

#include <cmath>

#include "coil/coil_checks.h"
#include "model/error.h"
#include "report/solve.h"
#include "report/sweep.h"

namespace ulvo {

RowComputer::RowComputer(Evaluator& evaluator, const Model& model,
                         InductanceText style)
    : evaluator_(evaluator), model_(model), style_(style),
      cells_(model.columns.size()) {}

ResultRow RowComputer::compute_row() {
  std::size_t i = 0;
  for (const Column& column : model_.columns) {
    ResultCell& cell = cells_[i++];
    cell.value = evaluator_.evaluate(column.expr);
    cell.length = format_cell(column, cell.value, style_, cell.text);
  }
  return ResultRow{cells_};
}

ResultRow RowComputer::compute_row(const std::vector<char>& unknown) {
  std::size_t i = 0;
  for (const Column& column : model_.columns) {
    ResultCell& cell = cells_[i];
    cell.value = unknown[i] ? std::nan("") : evaluator_.evaluate(column.expr);
    cell.length = format_cell(column, cell.value, style_, cell.text);
    ++i;
  }
  return ResultRow{cells_};
}

std::vector<std::string> range_names(const Model& model) {
  std::vector<std::string> names;
  for (const Range& range : model.ranges) names.push_back(range_label(model, range));
  return names;
}

std::vector<RangeEnd> chosen_range_ends(const Model& model, Evaluator& evaluator,
                                        const std::vector<std::string>& names) {
  std::vector<RangeEnd> ends;
  std::size_t i = 0;
  for (const Range& range : model.ranges) {
    RangeEnd end{names[i++].c_str()};
    end.first = range.value == evaluator.evaluate(range.from);
    end.last = !within_range_end(range.value + evaluator.evaluate(range.step),
                                 evaluator.evaluate(range.to));
    if (end.first || end.last) ends.push_back(end);
  }
  return ends;
}

namespace {

// The range values of the current combination, for the sink.
class RangeValues {
 public:
  explicit RangeValues(const Model& model) : model_(model), values_(model.ranges.size()) {}
  std::span<const double> current() {
    std::size_t i = 0;
    for (const Range& range : model_.ranges) values_[i++] = range.value;
    return values_;
  }

 private:
  const Model& model_;
  std::vector<double> values_;
};

// The sweep scores every combination; afterwards the ranges are set back to
// the best one and its row is computed there, without checking the coils
// again and without resetting S.
void run_optimisation(Model& model, Evaluator& evaluator, RowComputer& rows,
                      RowSink& sink, StepWatch* watch, const RowWindow& window) {
  const bool maximise = model.maximise_expr != nullptr;
  Sweep sweep(model, evaluator, watch);
  sweep.limit_to(window.first - 1, window.last - 1);
  RangeValues range_values(model);
  ScoredCombination chosen;
  std::size_t index = window.first - 1;
  sweep.sweep_ranges([&] {
    const TrackedValue tracked =
        maximise ? sweep.track_maximum() : sweep.track_minimum();
    ScoredCombination combination{index++, tracked.objective,
                                  range_values.current(), {}};
    if (tracked.best_so_far) chosen = combination;
    sink.combination_scored(combination);
  });
  if (!sweep.found_best() && !window.whole()) return;
  if (!sweep.found_best())
    fatal_error("%s found no row with a comparable value\n",
                maximise ? "MAXIMISE" : "MINIMISE");
  // The ranges hold the chosen combination's values again.
  restore_range_values(model);
  chosen.range_values = range_values.current();
  const std::vector<std::string> names = range_names(model);
  const std::vector<RangeEnd> ends = chosen_range_ends(model, evaluator, names);
  chosen.range_ends = ends;
  sink.write_chosen_row(rows.compute_row(), chosen);
}

// The difference of SOLVE's two sides with the solved range at `value`:
// the coils are checked there and S starts from 0, as at any combination.
double solve_difference(Model& model, Evaluator& evaluator, double value) {
  model.set_range_value(*model.solve_range, value);
  for (const Coil& coil : model.coils) check_coil_values(evaluator, coil);
  model.set_s(0.0);
  return evaluator.evaluate(model.solve_expr);
}

// The solved range's values at the current combination of the others, by
// the sweep's own arithmetic, until the difference is zero at one of them
// or changes sign between two neighbours (a NaN between breaks the pair);
// then Brent's method within that pair. No crossing: NaN.
double solve_crossing(Model& model, Evaluator& evaluator) {
  const Range& range = *model.solve_range;
  double value = finite_bound(evaluator, range, range.from, "start");
  double previous = std::nan("");
  double previous_difference = std::nan("");
  while (within_range_end(value, finite_bound(evaluator, range, range.to, "end"))) {
    const double difference = solve_difference(model, evaluator, value);
    if (difference == 0.0) return value;
    if (!std::isnan(previous_difference) && !std::isnan(difference) &&
        (previous_difference < 0.0) != (difference < 0.0))
      return brent_root(
          [&](double x) { return solve_difference(model, evaluator, x); },
          previous, value, previous_difference, difference);
    previous = value;
    previous_difference = difference;
    value = next_range_value(evaluator, range, value);
  }
  return std::nan("");
}

// The other ranges' loops run outside the solved range's, so their bounds
// cannot follow its value.
void check_solved_range(const Model& model) {
  for (const Range& range : model.ranges)
    if (&range != model.solve_range &&
        (reaches_range(range.from, model.solve_range) ||
         reaches_range(range.to, model.solve_range) ||
         reaches_range(range.step, model.solve_range)))
      fatal_error("the bounds of a range (on line %d) cannot depend on %s, which SOLVE varies\n",
                  range.line, model.solve_symbol->name);
}

// One row for every combination of the other ranges: every column at the
// crossing, or, where the solved range has none, the columns that do not
// depend on it with the others NaN.
void run_solve(Model& model, Evaluator& evaluator, RowComputer& rows, RowSink& sink,
               StepWatch* watch, const RowWindow& window) {
  std::vector<char> unknown;
  for (const Column& column : model.columns)
    unknown.push_back(reaches_range(column.expr, model.solve_range) ? 1 : 0);
  Sweep sweep(model, evaluator, watch);
  sweep.hold_range(model.solve_range);
  // One row per combination of the other ranges: the window's rows.
  sweep.limit_to(window.first - 1, window.last - 1);
  sweep.sweep_ranges([&] {
    const double crossing = solve_crossing(model, evaluator);
    if (std::isnan(crossing)) {
      model.set_range_value(*model.solve_range, crossing);
      for (const Coil& coil : model.coils)
        if (!coil_reaches_range(coil, model.solve_range))
          check_coil_values(evaluator, coil);
      model.set_s(0.0);
      sink.write_row(rows.compute_row(unknown));
    } else {
      // The row is computed where the crossing lies, checked as any other.
      solve_difference(model, evaluator, crossing);
      model.set_s(0.0);
      sink.write_row(rows.compute_row());
    }
  });
}

}  // namespace

void run_results(Model& model, Evaluator& evaluator, InductanceText style,
                 RowSink& sink, StepWatch* watch, const RowWindow& window) {
  check_row_window(model, window);
  RowComputer rows(evaluator, model, style);
  if (model.solve_range != nullptr) check_solved_range(model);
  sink.begin_rows(model.columns);
  if (model.maximise_expr != nullptr || model.minimise_expr != nullptr) {
    run_optimisation(model, evaluator, rows, sink, watch, window);
  } else if (model.solve_range != nullptr) {
    run_solve(model, evaluator, rows, sink, watch, window);
  } else {
    // One row per combination: the window's rows are its combinations.
    Sweep sweep(model, evaluator, watch);
    sweep.limit_to(window.first - 1, window.last - 1);
    sweep.sweep_ranges([&] { sink.write_row(rows.compute_row()); });
  }
  sink.end_rows();
}

}  // namespace ulvo
