#include "app/collected_run.h"

#include "app/loaded_input.h"
#include "coil/profile.h"
#include "plot/field_plot.h"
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

void collect_field(LoadedInput& loaded, const RunSettings& settings,
                   CollectedRun& run, StepWatch* watch) {
  const ComputedField field =
      compute_field(loaded.evaluator, *loaded.model.field_coil, loaded.runner,
                    settings.engine.reference, watch);
  const int size = FieldGrid::kSize;
  for (int a = 0; a < size; ++a) run.field_r.push_back(field.grid.radius(a));
  for (int b = 0; b < size; ++b) run.field_z.push_back(field.grid.height(b));
  for (int a = 0; a < size; ++a) {
    for (int b = 0; b < size; ++b) {
      run.field_br.push_back(field.grid.cell(a, b).br);
      run.field_bz.push_back(field.grid.cell(a, b).bz);
    }
  }
  for (const OutlineChord& chord : field.outlines)
    run.field_outlines.insert(run.field_outlines.end(),
                              {chord.r1, chord.z1, chord.r2, chord.z2});
}

}  // namespace

void run_collected(std::istream& input, const RunSettings& settings,
                   CollectedRun& run, StepWatch* watch) {
  LoadedInput loaded(input, settings.engine);
  Model& model = loaded.model;
  if (model.field_coil != nullptr) {
    run.kind = RunKind::FIELD;
    collect_field(loaded, settings, run, watch);
  } else if (model.profile_coil != nullptr) {
    run.kind = RunKind::PROFILE;
    run.rows.width = 3;
    if (settings.headings)
      run.rows.columns = {{"turn", false}, {"dV", true}, {"V", true}};
    CollectedProfile rows(run.rows, watch);
    print_profile(loaded.evaluator, *model.profile_coil, *model.profile_from_coil, rows,
                  loaded.runner);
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
