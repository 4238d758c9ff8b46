// The coil quantities of the accurate mode ("-exact"): SELF of a winding is
// Neumann's integral along its wire's path (coil/exact/path_integral.h), a
// uniform solenoid's by the helix's own form of it (coil/exact/helix_self.h),
// and a stack of turns on one another stays rings; MUTUAL of two coils that
// both state their winding (sense, start) is the integral between their
// paths, of any other pair the sum over one circular ring of round wire per
// turn (coil/rings.h) with Maxwell's exact kernel
// (coil/loop_mutual_maxwell.h); of coils off the common axis (offset,
// tilt) the sum over the rings in their places (coil/exact/placed_rings.h),
// whether or not they state their winding. MUTUAL of a coil with itself is its SELF, so
// COUPLING(A, A) is 1. LENGTH and RESISTANCE are those of the
// 300-filament model. Sums use the engine's shapes, threads and cache (coil/engine).
#pragma once

#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/engine/ring_sum.h"
#include "coil/coil_pose.h"
#include "coil/exact/helix_nodes.h"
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

  double placed_mutual_inductance(const Coil& first, const CoilPose& first_pose,
                                  const Coil& second, const CoilPose& second_pose);

  ChunkRunner runner_;
  SumCache cache_;
  // The helix integral's nodes, shared by the helices of one pitch and
  // wire scale (a sweep over their wire, say).
  HelixNodeCache helix_nodes_;
};

}  // namespace ulvo
