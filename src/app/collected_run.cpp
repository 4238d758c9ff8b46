#include "app/collected_run.h"

#include "app/loaded_input.h"
#include "coil/profile.h"
#include "report/columns.h"
#include "report/result_rows.h"

namespace ulvo {

namespace {

class CollectedProfile : public ProfileRowWriter {
 public:
  CollectedProfile(CollectedRows& rows, StepWatch* watch) : rows_(rows), watch_(watch) {}
  void write_profile_row(int turn, double turn_mutual,
                         double running_total) override {
    const double values[] = {static_cast<double>(turn), turn_mutual, running_total};
    rows_.add_row(values);
    if (watch_ != nullptr) watch_->steps_done(1);
  }

 private:
  CollectedRows& rows_;
  StepWatch* watch_;
};

}  // namespace

void run_collected(std::istream& input, const RunSettings& settings,
                   CollectedRun& run, StepWatch* watch) {
  LoadedInput loaded(input, settings.engine);
  Model& model = loaded.model;
  if (model.field_coil != nullptr) {
    run.kind = RunKind::FIELD;
    StepWatch quiet;
    run.field = ring_field_grid(loaded.evaluator, *model.field_coil,
                                watch != nullptr ? *watch : quiet);
  } else if (model.profile_coil != nullptr) {
    run.kind = RunKind::PROFILE;
    run.rows.width = 3;
    if (settings.headings)
      run.rows.columns = {{"turn", false}, {"dV", true}, {"V", true}};
    CollectedProfile rows(run.rows, watch);
    print_chosen_profile(settings.engine, loaded.evaluator, model, rows, loaded.runner);
  } else {
    run.kind = RunKind::RESULTS;
    if (model.columns.empty())
      build_default_columns(model, {settings.self_columns, settings.mutual_columns,
                                    settings.all});
    CollectingRowSink sink(run.rows);
    // The cell texts are not kept; the style only chooses how they would read.
    run_results(model, loaded.evaluator, InductanceText::HENRIES, sink, watch);
    if (!settings.headings) run.rows.columns.clear();
  }
}

}  // namespace ulvo
