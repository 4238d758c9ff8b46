#include "app/run_modes.h"

#include "app/field_json.h"
#include "coil/profile_rows.h"
#include "plot/field_map.h"
#include "plot/field_plot.h"
#include "plot/profile_chart.h"
#include "plot/sweep_chart.h"
#include "report/columns.h"
#include "report/json_sink.h"
#include "report/result_rows.h"
#include "report/table_sink.h"
#include "report/table_writer.h"

namespace ulvo {

namespace {

// Tells the watch before each row is written, once it has been computed, so
// that a progress line sharing the terminal is out of the way.
class WatchedRows : public RowSink {
 public:
  WatchedRows(RowSink& rows, StepWatch& watch) : rows_(rows), watch_(watch) {}
  void begin_rows(const std::deque<Column>& columns) override {
    rows_.begin_rows(columns);
  }
  void write_row(const ResultRow& row) override {
    watch_.before_output();
    rows_.write_row(row);
  }
  void combination_scored(const ScoredCombination& combination) override {
    rows_.combination_scored(combination);
  }
  void write_chosen_row(const ResultRow& row,
                        const ScoredCombination& chosen) override {
    watch_.before_output();
    rows_.write_chosen_row(row, chosen);
  }
  void end_rows() override { rows_.end_rows(); }

 private:
  RowSink& rows_;
  StepWatch& watch_;
};

// The profile of the input's PROFILE statement into `sink`, as the run's
// calculator computes it.
void run_profile_into(LoadedInput& loaded, RowSink& sink, StepWatch& watch) {
  const Model& model = loaded.model;
  WatchedRows rows_out(sink, watch);
  rows_out.begin_rows(profile_columns());
  ProfileRows rows(rows_out, watch);
  loaded.calculator().profile_rows(*model.profile_coil, *model.profile_from_coil, rows);
  rows_out.end_rows();
}

// The default columns, when no SHOW statement made any; before any sink is
// made, as a sink may look at the columns.
void make_columns(Model& model, const Options& options) {
  if (model.columns.empty())
    build_default_columns(model, {options.opt_self != 0, options.opt_mutual != 0,
                                  options.opt_all != 0});
}

// The rows go to `sink`: the table, the JSON document or the chart.
void run_results_into(Model& model, Evaluator& evaluator, InductanceText style,
                      RowSink& sink, ProgramWatch& watch) {
  WatchedRows rows(sink, watch);
  const bool optimising =
      model.maximise_expr != nullptr || model.minimise_expr != nullptr;
  watch.set_unit(optimising ? "combinations" : "rows");
  run_results(model, evaluator, style, rows, &watch);
}

OutputFormat table_format(const Options& options) {
  return {options.opt_html != 0, options.opt_csv != 0, options.opt_ssv != 0};
}

// The turn profile drawn (-svg), as JSON (-json) or as the table.
void run_profile_mode(LoadedInput& loaded, const Options& options, std::FILE* out,
                      ProgramWatch& watch) {
  watch.set_unit("turns");
  if (options.opt_svg) {
    ProfileChart chart(out, *loaded.model.profile_coil, *loaded.model.profile_from_coil);
    run_profile_into(loaded, chart, watch);
  } else if (options.opt_json) {
    JsonRowSink json(out);
    run_profile_into(loaded, json, watch);
  } else {
    TableWriter writer(out, table_format(options));
    TableRowSink table(writer, options.opt_headings != 0);
    run_profile_into(loaded, table, watch);
  }
}

// The results drawn (-svg), as JSON (-json) or as the table.
void run_results_mode(Model& model, Evaluator& evaluator, const Options& options,
                      std::FILE* out, ProgramWatch& watch) {
  make_columns(model, options);
  if (options.opt_svg) {
    SweepChart chart(model, out, options.opt_headings != 0);
    run_results_into(model, evaluator, InductanceText::BY_MAGNITUDE, chart, watch);
  } else if (options.opt_json) {
    JsonRowSink json(out);
    run_results_into(model, evaluator, InductanceText::HENRIES, json, watch);
  } else {
    TableWriter writer(out, table_format(options));
    TableRowSink table(writer, options.opt_headings != 0);
    run_results_into(model, evaluator, inductance_text(writer.format()), table, watch);
  }
}

}  // namespace

void run_chosen_mode(LoadedInput& loaded, const Options& options, EngineChoice engine,
                     std::FILE* out, ProgramWatch& watch) {
  Model& model = loaded.model;
  Evaluator& evaluator = loaded.evaluator;
  if (model.field_coil != nullptr) {
    if (options.opt_svg) {
      run_field_map(evaluator, *model.field_coil, out, loaded.runner,
                    loaded.calculator().name());
      return;
    }
    if (options.opt_json) {
      watch.set_unit("points");
      run_field_json(evaluator, *model.field_coil, out, watch);
      return;
    }
    watch.set_unit("segments");
    run_field_plot(evaluator, *model.field_coil, out, loaded.runner,
                   engine.field_segment_by_segment, &watch);
    return;
  }
  if (model.profile_coil != nullptr)
    run_profile_mode(loaded, options, out, watch);
  else
    run_results_mode(model, evaluator, options, out, watch);
}

}  // namespace ulvo
