// The output formats, one row each: the option that chooses it, the sink it
// makes for a table (the results or the turn profile), the sink it makes for
// a field, and the formats it cannot go with. A new format is one row here
// and its sinks.
#pragma once

#include <cstdio>
#include <memory>

#include "app/options.h"
#include "model/cell_text.h"
#include "model/model.h"
#include "model/row_sink.h"
#include "plot/field_sink.h"

namespace ulvo {

struct CollectedRun;

// What a run mode produces: a table of results, a table of the turn
// profile, or a field.
enum class RunKind { RESULTS, PROFILE, FIELD };

RunKind run_kind(const Model& model);

// Where a run's output goes.
struct OutputPlace {
  const Model& model;
  const Options& options;
  std::FILE* out;           // the program's standard output; null when collected
  CollectedRun* collected;  // the numbers kept for an embedding program, or null
};

// A table sink, and how the results' inductance cells are written for it.
struct TableOutput {
  std::unique_ptr<RowSink> sink;
  InductanceText style;
};

struct OutputFormatRow {
  // The flag that chooses the format, or nullptr for one no option chooses
  // (the text table, the default; the collected numbers).
  int16_t Options::*flag;
  TableOutput (*table_sink)(const OutputPlace& place, RunKind kind);
  std::unique_ptr<FieldSink> (*field_sink)(const OutputPlace& place);
  // The flags of the formats it cannot go with (nullptr ends the list), and
  // the error when one of them is on too.
  int16_t Options::*cannot_go_with[6];
  const char* clash_message;
};

// Ends the run when the options ask for formats that cannot go together.
void check_output_formats(const Options& options);

// The format the options choose: the first row whose flag is on, or else
// the text table (plain, HTML, CSV or SSV as the options say).
const OutputFormatRow& chosen_output_format(const Options& options);

// The numbers kept instead of written (CollectedRun), for programs that
// embed ulvo.
const OutputFormatRow& collected_output_format();

}  // namespace ulvo
