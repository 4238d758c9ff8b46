/*
 * Runs a whole input for an embedding program: it loads the input, turns the settings into the
 * run's options and hands the caller's result object to the run mode.
 */
#include "app/collected_run.h"

#include "app/loaded_input.h"
#include "app/run_modes.h"

namespace ulvo {

void run_collected(std::istream& input, const RunSettings& settings,
                   CollectedRun& run, StepWatch* watch) {
  LoadedInput loaded(input, settings.engine);
  Options options;
  options.opt_headings = settings.headings;
  options.opt_all = settings.all;
  options.opt_self = settings.self_columns;
  options.opt_mutual = settings.mutual_columns;
  options.rows = settings.rows;
  // Set before the run starts, so the caller can tell the kind even when the run ends by throwing.
  run.kind = run_kind(loaded.model);
  StepWatch quiet;
  run_chosen_mode(loaded, collected_output_format(), {loaded.model, options, nullptr, &run},
                  settings.engine, watch != nullptr ? *watch : quiet);
}

std::optional<std::uint64_t> count_rows(std::istream& input, const RunSettings& settings,
                                        bool walk) {
  LoadedInput loaded(input, settings.engine);
  return sweep_row_count(loaded, walk);
}

}  // namespace ulvo
