// The program for the page (web/): one whole run of ulvo on a text, as the
// command line would run it, inside the page's worker. Standard output
// reaches the page a line at a time as it is written, so every finished row
// is on screen even if the worker is stopped before the next; standard error
// follows once at the end. Built only by the WebAssembly build, which has no
// threads: the run's calculations use the calling thread alone.
#include <emscripten.h>

#include <cstdio>
#include <new>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <vector>

#include "app/loaded_input.h"
#include "app/output_formats.h"
#include "app/run.h"
#include "model/error.h"

namespace {

// Hands text to the page: stream 1 is standard output, 2 standard error.
EM_JS(void, send_to_page, (int stream, const char* text, int length), {
  Module["onOutput"](stream, UTF8ToString(text, length));
});

ssize_t write_to_page(void* cookie, const char* text, size_t length) {
  send_to_page(*static_cast<int*>(cookie), text, static_cast<int>(length));
  return static_cast<ssize_t>(length);
}

// A stream whose every line, once ended, goes to the page.
std::FILE* page_stream(int& stream) {
  cookie_io_functions_t functions = {};
  functions.write = write_to_page;
  std::FILE* file = fopencookie(&stream, "w", functions);
  if (file != nullptr) std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
  return file;
}

}  // namespace

// Runs ulvo on `input` with the options in `arguments`, one to a line, and
// returns its exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int ulvo_web_run(const char* input, const char* arguments) {
  std::vector<std::string> words{"ulvo"};
  std::istringstream lines(arguments);
  for (std::string word; std::getline(lines, word);)
    if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);

  int out_stream = 1;
  int err_stream = 2;
  std::FILE* out = page_stream(out_stream);
  std::FILE* err = page_stream(err_stream);
  if (out == nullptr || err == nullptr) return 1;
  std::istringstream text(input);
  ulvo::EngineChoice engine;
  engine.threads = 1;
  const int status = ulvo::run_program(static_cast<int>(words.size()), argv.data(), text,
                                       out, err, engine);
  std::fclose(out);
  std::fclose(err);
  return status;
}

// What the run mode of `input` makes: 0 a table of results, 1 a turn
// profile, 2 a field; -1 when the input does not read (the run says why).
// The page asks first, as a field is drawn, never tabulated.
extern "C" EMSCRIPTEN_KEEPALIVE int ulvo_web_run_kind(const char* input) {
  try {
    std::istringstream text(input);
    ulvo::EngineChoice engine;
    engine.threads = 1;
    const ulvo::LoadedInput loaded(text, engine);
    static_assert(int(ulvo::RunKind::RESULTS) == 0 && int(ulvo::RunKind::PROFILE) == 1 &&
                  int(ulvo::RunKind::FIELD) == 2);
    return static_cast<int>(ulvo::run_kind(loaded.model));
  } catch (const ulvo::UlvoError&) {
    return -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}
