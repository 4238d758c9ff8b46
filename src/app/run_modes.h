// The three run modes, chosen after the whole input has been read.
#pragma once

#include <cstdio>

#include "app/options.h"
#include "app/run.h"
#include "expr/evaluator.h"
#include "model/model.h"

namespace ulvo {

void run_chosen_mode(Model& model, Evaluator& evaluator, const Options& options,
                     EngineChoice engine, std::FILE* out);

}  // namespace ulvo
