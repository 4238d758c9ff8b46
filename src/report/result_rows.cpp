#include "report/result_rows.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

#include "coil/coil_checks.h"
#include "model/error.h"
#include "report/solve.h"
#include "report/sweep.h"
#include "report/sweep_count.h"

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

// Whether an optimisation found a combination to choose: one whose window
// holds no comparable value chooses none (its part of a split run has no
// row), a whole run ends with an error.
bool found_chosen(const Model& model, bool found, const RowWindow& window) {
  if (found) return true;
  if (!window.whole()) return false;
  fatal_error("%s found no row with a comparable value\n",
              model.maximise_expr != nullptr ? "MAXIMISE" : "MINIMISE");
}

// The number of rows (or combinations) of the window when they may be
// computed apart: more than one thread, rows that stand alone, plain bounds
// and enough rows to give every thread several; otherwise none, and the rows
// are computed here one after the other, each with its sums on every thread,
// which serves a few large rows better.
constexpr std::uint64_t kRowsApartPerThread = 4;

struct RowsApart {
  std::uint64_t rows = 0;
  std::uint64_t run_rows = 0;  // values of the last range
};

RowsApart rows_apart(const Model& model, Evaluator& evaluator, const RowReplicas* replicas,
                     const RowWindow& window) {
  if (replicas == nullptr || model.solve_range != nullptr) return {};
  const unsigned threads = replicas->runner.threads();
  if (threads < 2 || !rows_stand_alone(model)) return {};
  const std::optional<std::uint64_t> total = count_combinations(model, evaluator);
  if (!total || *total < window.first) return {};
  const std::uint64_t rows = std::min(*total, window.last) - (window.first - 1);
  if (rows < kRowsApartPerThread * threads) return {};
  return {rows, count_range_values(model, evaluator, model.ranges.back()).value_or(0)};
}

// Hears of every finished row for the run's watch, whose total the run has
// given already: a sweep over part of the rows must not give its own.
class StepsOnly : public StepWatch {
 public:
  explicit StepsOnly(StepWatch* watch) : watch_(watch) {}
  void steps_done(std::uint64_t count) override {
    if (watch_ != nullptr) watch_->steps_done(count);
  }

 private:
  StepWatch* watch_;
};

// Sums remembered by the calculator make later rows cheaper than the first,
// and every other thread computing rows apart would compute them again. So
// the first two rows are computed here and timed. The rest is computed
// apart where the first row, once for every other thread, costs little
// (under the first figure), or where it costs less than the rows left at
// the second row's pace and those take long enough (the second figure) to
// gain more than the copies of the run cost.
constexpr double kRepeatedFirstRowSeconds = 0.002;
constexpr double kRowsLeftSeconds = 0.010;

bool worth_computing_apart(double first_seconds, double second_seconds,
                           std::uint64_t rows_left, unsigned threads) {
  const double repeated = first_seconds * (threads - 1);
  const double left = second_seconds * static_cast<double>(rows_left);
  return repeated < kRepeatedFirstRowSeconds || (left >= kRowsLeftSeconds && repeated < left);
}

// The rows (or combinations) of the window, each handed to `step` at its
// combination of range values here, or, computed apart, to `stored` with
// the range values set here to its own.
void sweep_rows(Model& model, Evaluator& evaluator, StepWatch* watch, const RowWindow& window,
                const RowReplicas* replicas, StoredRowKind kind, InductanceText style,
                const std::function<void()>& step,
                const std::function<void(const StoredRow&)>& stored) {
  const RowsApart apart = rows_apart(model, evaluator, replicas, window);
  if (apart.rows == 0) {
    Sweep sweep(model, evaluator, watch);
    sweep.limit_to(window.first - 1, window.last - 1);
    sweep.sweep_ranges(step);
    return;
  }
  if (watch != nullptr && watch->wants_total()) watch->expect_steps(apart.rows);
  StepsOnly steps(watch);
  const std::uint64_t first = window.first - 1;
  const std::uint64_t last = first + apart.rows - 1;
  // The run's threads start with the first job that needs them: started
  // now, they are not counted in the first row's time.
  replicas->runner.run(static_cast<int>(replicas->runner.threads()), [](int) {});
  using Clock = std::chrono::steady_clock;
  Clock::time_point marks[3] = {Clock::now()};
  int marked = 0;
  Sweep probe(model, evaluator, &steps);
  probe.limit_to(first, first + 1);
  probe.sweep_ranges([&] {
    step();
    marks[++marked] = Clock::now();
  });
  const double first_seconds = std::chrono::duration<double>(marks[1] - marks[0]).count();
  const double second_seconds = std::chrono::duration<double>(marks[2] - marks[1]).count();
  if (!worth_computing_apart(first_seconds, second_seconds, apart.rows - 2,
                             replicas->runner.threads())) {
    Sweep rest(model, evaluator, &steps);
    rest.limit_to(first + 2, last);
    rest.sweep_ranges(step);
    return;
  }
  compute_rows_apart(*replicas, kind, style, first + 2, apart.rows - 2, apart.run_rows,
                     [&](const StoredRow& row) {
                       std::size_t i = 0;
                       for (Range& range : model.ranges)
                         model.set_range_value(range, row.range_values[i++]);
                       stored(row);
                       steps.steps_done(1);
                     });
}

// The sweep scores every combination; afterwards the ranges are set back to
// the best one and its row is computed there, without checking the coils
// again and without resetting S.
void run_optimisation(Model& model, Evaluator& evaluator, RowComputer& rows,
                      RowSink& sink, StepWatch* watch, const RowWindow& window,
                      const RowReplicas* replicas) {
  const ExprNode* objective =
      model.maximise_expr != nullptr ? model.maximise_expr : model.minimise_expr;
  BestValue best(model.maximise_expr != nullptr);
  RangeValues range_values(model);
  ScoredCombination chosen;
  std::size_t index = window.first - 1;
  auto offer = [&](double value) {
    ScoredCombination combination{index++, value, range_values.current(), {}};
    if (best.offer(value)) {
      save_range_values(model);
      chosen = combination;
    }
    sink.combination_scored(combination);
  };
  sweep_rows(
      model, evaluator, watch, window, replicas, StoredRowKind::SCORES, rows.style(),
      [&] { offer(evaluator.evaluate(objective)); },
      [&](const StoredRow& row) { offer(row.values[0]); });
  if (!found_chosen(model, best.found(), window)) return;
  // The ranges hold the chosen combination's values again.
  restore_range_values(model);
  chosen.range_values = range_values.current();
  const std::vector<std::string> names = range_names(model);
  const std::vector<RangeEnd> ends = chosen_range_ends(model, evaluator, names);
  chosen.range_ends = ends;
  sink.write_chosen_row(rows.compute_row(), chosen);
}

// One row per combination: the window's rows are its combinations.
void run_sweep(Model& model, Evaluator& evaluator, RowComputer& rows, RowSink& sink,
               StepWatch* watch, const RowWindow& window, const RowReplicas* replicas) {
  std::vector<ResultCell> cells(model.columns.size());
  sweep_rows(
      model, evaluator, watch, window, replicas, StoredRowKind::CELLS, rows.style(),
      [&] { sink.write_row(rows.compute_row()); },
      [&](const StoredRow& row) {
        const char* text = row.texts;
        for (std::size_t i = 0; i < cells.size(); ++i) {
          ResultCell& cell = cells[i];
          cell.value = row.values[i];
          cell.length = row.lengths[i];
          std::memcpy(cell.text, text, static_cast<std::size_t>(cell.length));
          cell.text[cell.length] = '\0';
          text += cell.length;
        }
        sink.write_row(ResultRow{cells});
      });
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
                 RowSink& sink, StepWatch* watch, const RowWindow& window,
                 const RowReplicas* replicas) {
  check_row_window(model, window);
  RowComputer rows(evaluator, model, style);
  if (model.solve_range != nullptr) check_solved_range(model);
  sink.begin_rows(model.columns);
  if (model.maximise_expr != nullptr || model.minimise_expr != nullptr)
    run_optimisation(model, evaluator, rows, sink, watch, window, replicas);
  else if (model.solve_range != nullptr)
    run_solve(model, evaluator, rows, sink, watch, window);
  else
    run_sweep(model, evaluator, rows, sink, watch, window, replicas);
  sink.end_rows();
}

}  // namespace ulvo
