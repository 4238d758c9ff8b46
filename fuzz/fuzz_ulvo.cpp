// libFuzzer harness: arbitrary bytes as the input of a whole run (read,
// check, run mode, output), in process. The first byte picks options, so
// every output format and column choice is reached; the rest is the input
// text. Output goes to /dev/null; only crashes, sanitizer reports, leaks and
// hangs count.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"

namespace {

constexpr const char* kOptionChoices[] = {"-heading", "-html", "-csv", "-ssv",
                                          "-M",       "-L",    "-all"};

std::FILE* null_stream() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<const char*> argv{"ulvo"};
  for (int bit = 0; bit < 7; ++bit)
    if (data[0] & (1u << bit)) argv.push_back(kOptionChoices[bit]);
  std::istringstream input(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  ulvo::run_program(static_cast<int>(argv.size()), argv.data(), input, null_stream(),
                    null_stream(), {false, 1});
  return 0;
}
