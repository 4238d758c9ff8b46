// The coil quantities of the accurate mode ("-exact"): each coil is one
// circular ring of round wire per turn (coil/rings.h), summed pair by pair
// with Maxwell's closed-form kernel (coil/loop_mutual_maxwell.h), except that a
// uniform solenoid's SELF is that of the helix it is wound as
// (coil/exact/helix_self.h). MUTUAL of a coil with itself is its SELF, so
// COUPLING(A, A) is 1. LENGTH and RESISTANCE are those of the 300-filament
// model. Sums use the engine's shapes, threads and cache (coil/engine).
#pragma once

#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/engine/ring_sum.h"
#include "coil/engine/sum_cache.h"
#include "coil/inductance_calculator.h"

namespace ulvo {

class ExactCalculator : public InductanceCalculator {
 public:
  ExactCalculator(Evaluator& evaluator, const ChunkRunner& runner)
      : InductanceCalculator(evaluator), runner_(runner) {}

  double self_inductance(const Coil& coil) override;
  double mutual_inductance(const Coil& first, const Coil& second) override;
  // One row per ring of `profiled` (a part turn's ring included), dV the
  // ring's weighted ring sum against every ring of `source`, V the running
  // total; the last V is the ring sum of MUTUAL.
  void profile_rows(const Coil& profiled, const Coil& source, ProfileRows& rows) override;
  const char* name() const override { return "-exact"; }

 private:
  // The sum remembered under `key`, or compute() remembered under it.
  template <typename Compute>
  double remembered(const std::vector<double>& key, Compute compute);

  ChunkRunner runner_;
  SumCache cache_;
};

}  // namespace ulvo
