#include "app/collected_run.h"

#include "app/loaded_input.h"
#include "coil/profile_rows.h"
#include "report/columns.h"
#include "report/result_rows.h"

namespace ulvo {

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
    CollectingRowSink sink(run.rows);
    StepWatch quiet;
    sink.begin_rows(profile_columns());
    if (!settings.headings) run.rows.columns.clear();
    ProfileRows rows(sink, watch != nullptr ? *watch : quiet);
    loaded.calculator().profile_rows(*model.profile_coil, *model.profile_from_coil, rows);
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
