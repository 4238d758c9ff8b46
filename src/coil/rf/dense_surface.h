// Every block of a winding's surface operator, stored: any coaxial winding
// up to kMaxDenseSurfaceUnknowns surface nodes in all. y = G x is two
// dense matrix-vector products (Eigen), of the real and the imaginary
// part, in bands of rows on the runner's threads.
#pragma once

#include <optional>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/surface_kernel.h"
#include "coil/rf/surface_operator.h"
#include "coil/rings.h"

namespace ulvo {

// 2,048 nodes: a 32 MB matrix, e.g. 64 close-wound turns at 32 nodes;
// larger windings are stored as a hierarchical matrix.
constexpr int kMaxDenseSurfaceUnknowns = 2048;

class DenseSurface : public SurfaceOperator {
 public:
  // The runner's threads build the blocks, one target ring per chunk, and
  // share the products.
  DenseSurface(const std::vector<CoilRing>& rings, const SurfaceKernel& kernel,
               const ChunkRunner* runner);
  void apply(const std::complex<double>* x, std::complex<double>* y) const override;
  const double* own_block(int ring) const override { return own_[ring].data(); }
  const double* dense() const override { return matrix_.data(); }

 private:
  int size_;
  int nodes_;
  std::optional<ChunkRunner> runner_;
  std::vector<double> matrix_;  // size_ x size_, row-major
  std::vector<std::vector<double>> own_;
};

}  // namespace ulvo
