#include "coil/rf/toeplitz_capacitance.h"

#ifdef ULVO_HAVE_EIGEN

#include <complex>

#include <Eigen/Dense>
#include <unsupported/Eigen/FFT>

#include "coil/rf/gmres.h"
#include "coil/rf/toeplitz_surface.h"
#include "model/constants.h"
#include "model/error.h"

namespace ulvo {

namespace {

using Complex = std::complex<double>;
using ComplexBlock = Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

constexpr double kSolveTolerance = 1e-12;
constexpr int kRestart = 60;
constexpr int kMaxProducts = 2000;

int half_length(int length) { return length / 2 + 1; }

class ToeplitzTurnCapacitance : public TurnCapacitance {
 public:
  ToeplitzTurnCapacitance(int turns, double radius, double pitch, const ChargeKernel& kernel,
                          const ChunkRunner* runner)
      : turns_(turns), nodes_(kernel.nodes()), length_(smooth_fft_length(2 * turns - 1)) {
    const int n = nodes_;
    const std::size_t size = static_cast<std::size_t>(n) * n;
    const int blocks = 2 * turns - 1;  // distances -(N-1) .. N-1
    std::vector<double> values(blocks * size);
    auto build = [&](int index) {
      int distance = index - (turns - 1);
      kernel.block(radius, distance * pitch, radius, 0.0, distance == 0, &values[index * size]);
    };
    if (runner != nullptr) {
      runner->run(blocks, build);
    } else {
      for (int index = 0; index < blocks; ++index) build(index);
    }
    Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>> own(
        &values[(turns - 1) * size], n, n);
    own_inverse_ = own.inverse();

    const int half = half_length(length_);
    spectra_.assign(half * size, Complex(0.0, 0.0));
    auto transform = [&](int pair) {
      Eigen::FFT<double> fft;
      fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
      std::vector<double> sequence(length_, 0.0);
      for (int index = 0; index < blocks; ++index) {
        int distance = index - (turns - 1);
        sequence[distance >= 0 ? distance : length_ + distance] = values[index * size + pair];
      }
      std::vector<Complex> spectrum;
      fft.fwd(spectrum, sequence);
      for (int nu = 0; nu < half; ++nu) spectra_[nu * size + pair] = spectrum[nu];
    };
    if (runner != nullptr) {
      runner->run(n * n, transform);
    } else {
      for (int pair = 0; pair < n * n; ++pair) transform(pair);
    }
  }

  int turns() const override { return turns_; }

  void apply(const double* potentials, double* charges) const override {
    const int n = nodes_;
    const int size = turns_ * n;
    std::vector<Complex> right(size), solution(size);
    for (int turn = 0; turn < turns_; ++turn)
      for (int k = 0; k < n; ++k) right[turn * n + k] = potentials[turn];
    precondition(right.data(), solution.data());
    gmres(
        size, right, solution,
        [this](const Complex* x, Complex* y) { product(x, y); },
        [this](const Complex* x, Complex* y) { precondition(x, y); }, kSolveTolerance, kRestart,
        kMaxProducts);
    for (int turn = 0; turn < turns_; ++turn) {
      double sum = 0.0;
      for (int k = 0; k < n; ++k) sum += solution[turn * n + k].real();
      charges[turn] = kEpsilon0 * sum;
    }
  }

 private:
  // The iterates of a real system stay real: only real parts are used.
  void product(const Complex* x, Complex* y) const {
    const int n = nodes_;
    const int half = half_length(length_);
    const std::size_t size = static_cast<std::size_t>(n) * n;
    Eigen::FFT<double> fft;
    fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    std::vector<Complex> transformed(static_cast<std::size_t>(half) * n), spectrum;
    std::vector<double> sequence(length_);
    for (int l = 0; l < n; ++l) {
      std::fill(sequence.begin(), sequence.end(), 0.0);
      for (int turn = 0; turn < turns_; ++turn) sequence[turn] = x[turn * n + l].real();
      fft.fwd(spectrum, sequence);
      for (int nu = 0; nu < half; ++nu) transformed[static_cast<std::size_t>(nu) * n + l] = spectrum[nu];
    }
    std::vector<Complex> products(static_cast<std::size_t>(half) * n);
    for (int nu = 0; nu < half; ++nu) {
      Eigen::Map<const ComplexBlock> block(&spectra_[nu * size], n, n);
      Eigen::Map<const Eigen::VectorXcd> in(&transformed[static_cast<std::size_t>(nu) * n], n);
      Eigen::Map<Eigen::VectorXcd>(&products[static_cast<std::size_t>(nu) * n], n).noalias() =
          block * in;
    }
    std::vector<Complex> column(half);
    for (int k = 0; k < n; ++k) {
      for (int nu = 0; nu < half; ++nu) column[nu] = products[static_cast<std::size_t>(nu) * n + k];
      fft.inv(sequence, column, length_);
      for (int turn = 0; turn < turns_; ++turn) y[turn * n + k] = Complex(sequence[turn], 0.0);
    }
  }

  void precondition(const Complex* x, Complex* y) const {
    const int n = nodes_;
    Eigen::VectorXd in(n);
    for (int turn = 0; turn < turns_; ++turn) {
      for (int k = 0; k < n; ++k) in[k] = x[turn * n + k].real();
      Eigen::VectorXd out = own_inverse_ * in;
      for (int k = 0; k < n; ++k) y[turn * n + k] = Complex(out[k], 0.0);
    }
  }

  int turns_;
  int nodes_;
  int length_;
  Eigen::MatrixXd own_inverse_;
  std::vector<Complex> spectra_;  // (L/2 + 1) x n x n
};

}  // namespace

bool toeplitz_capacitance_fits(int turns, int nodes) {
  double length = smooth_fft_length(2 * turns - 1);
  return (length / 2 + 1) * nodes * nodes <= kMaxChargeSpectrumValues;
}

std::unique_ptr<TurnCapacitance> toeplitz_turn_capacitance(int turns, double radius,
                                                           double pitch,
                                                           const ChargeKernel& kernel,
                                                           const ChunkRunner* runner) {
  return std::make_unique<ToeplitzTurnCapacitance>(turns, radius, pitch, kernel, runner);
}

}  // namespace ulvo

#endif  // ULVO_HAVE_EIGEN
