#include "coil/engine/pair_sum.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "coil/engine/separation_groups.h"

#include "coil/loop_mutual.h"
#include "coil/loop_mutual_inline.h"
#include "coil/loop_mutual_lanes.h"

namespace ulvo {

namespace {

// Rows are summed in fixed chunks and the chunks combined in order.
constexpr int kRowsPerChunk = 10;

double separation_of(const PairSumInput& in, int i, int j) {
  return in.even_spacing ? (i - j) * in.dh : in.za[i] - in.zb[j];
}

double weight_of(const PairSumInput& in, int j) {
  return in.weight != nullptr ? in.weight[j] : 1.0;
}

bool all_equal(const double* values, int count) {
  for (int k = 1; k < count; ++k)
    if (!(values[k] == values[0])) return false;
  return true;
}

bool same_values(const double* a, const double* b, int count) {
  for (int k = 0; k < count; ++k)
    if (!(a[k] == b[k])) return false;
  return true;
}

// Constant radii, evenly spaced: the term of diagonal i - j = +-k is one
// kernel value, times the weights of the second-side filaments on it.
double evenly_spaced_constant_radius_sum(const PairSumInput& in) {
  int n = in.count;
  // Sums of the weights of the first and of the last j filaments; without
  // weights these are just counts.
  std::vector<double> prefix, suffix;
  if (in.weight != nullptr) {
    prefix.assign(n + 1, 0.0);
    suffix.assign(n + 1, 0.0);
    for (int j = 0; j < n; ++j) prefix[j + 1] = prefix[j] + in.weight[j];
    for (int j = n - 1; j >= 0; --j) suffix[j] = suffix[j + 1] + in.weight[j];
  }
  double total = 0.0;
  for (int k = 0; k < n; ++k) {
    double m = loop_mutual_inline(in.ra[0], in.rb[0], k * in.dh, in.conductor);
    // i = j + k: j runs over 0 .. n-1-k; i = j - k: j runs over k .. n-1.
    double weights = in.weight != nullptr ? prefix[n - k] : n - k;
    if (k > 0) weights += in.weight != nullptr ? suffix[k] : n - k;
    total += m * weights;
  }
  return total;
}

// Constant radii, any heights: each term depends on z alone. Diagonals
// i - j = k are summed in fixed chunks on the runner's threads and added in
// order of k, from -(n - 1) to n - 1.
constexpr int kDiagonalsPerChunk = 20;

// Calls term(i, j) along diagonal d (k = d - (n - 1)), i rising.
template <typename Term>
void walk_diagonal(int n, int d, Term term) {
  const int k = d - (n - 1);
  int i = k > 0 ? k : 0;
  int j = i - k;
  for (; i < n && j < n; ++i, ++j) term(i, j);
}

// Each diagonal remembers its last two kernel values: z repeats along most
// diagonals of evenly wound coils. A repeated z gives the very value the
// kernel would.
double constant_radius_direct_sum(const PairSumInput& in, const ChunkRunner& runner) {
  const int n = in.count;
  std::vector<double> sums(2 * n - 1, 0.0);
  run_fixed_chunks(runner, 2 * n - 1, kDiagonalsPerChunk, [&](int first, int last) {
    for (int d = first; d < last; ++d) {
      double seen_z[2] = {NAN, NAN}, seen_m[2] = {0.0, 0.0};
      double diagonal = 0.0;
      walk_diagonal(n, d, [&](int i, int j) {
        double z = std::fabs(separation_of(in, i, j));
        double m;
        if (z == seen_z[0]) {
          m = seen_m[0];
        } else if (z == seen_z[1]) {
          m = seen_m[1];
        } else {
          m = loop_mutual_inline(in.ra[0], in.rb[0], z, in.conductor);
          seen_z[1] = seen_z[0], seen_m[1] = seen_m[0];
          seen_z[0] = z, seen_m[0] = m;
        }
        diagonal += m * weight_of(in, j);
      });
      sums[d] = diagonal;
    }
  });
  return add_in_order(sums);
}

// The same sum with each distinct z's kernel value computed once, and kept
// for later sums of the same radii. Only for heights given filament by
// filament (evenly spaced ones take evenly_spaced_constant_radius_sum).
double constant_radius_memo_sum(const PairSumInput& in, const ChunkRunner& runner,
                                KernelMemo& memo) {
  const int n = in.count;
  memo.begin(in.ra[0], in.rb[0], in.conductor);
  std::vector<double> sums(2 * n - 1, 0.0);
  run_fixed_chunks(runner, 2 * n - 1, kDiagonalsPerChunk, [&](int first, int last) {
    int calls = 0;
    for (int d = first; d < last; ++d) {
      // Diagonal k = d - (n - 1): i - j = k, i rising.
      const int k = d - (n - 1);
      const int first_i = k > 0 ? k : 0;
      const int length = n - (k > 0 ? k : -k);
      const double* za = in.za + first_i;
      const double* zb = in.zb + (first_i - k);
      double diagonal = 0.0;
      if (in.weight != nullptr) {
        const double* weight = in.weight + (first_i - k);
        for (int t = 0; t < length; ++t)
          diagonal += memo.value(std::fabs(za[t] - zb[t]), calls) * weight[t];
      } else {
        // A weight of 1 multiplies nothing away: the term is m itself.
        for (int t = 0; t < length; ++t) diagonal += memo.value(std::fabs(za[t] - zb[t]), calls);
      }
      sums[d] = diagonal;
    }
    memo.count_added(calls);
  });
  return add_in_order(sums);
}

// Constant radii at evenly spaced heights of commensurate steps, no weights:
// each group of pairs with one separation takes one kernel value, times the
// number of its pairs: at the group's grid point where the separations lie
// on a grid symmetric about 0, at one pair's separation otherwise. The
// groups are added in fixed chunks, in order.
constexpr int kGroupsPerChunk = 256;

template <typename ChunkSum>
double add_chunks(const ChunkRunner& runner, int groups, ChunkSum chunk_sum) {
  const int chunks = (groups + kGroupsPerChunk - 1) / kGroupsPerChunk;
  return sum_in_chunk_order(runner, chunks, [&](int chunk) {
    const int first = chunk * kGroupsPerChunk;
    return chunk_sum(first, std::min(groups, first + kGroupsPerChunk));
  });
}

// On a grid, a segment's groups are runs of grid points p q apart whose
// numbers of pairs are linear in d between d = 0, d = A - B + 1 and the
// first d above the grid's 0: each such run is two differences of the
// memo's running sums (grid_sums.h). The values are those of every grid
// point from 0 to the largest, so this is taken only where these are fewer
// than the groups.
double running_grid_sum(const PairSumInput& in, const SeparationGroups& groups,
                        const ChunkRunner& runner, GridSums& table) {
  const long stride = static_cast<long>(groups.p()) * groups.q();
  table.begin(in.ra[0], in.rb[0], in.conductor, groups.grid_step(), groups.grid_phase());
  table.prepare(groups.largest_point(), static_cast<int>(stride), runner);
  const long below_zero = groups.grid_phase() == 0.0 ? 0 : 1;
  TwoDoubles total;
  groups.for_each_segment([&](int a_box, int b_box, long shift) {
    const long lowest = -(b_box - 1), end = a_box;
    // The first d whose grid point is not below 0.
    const long rising = -shift >= 0 ? (-shift + stride - 1) / stride : -((shift) / stride);
    long cuts[5] = {lowest, 0, static_cast<long>(a_box) - b_box + 1, rising, end};
    for (long& cut : cuts) cut = std::clamp(cut, lowest, end);
    std::sort(cuts, cuts + 5);
    for (int c = 0; c + 1 < 5; ++c) {
      const long from = cuts[c], to = cuts[c + 1];
      if (from == to) continue;
      // pairs = c0 + c1 d on [from, to)
      long c0, c1;
      if (from < 0) {
        c0 = from <= a_box - b_box ? b_box : a_box;
        c1 = from <= a_box - b_box ? 1 : 0;
      } else {
        c0 = from >= a_box - b_box ? a_box : b_box;
        c1 = from >= a_box - b_box ? -1 : 0;
      }
      const long length = to - from;
      if (shift + stride * from >= 0) {
        // k = shift + s d, rising with d; k / s = m_first + (d - from)
        const long first = shift + stride * from;
        const long m_first = first / stride;
        table.add_run(static_cast<int>(first), static_cast<int>(first + stride * length),
                      static_cast<double>(c0 + c1 * (from - m_first)), static_cast<double>(c1),
                      total);
      } else {
        // k = -(shift + s d) - below_zero, falling with d; k / s = m_first +
        // (to - 1 - d)
        const long first = -(shift + stride * (to - 1)) - below_zero;
        const long m_first = first / stride;
        table.add_run(static_cast<int>(first), static_cast<int>(first + stride * length),
                      static_cast<double>(c0 + c1 * (to - 1 + m_first)), static_cast<double>(-c1),
                      total);
      }
    }
  });
  return total.hi + total.lo;
}

double grid_separation_sum(const PairSumInput& in, const SeparationGroups& groups,
                           const ChunkRunner& runner, KernelMemo* memo) {
  const double grid = groups.grid_step(), phase = groups.grid_phase();
  if (memo != nullptr) memo->grid().begin(in.ra[0], in.rb[0], in.conductor, grid, phase);
  return add_chunks(runner, groups.size(), [&](int first, int last) {
    // The grid points and counts first, then the kernel values.
    int point[kGroupsPerChunk];
    double pairs[kGroupsPerChunk];
    int group = 0;
    groups.for_each_grid_point(first, last, [&](int k, int count) {
      point[group] = k;
      pairs[group] = count;
      ++group;
    });
    auto value = [&](int k) {
      return memo != nullptr
                 ? memo->grid().value(point[k])
                 : loop_mutual_inline(in.ra[0], in.rb[0], (point[k] + phase) * grid, in.conductor);
    };
    // Four running sums, of the groups k = 0, 1, 2 and 3 modulo 4, added
    // pairwise at the end: one addition does not wait for the one before.
    double sum0 = 0.0, sum1 = 0.0, sum2 = 0.0, sum3 = 0.0;
    int k = 0;
    for (; k + 4 <= group; k += 4) {
      sum0 += value(k) * pairs[k];
      sum1 += value(k + 1) * pairs[k + 1];
      sum2 += value(k + 2) * pairs[k + 2];
      sum3 += value(k + 3) * pairs[k + 3];
    }
    if (k < group) sum0 += value(k) * pairs[k];
    if (k + 1 < group) sum1 += value(k + 1) * pairs[k + 1];
    if (k + 2 < group) sum2 += value(k + 2) * pairs[k + 2];
    return (sum0 + sum1) + (sum2 + sum3);
  });
}

double grouped_separation_sum(const PairSumInput& in, const SeparationGroups& groups,
                              const ChunkRunner& runner, KernelMemo* memo) {
  if (groups.on_grid(GridSums::kPoints) && groups.largest_point() < groups.size()) {
    if (memo != nullptr) return running_grid_sum(in, groups, runner, memo->grid_sums());
    GridSums table;
    return running_grid_sum(in, groups, runner, table);
  }
  if (groups.on_grid(GridMemo::kPoints)) return grid_separation_sum(in, groups, runner, memo);
  if (memo != nullptr) memo->begin(in.ra[0], in.rb[0], in.conductor);
  return add_chunks(runner, groups.size(), [&](int first, int last) {
    // The separations and counts first, then the kernel values: the
    // look-ups of one chunk do not wait for one another.
    double separation[kGroupsPerChunk], pairs[kGroupsPerChunk];
    int group = 0;
    groups.for_each(first, last, [&](int i, int j, int count, int) {
      separation[group] = std::fabs(in.za[i] - in.zb[j]);
      pairs[group] = count;
      ++group;
    });
    double sum = 0.0;
    if (memo != nullptr) {
      int calls = 0;
      for (int k = 0; k < group; ++k) sum += memo->value(separation[k], calls) * pairs[k];
      memo->count_added(calls);
    } else {
      for (int k = 0; k < group; ++k)
        sum += loop_mutual_inline(in.ra[0], in.rb[0], separation[k], in.conductor) * pairs[k];
    }
    return sum;
  });
}

// The kernel's closed forms and tables meet at fixed values of q = 1 - k^2
// (loop_mutual_inline.h), and there its value steps, by up to a few parts in
// 10^5. The pairs of one group have separations that agree to a few ulps,
// not to the bit, so at such a seam each pair's own separation decides its
// side, while a group would give all its pairs one value. Whether any pair
// of the two evenly spaced sets lies within a hair (1e-12 of the heights) of
// the separation of a seam: for each first-side height, the two second-side
// heights nearest the one at that separation. Only seams within the span of
// the separations are looked for, at most a few, each O(n).
bool pairs_straddle_kernel_seam(const PairSumInput& in) {
  const int n = in.count;
  const double a = in.ra[0], b = in.rb[0];
  const double za_low = std::min(in.za[0], in.za[n - 1]), za_high = std::max(in.za[0], in.za[n - 1]);
  const double zb_low = std::min(in.zb[0], in.zb[n - 1]), zb_high = std::max(in.zb[0], in.zb[n - 1]);
  const double farthest = std::max(za_high - zb_low, zb_high - za_low);
  const double nearest = std::max({za_low - zb_high, zb_low - za_high, 0.0});
  const double hair =
      1e-12 * std::max({std::fabs(za_low), std::fabs(za_high), std::fabs(zb_low), std::fabs(zb_high)});
  const double zb_step = (in.zb[n - 1] - in.zb[0]) / (n - 1);
  constexpr double kSeams[] = {kCoincidenceThreshold, 1e-6, kernel_detail::kNearMidBoundary,
                               kernel_detail::kMidFarBoundary, 1.0 - 1e-4};
  for (double seam : kSeams) {
    // q(d) = ((a - b)^2 + d^2) / ((a + b)^2 + d^2) = seam
    const double square = (seam * (a + b) * (a + b) - (a - b) * (a - b)) / (1.0 - seam);
    if (!(square >= 0.0)) continue;
    const double d = std::sqrt(square);
    const double margin = hair + 1e-12 * d;
    if (d < nearest - margin || d > farthest + margin) continue;
    for (int i = 0; i < n; ++i)
      for (double sign : {1.0, -1.0}) {
        // zb[j] = za[i] - sign d
        const double j = (in.za[i] - sign * d - in.zb[0]) / zb_step;
        if (!(j > -1.0 && j < n)) continue;
        const int below = static_cast<int>(std::floor(j));
        for (int k : {below, below + 1})
          if (k >= 0 && k < n && std::fabs(std::fabs(in.za[i] - in.zb[k]) - d) <= margin)
            return true;
      }
  }
  return false;
}

double constant_radius_sum(const PairSumInput& in, const ChunkRunner& runner,
                           KernelMemo* memo) {
  // Beyond p + q = n / 4 the groups would save too little over the
  // diagonals; a group on one of the kernel's seams must be summed pair by
  // pair.
  if (in.weight == nullptr) {
    const std::optional<SeparationGroups> groups =
        SeparationGroups::find(in.za, in.zb, in.count, in.count / 4);
    if (groups && !pairs_straddle_kernel_seam(in))
      return grouped_separation_sum(in, *groups, runner, memo);
  }
  if (memo != nullptr) return constant_radius_memo_sum(in, runner, *memo);
  return constant_radius_direct_sum(in, runner);
}

// Term sources for the hot loops, fixed at compile time so that the loops
// carry no test of the spacing or of the weights.
template <bool kEvenSpacing>
double separation(const PairSumInput& in, int i, int j) {
  if constexpr (kEvenSpacing) return (i - j) * in.dh;
  return in.za[i] - in.zb[j];
}

template <bool kWeighted>
double weighted(const PairSumInput& in, double term, int j) {
  if constexpr (kWeighted) return term * in.weight[j];
  return term;
}

// The rows' kernel values are taken this many at a time.
constexpr int kPairBlock = 256;

// The same filaments on both sides: term (j, i) equals term (i, j) but for
// its weight, except for coincident loops of unequal radii.
template <bool kEvenSpacing, bool kWeighted>
double symmetric_sum(const PairSumInput& in, const ChunkRunner& runner) {
  int n = in.count;
  return sum_rows_in_fixed_chunks(runner, n, kRowsPerChunk, [&](int i) {
    double row = weighted<kWeighted>(
        in, loop_mutual_inline(in.ra[i], in.ra[i], separation<kEvenSpacing>(in, i, i), in.conductor), i);
    // z(j, i) is exactly -z(i, j), and only its square counts. The kernel
    // values of a block of j > i at once, added in order of j.
    double d[kPairBlock], m[kPairBlock], mirrored[kPairBlock];
    for (int first = i + 1; first < n; first += kPairBlock) {
      const int size = std::min(kPairBlock, n - first);
      for (int t = 0; t < size; ++t) d[t] = separation<kEvenSpacing>(in, i, first + t);
      loop_mutual_lanes_both_ways(in.ra[i], in.ra + first, d, in.conductor, size, m, mirrored);
      for (int t = 0; t < size; ++t)
        row += weighted<kWeighted>(in, m[t], first + t) + weighted<kWeighted>(in, mirrored[t], i);
    }
    return row;
  });
}

template <bool kWeighted>
double full_sum(const PairSumInput& in, const ChunkRunner& runner) {
  int n = in.count;
  return sum_rows_in_fixed_chunks(runner, n, kRowsPerChunk, [&](int i) {
    // The kernel values of a block of j at once, added in order of j.
    double d[kPairBlock], m[kPairBlock];
    double row = 0.0;
    for (int first = 0; first < n; first += kPairBlock) {
      const int size = std::min(kPairBlock, n - first);
      for (int t = 0; t < size; ++t) d[t] = separation<false>(in, i, first + t);
      loop_mutual_lanes(in.ra[i], in.rb + first, d, in.conductor, size, m);
      for (int t = 0; t < size; ++t) row += weighted<kWeighted>(in, m[t], first + t);
    }
    return row;
  });
}

}  // namespace

double pair_sum(const PairSumInput& in, const ChunkRunner& runner, KernelMemo* memo) {
  if (all_equal(in.ra, in.count) && all_equal(in.rb, in.count))
    return in.even_spacing ? evenly_spaced_constant_radius_sum(in)
                           : constant_radius_sum(in, runner, memo);
  bool same_filaments =
      same_values(in.ra, in.rb, in.count) &&
      (in.even_spacing || same_values(in.za, in.zb, in.count));
  bool weighted = in.weight != nullptr;
  if (!same_filaments)
    return weighted ? full_sum<true>(in, runner) : full_sum<false>(in, runner);
  if (in.even_spacing)
    return weighted ? symmetric_sum<true, true>(in, runner)
                    : symmetric_sum<true, false>(in, runner);
  return weighted ? symmetric_sum<false, true>(in, runner)
                  : symmetric_sum<false, false>(in, runner);
}

}  // namespace ulvo
