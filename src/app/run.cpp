#include "app/run.h"

#include <new>
#include <optional>
#include <unistd.h>

#include "app/loaded_input.h"
#include "app/merge_shards.h"
#include "app/options.h"
#include "app/progress_line.h"
#include "app/run_modes.h"
#include "app/stop_signals.h"
#include "model/error.h"

namespace ulvo {

namespace {

// What was written stays written: standard output is flushed before the
// message goes to standard error.
int report_error(std::FILE* out, std::FILE* err, const char* message,
                 int status = 1) {
  std::fflush(out);
  std::fprintf(err, "ERROR: %s", message);
  std::fflush(err);
  return status;
}

bool is_terminal(std::FILE* stream) {
  const int descriptor = fileno(stream);
  return descriptor >= 0 && isatty(descriptor) == 1;
}

}  // namespace

int run_program(int argc, const char* const* argv, std::istream& input,
                std::FILE* out, std::FILE* err, EngineChoice engine) {
  // Both outlive the run mode, so a signal or an error ends the run with
  // the progress line gone and the signals still caught.
  std::optional<ProgressLine> progress;
  std::optional<StopSignalCatcher> stop_signals;
  auto erase_progress = [&] {
    if (progress) progress->erase();
  };
  try {
    Options options = read_options(argc, argv, err);
    if (options.opt_help) {
      print_usage(err);
      return 0;
    }
    if (options.opt_version) {
      print_version(out);
      return 0;
    }
    check_output_formats(options);
    if (options.opt_merge && (options.opt_rows || options.opt_count))
      fatal_error("-merge joins the parts of a whole sweep: it cannot go with -rows or -count\n");
    // The JSON document from the parts alone; any other format from the
    // parts and the input, whose columns give the cells' formats.
    if (options.opt_merge && !options.opt_html && !options.opt_csv && !options.opt_ssv &&
        !options.opt_svg && !options.opt_plain) {
      merge_json_parts(options.merge_files, out);
      std::fflush(out);
      check_output_written(out);
      return 0;
    }
    engine.mode = combined_calculation_mode(engine.mode, options.mode);
    LoadedInput loaded(input, engine);
    if (options.opt_merge) {
      run_merge_mode(loaded, chosen_output_format(options), {loaded.model, options, out, nullptr});
      std::fflush(out);
      check_output_written(out);
      return 0;
    }
    if (options.opt_count) {
      print_row_count(loaded, out);
      std::fflush(out);
      check_output_written(out);
      return 0;
    }
    stop_signals.emplace();
    progress.emplace(err, is_terminal(err), is_terminal(out));
    ProgramWatch watch(*progress);
    run_chosen_mode(loaded, chosen_output_format(options), {loaded.model, options, out, nullptr},
                    engine, watch);
    // A signal that came while the last row or the page was being written
    // still ends the run as interrupted: the shell asked for it.
    if (int signal_number = stop_signal_received()) throw Interrupted{signal_number};
    erase_progress();
    std::fflush(out);
    check_output_written(out);
    return 0;
  } catch (const UlvoError& error) {
    erase_progress();
    return report_error(out, err, error.what());
  } catch (const std::bad_alloc&) {
    erase_progress();
    return report_error(out, err, kOutOfMemoryMessage);
  } catch (const Interrupted& interrupted) {
    erase_progress();
    return report_error(out, err, "interrupted\n",
                        interrupted_exit_status(interrupted.signal_number));
  }
}

}  // namespace ulvo
