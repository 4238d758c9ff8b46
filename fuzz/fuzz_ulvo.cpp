// libFuzzer harness: arbitrary bytes as the input of a whole run (read,
// check, run mode, output), in process. A short head chooses the run's
// command line and thread count, so every option, every clash between
// options, both calculation modes and the thread pool are reached; the
// rest is the input text. Output goes to /dev/null; only crashes,
// sanitizer reports, leaks and hangs count.
//
// The head: byte 0 holds the thread count less one (bits 0-1, so 1 to 4,
// given to the run as ULVO_THREADS) and how many option bytes follow (bits
// 2-4, 0 to 7); each option byte picks, modulo their number, one of the
// options the usage text lists. An input whose first byte is 0 is a run on
// one thread without options.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"

namespace {

std::FILE* null_stream() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

// Every option the program has, read from its own usage text (its lines
// "  -name   what it does"), so that an option added to the program is
// fuzzed without a change here.
std::vector<std::string> read_option_spellings() {
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* usage = open_memstream(&text, &length);
  ulvo::print_usage(usage);
  std::fclose(usage);
  std::vector<std::string> options;
  std::istringstream lines(std::string(text, length));
  std::free(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) != 0) continue;
    options.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return options;
}

const std::vector<std::string>& option_spellings() {
  static const std::vector<std::string> options = read_option_spellings();
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::string>& options = option_spellings();
  const std::size_t option_count = (data[0] >> 2) & 7u;
  const std::size_t head = 1 + option_count;
  if (size < head || options.empty()) return 0;
  const char threads[] = {static_cast<char>('1' + (data[0] & 3u)), '\0'};
  setenv("ULVO_THREADS", threads, 1);
  std::vector<const char*> argv{"ulvo"};
  // "-rows" takes a window: the rest of its byte picks one, inside, across
  // and past the end of a small sweep.
  static const char* const kRowWindows[] = {"1:1", "2:5", "4:4", "3:1000000", "1000:2000"};
  for (std::size_t i = 1; i < head; ++i) {
    const std::string& option = options[data[i] % options.size()];
    argv.push_back(option.c_str());
    if (option == "-rows")
      argv.push_back(kRowWindows[data[i] / options.size() % std::size(kRowWindows)]);
  }
  std::istringstream input(std::string(reinterpret_cast<const char*>(data + head), size - head));
  // Thread count 0: the run reads ULVO_THREADS, as the program does.
  ulvo::run_program(static_cast<int>(argv.size()), argv.data(), input, null_stream(),
                    null_stream(), {});
  return 0;
}
