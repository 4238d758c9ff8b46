/*
 * Builds the chosen model and gives the caller ownership; a choice other than EDDY_SOLVE yields
 * the wire model, the only one handed the inductance calculator.
 */
#include "coil/rf/ac_model.h"

#include "coil/rf/eddy_ac_model.h"
#include "coil/rf/wire_ac_model.h"

namespace ulvo {

std::unique_ptr<AcModel> make_ac_model(AcModelChoice choice, Evaluator& evaluator,
                                       CoilCalculator& inductance, ChunkRunner runner) {
  if (choice == AcModelChoice::EDDY_SOLVE)
    return std::make_unique<EddyAcModel>(evaluator, std::move(runner));
  return std::make_unique<WireAcModel>(evaluator, inductance, std::move(runner));
}

}  // namespace ulvo
