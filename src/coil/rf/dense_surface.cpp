#include "coil/rf/dense_surface.h"

#ifdef ULVO_HAVE_EIGEN

#include <Eigen/Dense>

namespace ulvo {

DenseSurface::DenseSurface(const std::vector<CoilRing>& rings, const SurfaceKernel& kernel,
                           const ChunkRunner* runner)
    : size_(static_cast<int>(rings.size()) * kernel.nodes()), nodes_(kernel.nodes()),
      matrix_(static_cast<std::size_t>(size_) * size_), own_(rings.size()) {
  const int n = nodes_;
  const int count = static_cast<int>(rings.size());
  auto build_row = [&](int i) {
    std::vector<double> block(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < count; ++j) {
      kernel.block(rings[i].radius, rings[i].height, rings[j].radius, rings[j].height, i == j,
                   block.data());
      double weight = rings[j].weight;
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l)
          matrix_[static_cast<std::size_t>(i * n + k) * size_ + j * n + l] = weight * block[k * n + l];
      if (i == j) {
        own_[i] = block;
        for (double& entry : own_[i]) entry *= weight;
      }
    }
  };
  if (runner != nullptr) {
    runner->run(count, build_row);
  } else {
    for (int i = 0; i < count; ++i) build_row(i);
  }
}

void DenseSurface::apply(const std::complex<double>* x, std::complex<double>* y) const {
  Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>> g(
      matrix_.data(), size_, size_);
  Eigen::MatrixXd parts(size_, 2);
  for (int i = 0; i < size_; ++i) {
    parts(i, 0) = x[i].real();
    parts(i, 1) = x[i].imag();
  }
  Eigen::MatrixXd product = g * parts;
  for (int i = 0; i < size_; ++i) y[i] = std::complex<double>(product(i, 0), product(i, 1));
}

}  // namespace ulvo

#endif  // ULVO_HAVE_EIGEN
