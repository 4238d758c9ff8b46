// The three run modes, chosen after the whole input has been read.
#pragma once

#include <cstdio>

#include "app/loaded_input.h"
#include "app/options.h"
#include "app/progress_line.h"
#include "app/run.h"

namespace ulvo {

// `watch` hears of every finished row, turn or block of the field sum.
void run_chosen_mode(LoadedInput& loaded, const Options& options, EngineChoice engine,
                     std::FILE* out, ProgramWatch& watch);

}  // namespace ulvo
