// What every run mode starts from, in the program and in programs that embed
// ulvo: the input read and checked into a model, and an evaluator whose coil
// functions go to the calculator the run asked for (the radio-frequency
// functions on top of it).
#pragma once

#include <istream>

#include "app/run.h"
#include "coil/engine/chunk_runner.h"
#include "coil/engine/fast_calculator.h"
#include "coil/exact/exact_calculator.h"
#include "coil/profile.h"
#include "coil/reference_quantities.h"
#include "coil/rf/rf_calculator.h"
#include "expr/evaluator.h"
#include "model/model.h"

namespace ulvo {

// The turn profile of the model's PROFILE statement into `rows`, as the
// engine choice computes it: the design's filaments, or the accurate rings.
void print_chosen_profile(EngineChoice engine, Evaluator& evaluator, const Model& model,
                          ProfileRowWriter& rows, const ChunkRunner& runner);

class LoadedInput {
 public:
  // Reads the whole input (an error in it is thrown as a UlvoError).
  LoadedInput(std::istream& input, EngineChoice engine);
  LoadedInput(const LoadedInput&) = delete;
  LoadedInput& operator=(const LoadedInput&) = delete;

  Model model;
  Evaluator evaluator{model};
  // The run's worker threads, for every calculation of the run: as many as
  // the engine choice says, or else as ULVO_THREADS says, or else one per
  // CPU the process may run on.
  ChunkRunner runner;

 private:
  // The calculator the radio-frequency functions build on.
  CoilCalculator& base_calculator(EngineChoice engine);

  FastCalculator fast_;
  ReferenceCalculator reference_;
  ExactCalculator exact_;
  RfCalculator radio_frequency_;
};

}  // namespace ulvo
