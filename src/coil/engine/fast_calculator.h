// The coil quantities as ulvo computes them in a run: the same filaments and
// the same kernel terms as the straightforward definitions, but each
// S-dependent expression evaluated once per filament, sums shaped to need
// fewer kernel calls, split over threads, and remembered by geometry. Values
// agree with the straightforward ones to the last few bits (only the order
// of additions differs), and S is left exactly as they leave it.
#pragma once

#include "coil/engine/chunk_runner.h"
#include "coil/engine/kernel_memo.h"
#include "coil/engine/pair_sum.h"
#include "coil/engine/sum_cache.h"
#include "coil/inductance_calculator.h"

namespace ulvo {

class FastCalculator : public InductanceCalculator {
 public:
  // Sums run on the runner's threads (shared with the rest of the run).
  FastCalculator(Evaluator& evaluator, const ChunkRunner& runner)
      : InductanceCalculator(evaluator), runner_(runner) {}
  // A runner of its own; threads == 0: one per CPU the process may use.
  explicit FastCalculator(Evaluator& evaluator, unsigned threads = 0)
      : InductanceCalculator(evaluator), runner_(threads) {}

  double self_inductance(const Coil& coil) override;
  double mutual_inductance(const Coil& first, const Coil& second) override;
  void profile_rows(const Coil& profiled, const Coil& source, ProfileRows& rows) override;
  const char* name() const override { return ""; }

 private:
  // Computes the sum of `input` and remembers it under key_.
  double computed_sum(const PairSumInput& input);
  // N1 x sum x N2 / FILAMENTS^2, the turns evaluated in MUTUAL's order.
  double finish_mutual(const Coil& first, const Coil& second, double sum);

  ChunkRunner runner_;
  SumCache cache_;
  KernelMemo memo_;
  std::vector<double> key_;  // reused between calls
};

}  // namespace ulvo
