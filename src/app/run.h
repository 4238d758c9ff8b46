// The whole program as one call: options, input, one run mode, exit status.
// main() hands it the standard streams; tests and the fuzzer hand it
// strings and memory streams.
#pragma once

#include <cstdio>
#include <istream>

#include "app/calculation_mode.h"

namespace ulvo {

// Which calculations a run uses: its calculation mode (the fast engine of
// the 300-filament model unless an option or the caller asks for another;
// the straightforward reference is what benchmarks and tests hold the engine
// against) and its threads. With threads == 0 the engine takes its thread
// count from ULVO_THREADS, or one thread per CPU the process may run on.
struct EngineChoice {
  CalculationMode mode = CalculationMode::FAST;
  unsigned threads = 0;
  // The PostScript field plot's sum segment by segment on this thread, the
  // straightforward form its fast sum is held against; the page is the same.
  bool field_segment_by_segment = false;
};

int run_program(int argc, const char* const* argv, std::istream& input,
                std::FILE* out, std::FILE* err, EngineChoice engine = {});

}  // namespace ulvo
