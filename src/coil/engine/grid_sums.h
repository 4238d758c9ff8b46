// Kernel values on a grid of separations, z = (k + phase) g for whole k
// (as in grid_memo.h), for every k from 0 up, with their running sums along
// a stride.
//
// The groups of one sum fall into p q runs of grid points s = p q apart,
// and along a run the number of pairs of a group is linear in k. So the
// memo keeps, for every k, the sums of v(k') and of (k' / s) v(k') over the
// k' < k with k' = k modulo s: a run's part of a pair sum is then two
// differences, whatever its length. The running sums are kept as unevaluated
// pairs of doubles (hi + lo, about 106 bits; the error-free sum and product
// of Knuth 1969 and Dekker 1971, as in Shewchuk 1997), so a difference of
// two of them loses nothing that shows in a double. They are built from
// k = 0 up, in order of k, so each depends on the values alone: not on
// which sum first needed it.
//
// The values of one (a, b, w, g, phase) are kept, for k below kPoints; a
// sum with others starts afresh. One thread at a time.
#pragma once

#include <vector>

#include "coil/engine/chunk_runner.h"

namespace ulvo {

// hi + lo, |lo| at most half an ulp of hi.
struct TwoDoubles {
  double hi = 0.0, lo = 0.0;
};

class GridSums {
 public:
  static constexpr int kPoints = 1 << 16;

  // Starts a sum of terms loop_mutual(a, b, (k + phase) g, w), keeping what
  // is known for the same five.
  void begin(double a, double b, double w, double grid, double phase);

  // Makes the values for 0 <= k <= top (below kPoints) known, with their
  // running sums along `stride`. New values are computed in fixed chunks on
  // the runner's threads.
  void prepare(int top, int stride, const ChunkRunner& runner);

  // Adds to `total` the sum of v(k) (e0 + e1 (k / stride)) over k = first,
  // first + stride, ... below end, for end <= top + stride as prepared.
  void add_run(int first, int end, double e0, double e1, TwoDoubles& total) const;

 private:
  std::vector<double> values_;              // k = 0, 1, ... as far as known
  std::vector<TwoDoubles> sums_, moments_;  // values_.size() + stride_ of each
  int stride_ = 0;
  double a_ = 0.0, b_ = 0.0, w_ = 0.0, grid_ = 0.0, phase_ = 0.0;
  bool empty_ = true;
};

}  // namespace ulvo
