// A winding's surface operator as a hierarchical matrix: the turns, in
// winding order, are split into a binary tree of runs of consecutive
// turns; a pair of runs far apart against their size (admissible: the gap
// between their bounding boxes at least the smaller box's diameter, and
// wide enough that no source grid needs refining) is stored in low rank,
// U V^T, found by adaptive cross approximation with partial pivoting
// (M. Bebendorf, "Approximation of boundary element matrices", Numer.
// Math. 86, 2000; W. Hackbusch, "A sparse matrix arithmetic based on
// H-matrices", Computing 62, 1999); every other pair of leaves is stored
// whole. The interaction of two turns k apart has numerical rank 19, 11,
// 7, 5, 3 at 1e-9 for k = 1, 2, 4, 16, 64 (p/d 1.25, 32 nodes), so the
// storage and a product cost about O(N log N) instead of O(N^2).
#pragma once

#include <complex>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/surface_kernel.h"
#include "coil/rf/surface_operator.h"
#include "coil/rings.h"

namespace ulvo {

// 65,536 nodes: e.g. 4,096 turns at 16 nodes, 1,024 at 64 (about 1 GB at
// the limit, the GMRES basis included).
constexpr int kMaxHierarchicalUnknowns = 65536;

class HierarchicalSurface : public SurfaceOperator {
 public:
  HierarchicalSurface(const std::vector<CoilRing>& rings, const SurfaceKernel& kernel,
                      const ChunkRunner* runner);
  void apply(const std::complex<double>* x, std::complex<double>* y) const override;
  const double* own_block(int ring) const override { return own_[ring].data(); }

  // Values stored, for the benchmarks and tests: against (N n)^2 whole.
  double stored_values() const;

  // Turns in a leaf of the tree, and the cross approximation's tolerance
  // relative to a block's norm.
  static constexpr int kLeafTurns = 4;
  static constexpr double kCrossTolerance = 1e-12;

 private:
  struct Block {
    int target_first, target_count;  // rings
    int source_first, source_count;
    bool low_rank;
    int rank;
    // Whole: rows x columns, row-major, in u. Low rank: u rows x rank
    // (row-major) and v rank x columns (row-major).
    std::vector<double> u, v;
  };

  // The pairs of runs of the tree, whole and low-rank ones, not yet filled.
  static std::vector<Block> partition(const std::vector<CoilRing>& rings,
                                      const SurfaceKernel& kernel);
  static void fill_whole(Block& block, const std::vector<CoilRing>& rings,
                         const SurfaceKernel& kernel);
  static void fill_low_rank(Block& block, const std::vector<CoilRing>& rings,
                            const SurfaceKernel& kernel);

  int nodes_;
  int size_;
  std::vector<Block> blocks_;
  std::vector<std::vector<double>> own_;
};

}  // namespace ulvo
