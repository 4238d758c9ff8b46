/*
 * Maps the options to the sinks that receive a run's output, through one table whose rows hold the
 * functions that make them. check_output_formats has to come before chosen_output_format, which
 * simply takes the first row that is switched on and would hide a clash. The chosen row's
 * functions then build a table or field sink from an OutputPlace. The collected format is reached
 * by its index instead of by an option, and its sinks fill the caller's CollectedRun, which must
 * outlive them.
 */
#include "app/output_formats.h"

#include "app/collected_run.h"
#include "app/field_json.h"
#include "model/error.h"
#include "plot/field_map.h"
#include "plot/field_plot.h"
#include "plot/profile_chart.h"
#include "plot/sweep_chart.h"
#include "report/collected_rows.h"
#include "report/json_sink.h"
#include "report/table_sink.h"
#include "report/table_writer.h"

namespace ulvo {

namespace {

// The text table's sink with its writer.
struct TableWriterHolder {
  TableWriter writer;
};
// The writer sits in a base class because bases are constructed in the order listed and before
// members. It therefore exists when TableRowSink is handed it; as a member of TextTable it would
// not yet.
class TextTable : private TableWriterHolder, public TableRowSink {
 public:
  TextTable(std::FILE* out, OutputFormat format, bool headings)
      : TableWriterHolder{TableWriter(out, format)}, TableRowSink(writer, headings) {}
};

// -plain is not read here: with these three flags off the table is the plain one.
OutputFormat table_format(const Options& options) {
  return {options.opt_html != 0, options.opt_csv != 0, options.opt_ssv != 0};
}

TableOutput text_table(const OutputPlace& place, RunKind) {
  const OutputFormat format = table_format(place.options);
  return {std::make_unique<TextTable>(place.out, format, place.options.opt_headings != 0),
          inductance_text(format)};
}

std::unique_ptr<FieldSink> postscript_page(const OutputPlace& place) {
  return std::make_unique<PostScriptFieldPage>(place.out);
}

// What an optimisation looks for, as the machine-readable outputs name it;
// nullptr for any other run.
const char* optimisation_goal(const Model& model, RunKind kind) {
  // Only a results run has a goal, so a profile or field run gets none even if the model holds an
  // expression to optimise.
  if (kind != RunKind::RESULTS) return nullptr;
  if (model.maximise_expr != nullptr) return "maximum";
  if (model.minimise_expr != nullptr) return "minimum";
  return nullptr;
}

TableOutput json_table(const OutputPlace& place, RunKind kind) {
  const char* goal = optimisation_goal(place.model, kind);
  // The window's first row is passed on only with -rows; a whole run passes 0.
  return {std::make_unique<JsonRowSink>(
              place.out, goal, place.options.opt_rows != 0 ? place.options.rows.first : 0),
          InductanceText::HENRIES};
}

std::unique_ptr<FieldSink> json_field(const OutputPlace& place) {
  return std::make_unique<JsonFieldDocument>(place.out);
}

// The sweep chart for results, the profile chart for a profile.
TableOutput svg_chart(const OutputPlace& place, RunKind kind) {
  // Both coils are dereferenced, so a profile run must have both set before its sink is made.
  if (kind == RunKind::PROFILE)
    return {std::make_unique<ProfileChart>(place.out, *place.model.profile_coil,
                                           *place.model.profile_from_coil),
            InductanceText::BY_MAGNITUDE};
  return {std::make_unique<SweepChart>(place.model, place.out, place.options.opt_headings != 0),
          InductanceText::BY_MAGNITUDE};
}

std::unique_ptr<FieldSink> svg_field_map(const OutputPlace& place) {
  return std::make_unique<SvgFieldMap>(place.out);
}

// The columns are described unless headings are off.
class CollectedTable : public CollectingRowSink {
 public:
  CollectedTable(CollectedRows& rows, bool headings)
      : CollectingRowSink(rows), rows_(rows), headings_(headings) {}
  void begin_rows(const std::deque<Column>& columns) override {
    CollectingRowSink::begin_rows(columns);
    // Cleared after the base class has run, so that whatever columns it recorded are gone before
    // the first row.
    if (!headings_) rows_.columns.clear();
  }

 private:
  CollectedRows& rows_;
  bool headings_;
};

// The cell texts are not kept; the style only chooses how they would read.
TableOutput collected_table(const OutputPlace& place, RunKind kind) {
  CollectedRows& rows = place.collected->rows;
  const char* goal = optimisation_goal(place.model, kind);
  rows.goal = goal != nullptr ? goal : "";
  return {std::make_unique<CollectedTable>(place.collected->rows,
                                           place.options.opt_headings != 0),
          InductanceText::HENRIES};
}

std::unique_ptr<FieldSink> collected_field(const OutputPlace& place) {
  return std::make_unique<CollectedField>(place.collected->field);
}

// Order matters, as the first row whose flag is on wins. A clash need be listed in just one of the
// two rows, because the check visits each row that is on: -svg does not list -plain, but -plain
// lists -svg. The lists have six slots including the closing nullptr, and -plain fills them, so a
// further format there needs a longer array in OutputFormatRow.
constexpr OutputFormatRow kOutputFormats[] = {
    {&Options::opt_json, json_table, json_field,
     {&Options::opt_html, &Options::opt_csv, &Options::opt_ssv, &Options::opt_svg, nullptr},
     "-json writes JSON instead of a table: it cannot go with -html, -csv, -ssv or -svg\n"},
    {&Options::opt_svg, svg_chart, svg_field_map,
     {&Options::opt_html, &Options::opt_csv, &Options::opt_ssv, nullptr},
     "-svg draws a picture instead of a table: it cannot go with -html, -csv or -ssv\n"},
    // Asked for by name: the default.
    {&Options::opt_plain, text_table, postscript_page,
     {&Options::opt_html, &Options::opt_csv, &Options::opt_ssv, &Options::opt_svg,
      &Options::opt_json, nullptr},
     "-plain is the plain-text table: it cannot go with -html, -csv, -ssv, -svg or -json\n"},
    // The default: the text table, plain, HTML, CSV or SSV.
    {nullptr, text_table, postscript_page, {nullptr}, nullptr},
    // What an embedding program is given: the numbers, nothing written.
    {nullptr, collected_table, collected_field, {nullptr}, nullptr},
};
// Indices from 0 into the table. A row added above them without changing these would put the
// default text table at index 4, and the assertion would stop the build.
constexpr int kTextTableRow = 3;
constexpr int kCollectedRow = 4;
static_assert(kOutputFormats[kTextTableRow].table_sink == text_table &&
                  kOutputFormats[kCollectedRow].table_sink == collected_table,
              "the default and the collected format are the rows named for them");

}  // namespace

// A field coil takes precedence: a model with both coils set is a field run.
RunKind run_kind(const Model& model) {
  if (model.field_coil != nullptr) return RunKind::FIELD;
  if (model.profile_coil != nullptr) return RunKind::PROFILE;
  return RunKind::RESULTS;
}

void check_output_formats(const Options& options) {
  for (const OutputFormatRow& format : kOutputFormats) {
    // The null test comes first because a null member pointer must not be applied to the options.
    if (format.flag == nullptr || options.*format.flag == 0) continue;
    for (int16_t Options::*other : format.cannot_go_with) {
      if (other == nullptr) break;
      if (options.*other != 0) throw UlvoError(format.clash_message);
    }
  }
}

const OutputFormatRow& chosen_output_format(const Options& options) {
  for (const OutputFormatRow& format : kOutputFormats)
    if (format.flag != nullptr && options.*format.flag != 0) return format;
  // -csv, -html and -ssv have no rows of their own. They end up here, and text_table reads their
  // flags to choose the form.
  return kOutputFormats[kTextTableRow];
}

const OutputFormatRow& collected_output_format() { return kOutputFormats[kCollectedRow]; }

}  // namespace ulvo
