// The three run modes, chosen after the whole input has been read.
#pragma once

#include <cstdio>

#include "app/options.h"
#include "app/progress_line.h"
#include "app/run.h"
#include "coil/engine/chunk_runner.h"
#include "expr/evaluator.h"
#include "model/model.h"

namespace ulvo {

// `watch` hears of every finished row, turn or block of the field sum;
// `runner` holds the run's worker threads.
void run_chosen_mode(Model& model, Evaluator& evaluator, const Options& options,
                     EngineChoice engine, const ChunkRunner& runner, std::FILE* out,
                     ProgramWatch& watch);

}  // namespace ulvo
