// The coil quantities of the accurate mode ("-exact"): SELF of a winding is
// Neumann's integral along its wire's path (coil/exact/path_integral.h), a
// uniform solenoid's by the helix's own form of it (coil/exact/helix_self.h),
// and a stack of turns on one another stays rings; MUTUAL of two coils that
// both state their winding (sense, start) is the integral between their
// paths, of any other pair the sum over one circular ring of round wire per
// turn (coil/rings.h) with Maxwell's exact kernel
// (coil/loop_mutual_exact.h). MUTUAL of a coil with itself is its SELF, so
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

// The turn profile of the accurate mode: one row per turn of `profiled`
// (a part turn included). When both coils state their winding, dV is that
// turn of its path against the whole path of `source` and the last V is
// MUTUAL; otherwise dV is the turn's ring's weighted ring sum against every
// ring of `source`, V the running total, and the last V the ring sum of
// MUTUAL.
void print_exact_profile(Evaluator& evaluator, const Coil& profiled, const Coil& source,
                         ProfileRowWriter& rows, const ChunkRunner& runner);

}  // namespace ulvo
