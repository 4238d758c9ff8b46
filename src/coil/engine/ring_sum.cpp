#include "coil/engine/ring_sum.h"

#include <algorithm>
#include <cmath>

#include "coil/engine/banded_ring_sum.h"
#include "coil/loop_mutual_maxwell.h"
#include "coil/loop_mutual_maxwell_lanes.h"

namespace ulvo {

namespace {

constexpr int kRowsPerChunk = 16;
constexpr int kDistancesPerChunk = 1024;

// Rings are taken this many at a time through the kernel's lanes.
constexpr int kBlock = 64;

// Adds factor(k) * ring_pair_exact(radius, radii[k], distances[k],
// conductor) to sum for k = 0 .. size - 1 in that order, the kernel's values
// through its lanes.
template <typename Factor>
void add_ring_terms(double radius, const double* radii, const double* distances, int size,
                    double conductor, Factor factor, double& sum) {
  double mutual[kBlock];
  loop_mutual_maxwell_lanes(radius, radii, distances, size, mutual);
  for (int k = 0; k < size; ++k) {
    const bool self = radius == radii[k] && distances[k] == 0;
    sum += factor(k) * (self ? ring_self_exact(radius, conductor) : mutual[k]);
  }
}

// Ring i of `a` against rings [begin, end) of `b`, factors included, added
// in ring order.
double row_sum(const RingSide& a, int i, const RingSide& b, int begin, int end,
               double conductor) {
  const double height = a.height[i];
  double distance[kBlock];
  double sum = 0.0;
  for (int first = begin; first < end; first += kBlock) {
    const int size = std::min(kBlock, end - first);
    for (int k = 0; k < size; ++k) distance[k] = height - b.height[first + k];
    add_ring_terms(a.radius[i], b.radius.data() + first, distance, size, conductor,
                   [&](int k) { return b.factor[first + k]; }, sum);
  }
  return a.factor[i] * sum;
}

// The terms pairs(k) * ring_pair_exact(a, b, distance(k)) of k = 0 .. count
// - 1, kDistancesPerChunk to a chunk, added in order within each chunk and
// the chunks in order (as sum_rows_in_fixed_chunks adds them).
template <typename Pairs, typename Distance>
double even_sum(double a, double b, int count, double conductor, const ChunkRunner& runner,
                Pairs pairs, Distance distance) {
  const int chunks = (count + kDistancesPerChunk - 1) / kDistancesPerChunk;
  return sum_in_chunk_order(runner, chunks, [&](int chunk) {
    double radii[kBlock], distances[kBlock];
    std::fill(radii, radii + kBlock, b);
    double sum = 0.0;
    const int end = std::min(count, (chunk + 1) * kDistancesPerChunk);
    for (int first = chunk * kDistancesPerChunk; first < end; first += kBlock) {
      const int size = std::min(kBlock, end - first);
      for (int k = 0; k < size; ++k) distances[k] = distance(first + k);
      add_ring_terms(a, radii, distances, size, conductor,
                     [&](int k) { return pairs(first + k); }, sum);
    }
    return sum;
  });
}

// The even rings with themselves: distance k * pitch occurs once for k = 0
// and twice (i - j = +-k) for each of the E - k pairs otherwise.
double even_self_sum(const RingSide& side, double conductor, const ChunkRunner& runner) {
  int even = side.even_count;
  double radius = side.radius[0];
  return even_sum(
      radius, radius, even, conductor, runner,
      [&](int k) -> double { return k == 0 ? even : 2.0 * (even - k); },
      [&](int k) { return k * side.pitch; });
}

double symmetric_self_sum(const RingSide& side, double conductor, const ChunkRunner& runner) {
  int n = side.count();
  return sum_rows_in_fixed_chunks(runner, n, kRowsPerChunk, [&](int i) {
    return row_sum(side, i, side, i, i + 1, conductor) +
           2.0 * row_sum(side, i, side, i + 1, n, conductor);
  });
}

// Two evenly spaced sides of the same pitch: a term depends on k = i - j
// only, at distance offset + k * pitch, for min(Ea, Eb + k) - max(0, k)
// pairs.
double even_mutual_sum(const RingSide& a, const RingSide& b, double conductor,
                       const ChunkRunner& runner) {
  int ea = a.even_count, eb = b.even_count;
  double offset = a.height[0] - b.height[0];
  int distances = ea + eb - 1;
  return even_sum(
      a.radius[0], b.radius[0], distances, conductor, runner,
      [&](int index) -> double {
        int k = index - (eb - 1);
        return std::min(ea, eb + k) - std::max(0, k);
      },
      [&](int index) { return offset + (index - (eb - 1)) * a.pitch; });
}

double full_mutual_sum(const RingSide& a, int a_begin, const RingSide& b, int b_begin,
                       double conductor, const ChunkRunner& runner) {
  int rows = a.count() - a_begin;
  return sum_rows_in_fixed_chunks(runner, rows, kRowsPerChunk, [&](int row) {
    return row_sum(a, a_begin + row, b, b_begin, b.count(), conductor);
  });
}

}  // namespace

RingSide ring_side(const CoilWinding& winding) {
  RingSide side;
  int n = static_cast<int>(winding.rings.size());
  side.radius.resize(n);
  side.height.resize(n);
  side.factor.resize(n);
  for (int k = 0; k < n; ++k) {
    const CoilRing& ring = winding.rings[k];
    side.radius[k] = ring.radius;
    side.height[k] = ring.height;
    side.factor[k] = ring.weight * ring.current;
  }
  side.linear = !winding.follows_s;
  if (side.linear && winding.r1 == winding.r2) {
    side.even_count = static_cast<int>(std::floor(winding.turns));
    side.pitch = (winding.h2 - winding.h1) / winding.turns;
  }
  return side;
}

double self_sum_kernel_calls(const RingSide& side) {
  double n = side.count(), even = side.even_count;
  if (even > 0) return even + (n - even) * n;
  if (side.linear && n > kBandedRings) return banded_kernel_calls(side.count());
  return n * (n + 1) / 2;
}

double mutual_sum_kernel_calls(const RingSide& first, const RingSide& second) {
  double na = first.count(), nb = second.count();
  bool same_spacing = first.even_count > 0 && second.even_count > 0 && first.pitch == second.pitch;
  if (!same_spacing && banded_mutual_applies(first, second))
    return banded_mutual_kernel_calls(first, second);
  if (!same_spacing) return na * nb;
  return first.even_count + second.even_count + (na - first.even_count) * nb +
         first.even_count * (nb - second.even_count);
}

double ring_self_sum(const RingSide& side, double conductor, const ChunkRunner& runner) {
  int n = side.count(), even = side.even_count;
  if (even == 0) {
    if (side.linear && n > kBandedRings) return banded_ring_self_sum(side, conductor, runner);
    return symmetric_self_sum(side, conductor, runner);
  }
  // The rings after the even ones (a part turn) against the even ones,
  // twice, and against each other.
  double sum = even_self_sum(side, conductor, runner);
  for (int i = even; i < n; ++i)
    sum += 2.0 * row_sum(side, i, side, 0, even, conductor) +
           row_sum(side, i, side, even, n, conductor);
  return sum;
}

double ring_mutual_sum(const RingSide& a, const RingSide& b, double conductor,
                       const ChunkRunner& runner) {
  bool same_spacing = a.even_count > 0 && b.even_count > 0 && a.pitch == b.pitch;
  if (!same_spacing && banded_mutual_applies(a, b))
    return banded_ring_mutual_sum(a, b, conductor, runner);
  if (!same_spacing) return full_mutual_sum(a, 0, b, 0, conductor, runner);
  double sum = even_mutual_sum(a, b, conductor, runner);
  // The rest: rings of a after its even ones against all of b, and the even
  // ones of a against b's rest.
  sum += full_mutual_sum(a, a.even_count, b, 0, conductor, runner);
  for (int i = 0; i < a.even_count; ++i)
    sum += row_sum(a, i, b, b.even_count, b.count(), conductor);
  return sum;
}

std::vector<double> ring_row_sums(const RingSide& rows, int begin, int end,
                                  const RingSide& against, double conductor,
                                  const ChunkRunner& runner) {
  std::vector<double> sums(end - begin, 0.0);
  run_fixed_chunks(runner, end - begin, kRowsPerChunk, [&](int first, int last) {
    for (int k = first; k < last; ++k)
      sums[k] = row_sum(rows, begin + k, against, 0, against.count(), conductor);
  });
  return sums;
}

}  // namespace ulvo
