// The whole program as one call for programs that embed ulvo (the Python
// module): the input as text, the options as settings, and what the run mode
// makes kept as numbers instead of written. Nothing is printed.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <vector>

#include "app/field_json.h"
#include "app/output_formats.h"
#include "app/run.h"
#include "model/step_watch.h"
#include "report/collected_rows.h"
#include "report/row_window.h"

namespace ulvo {

// The command-line options that matter when nothing is printed.
struct RunSettings {
  bool headings = true;        // off ("-heading"): no column descriptions
  bool all = false;            // "-all"
  bool self_columns = true;    // off: "-L"
  bool mutual_columns = true;  // off: "-M"
  EngineChoice engine;         // mode EXACT: "-exact"
  RowWindow rows;              // "-rows FROM:TO"
};

struct CollectedRun {
  RunKind kind = RunKind::RESULTS;
  // The results table, or the turn profile's "turn", "dV" and "V" (the last
  // two in henries).
  CollectedRows rows;
  // A field run's grid, as -json writes it: the field of the coil's rings at
  // the plot's grid points.
  RingFieldGrid field;
};

// Reads the whole input and runs its run mode, filling `run` as it goes: when
// the run ends with an error (a UlvoError, thrown on), `run` holds the rows
// that were complete before it. `watch`, when given, hears of every finished
// row, turn or block of the field sum, and may end the run by throwing.
void run_collected(std::istream& input, const RunSettings& settings,
                   CollectedRun& run, StepWatch* watch = nullptr);

// The number of rows of the input's sweep, or none where it cannot be known
// ahead or (with `walk`) by walking the ranges (see sweep_row_count).
std::optional<std::uint64_t> count_rows(std::istream& input, const RunSettings& settings,
                                        bool walk = true);

}  // namespace ulvo
