/*
 * Multiplies complex node values by the surface matrix of equally spaced rings, using FFTs over
 * the ring index. The constructor evaluates the blocks, keeps the own block and stores half of
 * each real sequence's spectrum; a ring after the row gets explicit blocks in both directions.
 * apply lets apply_row overwrite the row's part of the output before it adds the extra ring's
 * couplings, and that order must stay. Its work buffers are local, so a product changes no member.
 * smooth_fft_length also sets the padded length of the charge solver in toeplitz_capacitance.cpp.
 */
#include "coil/rf/toeplitz_surface.h"

#ifdef ULVO_HAVE_EIGEN

#include <Eigen/Dense>
#include <unsupported/Eigen/FFT>

namespace ulvo {

// Tries each length in turn and divides out 2, 3 and 5; a remainder of 1 means no other prime is
// left. So 7 gives 8, and 13 gives 15 because 14 keeps a factor 7. Values below 1 give 1.
int smooth_fft_length(int at_least) {
  for (int length = at_least < 1 ? 1 : at_least;; ++length) {
    int rest = length;
    for (int prime : {2, 3, 5})
      while (rest % prime == 0) rest /= prime;
    if (rest == 1) return length;
  }
}

ToeplitzSurface::ToeplitzSurface(const std::vector<CoilRing>& all_rings, int row, double pitch,
                                 const SurfaceKernel& kernel, const ChunkRunner* runner)
    : rings_(row), nodes_(kernel.nodes()), length_(smooth_fft_length(2 * row - 1)) {
  const int n = nodes_;
  const int rings = row;
  const double radius = all_rings[0].radius;
  const int blocks = 2 * rings - 1;  // distances -(N-1) .. N-1
  std::vector<double> values(static_cast<std::size_t>(blocks) * n * n);
  auto build = [&](int index) {
    int distance = index - (rings - 1);
    // Only the difference in height matters, so the source ring sits at height 0. The flag marks a
    // ring acting on itself.
    kernel.block(radius, distance * pitch, radius, 0.0, distance == 0,
                 &values[static_cast<std::size_t>(index) * n * n]);
  };
  if (runner != nullptr) {
    runner->run(blocks, build);
  } else {
    for (int index = 0; index < blocks; ++index) build(index);
  }
  // Copied out because values ends with the constructor, while own_block hands out a pointer to
  // this data.
  own_.assign(values.begin() + static_cast<std::ptrdiff_t>(rings - 1) * n * n,
              values.begin() + static_cast<std::ptrdiff_t>(rings) * n * n);

  const int half = length_ / 2 + 1;
  spectra_.assign(static_cast<std::size_t>(half) * n * n, {0.0, 0.0});
  auto transform = [&](int pair) {
    Eigen::FFT<double> fft;
    std::vector<double> sequence(length_, 0.0);
    for (int index = 0; index < blocks; ++index) {
      int distance = index - (rings - 1);
      // For 3 rings the length is 5, and distances -1 and -2 go to slots 4 and 3, behind 0, 1 and
      // 2.
      int place = distance >= 0 ? distance : length_ + distance;
      sequence[place] = values[static_cast<std::size_t>(index) * n * n + pair];
    }
    std::vector<std::complex<double>> spectrum;
    fft.fwd(spectrum, sequence);
    // The transform returns all L frequencies here, but the upper ones are conjugates of the lower
    // and are not stored.
    for (int nu = 0; nu < half; ++nu)
      spectra_[static_cast<std::size_t>(nu) * n * n + pair] = spectrum[nu];
  };
  if (runner != nullptr) {
    runner->run(n * n, transform);
  } else {
    for (int pair = 0; pair < n * n; ++pair) transform(pair);
  }

  // Without an extra ring has_extra_ stays false and the extra vectors stay empty, so own_block is
  // then meaningful for rings of the row only.
  if (static_cast<int>(all_rings.size()) == row) return;
  has_extra_ = true;
  const CoilRing& extra = all_rings[row];
  const std::size_t size = static_cast<std::size_t>(n) * n;
  extra_own_.assign(size, 0.0);
  kernel.block(extra.radius, extra.height, extra.radius, extra.height, true, extra_own_.data());
  extra_targets_.assign(size * row, 0.0);
  extra_sources_.assign(size * row, 0.0);
  // The row's blocks are those of rings rising by `pitch`; a falling row is
  // its mirror image (z -> -z, the nodes' angles reflected, R and L the
  // same), so the part turn's ring is mirrored with it.
  const double first = all_rings[0].height;
  const double mirror = all_rings[1].height > first ? 1.0 : -1.0;
  // The reflection is about the first ring, which keeps its place: in a falling row that starts at
  // 0, an extra ring at -5 moves to +5, among rings placed at 0, pitch, 2 pitch and so on.
  const double extra_height = first + mirror * (extra.height - first);
  auto couple = [&](int ring) {
    double height = first + ring * pitch;
    kernel.block(extra.radius, extra_height, radius, height, false, &extra_targets_[ring * size]);
    double* source = &extra_sources_[ring * size];
    kernel.block(radius, height, extra.radius, extra_height, false, source);
    for (std::size_t i = 0; i < size; ++i) source[i] *= extra.weight;
  };
  if (runner != nullptr) {
    runner->run(row, couple);
  } else {
    for (int ring = 0; ring < row; ++ring) couple(ring);
  }
}

// Values are ordered ring by ring, n nodes each, with the extra ring last. x and y must not
// overlap, since x is read again after the row's output has been written.
void ToeplitzSurface::apply(const std::complex<double>* x, std::complex<double>* y) const {
  apply_row(x, y);
  if (!has_extra_) return;
  using Block = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  const int n = nodes_;
  const std::size_t size = static_cast<std::size_t>(n) * n;
  Eigen::Map<const Eigen::VectorXcd> extra_in(x + static_cast<std::size_t>(rings_) * n, n);
  Eigen::Map<Eigen::VectorXcd> extra_out(y + static_cast<std::size_t>(rings_) * n, n);
  // Assigned rather than added, because apply_row does not touch this segment of y.
  extra_out = Eigen::Map<const Block>(extra_own_.data(), n, n).cast<std::complex<double>>() * extra_in;
  for (int ring = 0; ring < rings_; ++ring) {
    Eigen::Map<const Eigen::VectorXcd> in(x + static_cast<std::size_t>(ring) * n, n);
    Eigen::Map<Eigen::VectorXcd> out(y + static_cast<std::size_t>(ring) * n, n);
    extra_out += Eigen::Map<const Block>(&extra_targets_[ring * size], n, n).cast<std::complex<double>>() * in;
    out += Eigen::Map<const Block>(&extra_sources_[ring * size], n, n).cast<std::complex<double>>() * extra_in;
  }
}

void ToeplitzSurface::apply_row(const std::complex<double>* x, std::complex<double>* y) const {
  using Complex = std::complex<double>;
  const int n = nodes_;
  Eigen::FFT<double> fft;
  // Spectra of the inputs, frequency by frequency: transformed[nu * n + l].
  std::vector<Complex> transformed(static_cast<std::size_t>(length_) * n);
  std::vector<Complex> sequence(length_), spectrum;
  for (int l = 0; l < n; ++l) {
    // Cleared for each node, as the buffer is reused and the slots past the last ring must be zero
    // for the convolution not to wrap.
    std::fill(sequence.begin(), sequence.end(), Complex(0.0, 0.0));
    for (int ring = 0; ring < rings_; ++ring) sequence[ring] = x[ring * n + l];
    fft.fwd(spectrum, sequence);
    for (int nu = 0; nu < length_; ++nu) transformed[static_cast<std::size_t>(nu) * n + l] = spectrum[nu];
  }
  std::vector<Complex> products(static_cast<std::size_t>(length_) * n);
  using Block = Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  const int half = length_ / 2 + 1;
  // The input is complex, so its spectrum has no conjugate symmetry and all L frequencies are
  // needed, although the blocks' spectra are stored for half of them.
  for (int nu = 0; nu < length_; ++nu) {
    Eigen::Map<const Eigen::VectorXcd> in(&transformed[static_cast<std::size_t>(nu) * n], n);
    Eigen::Map<Eigen::VectorXcd> out(&products[static_cast<std::size_t>(nu) * n], n);
    if (nu < half) {
      Eigen::Map<const Block> block(&spectra_[static_cast<std::size_t>(nu) * n * n], n, n);
      out.noalias() = block * in;
    } else {
      // A real sequence's spectrum at L - nu is the conjugate of that at nu.
      Eigen::Map<const Block> block(&spectra_[static_cast<std::size_t>(length_ - nu) * n * n], n, n);
      out.noalias() = block.conjugate() * in;
    }
  }
  for (int k = 0; k < n; ++k) {
    // The buffers swap roles here: sequence carries the frequencies in, and spectrum receives the
    // values over the ring index, already scaled by 1/L. Entries past the last ring are padding
    // and are dropped.
    for (int nu = 0; nu < length_; ++nu) sequence[nu] = products[static_cast<std::size_t>(nu) * n + k];
    fft.inv(spectrum, sequence);
    for (int ring = 0; ring < rings_; ++ring) y[ring * n + k] = spectrum[ring];
  }
}

}  // namespace ulvo

#endif  // ULVO_HAVE_EIGEN
