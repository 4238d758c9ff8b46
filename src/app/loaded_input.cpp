#include "app/loaded_input.h"

#include "lang/lexer.h"
#include "lang/statements.h"

namespace ulvo {

LoadedInput::LoadedInput(std::istream& input, EngineChoice engine)
    : fast_(evaluator, engine.threads),
      reference_(evaluator),
      radio_frequency_(evaluator, engine.reference
                                      ? static_cast<CoilCalculator&>(reference_)
                                      : fast_) {
  define_builtins(model);
  Lexer lexer(input);
  read_statements(lexer, model);
  evaluator.set_calculator(&radio_frequency_);
}

}  // namespace ulvo
