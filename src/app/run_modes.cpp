#include "app/run_modes.h"

#include "coil/profile.h"
#include "expr/queries.h"
#include "plot/field_plot.h"
#include "report/columns.h"
#include "report/sweep.h"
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

void run_profile(Model& model, Evaluator& evaluator, const Options& options,
                 TableWriter& writer) {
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
  print_profile(evaluator, *model.profile_coil, *model.profile_from_coil, rows);
  writer.end_table();
}

void run_results_table(Model& model, Evaluator& evaluator,
                       const Options& options, TableWriter& writer) {
  if (model.columns.empty())
    build_default_columns(model, {options.opt_self != 0, options.opt_mutual != 0,
                                  options.opt_all != 0});
  writer.begin_table();
  if (options.opt_headings) print_heading_row(writer, model);
  Sweep sweep(model, evaluator);
  auto print_row = [&] { print_result_row(writer, evaluator, model); };
  if (model.maximise_expr != nullptr || model.minimise_expr != nullptr) {
    bool maximise = model.maximise_expr != nullptr;
    sweep.sweep_ranges(0, [&] {
      if (maximise)
        sweep.track_maximum();
      else
        sweep.track_minimum();
    });
    // The best row is written at the restored values, without checking the
    // coils again and without resetting S.
    restore_range_values(model);
    print_row();
  } else {
    sweep.sweep_ranges(0, print_row);
  }
  writer.end_table();
}

}  // namespace

void run_chosen_mode(Model& model, Evaluator& evaluator, const Options& options,
                     EngineChoice engine, std::FILE* out) {
  if (model.field_coil != nullptr) {
    run_field_plot(evaluator, *model.field_coil, out, engine.threads,
                   engine.reference);
    return;
  }
  TableWriter writer(out, {options.opt_html != 0, options.opt_csv != 0,
                           options.opt_ssv != 0});
  if (model.profile_coil != nullptr)
    run_profile(model, evaluator, options, writer);
  else
    run_results_table(model, evaluator, options, writer);
}

}  // namespace ulvo
