#include "coil/engine/grid_sums.h"

#include "coil/loop_mutual_inline.h"
#include "model/same_bits.h"

namespace ulvo {

namespace {

// The error-free transformations (Knuth 1969, Dekker 1971; Shewchuk 1997):
// exact in IEEE double arithmetic with every operation rounded on its own,
// which the build keeps (no contraction into fused operations).

// a + b = s + e exactly.
void two_sum(double a, double b, double& s, double& e) {
  s = a + b;
  const double b_part = s - a;
  e = (a - (s - b_part)) + (b - b_part);
}

// a = hi + lo with each half of at most 26 significant bits (Veltkamp).
void split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

// a b = p + e exactly.
void two_product(double a, double b, double& p, double& e) {
  p = a * b;
  double a_hi, a_lo, b_hi, b_lo;
  split(a, a_hi, a_lo);
  split(b, b_hi, b_lo);
  e = ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo;
}

// hi + lo renormalised, for |hi| >= |lo| or hi = 0.
TwoDoubles normalised(double hi, double lo) {
  const double s = hi + lo;
  return {s, lo - (s - hi)};
}

TwoDoubles plus(const TwoDoubles& x, const TwoDoubles& y) {
  double s, e;
  two_sum(x.hi, y.hi, s, e);
  return normalised(s, e + (x.lo + y.lo));
}

TwoDoubles minus(const TwoDoubles& x, const TwoDoubles& y) {
  return plus(x, TwoDoubles{-y.hi, -y.lo});
}

// x c for a whole number c.
TwoDoubles times(const TwoDoubles& x, double c) {
  double p, e;
  two_product(x.hi, c, p, e);
  return normalised(p, e + x.lo * c);
}

}  // namespace

void GridSums::begin(double a, double b, double w, double grid, double phase) {
  const bool same = !empty_ && same_bits(a, a_) && same_bits(b, b_) && same_bits(w, w_) &&
                    same_bits(grid, grid_) && same_bits(phase, phase_);
  if (same) return;
  values_.clear();
  sums_.clear();
  moments_.clear();
  a_ = a, b_ = b, w_ = w, grid_ = grid, phase_ = phase;
  empty_ = false;
}

// Enough kernel calls to a chunk that a sum adding a few values does not
// wake the pool.
constexpr int kValuesPerChunk = 512;

void GridSums::prepare(int top, int stride, const ChunkRunner& runner) {
  if (stride != stride_) {
    sums_.clear();
    moments_.clear();
    stride_ = stride;
  }
  const int known = static_cast<int>(values_.size());
  if (top >= known) {
    values_.resize(top + 1);
    run_fixed_chunks(runner, top + 1 - known, kValuesPerChunk, [&](int first, int last) {
      for (int k = known + first; k < known + last; ++k)
        values_[k] = loop_mutual_inline(a_, b_, (k + phase_) * grid_, w_);
    });
  }
  // sums_[k] = sums_[k - s] + v(k - s), the first s of each zero.
  const int size = static_cast<int>(values_.size()) + stride_;
  sums_.reserve(size);
  moments_.reserve(size);
  for (int k = static_cast<int>(sums_.size()); k < size; ++k) {
    if (k < stride_) {
      sums_.push_back({});
      moments_.push_back({});
      continue;
    }
    const int before = k - stride_;
    const double v = values_[before];
    double p, e;
    two_product(v, static_cast<double>(before / stride_), p, e);
    sums_.push_back(plus(sums_[before], TwoDoubles{v, 0.0}));
    moments_.push_back(plus(moments_[before], normalised(p, e)));
  }
}

void GridSums::add_run(int first, int end, double e0, double e1, TwoDoubles& total) const {
  total = plus(total, times(minus(sums_[end], sums_[first]), e0));
  if (e1 != 0.0) total = plus(total, times(minus(moments_[end], moments_[first]), e1));
}

}  // namespace ulvo
