/*
 * Ties each calculation mode to its command-line option, its calculator and its AC model through
 * one constant table. An option is first turned into a mode, which is then reconciled with the
 * mode the run started in; the result selects the calculator and the AC model. Lookups by mode
 * share one helper, so a new mode mainly needs a new row.
 */
#include "app/calculation_mode.h"

#include <cstring>

#include "coil/engine/fast_calculator.h"
#include "coil/exact/exact_calculator.h"
#include "coil/reference_quantities.h"
#include "model/error.h"

namespace ulvo {

namespace {

struct CalculationModeRow {
  CalculationMode mode;
  const char* option;  // the command-line option that chooses it, or nullptr
  std::unique_ptr<InductanceCalculator> (*make)(Evaluator& evaluator, const ChunkRunner& runner);
  AcModelChoice ac_model;  // of ACRESISTANCE, ACINDUCTANCE and QUALITY
};

// Gives every calculator a factory of the same signature, so the table can hold plain function
// pointers; the caller owns the result.
template <typename Calculator>
std::unique_ptr<InductanceCalculator> make(Evaluator& evaluator, const ChunkRunner& runner) {
  return std::make_unique<Calculator>(evaluator, runner);
}

constexpr CalculationModeRow kCalculationModes[] = {
    {CalculationMode::FAST, nullptr, make<FastCalculator>, AcModelChoice::WIRES},
    {CalculationMode::REFERENCE, nullptr, make<ReferenceCalculator>, AcModelChoice::WIRES},
    {CalculationMode::EXACT, "-exact", make<ExactCalculator>, AcModelChoice::EDDY_SOLVE},
};

const CalculationModeRow& row_of(CalculationMode mode) {
  for (const CalculationModeRow& row : kCalculationModes)
    if (row.mode == mode) return row;
  // A mode without a row is treated as the first one, so FAST has to stay at the top of the table.
  return kCalculationModes[0];
}

}  // namespace

bool calculation_mode_option(const char* argument, CalculationMode& mode) {
  for (const CalculationModeRow& row : kCalculationModes) {
    // The null test must come before strcmp; rows without an option can't be chosen from the
    // command line.
    if (row.option == nullptr || std::strcmp(argument, row.option) != 0) continue;
    mode = row.mode;
    return true;
  }
  return false;
}

CalculationMode combined_calculation_mode(CalculationMode started, CalculationMode asked) {
  // FAST doubles as "nothing asked": started REFERENCE and asked FAST stays REFERENCE, while
  // started FAST and asked EXACT becomes EXACT.
  if (asked == CalculationMode::FAST) return started;
  if (started != CalculationMode::FAST && started != asked)
    fatal_error("%s cannot go with the calculations this run was started with\n",
                row_of(asked).option);
  return asked;
}

AcModelChoice ac_model_of(CalculationMode mode) { return row_of(mode).ac_model; }

std::unique_ptr<InductanceCalculator> make_calculator(CalculationMode mode, Evaluator& evaluator,
                                                      const ChunkRunner& runner) {
  return row_of(mode).make(evaluator, runner);
}

}  // namespace ulvo
