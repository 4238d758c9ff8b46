// The coil quantities of the accurate mode ("-exact"): each coil is one
// circular ring of round wire per turn (coil/rings.h), summed pair by pair
// with Maxwell's closed-form kernel (coil/loop_mutual_maxwell.h), except that a
// uniform solenoid's SELF is that of the helix it is wound as
// (coil/exact/helix_self.h). MUTUAL of a coil with itself is its SELF, so
// COUPLING(A, A) is 1. LENGTH and RESISTANCE are those of the design's
// mode. Sums use the engine's shapes, threads and cache (coil/engine).
#pragma once

#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/engine/ring_sum.h"
#include "coil/engine/sum_cache.h"
#include "coil/profile.h"
#include "coil/inductance_calculator.h"

namespace ulvo {

class ExactCalculator : public InductanceCalculator {
 public:
  ExactCalculator(Evaluator& evaluator, const ChunkRunner& runner)
      : InductanceCalculator(evaluator), runner_(runner) {}

  double self_inductance(const Coil& coil) override;
  double mutual_inductance(const Coil& first, const Coil& second) override;

 private:
  // The sum remembered under `key`, or compute() remembered under it.
  template <typename Compute>
  double remembered(const std::vector<double>& key, Compute compute);

  ChunkRunner runner_;
  SumCache cache_;
};

// The turn profile of the accurate mode: one row per ring of `profiled`
// (a part turn's ring included), dV the ring's weighted ring sum against
// every ring of `source`, V the running total; the last V is the ring sum
// of MUTUAL.
void print_exact_profile(Evaluator& evaluator, const Coil& profiled, const Coil& source,
                         ProfileRowWriter& rows, const ChunkRunner& runner);

}  // namespace ulvo
