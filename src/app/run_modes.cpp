#include "app/run_modes.h"

#include "coil/profile.h"
#include "plot/field_map.h"
#include "plot/field_plot.h"
#include "plot/profile_chart.h"
#include "plot/sweep_chart.h"
#include "report/columns.h"
#include "report/result_rows.h"
#include "report/table_sink.h"
#include "report/table_writer.h"

namespace ulvo {

namespace {

class ProfileTable : public ProfileRowWriter {
 public:
  ProfileTable(TableWriter& writer, StepWatch& watch)
      : writer_(writer), watch_(watch) {}
  void write_profile_row(int turn, double turn_mutual,
                         double running_total) override {
    watch_.before_output();
    writer_.begin_row();
    writer_.print_cell(0, "%d", turn);
    writer_.print_cell(0, "%.3e", turn_mutual);
    writer_.print_cell(0, "%.3e", running_total);
    writer_.end_row();
    watch_.steps_done(1);
  }

 private:
  TableWriter& writer_;
  StepWatch& watch_;
};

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

void run_profile(Model& model, Evaluator& evaluator, const Options& options,
                 TableWriter& writer, ProgramWatch& watch) {
  writer.begin_table();
  if (options.opt_headings) {
    writer.begin_heading();
    writer.begin_row();
    writer.print_cell(0, "turn");
    writer.print_cell(0, "dV");
    writer.print_cell(0, "V");
    writer.end_row();
    writer.end_heading();
  }
  watch.set_unit("turns");
  ProfileTable rows(writer, watch);
  print_profile(evaluator, *model.profile_coil, *model.profile_from_coil, rows);
  writer.end_table();
}

// With -svg the profile and the results are drawn instead of tabled.
void run_profile_chart(Model& model, Evaluator& evaluator, std::FILE* out) {
  ProfileChart chart(out, *model.profile_coil, *model.profile_from_coil);
  print_profile(evaluator, *model.profile_coil, *model.profile_from_coil, chart);
  chart.finish();
}

void run_results_chart(Model& model, Evaluator& evaluator, const Options& options,
                       std::FILE* out, ProgramWatch& watch) {
  if (model.columns.empty())
    build_default_columns(model, {options.opt_self != 0, options.opt_mutual != 0,
                                  options.opt_all != 0});
  SweepChart chart(model, out, options.opt_headings != 0);
  const bool optimising =
      model.maximise_expr != nullptr || model.minimise_expr != nullptr;
  watch.set_unit(optimising ? "combinations" : "rows");
  run_results(model, evaluator, InductanceText::BY_MAGNITUDE, chart, &watch);
}

void run_results_table(Model& model, Evaluator& evaluator,
                       const Options& options, TableWriter& writer,
                       ProgramWatch& watch) {
  if (model.columns.empty())
    build_default_columns(model, {options.opt_self != 0, options.opt_mutual != 0,
                                  options.opt_all != 0});
  TableRowSink table(writer, options.opt_headings != 0);
  WatchedRows rows(table, watch);
  const bool optimising =
      model.maximise_expr != nullptr || model.minimise_expr != nullptr;
  watch.set_unit(optimising ? "combinations" : "rows");
  run_results(model, evaluator, inductance_text(writer.format()), rows, &watch);
}

}  // namespace

void run_chosen_mode(Model& model, Evaluator& evaluator, const Options& options,
                     EngineChoice engine, const ChunkRunner& runner, std::FILE* out,
                     ProgramWatch& watch) {
  if (model.field_coil != nullptr) {
    if (options.opt_svg) {
      run_field_map(evaluator, *model.field_coil, out);
      return;
    }
    watch.set_unit("segments");
    run_field_plot(evaluator, *model.field_coil, out, runner, engine.reference, &watch);
    return;
  }
  if (options.opt_svg) {
    if (model.profile_coil != nullptr)
      run_profile_chart(model, evaluator, out);
    else
      run_results_chart(model, evaluator, options, out, watch);
    return;
  }
  TableWriter writer(out, {options.opt_html != 0, options.opt_csv != 0,
                           options.opt_ssv != 0});
  if (model.profile_coil != nullptr)
    run_profile(model, evaluator, options, writer, watch);
  else
    run_results_table(model, evaluator, options, writer, watch);
}

}  // namespace ulvo
