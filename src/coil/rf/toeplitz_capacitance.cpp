/*
 * Applies the capacitance matrix of a uniform row of rings, with at most one ring after it, by
 * solving for the surface charges iteratively. The constructor does the costly work once: it
 * evaluates the distinct blocks, inverts the own block, prepares the coarse solve and stores the
 * blocks' spectra. Each apply then spreads the turn potentials over the nodes, runs GMRES with
 * product as the operator and precondition as the preconditioner, and sums the node charges per
 * turn. These steps share mutable transforms and work space, so two apply calls on one object must
 * not overlap, although apply is const.
 */
#include "coil/rf/toeplitz_capacitance.h"

#ifdef ULVO_HAVE_EIGEN

#include <complex>
#include <optional>

#include <Eigen/Dense>
#include <unsupported/Eigen/FFT>

#include "coil/rf/real_gmres.h"
#include "coil/rf/toeplitz_surface.h"
#include "model/constants.h"
#include "model/error.h"

namespace ulvo {

namespace {

using Complex = std::complex<double>;
using ComplexBlock = Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

constexpr double kSolveTolerance = 1e-11;
// GMRES aims for 1e-11, but a run that ends between that and this threshold is still accepted.
constexpr double kStalledResidual = 1e-8;
constexpr int kRestart = 60;
constexpr int kMaxProducts = 2000;
// The block products' frequencies in this many chunks, whatever the
// number of threads.
constexpr int kProductChunks = 16;

// Number of independent frequencies of a real sequence, for even and odd lengths alike: 8 and 9
// both give 5.
int half_length(int length) { return length / 2 + 1; }

class ToeplitzTurnCapacitance : public TurnCapacitance {
 public:
  // The rings vector holds the row alone or the row and one more ring. has_part_ is derived from
  // its size, and turns_ counts the row only, unlike turns().
  ToeplitzTurnCapacitance(const std::vector<CoilRing>& rings, int turns, double pitch,
                          const ChargeKernel& kernel, const ChunkRunner* runner)
      : turns_(turns), nodes_(kernel.nodes()), length_(smooth_fft_length(2 * turns - 1)),
        has_part_(static_cast<int>(rings.size()) > turns) {
    const int n = nodes_;
    const double radius = rings[0].radius;
    const std::size_t size = static_cast<std::size_t>(n) * n;
    const int blocks = 2 * turns - 1;  // distances -(N-1) .. N-1
    std::vector<double> values(blocks * size);
    // Index i holds the distance i - (N - 1), target minus source: for N = 4, index 0 is -3, index
    // 3 the own block and index 6 is +3. Each call writes only its own slice of values, so the
    // order of the calls does not matter.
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
    // The rings of the row share one own block, so a single inverse serves them all in
    // precondition.
    own_inverse_ = own.inverse();
    // The turns' mean potentials per unit turn charge (Z^T P Z, Z = B):
    // the coarse part of the preconditioner.
    std::vector<double> block_sums(blocks);
    // Z gives one value to all nodes of a turn, so an entry of Z^T P Z is the plain sum of that
    // block's n x n entries.
    for (int index = 0; index < blocks; ++index) {
      double sum = 0.0;
      for (std::size_t entry = 0; entry < size; ++entry) sum += values[index * size + entry];
      block_sums[index] = sum;
    }
    const int all = turns + (has_part_ ? 1 : 0);
    Eigen::MatrixXd coarse(all, all);
    for (int i = 0; i < turns; ++i)
      for (int j = 0; j < turns; ++j) coarse(i, j) = block_sums[i - j + turns - 1];
    if (has_part_) {
      // Must come before the factorisation: it fills the last row and column of coarse, which the
      // loops above leave uninitialised.
      couple_part(rings, pitch, kernel, runner, coarse);
      coarse_ = coarse.partialPivLu();
    } else {
      // T. Chan's optimal circulant of the symmetric Toeplitz coarse matrix,
      // c_k = ((N - k) t_k + k t_{N-k}) / N, solved by FFT.
      std::vector<double> circulant(turns);
      // Averages the sums at +k and -k, which makes the generator symmetric. For N = 4, c_1 and
      // c_3 are then both (3 t_1 + t_3) / 4, so the spectrum is real and taking its real part
      // below drops only rounding.
      auto entry = [&](int distance) {
        return 0.5 * (block_sums[turns - 1 + distance] + block_sums[turns - 1 - distance]);
      };
      circulant[0] = entry(0);
      for (int k = 1; k < turns; ++k)
        circulant[k] = ((turns - k) * entry(k) + k * entry(turns - k)) / turns;
      // The flag stays set for precondition, whose spectra must have the same N/2 + 1 entries as
      // the eigenvalues stored here.
      coarse_fft_.SetFlag(Eigen::FFT<double>::HalfSpectrum);
      std::vector<Complex> spectrum;
      coarse_fft_.fwd(spectrum, circulant);
      circulant_eigenvalues_.resize(spectrum.size());
      for (std::size_t nu = 0; nu < spectrum.size(); ++nu) circulant_eigenvalues_[nu] = spectrum[nu].real();
    }

    const int half = half_length(length_);
    // Frequency is the outermost index, so the n x n block of one frequency is contiguous and
    // product can map it in place.
    spectra_.assign(half * size, Complex(0.0, 0.0));
    auto transform = [&](int pair) {
      // Each task has its own transform object, because a transform alters the plans it keeps and
      // tasks may run on several threads.
      Eigen::FFT<double> fft;
      fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
      std::vector<double> sequence(length_, 0.0);
      for (int index = 0; index < blocks; ++index) {
        int distance = index - (turns - 1);
        // Negative distances wrap to the end: for N = 4 the length is 8, distance -3 lands in slot
        // 5 and slot 4 stays zero. As L is at least 2N - 1, no two distances share a slot.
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
    // Copied, so that later products do not depend on the caller's pointer staying valid.
    if (runner != nullptr) runner_ = *runner;
    ffts_.resize(n);
    for (Eigen::FFT<double>& fft : ffts_) fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    transformed_.assign(static_cast<std::size_t>(half) * n, Complex(0.0, 0.0));
    products_.assign(static_cast<std::size_t>(half) * n, Complex(0.0, 0.0));
  }

  int turns() const override { return turns_ + (has_part_ ? 1 : 0); }

  // Both arrays hold turns() values, the part turn last. The unknowns are ordered turn by turn, n
  // nodes each, and are charges divided by eps0, hence the factor on the sums at the end.
  void apply(const double* potentials, double* charges) const override {
    const int n = nodes_;
    const int all = turns();
    Eigen::VectorXd right(all * n), solution;
    for (int turn = 0; turn < all; ++turn) right.segment(turn * n, n).setConstant(potentials[turn]);
    precondition(right, solution);
    RealGmresOutcome outcome = real_gmres(
        right, solution, [this](const Eigen::VectorXd& v, Eigen::VectorXd& out) { product(v, out); },
        [this](const Eigen::VectorXd& v, Eigen::VectorXd& out) { precondition(v, out); },
        kSolveTolerance, kRestart, kMaxProducts);
    // A solve that stalls far above its tolerance would give resonances
    // of no accuracy: refused rather than reported.
    if (outcome.relative_residual > kStalledResidual)
      fatal_error("the turns' charge solve stalled at a relative residual of %.1e\n",
                  outcome.relative_residual);
    for (int turn = 0; turn < all; ++turn)
      charges[turn] = kEpsilon0 * solution.segment(turn * n, n).sum();
  }

 private:
  // Three passes on the runner's threads: the n input sequences to their
  // spectra, the n x n block products frequency by frequency, the n
  // output spectra back.
  void product(const Eigen::VectorXd& x, Eigen::VectorXd& y) const {
    const int n = nodes_;
    const int half = half_length(length_);
    const std::size_t size = static_cast<std::size_t>(n) * n;
    y.resize(x.size());
    auto forward = [&](int l) {
      // The slots after the last turn stay zero, so the cyclic convolution cannot wrap one turn's
      // contribution onto another.
      std::vector<double> sequence(length_, 0.0);
      std::vector<Complex> spectrum;
      for (int turn = 0; turn < turns_; ++turn) sequence[turn] = x[turn * n + l];
      ffts_[l].fwd(spectrum, sequence);
      for (int nu = 0; nu < half; ++nu) transformed_[static_cast<std::size_t>(nu) * n + l] = spectrum[nu];
    };
    auto multiply = [&](int chunk) {
      // The bounds split the frequencies without gap or overlap: with half = 41, chunk 0 takes 0
      // and 1, and chunk 15 takes 38 to 40. When half is below 16 some chunks are empty. Widening
      // to long comes before the multiplication.
      int begin = static_cast<int>(static_cast<long>(half) * chunk / kProductChunks);
      int end = static_cast<int>(static_cast<long>(half) * (chunk + 1) / kProductChunks);
      for (int nu = begin; nu < end; ++nu) {
        Eigen::Map<const ComplexBlock> block(&spectra_[nu * size], n, n);
        Eigen::Map<const Eigen::VectorXcd> in(&transformed_[static_cast<std::size_t>(nu) * n], n);
        Eigen::Map<Eigen::VectorXcd>(&products_[static_cast<std::size_t>(nu) * n], n).noalias() =
            block * in;
      }
    };
    auto inverse = [&](int k) {
      std::vector<double> sequence;
      std::vector<Complex> column(half);
      for (int nu = 0; nu < half; ++nu) column[nu] = products_[static_cast<std::size_t>(nu) * n + k];
      // The length has to be passed because half a spectrum does not tell whether L was even or
      // odd: 5 values fit both 8 and 9. The inverse already scales by 1/L, and the entries past
      // the last turn are discarded.
      ffts_[k].inv(sequence, column, length_);
      for (int turn = 0; turn < turns_; ++turn) y[turn * n + k] = sequence[turn];
    };
    if (runner_) {
      // The passes must finish one after another: each reads what the one before wrote, and
      // forward and inverse share the transforms in ffts_. Within a pass each index has its own
      // transform.
      runner_->run(n, forward);
      runner_->run(kProductChunks, multiply);
      runner_->run(n, inverse);
    } else {
      for (int l = 0; l < n; ++l) forward(l);
      for (int chunk = 0; chunk < kProductChunks; ++chunk) multiply(chunk);
      for (int k = 0; k < n; ++k) inverse(k);
    }
    if (!has_part_) return;
    const Eigen::Index part = static_cast<Eigen::Index>(turns_) * n;
    // The part's segment of y is still unset here, so it is assigned first and then added to,
    // while the row's segments already hold the FFT result and only receive additions. x and y
    // must be different vectors, since x is read again after y is written.
    y.segment(part, n).noalias() = part_own_ * x.segment(part, n);
    for (int turn = 0; turn < turns_; ++turn) {
      y.segment(part, n).noalias() += part_targets_[turn] * x.segment(turn * n, n);
      y.segment(turn * n, n).noalias() += part_sources_[turn] * x.segment(part, n);
    }
  }

  // The part turn's ring after the row: its blocks with every ring of the
  // row stored, both ways, and its rows and column of the coarse matrix.
  void couple_part(const std::vector<CoilRing>& rings, double pitch, const ChargeKernel& kernel,
                   const ChunkRunner* runner, Eigen::MatrixXd& coarse) {
    const int n = nodes_;
    const CoilRing& part = rings[turns_];
    std::vector<double> block(static_cast<std::size_t>(n) * n);
    auto stored = [&]() {
      return Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(
                 block.data(), n, n)
          .eval();
    };
    kernel.block(part.radius, part.height, part.radius, part.height, true, block.data());
    part_own_ = stored();
    part_own_inverse_ = part_own_.inverse();
    coarse(turns_, turns_) = part_own_.sum();
    // Sized before the tasks start, so that each of them assigns only its own elements.
    part_targets_.resize(turns_);
    part_sources_.resize(turns_);
    auto couple = [&](int turn) {
      std::vector<double> values(static_cast<std::size_t>(n) * n);
      using Block = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
      // Rebuilt from the first ring and the pitch, so the couplings use the same even spacing as
      // the row's Toeplitz blocks.
      double height = rings[0].height + turn * pitch;
      kernel.block(part.radius, part.height, rings[0].radius, height, false, values.data());
      part_targets_[turn] = Eigen::Map<const Block>(values.data(), n, n);
      kernel.block(rings[0].radius, height, part.radius, part.height, false, values.data());
      part_sources_[turn] = Eigen::Map<const Block>(values.data(), n, n);
    };
    if (runner != nullptr) {
      runner->run(turns_, couple);
    } else {
      for (int turn = 0; turn < turns_; ++turn) couple(turn);
    }
    for (int turn = 0; turn < turns_; ++turn) {
      // The two directions are summed separately, so the coarse matrix need not be exactly
      // symmetric; LU with partial pivoting does not require it.
      coarse(turns_, turn) = part_targets_[turn].sum();
      coarse(turn, turns_) = part_sources_[turn].sum();
    }
  }

  // Additive two-level: each turn's own block inverted, plus the coarse
  // solve of the turns' total charges.
  void precondition(const Eigen::VectorXd& x, Eigen::VectorXd& y) const {
    const int n = nodes_;
    y.resize(x.size());
    const int all = turns();
    Eigen::VectorXd sums(all);
    for (int turn = 0; turn < all; ++turn) {
      // Summing a turn's nodes is B^T x, the right side of the coarse solve. It is taken from x,
      // not from the own-block result, which is what makes the two levels additive.
      sums[turn] = x.segment(turn * n, n).sum();
      y.segment(turn * n, n).noalias() =
          (turn < turns_ ? own_inverse_ : part_own_inverse_) * x.segment(turn * n, n);
    }
    Eigen::VectorXd coarse(all);
    if (has_part_) {
      coarse = coarse_.solve(sums);
    } else {
      std::vector<double> in(sums.data(), sums.data() + all), out;
      std::vector<Complex> spectrum;
      coarse_fft_.fwd(spectrum, in);
      // Dividing by the eigenvalues inverts the circulant in frequency space. The inverse
      // transform again needs the explicit length, as the number of turns may be odd.
      for (std::size_t nu = 0; nu < spectrum.size(); ++nu) spectrum[nu] /= circulant_eigenvalues_[nu];
      coarse_fft_.inv(out, spectrum, all);
      for (int turn = 0; turn < all; ++turn) coarse[turn] = out[turn];
    }
    // One coarse value goes to all nodes of its turn, the transpose of the summation above.
    for (int turn = 0; turn < all; ++turn) y.segment(turn * n, n).array() += coarse[turn];
  }

  int turns_;
  int nodes_;
  int length_;
  bool has_part_;
  Eigen::MatrixXd own_inverse_;
  Eigen::MatrixXd part_own_, part_own_inverse_;
  std::vector<Eigen::MatrixXd> part_targets_, part_sources_;  // N blocks each
  // Factorised only with a part turn; otherwise circulant_eigenvalues_ is filled instead, and
  // precondition chooses between them by has_part_.
  Eigen::PartialPivLU<Eigen::MatrixXd> coarse_;
  mutable Eigen::FFT<double> coarse_fft_;
  std::vector<double> circulant_eigenvalues_;
  std::vector<Complex> spectra_;  // (L/2 + 1) x n x n
  std::optional<ChunkRunner> runner_;
  // One transform per node (each keeps its plan), and the products'
  // work space: a solver is used by one caller at a time.
  mutable std::vector<Eigen::FFT<double>> ffts_;
  mutable std::vector<Complex> transformed_, products_;  // (L/2 + 1) x n
};

}  // namespace

bool toeplitz_capacitance_fits(int turns, int nodes) {
  // Held as a double, so the product below cannot overflow an int. For 2,000 turns at 64 nodes the
  // length is 4,000 and 2,001 x 4,096 = 8,196,096 values fit under the cap.
  double length = smooth_fft_length(2 * turns - 1);
  return (length / 2 + 1) * nodes * nodes <= kMaxChargeSpectrumValues;
}

std::unique_ptr<TurnCapacitance> toeplitz_turn_capacitance(const std::vector<CoilRing>& rings,
                                                           int row, double pitch,
                                                           const ChargeKernel& kernel,
                                                           const ChunkRunner* runner) {
  return std::make_unique<ToeplitzTurnCapacitance>(rings, row, pitch, kernel, runner);
}

}  // namespace ulvo

#endif  // ULVO_HAVE_EIGEN
