// The coil quantities as ulvo computes them in a run: the same filaments and
// the same kernel terms as the straightforward definitions, but each
// S-dependent expression evaluated once per filament, sums shaped to need
// fewer kernel calls, split over threads, and remembered by geometry. Values
// agree with the straightforward ones to the last few bits (only the order
// of additions differs), and S is left exactly as they leave it.
#pragma once

#include "coil/engine/chunk_runner.h"
#include "coil/engine/pair_sum.h"
#include "coil/engine/sum_cache.h"
#include "expr/coil_calculator.h"
#include "expr/evaluator.h"

namespace ulvo {

class FastCalculator : public CoilCalculator {
 public:
  // threads == 0: one per core.
  explicit FastCalculator(Evaluator& evaluator, unsigned threads = 0)
      : evaluator_(evaluator), runner_(threads) {}

  double coil_function(CoilFunc func, const Coil& coil) override;
  double pair_function(PairFunc func, const Coil& first,
                       const Coil& second) override;

  double self_inductance(const Coil& coil);
  double mutual_inductance(const Coil& first, const Coil& second);
  double coupling_coefficient(const Coil& first, const Coil& second);

 private:
  double cached_pair_sum(const std::vector<double>& key, const PairSumInput& input);

  Evaluator& evaluator_;
  ChunkRunner runner_;
  SumCache cache_;
  std::vector<double> key_;  // reused between calls
};

}  // namespace ulvo
