// C_m = eps0 B^T P^-1 B with every block of P stored: an LU factorisation
// of P and one solve per turn. The Nystrom P is symmetric only to the
// accuracy of its quadrature (the near blocks are upsampled on the source
// side alone), so C_m is made symmetric by its mean with its transpose.
#include "coil/rf/turn_capacitance.h"

#include "model/error.h"

#ifndef ULVO_HAVE_EIGEN

namespace ulvo {

std::unique_ptr<TurnCapacitance> dense_turn_capacitance(const std::vector<CoilRing>&,
                                                        const ChargeKernel&, const ChunkRunner*) {
  fatal_error("this build has no self-resonance solve (it needs Eigen 3)\n");
}

}  // namespace ulvo

#else

#include <Eigen/Dense>

#include "model/constants.h"

namespace ulvo {

namespace {

class DenseTurnCapacitance : public TurnCapacitance {
 public:
  explicit DenseTurnCapacitance(Eigen::MatrixXd matrix) : matrix_(std::move(matrix)) {}
  int turns() const override { return static_cast<int>(matrix_.rows()); }
  void apply(const double* potentials, double* charges) const override {
    Eigen::Map<Eigen::VectorXd>(charges, turns()) =
        matrix_ * Eigen::Map<const Eigen::VectorXd>(potentials, turns());
  }
  // Eigen's default storage is column-major; C_m is symmetric, so it reads
  // the same row-major.
  const double* dense() const override { return matrix_.data(); }

 private:
  Eigen::MatrixXd matrix_;
};

}  // namespace

std::unique_ptr<TurnCapacitance> dense_turn_capacitance(const std::vector<CoilRing>& rings,
                                                        const ChargeKernel& kernel,
                                                        const ChunkRunner* runner) {
  const int turns = static_cast<int>(rings.size());
  const int n = kernel.nodes();
  const int size = turns * n;
  Eigen::MatrixXd potential(size, size);
  auto build = [&](int target) {
    std::vector<double> block(static_cast<std::size_t>(n) * n);
    for (int source = 0; source < turns; ++source) {
      kernel.block(rings[target].radius, rings[target].height, rings[source].radius,
                   rings[source].height, source == target, block.data());
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l)
          potential(target * n + k, source * n + l) = block[static_cast<std::size_t>(k) * n + l];
    }
  };
  if (runner != nullptr) {
    runner->run(turns, build);
  } else {
    for (int target = 0; target < turns; ++target) build(target);
  }
  Eigen::MatrixXd spread = Eigen::MatrixXd::Zero(size, turns);
  for (int turn = 0; turn < turns; ++turn) spread.block(turn * n, turn, n, 1).setOnes();
  Eigen::MatrixXd charges = potential.partialPivLu().solve(spread);
  Eigen::MatrixXd capacitance = spread.transpose() * charges;
  Eigen::MatrixXd symmetric = 0.5 * kEpsilon0 * (capacitance + capacitance.transpose());
  return std::make_unique<DenseTurnCapacitance>(std::move(symmetric));
}

}  // namespace ulvo

#endif  // ULVO_HAVE_EIGEN
