#include "app/run_modes.h"

#include "coil/profile.h"
#include "plot/field_plot.h"
#include "report/columns.h"
#include "report/result_rows.h"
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
  TableRowSink table(writer, options.opt_headings != 0);
  run_results(model, evaluator, inductance_text(writer.format()), table);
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
