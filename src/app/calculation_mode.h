// The calculation modes of the inductances, one row each: the mode, the
// option that chooses it and the calculator that computes it. A run builds
// the one calculator of its mode; a new mode is one calculator class and one
// row here.
#pragma once

#include <cstdint>
#include <memory>

#include "coil/engine/chunk_runner.h"
#include "coil/inductance_calculator.h"
#include "coil/rf/ac_model.h"
#include "expr/evaluator.h"

namespace ulvo {

enum class CalculationMode : int16_t {
  FAST,       // the 300-filament model, by the fast engine (coil/engine)
  REFERENCE,  // the 300-filament model, pair by pair as defined (benchmarks, tests)
  EXACT,      // one ring per turn with Maxwell's kernel, the helix for solenoids
};

// The mode a command-line argument chooses; false when it chooses none.
bool calculation_mode_option(const char* argument, CalculationMode& mode);

// The mode of a run that was started with `started` (by the caller) and
// whose options asked for `asked`: the one that is not the default. Two
// different modes asked for end the run with an error.
CalculationMode combined_calculation_mode(CalculationMode started, CalculationMode asked);

// The model of the resistance and inductance at frequency under `mode`.
AcModelChoice ac_model_of(CalculationMode mode);

// The calculator of `mode`, computing with the evaluator on the runner's
// threads.
std::unique_ptr<InductanceCalculator> make_calculator(CalculationMode mode, Evaluator& evaluator,
                                                      const ChunkRunner& runner);

}  // namespace ulvo
