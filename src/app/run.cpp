#include "app/run.h"

#include <new>

#include "app/options.h"
#include "app/run_modes.h"
#include "coil/engine/fast_calculator.h"
#include "coil/reference_quantities.h"
#include "expr/evaluator.h"
#include "lang/lexer.h"
#include "lang/statements.h"
#include "model/error.h"
#include "model/model.h"

namespace ulvo {

namespace {

// What was written stays written: standard output is flushed before the
// message goes to standard error.
int report_error(std::FILE* out, std::FILE* err, const char* message) {
  std::fflush(out);
  std::fprintf(err, "ERROR: %s", message);
  std::fflush(err);
  return 1;
}

}  // namespace

int run_program(int argc, const char* const* argv, std::istream& input,
                std::FILE* out, std::FILE* err, EngineChoice engine) {
  try {
    Options options = read_options(argc, argv, err);
    if (options.opt_help) {
      print_usage(err);
      return 0;
    }
    if (options.opt_version) {
      print_version(out);
      std::fflush(out);
      return 0;
    }
    Model model;
    define_builtins(model);
    Lexer lexer(input);
    read_statements(lexer, model);
    Evaluator evaluator(model);
    FastCalculator fast(evaluator, engine.threads);
    ReferenceCalculator reference(evaluator);
    if (engine.reference)
      evaluator.set_calculator(&reference);
    else
      evaluator.set_calculator(&fast);
    run_chosen_mode(model, evaluator, options, engine, out);
    std::fflush(out);
    check_output_written(out);
    return 0;
  } catch (const UlvoError& error) {
    return report_error(out, err, error.what());
  } catch (const std::bad_alloc&) {
    return report_error(out, err, "not enough memory");
  }
}

}  // namespace ulvo
