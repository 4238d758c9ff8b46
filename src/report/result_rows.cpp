#include "report/result_rows.h"

#include "model/error.h"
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
                                  range_values.current()};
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
  sink.write_chosen_row(rows.compute_row(), chosen);
}

}  // namespace

void run_results(Model& model, Evaluator& evaluator, InductanceText style,
                 RowSink& sink, StepWatch* watch, const RowWindow& window) {
  check_row_window(model, window);
  RowComputer rows(evaluator, model, style);
  sink.begin_rows(model.columns);
  if (model.maximise_expr != nullptr || model.minimise_expr != nullptr) {
    run_optimisation(model, evaluator, rows, sink, watch, window);
  } else {
    // One row per combination: the window's rows are its combinations.
    Sweep sweep(model, evaluator, watch);
    sweep.limit_to(window.first - 1, window.last - 1);
    sweep.sweep_ranges([&] { sink.write_row(rows.compute_row()); });
  }
  sink.end_rows();
}

}  // namespace ulvo
