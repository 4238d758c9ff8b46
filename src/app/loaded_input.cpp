#include "app/loaded_input.h"

#include <algorithm>
#include <cstdlib>
#include <streambuf>

#include "app/calculation_mode.h"
#include "app/thread_count.h"
#include "lang/lexer.h"
#include "lang/statements.h"

namespace ulvo {

namespace {

// Passes a stream's characters on and keeps a copy of every one. It takes
// what the stream holds without waiting, or else waits for one character,
// so an input typed at a terminal is read line by line as before.
class RecordingBuffer : public std::streambuf {
 public:
  RecordingBuffer(std::streambuf& source, std::string& record)
      : source_(source), record_(record) {}

 protected:
  int_type underflow() override {
    const std::streamsize wanted =
        std::clamp<std::streamsize>(source_.in_avail(), 1, sizeof buffer_);
    const std::streamsize got = source_.sgetn(buffer_, wanted);
    if (got <= 0) return traits_type::eof();
    record_.append(buffer_, static_cast<std::size_t>(got));
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  std::streambuf& source_;
  std::string& record_;
  char buffer_[4096];
};

}  // namespace

LoadedInput::LoadedInput(std::istream& input, EngineChoice engine)
    : runner(engine.threads != 0
                 ? engine.threads
                 : thread_count_from_environment(std::getenv("ULVO_THREADS"))),
      engine_(engine),
      calculator_(make_calculator(engine.mode, evaluator, runner)),
      radio_frequency_(evaluator, *calculator_, runner, ac_model_of(engine.mode)) {
  define_builtins(model);
  RecordingBuffer recording(*input.rdbuf(), text_);
  std::istream recorded(&recording);
  Lexer lexer(recorded);
  read_statements(lexer, model);
  evaluator.set_calculator(&radio_frequency_);
}

}  // namespace ulvo
