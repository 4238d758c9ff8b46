#include "app/loaded_input.h"

#include <cstdlib>

#include "app/calculation_mode.h"
#include "app/thread_count.h"
#include "lang/lexer.h"
#include "lang/statements.h"

namespace ulvo {

LoadedInput::LoadedInput(std::istream& input, EngineChoice engine)
    : runner(engine.threads != 0
                 ? engine.threads
                 : thread_count_from_environment(std::getenv("ULVO_THREADS"))),
      calculator_(make_calculator(engine.mode, evaluator, runner)),
      radio_frequency_(evaluator, *calculator_, runner, ac_model_of(engine.mode)) {
  define_builtins(model);
  Lexer lexer(input);
  read_statements(lexer, model);
  evaluator.set_calculator(&radio_frequency_);
}

}  // namespace ulvo
