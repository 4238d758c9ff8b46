// The double sums of the accurate calculations over the rings of one or two
// coils:
//
//   sum over rings i of the first side and j of the second of
//     factor_i factor_j M(radius_i, radius_j, height_i - height_j)
//
// with M the exact ring kernel (ring_pair_exact: the ring self term for two
// rings of the same radius and height). A side's factor is its ring's weight
// times its current. Shapes that save kernel calls, as in the filament sums:
// - the whole rings of a winding of one radius and even pitch (a uniform
//   solenoid's, or a stack of them): a term depends on i - j only, so the
//   sum needs one kernel call per distance (Toeplitz structure), O(N);
// - one side's rings with themselves: M is symmetric, half the pairs;
// - more than kBandedRings rings of a winding whose radius and height are
//   linear along it but not of one radius (a cone, a flat spiral): the
//   banded sum of banded_ring_sum.h, within 1e-8 of the ring sum;
// - anything else: every pair.
// Work is split into fixed chunks combined in order, so a sum is the same
// for any number of threads.
#pragma once

#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rings.h"

namespace ulvo {

struct RingSide {
  std::vector<double> radius, height, factor;
  // Rings [0, even_count) share radius[0], sit at height[0] + k * pitch and
  // have factor 1.
  int even_count = 0;
  double pitch = 0.0;
  // Radius and height are linear in the ring's fraction (nothing depends
  // on S): smooth enough for the banded sum.
  bool linear = false;

  int count() const { return static_cast<int>(radius.size()); }
};

// Above this many rings a self sum of an unstructured linear winding is
// banded: from 200 rings (five bands) it makes fewer kernel calls than
// the symmetric half of the pairs.
constexpr int kBandedRings = 200;

RingSide ring_side(const CoilWinding& winding);

// About how many kernel calls each sum below makes, so that a caller can
// refuse one that would run for hours.
double self_sum_kernel_calls(const RingSide& side);
double mutual_sum_kernel_calls(const RingSide& first, const RingSide& second);

// A side with itself (conductor: the coil's conductor radius).
double ring_self_sum(const RingSide& side, double conductor, const ChunkRunner& runner);

// Two sides (conductor: the mean of the two coils' conductor radii).
double ring_mutual_sum(const RingSide& first, const RingSide& second, double conductor,
                       const ChunkRunner& runner);

// For each ring i in [begin, end) of `rows`: factor_i times its sum against
// every ring of `against`; the rows of a turn profile.
std::vector<double> ring_row_sums(const RingSide& rows, int begin, int end,
                                  const RingSide& against, double conductor,
                                  const ChunkRunner& runner);

}  // namespace ulvo
