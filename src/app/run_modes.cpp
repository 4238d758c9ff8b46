#include "app/run_modes.h"

#include "app/field_json.h"
#include "app/loaded_input.h"
#include "coil/profile.h"
#include "model/error.h"
#include "plot/field_map.h"
#include "plot/field_plot.h"
#include "plot/profile_chart.h"
#include "plot/sweep_chart.h"
#include "report/columns.h"
#include "report/json_sink.h"
#include "report/result_rows.h"
#include "report/sweep_count.h"
#include "report/table_sink.h"
#include "report/table_writer.h"

namespace ulvo {

namespace {

class ProfileTable : public ProfileRowWriter {
 public:
  explicit ProfileTable(TableWriter& writer) : writer_(writer) {}
  void write_profile_row(int turn, double turn_mutual,
                         double running_total) override {
    writer_.begin_row();
    writer_.print_cell(0, "%d", turn);
    writer_.print_cell(0, "%.3e", turn_mutual);
    writer_.print_cell(0, "%.3e", running_total);
    writer_.end_row();
  }

 private:
  TableWriter& writer_;
};

// The profile's rows as JSON: the turn, then dV and V in henries.
class ProfileJson : public ProfileRowWriter {
 public:
  explicit ProfileJson(JsonTableWriter& writer) : writer_(writer) {}
  void write_profile_row(int turn, double turn_mutual,
                         double running_total) override {
    const double values[] = {static_cast<double>(turn), turn_mutual, running_total};
    writer_.write_row(values);
  }

 private:
  JsonTableWriter& writer_;
};

// Each turn's row handed on, with the watch told before it is written and
// after: a turn is one step of a profile run.
class WatchedProfile : public ProfileRowWriter {
 public:
  WatchedProfile(ProfileRowWriter& rows, StepWatch& watch) : rows_(rows), watch_(watch) {}
  void write_profile_row(int turn, double turn_mutual,
                         double running_total) override {
    watch_.before_output();
    rows_.write_profile_row(turn, turn_mutual, running_total);
    watch_.steps_done(1);
  }

 private:
  ProfileRowWriter& rows_;
  StepWatch& watch_;
};

// The number of turns a profile will list, for the progress line, when the
// turns are a plain number; an error in them is the profile's to report.
void expect_profile_turns(Model& model, Evaluator& evaluator, StepWatch& watch) {
  const Coil& coil = *model.profile_coil;
  if (!watch.wants_total() || !is_plain_number(model, coil.turns)) return;
  try {
    watch.expect_steps(static_cast<std::uint64_t>(
        whole_turns_to_profile(coil, evaluator.evaluate(coil.turns))));
  } catch (const UlvoError&) {
  }
}

// What a profile run computes with: the input, and the calculations the
// run chose.
struct ProfileRun {
  Model& model;
  Evaluator& evaluator;
  EngineChoice engine;
  const ChunkRunner& runner;
};

// The profile of the input's PROFILE statement into `rows`.
void run_profile_into(const ProfileRun& run, ProfileRowWriter& rows, StepWatch& watch) {
  // The accurate profile lists its rings, which a part turn can make one more.
  if (!run.engine.exact) expect_profile_turns(run.model, run.evaluator, watch);
  WatchedProfile watched(rows, watch);
  print_chosen_profile(run.engine, run.evaluator, run.model, watched, run.runner);
}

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

void run_profile(const ProfileRun& run, const Options& options, TableWriter& writer,
                 ProgramWatch& watch) {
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
  ProfileTable rows(writer);
  run_profile_into(run, rows, watch);
  writer.end_table();
}

void run_profile_json(const ProfileRun& run, std::FILE* out, ProgramWatch& watch) {
  constexpr JsonColumn kProfileColumns[] = {
      {"turn", false}, {"dV", true}, {"V", true}};
  JsonTableWriter writer(out);
  writer.begin_table(kProfileColumns);
  ProfileJson rows(writer);
  run_profile_into(run, rows, watch);
  writer.end_table();
}

// The profile as a chart: dV per turn as bars, V as a line.
void run_profile_chart(const ProfileRun& run, std::FILE* out, ProgramWatch& watch) {
  ProfileChart chart(out, *run.model.profile_coil, *run.model.profile_from_coil);
  run_profile_into(run, chart, watch);
  chart.finish();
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
void run_profile_mode(const ProfileRun& run, const Options& options, std::FILE* out,
                      ProgramWatch& watch) {
  watch.set_unit("turns");
  if (options.opt_svg) {
    run_profile_chart(run, out, watch);
  } else if (options.opt_json) {
    run_profile_json(run, out, watch);
  } else {
    TableWriter writer(out, table_format(options));
    run_profile(run, options, writer, watch);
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

void run_chosen_mode(Model& model, Evaluator& evaluator, const Options& options,
                     EngineChoice engine, const ChunkRunner& runner, std::FILE* out,
                     ProgramWatch& watch) {
  if (model.field_coil != nullptr) {
    if (options.opt_svg) {
      run_field_map(evaluator, *model.field_coil, out, runner, engine.exact);
      return;
    }
    if (options.opt_json) {
      watch.set_unit("points");
      run_field_json(evaluator, *model.field_coil, out, watch);
      return;
    }
    watch.set_unit("segments");
    run_field_plot(evaluator, *model.field_coil, out, runner, engine.reference, &watch);
    return;
  }
  if (model.profile_coil != nullptr)
    run_profile_mode({model, evaluator, engine, runner}, options, out, watch);
  else
    run_results_mode(model, evaluator, options, out, watch);
}

}  // namespace ulvo
