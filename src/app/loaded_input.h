// What every run mode starts from, in the program and in programs that embed
// ulvo: the input read and checked into a model, and an evaluator whose coil
// functions go to the calculator of the run's calculation mode (the
// radio-frequency functions on top of it).
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "app/run.h"
#include "coil/engine/chunk_runner.h"
#include "coil/inductance_calculator.h"
#include "coil/rf/rf_calculator.h"
#include "expr/evaluator.h"
#include "model/model.h"

namespace ulvo {

class LoadedInput {
 public:
  // Reads the whole input (an error in it is thrown as a UlvoError).
  LoadedInput(std::istream& input, EngineChoice engine);
  LoadedInput(const LoadedInput&) = delete;
  LoadedInput& operator=(const LoadedInput&) = delete;

  // The calculator of the run's mode, the one built: SELF, MUTUAL, the turn
  // profile and the mode's name.
  InductanceCalculator& calculator() { return *calculator_; }
  // The input as it was read, and the engine choice it was read with: what
  // another copy of the run (on another thread) is made from.
  const std::string& text() const { return text_; }
  EngineChoice engine() const { return engine_; }

  Model model;
  Evaluator evaluator{model};
  // The run's worker threads, for every calculation of the run: as many as
  // the engine choice says, or else as ULVO_THREADS says, or else one per
  // CPU the process may run on.
  ChunkRunner runner;

 private:
  std::string text_;
  EngineChoice engine_;
  std::unique_ptr<InductanceCalculator> calculator_;
  RfCalculator radio_frequency_;
};

}  // namespace ulvo
