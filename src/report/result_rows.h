// The results run: every combination of range values (or, for MAXIMISE and
// MINIMISE, the best one; for SOLVE, the crossing within each combination
// of the other ranges) as a row computed whole and handed to a sink. See
// row_sink.h for the order of the sink's calls.
#pragma once

#include <string>
#include <vector>

#include "expr/evaluator.h"
#include "model/model.h"
#include "model/step_watch.h"
#include "model/row_sink.h"
#include "report/row_blocks.h"
#include "report/row_window.h"

namespace ulvo {

// Computes the cells of one row at the current range values and S, every
// column in column-list order, into buffers kept from row to row.
class RowComputer {
 public:
  RowComputer(Evaluator& evaluator, const Model& model, InductanceText style);
  ResultRow compute_row();
  // The same, but a column marked in `unknown` is not evaluated: its cell
  // is NaN (a SOLVE that found no crossing leaves what depends on the
  // solved range unknown).
  ResultRow compute_row(const std::vector<char>& unknown);
  InductanceText style() const { return style_; }

 private:
  Evaluator& evaluator_;
  const Model& model_;
  InductanceText style_;
  std::vector<ResultCell> cells_;
};

// Every range's name, as range_label gives it, in list order.
std::vector<std::string> range_names(const Model& model);

// The ranges whose values, at the chosen combination of an optimisation
// (the ranges' current values), are the first of their loop (the start) or
// the last (one more step would pass the end), with the bounds evaluated
// there as the sweep evaluated them; `names` from range_names.
std::vector<RangeEnd> chosen_range_ends(const Model& model, Evaluator& evaluator,
                                        const std::vector<std::string>& names);

// Runs the sweep over the model's columns (which must be made already: SHOW
// columns or the default set) and hands its rows to the sink. `watch`, when
// given, hears of every combination finished. Only the rows of `window` are
// computed and handed on; an optimisation chooses among the combinations of
// the window's rows, and one whose window holds no comparable value (or no
// combination at all) hands on no row. With `replicas`, a sweep (or an
// optimisation's scoring) of enough rows that stand alone (see
// rows_stand_alone) and plain bounds is computed on the replicas' threads,
// row by row the same.
void run_results(Model& model, Evaluator& evaluator, InductanceText style,
                 RowSink& sink, StepWatch* watch = nullptr, const RowWindow& window = {},
                 const RowReplicas* replicas = nullptr);

}  // namespace ulvo
