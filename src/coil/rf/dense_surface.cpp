/*
 * Fills one real row-major matrix with the kernel's block for each pair of rings, then multiplies
 * complex vectors by it. The constructor works by target ring and apply by band of rows, so
 * concurrent chunks write to disjoint memory and need no lock. The matrix is complete before apply
 * can run, and apply only reads it.
 */
#include "coil/rf/dense_surface.h"

#ifdef ULVO_HAVE_EIGEN

#include <algorithm>

#include <Eigen/Dense>

namespace ulvo {

DenseSurface::DenseSurface(const std::vector<CoilRing>& rings, const SurfaceKernel& kernel,
                           const ChunkRunner* runner)
    : size_(static_cast<int>(rings.size()) * kernel.nodes()), nodes_(kernel.nodes()),
      matrix_(static_cast<std::size_t>(size_) * size_), own_(rings.size()) {
  // A copy is kept because apply needs the threads after the constructor's pointer may be gone.
  if (runner != nullptr) runner_ = *runner;
  const int n = nodes_;
  const int count = static_cast<int>(rings.size());
  auto build_row = [&](int i) {
    std::vector<double> block(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < count; ++j) {
      kernel.block(rings[i].radius, rings[i].height, rings[j].radius, rings[j].height, i == j,
                   block.data());
      // A part turn's ring acts on the others by its fraction of a turn,
      // on itself whole (surface_operator.h).
      double weight = i == j ? 1.0 : rings[j].weight;
      // The weight belongs to the source ring, so it scales columns; a part turn makes the matrix
      // unsymmetric.
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l)
          matrix_[static_cast<std::size_t>(i * n + k) * size_ + j * n + l] = weight * block[k * n + l];
      if (i == j) own_[i] = block;
    }
  };
  if (runner != nullptr) {
    runner->run(count, build_row);
  } else {
    for (int i = 0; i < count; ++i) build_row(i);
  }
}

void DenseSurface::apply(const std::complex<double>* x, std::complex<double>* y) const {
  using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  Eigen::VectorXd real(size_), imag(size_);
  // x is copied out in full before y is written, so the two may be the same array.
  for (int i = 0; i < size_; ++i) {
    real(i) = x[i].real();
    imag(i) = x[i].imag();
  }
  // Bands of whole rows: each product reads its band of the matrix once.
  const int bands = runner_ ? static_cast<int>(runner_->threads()) : 1;
  // Rounded up so that the bands cover every row: 32 rows in 12 bands gives 3 each, band 10 gets
  // 2, and band 11 would start at 33 and returns empty.
  const int rows_per_band = (size_ + bands - 1) / bands;
  auto band = [&](int index) {
    int first = index * rows_per_band;
    int rows = std::min(rows_per_band, size_ - first);
    if (rows <= 0) return;
    Eigen::Map<const RowMajor> g(matrix_.data() + static_cast<std::size_t>(first) * size_, rows, size_);
    Eigen::VectorXd out_real = g * real, out_imag = g * imag;
    for (int i = 0; i < rows; ++i) y[first + i] = std::complex<double>(out_real(i), out_imag(i));
  };
  if (runner_ && bands > 1) {
    runner_->run(bands, band);
  } else {
    band(0);
  }
}

}  // namespace ulvo

#endif  // ULVO_HAVE_EIGEN
