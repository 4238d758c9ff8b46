// The whole program as one call: options, input, one run mode, exit status.
// main() hands it the standard streams; tests and the fuzzer hand it
// strings and memory streams.
#pragma once

#include <cstdio>
#include <istream>

namespace ulvo {

// Which calculations a run uses: the fast engine or the straightforward
// reference, which benchmarks and tests hold the engine against. With
// threads == 0 the engine takes its thread count from ULVO_THREADS, or one
// thread per CPU the process may run on.
struct EngineChoice {
  bool reference = false;
  unsigned threads = 0;
  // The accurate calculations ("-exact") instead of the design's model.
  bool exact = false;
};

int run_program(int argc, const char* const* argv, std::istream& input,
                std::FILE* out, std::FILE* err, EngineChoice engine = {});

}  // namespace ulvo
