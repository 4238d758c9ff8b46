// The double sum at the heart of SELF and MUTUAL:
//
//   sum over i, j of loop_mutual(ra[i], rb[j], z(i, j), w) * weight[j]
//
// with z(i, j) = (i - j) * dh for the evenly spaced filaments of one coil,
// or za[i] - zb[j] otherwise. Every term is computed from exactly the
// inputs the straightforward loop gives it (but for the separation groups
// below, whose pairs differ by a few ulps of z); only the order of the
// additions differs, and it is fixed, whatever the number of threads.
// Three shapes save kernel calls:
// - constant radii on both sides: each term depends on z alone. Evenly
//   spaced, z is the same along each diagonal i - j, so a uniform solenoid
//   needs about 300 calls instead of 90,000. Two sets of evenly spaced
//   heights whose steps are commensurate have few distinct separations
//   (separation_groups.h): without weights, each is taken once, times the
//   number of its pairs (the kernel at one pair's z), which changes the
//   sum in its last bits only. Otherwise the diagonals are summed on the
//   threads, each distinct z computed once (with a memo);
// - the same filaments on both sides: loop_mutual is symmetric in its two
//   radii except for coincident loops, so half the pairs suffice;
// - anything else: every pair, split over threads by rows.
#pragma once

#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/engine/kernel_memo.h"

namespace ulvo {

struct PairSumInput {
  int count = 0;                 // filaments on each side
  const double* ra = nullptr;    // radii, first side
  const double* rb = nullptr;    // radii, second side
  bool even_spacing = false;     // z = (i - j) * dh
  double dh = 0.0;
  const double* za = nullptr;    // otherwise z = za[i] - zb[j]
  const double* zb = nullptr;
  double conductor = 0.0;        // w of the coincident loops
  const double* weight = nullptr;  // per second-side filament; 1 when absent
};

// With a memo, sums of constant radii at uneven heights compute each
// distinct separation's kernel value once (and remember it for later sums
// of the same radii).
double pair_sum(const PairSumInput& input, const ChunkRunner& runner,
                KernelMemo* memo = nullptr);

}  // namespace ulvo
