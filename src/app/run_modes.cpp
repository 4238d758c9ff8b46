#include "app/run_modes.h"

#include <cstdlib>
#include <new>
#include <optional>
#include <sstream>

#include "app/merge_shards.h"
#include "app/stop_signals.h"
#include "coil/profile_rows.h"
#include "report/columns.h"
#include "report/result_rows.h"
#include "report/sweep_count.h"
#include "model/error.h"

namespace ulvo {

namespace {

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

// The default columns, when no SHOW statement made any; before any sink is
// made, as a sink may look at the columns.
void make_columns(Model& model, const Options& options) {
  if (model.columns.empty())
    build_default_columns(model, {options.opt_self != 0, options.opt_mutual != 0,
                                  options.opt_all != 0});
}

// What an optimisation writes (its heading, its one row), held in memory
// until the run is over: a run stopped by a signal lets none of it out, as
// an optimisation writes only at the end; one ended by an error lets out
// what came before the error, as every other run does.
class HeldOutput {
 public:
  HeldOutput() : stream_(open_memstream(&data_, &size_)) {
    if (stream_ == nullptr) throw std::bad_alloc();
  }
  ~HeldOutput() {
    std::fclose(stream_);
    std::free(data_);
  }
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  std::FILE* stream() const { return stream_; }
  void write_to(std::FILE* out) {
    if (std::fflush(stream_) != 0) throw std::bad_alloc();
    std::fwrite(data_, 1, size_, out);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

// Another copy of the run, for computing rows on another thread: the input
// read again, with the same calculation mode and columns, its sums on the
// thread that computes with it alone.
class InputReplica : public RowReplica {
 public:
  InputReplica(const LoadedInput& loaded, const Options& options)
      : text_(loaded.text()), loaded_(text_, on_one_thread(loaded.engine())) {
    make_columns(loaded_.model, options);
  }
  Model& model() override { return loaded_.model; }
  Evaluator& evaluator() override { return loaded_.evaluator; }

 private:
  static EngineChoice on_one_thread(EngineChoice engine) {
    engine.threads = 1;
    return engine;
  }
  std::istringstream text_;
  LoadedInput loaded_;
};

void run_results_into(LoadedInput& loaded, const OutputFormatRow& format,
                      const OutputPlace& place, StepWatch& watch) {
  Model& model = loaded.model;
  const TableOutput table = format.table_sink(place, RunKind::RESULTS);
  WatchedRows rows(*table.sink, watch);
  const RowReplicas replicas{loaded.runner, [&loaded, &place] {
                               return std::make_unique<InputReplica>(loaded, place.options);
                             }};
  run_results(model, loaded.evaluator, table.style, rows, &watch, place.options.rows,
              &replicas);
}

void run_results_mode(LoadedInput& loaded, const OutputFormatRow& format,
                      const OutputPlace& place, StepWatch& watch) {
  Model& model = loaded.model;
  make_columns(model, place.options);
  const bool optimising =
      model.maximise_expr != nullptr || model.minimise_expr != nullptr;
  watch.set_unit(optimising ? "combinations" : "rows");
  if (!optimising || place.out == nullptr) {
    run_results_into(loaded, format, place, watch);
    return;
  }
  HeldOutput held;
  try {
    run_results_into(loaded, format, {place.model, place.options, held.stream(), place.collected},
                     watch);
  } catch (const Interrupted&) {
    throw;
  } catch (...) {
    held.write_to(place.out);
    throw;
  }
  // A signal that came while the chosen row was computed stops the run too.
  if (int signal_number = stop_signal_received()) throw Interrupted{signal_number};
  held.write_to(place.out);
}

// The profile of the input's PROFILE statement, as the run's calculator
// computes it.
void run_profile_mode(LoadedInput& loaded, const OutputFormatRow& format,
                      const OutputPlace& place, StepWatch& watch) {
  const Model& model = loaded.model;
  watch.set_unit("turns");
  const TableOutput table = format.table_sink(place, RunKind::PROFILE);
  WatchedRows sink(*table.sink, watch);
  sink.begin_rows(profile_columns());
  ProfileRows rows(sink, watch);
  loaded.calculator().profile_rows(*model.profile_coil, *model.profile_from_coil, rows);
  sink.end_rows();
}

}  // namespace

namespace {

// Rows by number (-rows, -count) are a sweep's; `what` names the use.
void require_sweep(const Model& model, const char* what) {
  if (run_kind(model) != RunKind::RESULTS)
    fatal_error("%s; this input is a %s\n", what,
                run_kind(model) == RunKind::PROFILE ? "turn profile" : "field plot");
}

}  // namespace

std::optional<std::uint64_t> sweep_row_count(LoadedInput& loaded, bool walk) {
  require_sweep(loaded.model, "only a sweep has rows to count");
  // A SOLVE writes one row per combination of its other ranges.
  Model& model = loaded.model;
  if (std::optional<std::uint64_t> ahead =
          count_combinations(model, loaded.evaluator, model.solve_range))
    return ahead;
  if (!walk) return std::nullopt;
  return walk_combinations(model, loaded.evaluator, model.solve_range);
}

void print_row_count(LoadedInput& loaded, std::FILE* out) {
  if (std::optional<std::uint64_t> rows = sweep_row_count(loaded))
    std::fprintf(out, "%llu\n", static_cast<unsigned long long>(*rows));
  else
    std::fputs("unknown: a range's bounds read S, which only the sweep's own calculations set, "
               "so only the sweep itself can count its rows\n",
               out);
}

void run_merge_mode(LoadedInput& loaded, const OutputFormatRow& format, const OutputPlace& place) {
  require_sweep(loaded.model, "-merge joins the parts of a sweep");
  make_columns(loaded.model, place.options);
  const TableOutput table = format.table_sink(place, RunKind::RESULTS);
  merge_parts_into(loaded.model, loaded.evaluator, place.options.merge_files, *table.sink,
                   table.style);
}

void run_chosen_mode(LoadedInput& loaded, const OutputFormatRow& format,
                     const OutputPlace& place, EngineChoice engine, StepWatch& watch) {
  if (!place.options.rows.whole()) require_sweep(loaded.model, "-rows takes rows of a sweep");
  switch (run_kind(loaded.model)) {
    case RunKind::FIELD:
      format.field_sink(place)->write_field({loaded.evaluator, *loaded.model.field_coil,
                                             loaded.runner, watch, loaded.calculator().name(),
                                             engine.field_segment_by_segment});
      return;
    case RunKind::PROFILE:
      run_profile_mode(loaded, format, place, watch);
      return;
    case RunKind::RESULTS:
      run_results_mode(loaded, format, place, watch);
      return;
  }
}

}  // namespace ulvo
