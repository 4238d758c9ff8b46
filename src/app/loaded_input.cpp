#include "app/loaded_input.h"

#include <cstdlib>

#include "app/thread_count.h"
#include "lang/lexer.h"
#include "lang/statements.h"

namespace ulvo {

LoadedInput::LoadedInput(std::istream& input, EngineChoice engine)
    : runner(engine.threads != 0
                 ? engine.threads
                 : thread_count_from_environment(std::getenv("ULVO_THREADS"))),
      fast_(evaluator, runner),
      reference_(evaluator),
      exact_(evaluator, runner),
      radio_frequency_(evaluator, base_calculator(engine), runner) {
  define_builtins(model);
  Lexer lexer(input);
  read_statements(lexer, model);
  evaluator.set_calculator(&radio_frequency_);
}

void print_chosen_profile(EngineChoice engine, Evaluator& evaluator, const Model& model,
                          ProfileRowWriter& rows, const ChunkRunner& runner) {
  if (engine.exact)
    print_exact_profile(evaluator, *model.profile_coil, *model.profile_from_coil, rows, runner);
  else
    print_profile(evaluator, *model.profile_coil, *model.profile_from_coil, rows, runner);
}

CoilCalculator& LoadedInput::base_calculator(EngineChoice engine) {
  if (engine.exact) return exact_;
  if (engine.reference) return reference_;
  return fast_;
}

}  // namespace ulvo
