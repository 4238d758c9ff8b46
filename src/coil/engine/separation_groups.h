// The distinct separations of two evenly spaced sets of heights.
//
// When za[i] = A + i p g and zb[j] = B + j q g for whole numbers p, q >= 1
// with no common factor (the steps are commensurate), the separation
// za[i] - zb[j] is A - B + t g with t = i p - j q, and only (p + q) n - p q
// of the n^2 pairs have different t. A sum whose terms depend on the
// separation alone can then take each t once, times the number of pairs
// that have it.
//
// That number has a closed form. Write i = q a + alpha (0 <= alpha < q) and
// j = p b + beta (0 <= beta < p): t = p q (a - b) + alpha p - beta q, and
// since p and q have no common factor, t fixes alpha, beta and a - b. For
// one (alpha, beta), a runs over a box of A = ceil((n - alpha) / q) values
// and b over one of B = ceil((n - beta) / p); the pairs with a - b = d are
// the convolution of the two boxes at d, min(A, B + d) - max(0, d), for d
// from -(B - 1) to A - 1.
//
// When 2 (A - B) is a whole multiple of g, the magnitudes |za[i] - zb[j]|
// lie on a grid symmetric about 0: (k + phase) g with phase 0 or 1/2 and k
// a whole number, the same for t and its mirror.
//
// Heights read from a straight line carry a rounding error of an ulp or
// two, so the pairs of one t have separations that agree to a few ulps
// rather than to the bit; such a sum changes only in its last bits.
#pragma once

#include <optional>
#include <vector>

namespace ulvo {

class SeparationGroups {
 public:
  // The groups of za[i] - zb[j] over i, j in [0, count), or nothing when a
  // set is not evenly spaced to within a few ulps of its heights, a step is
  // zero, or the steps are not commensurate with p + q <= max_p_plus_q.
  static std::optional<SeparationGroups> find(const double* za, const double* zb, int count,
                                              int max_p_plus_q);

  int p() const { return p_; }
  int q() const { return q_; }
  // (p + q) n - p q.
  int size() const { return size_; }

  // Calls group(i, j, pairs, t) for every group with index in [first,
  // last), in order of index: (i, j) is one pair of the group (the one of
  // least a), pairs how many pairs have its separation.
  template <typename Group>
  void for_each(int first, int last, Group group) const;

  // Calls point(k, pairs) for every group with index in [first, last), in
  // order of index: k is its grid point, |za[i] - zb[j]| = (k + phase) g to
  // a few ulps (see on_grid), pairs as above.
  template <typename Point>
  void for_each_grid_point(int first, int last, Point point) const;

  // Whether the magnitudes lie on a grid symmetric about 0 with fewer than
  // `points` points from 0 on; its step g and phase.
  bool on_grid(int points) const { return on_grid_ && largest_point_ < points; }
  double grid_step() const { return grid_step_; }
  double grid_phase() const { return grid_phase_; }
  // The largest grid point of any group, when on the grid.
  int largest_point() const { return static_cast<int>(largest_point_); }

  // Calls segment(a_box, b_box, shift) for each (alpha, beta) in order of
  // index: its groups have d = -(b_box - 1) .. a_box - 1, the signed grid
  // point shift + p q d (its magnitude, below 0, is minus it less one when
  // the phase is 1/2) and min(a_box, b_box + d) - max(0, d) pairs.
  template <typename Segment>
  void for_each_segment(Segment segment) const {
    for (int alpha = 0; alpha < q_; ++alpha)
      for (int beta = 0; beta < p_; ++beta)
        segment(box(alpha, q_), box(beta, p_), grid_shift_ + p_ * alpha - q_ * beta);
  }

 private:
  int count_ = 0;
  int p_ = 1, q_ = 1;
  bool reverse_a_ = false, reverse_b_ = false;  // indices counted from the end
  int size_ = 0;
  bool on_grid_ = false;
  double grid_step_ = 0.0, grid_phase_ = 0.0;
  long grid_shift_ = 0;  // A - B = (shift + phase) g
  long largest_point_ = 0;
  // Group index of the first d of each (alpha, beta), alpha major; one more
  // entry holds size_.
  std::vector<int> segment_start_;

  int box(int offset, int stride) const { return (count_ - offset + stride - 1) / stride; }
};

template <typename Group>
void SeparationGroups::for_each(int first, int last, Group group) const {
  if (first >= last) return;
  // The segment holding `first`: the last whose start is not beyond it.
  int segment = 0;
  while (segment_start_[segment + 1] <= first) ++segment;
  for (int index = first; index < last; ++segment) {
    const int alpha = segment / p_, beta = segment % p_;
    const int a_box = box(alpha, q_), b_box = box(beta, p_);
    const int start = segment_start_[segment];
    const int end = segment_start_[segment + 1] < last ? segment_start_[segment + 1] : last;
    // In index order, d = -(B - 1) .. -1 has a = 0 and b = -d: one first-side
    // filament against every p-th second-side one; then d = 0 .. A - 1 has
    // a = d and b = 0: every q-th first-side filament against one.
    const int i_first = reverse_a_ ? count_ - 1 - alpha : alpha;
    const int j_first = reverse_b_ ? count_ - 1 - beta : beta;
    const int i_step = reverse_a_ ? -q_ : q_, j_step = reverse_b_ ? -p_ : p_;
    for (; index < end && index - start < b_box - 1; ++index) {
      const int b = b_box - 1 - (index - start);
      group(i_first, j_first + j_step * b, a_box < b_box - b ? a_box : b_box - b,
            p_ * alpha - q_ * (p_ * b + beta));
    }
    for (; index < end; ++index) {
      const int a = index - start - (b_box - 1);
      group(i_first + i_step * a, j_first, a_box - a < b_box ? a_box - a : b_box,
            p_ * (q_ * a + alpha) - q_ * beta);
    }
  }
}

// The same walk with t = alpha p - beta q + p q d across a whole segment.
template <typename Point>
void SeparationGroups::for_each_grid_point(int first, int last, Point point) const {
  if (first >= last) return;
  int segment = 0;
  while (segment_start_[segment + 1] <= first) ++segment;
  const long below_zero = grid_phase_ == 0.0 ? 0 : 1;  // |k + phase| for k < 0
  for (int index = first; index < last; ++segment) {
    const int alpha = segment / p_, beta = segment % p_;
    const int a_box = box(alpha, q_), b_box = box(beta, p_);
    const int start = segment_start_[segment];
    const int end = segment_start_[segment + 1] < last ? segment_start_[segment + 1] : last;
    const long shift = grid_shift_ + p_ * alpha - q_ * beta;
    const long stride = static_cast<long>(p_) * q_;
    for (; index < end; ++index) {
      const int d = index - start - (b_box - 1);
      const int pairs = (a_box < b_box + d ? a_box : b_box + d) - (d > 0 ? d : 0);
      const long grid_point = shift + stride * d;
      point(static_cast<int>(grid_point >= 0 ? grid_point : -grid_point - below_zero), pairs);
    }
  }
}

}  // namespace ulvo
