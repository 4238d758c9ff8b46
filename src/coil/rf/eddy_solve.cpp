#include "coil/rf/eddy_solve.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "coil/rf/round_wire.h"
#include "coil/rf/surface_kernel.h"
#include "coil/rf/surface_operator.h"
#include "model/error.h"

#ifdef ULVO_HAVE_EIGEN
#include <Eigen/Dense>

#include "coil/rf/dense_surface.h"
#include "coil/rf/gmres.h"
#include "coil/rf/hierarchical_surface.h"
#include "coil/rf/surface_quadrature.h"
#include "coil/rf/toeplitz_surface.h"
#include "coil/rf/wire_interior.h"
#include "model/constants.h"
#endif

namespace ulvo {

#ifndef ULVO_HAVE_EIGEN

bool eddy_solve_available() { return false; }

EddySolver::EddySolver(const std::vector<CoilRing>&, double, EddySolveSettings, const ChunkRunner*)
    : rho_(0), nodes_(0), max_direct_unknowns_(0), toeplitz_(false) {
  fatal_error("this build has no eddy-current solve (it needs Eigen 3)\n");
}
EddySolver::~EddySolver() = default;
EddyResult EddySolver::at_q(double) { return {0, 0}; }
EddyResult EddySolver::at_frequency(double, double) { return {0, 0}; }
FullSkinResult EddySolver::full_skin() { return {0, 0}; }

#else

bool eddy_solve_available() { return true; }

namespace {

using Complex = std::complex<double>;
using ComplexMatrix = Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic>;

// GMRES: relative residual, Krylov space between restarts, products at most.
// Rounding sets a floor near 1e-12 for the larger windings; 1e-10 leaves R
// and L converged to about 1e-10.
constexpr double kGmresTolerance = 1e-10;
// The Krylov basis is held to kGmresBasisValues complex values (256 MB):
// the largest solenoids restart more often.
constexpr int kGmresRestart = 80;
constexpr double kGmresBasisValues = 16777216.0;
constexpr int kGmresMaxProducts = 800;

// Results remembered per solver before the memory is cleared.
constexpr std::size_t kRememberedResults = 1024;

// Below this q the solve's R and L differ from their DC limits by terms in
// q^4 (under 1e-12 of them), while the interior's 1/q^2 would cost the
// finite-frequency solve the digits of L: the DC limit is the answer there.
constexpr double kDcBelowQ = 1e-3;

// Heights within this fraction of the pitch of an arithmetic row count as one.
constexpr double kPitchTolerance = 1e-9;

// How many rings from the first form a uniform solenoid's row (one radius,
// heights at one pitch, weight 1): all of them, or all but a part turn's
// last ring; 0 when they do not.
int uniform_row(const std::vector<CoilRing>& rings, double* pitch) {
  int row = static_cast<int>(rings.size());
  if (row >= 3 && rings.back().weight != 1.0) --row;
  if (row < 2) return 0;
  const double radius = rings[0].radius;
  const double first = rings[0].height;
  const double step = (rings[row - 1].height - first) / double(row - 1);
  if (step == 0) return 0;
  for (int i = 0; i < row; ++i) {
    if (rings[i].weight != 1.0 || rings[i].radius != radius) return 0;
    if (std::fabs(rings[i].height - (first + double(i) * step)) > kPitchTolerance * std::fabs(step))
      return 0;
  }
  *pitch = std::fabs(step);
  return row;
}

// Rings the kernel cannot take in doubles (heights beyond 1e150 apart) end
// here.
[[noreturn]] void refuse_unfinite_answer() {
  fatal_error("the eddy-current solve found no finite answer for this winding\n");
}

}  // namespace

struct EddySolver::Solution {
  Complex linkage;                  // sum_i w_i c_i U_i, U_i = V_i / (j w mu0), metres
  std::vector<Complex> density;     // s at every node, per unit coil current
  int iterations = 0;
};

EddySolver::EddySolver(const std::vector<CoilRing>& rings, double conductor,
                       EddySolveSettings settings, const ChunkRunner* runner)
    : rings_(rings), rho_(conductor), nodes_(settings.nodes),
      max_direct_unknowns_(settings.max_direct_unknowns), toeplitz_(false) {
  const int nodes = settings.nodes;
  if (rings.empty()) fatal_error("the eddy-current solve needs at least one ring\n");
  if (!std::isfinite(conductor) || conductor <= 0)
    fatal_error("the eddy-current solve needs a conductor radius above zero\n");
  if (nodes != 0 && (nodes < 4 || nodes % 2 != 0 || nodes > 512))
    fatal_error("the eddy-current solve takes an even number of nodes per wire, 4 to 512\n");
  for (const CoilRing& ring : rings) {
    if (!std::isfinite(ring.radius) || !std::isfinite(ring.height) || !std::isfinite(ring.current) ||
        !std::isfinite(ring.weight) || ring.weight <= 0)
      fatal_error("a ring of the eddy-current solve is not a finite number\n");
    if (ring.radius <= conductor)
      fatal_error("a ring of the eddy-current solve is not larger than its conductor radius\n");
  }
  const int count = static_cast<int>(rings.size());
  double pitch = 0;
  const int row = settings.toeplitz ? uniform_row(rings, &pitch) : 0;
  toeplitz_ = row > 0;
  double spacing = pitch;
  if (toeplitz_ && row < count) {
    // The part turn's ring is nearest the row's last.
    const CoilRing &extra = rings.back(), &last = rings[row - 1];
    spacing = std::min(spacing, std::hypot(extra.radius - last.radius, extra.height - last.height));
  }
  if (!toeplitz_) {
    if (double(count) * 16.0 > kMaxHierarchicalUnknowns)
      fatal_error("the eddy-current solve takes at most %d turns of a winding that is not a "
                  "uniform solenoid\n", kMaxHierarchicalUnknowns / 16);
    spacing = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i)
      for (int j = i + 1; j < count; ++j)
        spacing = std::min(spacing, std::hypot(rings[i].radius - rings[j].radius,
                                               rings[i].height - rings[j].height));
  }
  if (spacing <= 2.0 * conductor)
    fatal_error("the eddy-current solve needs turns more than a wire diameter apart\n");
  if (nodes_ == 0) nodes_ = count == 1 ? 16 : surface_nodes_for_spacing(spacing, conductor);
  kernel_ = std::make_unique<SurfaceKernel>(nodes_, conductor);
  if (toeplitz_) {
    double values = double(smooth_fft_length(2 * row - 1) / 2 + 1) * nodes_ * nodes_;
    if (values > kMaxToeplitzSpectrumValues)
      fatal_error("the eddy-current solve takes at most %.0f turns of this solenoid\n",
                  std::floor(kMaxToeplitzSpectrumValues / (double(nodes_) * nodes_)));
    operator_ = std::make_unique<ToeplitzSurface>(rings, row, pitch, *kernel_, runner);
  } else if (double(count) * nodes_ <=
             (settings.low_rank ? 1.0 : 4.0) * kMaxDenseSurfaceUnknowns) {
    operator_ = std::make_unique<DenseSurface>(rings, *kernel_, runner);
  } else {
    if (double(count) * nodes_ > kMaxHierarchicalUnknowns)
      fatal_error("the eddy-current solve takes at most %d turns of this winding\n",
                  kMaxHierarchicalUnknowns / nodes_);
    operator_ = std::make_unique<HierarchicalSurface>(rings, *kernel_, runner);
  }
}

EddySolver::~EddySolver() = default;

// One bordered system per q (q = infinity: the field-free wires): for every
// node of ring i, (G s)_k + 2 pi r_k rho (zeta * s)_k - U_i = 0, and
// a_i (rho 2 pi / n) sum_k s_k = a_i c_i (the current round the ring, scaled
// to the size of the flux rows).
EddySolver::Solution EddySolver::solve(double q) const {
  const int n = nodes_;
  const int count = static_cast<int>(rings_.size());
  const int surface = count * n;
  const int size = surface + count;
  const double node_length = kernel_->node_length();

  std::vector<Complex> zeta_circulant(n, Complex(0.0, 0.0));
  if (std::isfinite(q))
    zeta_circulant = circulant_from_harmonics(interior_impedance_harmonics(q, n), n);

  // The own ring's bordered block, for the preconditioner and the direct solve.
  auto local_block = [&](int ring) {
    ComplexMatrix block = ComplexMatrix::Zero(n + 1, n + 1);
    const double* own = operator_->own_block(ring);
    const double a = rings_[ring].radius;
    for (int k = 0; k < n; ++k) {
      double length = 2.0 * kPi * (a + rho_ * kernel_->node_cos(k));
      for (int l = 0; l < n; ++l)
        block(k, l) = own[k * n + l] + length * rho_ * zeta_circulant[(k - l + n) % n];
      block(k, n) = -1.0;
      block(n, k) = a * node_length;
    }
    return block;
  };

  Eigen::VectorXcd rhs = Eigen::VectorXcd::Zero(size);
  for (int i = 0; i < count; ++i) rhs(surface + i) = rings_[i].radius * rings_[i].current;

  Solution solution;
  Eigen::VectorXcd x;
  if (operator_->dense() != nullptr && size <= max_direct_unknowns_) {
    const double* g = operator_->dense();
    ComplexMatrix system = ComplexMatrix::Zero(size, size);
    for (int row = 0; row < surface; ++row)
      for (int column = 0; column < surface; ++column)
        system(row, column) = g[static_cast<std::size_t>(row) * surface + column];
    for (int i = 0; i < count; ++i) {
      ComplexMatrix block = local_block(i);
      for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) system(i * n + k, i * n + l) = block(k, l);
        system(i * n + k, surface + i) = -1.0;
        system(surface + i, i * n + k) = block(n, k);
      }
    }
    x = system.partialPivLu().solve(rhs);
  } else {
    // One factorisation per distinct local block: a solenoid's row shares
    // one, its part turn's ring has its own.
    std::vector<Eigen::PartialPivLU<ComplexMatrix>> factors;
    std::vector<int> factor_of(count);
    for (int i = 0; i < count; ++i) {
      bool shared = toeplitz_ && i > 0 && rings_[i].weight == 1.0;
      factor_of[i] = shared ? 0 : static_cast<int>(factors.size());
      if (!shared) factors.emplace_back(local_block(i));
    }
    std::vector<Complex> zeta_products(surface);
    auto apply = [&](const Complex* in, Complex* out) {
      operator_->apply(in, out);
      for (int i = 0; i < count; ++i) {
        const double a = rings_[i].radius;
        for (int k = 0; k < n; ++k) {
          Complex sum(0.0, 0.0);
          for (int l = 0; l < n; ++l) sum += zeta_circulant[(k - l + n) % n] * in[i * n + l];
          double length = 2.0 * kPi * (a + rho_ * kernel_->node_cos(k));
          out[i * n + k] += length * rho_ * sum - in[surface + i];
        }
        Complex current(0.0, 0.0);
        for (int k = 0; k < n; ++k) current += in[i * n + k];
        out[surface + i] = a * node_length * current;
      }
    };
    auto precondition = [&](const Complex* in, Complex* out) {
      Eigen::VectorXcd local(n + 1);
      for (int i = 0; i < count; ++i) {
        for (int k = 0; k < n; ++k) local(k) = in[i * n + k];
        local(n) = in[surface + i];
        Eigen::VectorXcd solved = factors[factor_of[i]].solve(local);
        for (int k = 0; k < n; ++k) out[i * n + k] = solved(k);
        out[surface + i] = solved(n);
      }
    };
    std::vector<Complex> b(rhs.data(), rhs.data() + size), start(size, Complex(0.0, 0.0));
    // Start from the turns uncoupled: the preconditioner applied to b.
    precondition(b.data(), start.data());
    int restart = static_cast<int>(std::min<double>(kGmresRestart, kGmresBasisValues / size));
    GmresOutcome outcome = gmres(size, b, start, apply, precondition, kGmresTolerance,
                                 std::max(restart, 10), kGmresMaxProducts);
    solution.iterations = outcome.iterations;
    if (!std::isfinite(outcome.relative_residual)) refuse_unfinite_answer();
    x = Eigen::Map<Eigen::VectorXcd>(start.data(), size);
  }
  solution.linkage = Complex(0.0, 0.0);
  for (int i = 0; i < count; ++i)
    solution.linkage += rings_[i].weight * rings_[i].current * x(surface + i);
  if (!std::isfinite(solution.linkage.real()) || !std::isfinite(solution.linkage.imag()))
    refuse_unfinite_answer();
  solution.density.assign(x.data(), x.data() + surface);
  return solution;
}

// The q -> 0 limit (wire_interior.h) with conductivity 1: the DC density
// s0 = V0 Y0 (1 / (2 pi r)), and from the first order in w the voltage V1
// that drives no net current against the internal and external flux of s0.
EddyResult EddySolver::dc_limit() const {
  const int n = nodes_;
  const int count = static_cast<int>(rings_.size());
  const double node_length = kernel_->node_length();
  std::vector<double> admittance(n / 2 + 1), internal(n / 2 + 1);
  for (int m = 0; m <= n / 2; ++m) {
    admittance[m] = rho_ / (2.0 * (m + 1));
    internal[m] = rho_ / (2.0 * (m + 2));
  }
  std::vector<double> y0 = circulant_from_harmonics(admittance, n);
  std::vector<double> z1 = circulant_from_harmonics(internal, n);
  // g = Y0 applied to values f over ring i's nodes, divided by 2 pi r.
  auto admit = [&](int ring, const double* values, double* out) {
    const double a = rings_[ring].radius;
    for (int k = 0; k < n; ++k) {
      double sum = 0.0;
      for (int l = 0; l < n; ++l)
        sum += y0[(k - l + n) % n] * values[l] / (2.0 * kPi * (a + rho_ * kernel_->node_cos(l)));
      out[k] = sum;
    }
  };
  std::vector<double> ones(n, 1.0), unit(n);
  std::vector<Complex> density(static_cast<std::size_t>(count) * n);
  std::vector<double> unit_current(count);
  double resistance = 0.0, straight = 0.0;
  for (int i = 0; i < count; ++i) {
    admit(i, ones.data(), unit.data());
    double current = 0.0;
    for (double value : unit) current += node_length * value;
    unit_current[i] = current;
    double voltage = rings_[i].current / current;
    for (int k = 0; k < n; ++k) density[i * n + k] = voltage * unit[k];
    resistance += rings_[i].weight * rings_[i].current * voltage;
    straight += rings_[i].weight * rings_[i].radius;
  }
  std::vector<Complex> flux(density.size());
  operator_->apply(density.data(), flux.data());
  double linkage = 0.0;
  std::vector<double> drive(n), driven(n);
  for (int i = 0; i < count; ++i) {
    const double a = rings_[i].radius;
    for (int k = 0; k < n; ++k) {
      double sum = 0.0;
      for (int l = 0; l < n; ++l) sum += z1[(k - l + n) % n] * density[i * n + l].real();
      drive[k] = 2.0 * kPi * (a + rho_ * kernel_->node_cos(k)) * sum + flux[i * n + k].real();
    }
    admit(i, drive.data(), driven.data());
    double current = 0.0;
    for (double value : driven) current += node_length * value;
    linkage += rings_[i].weight * rings_[i].current * current / unit_current[i];
  }
  EddyResult result;
  result.resistance_factor = resistance / (2.0 * straight / (rho_ * rho_));
  result.inductance = kMu0Exact * linkage;
  return result;
}

EddyResult EddySolver::at_q(double q) {
  if (!(q >= 0) || !std::isfinite(q)) fatal_error("the eddy-current solve needs a finite q >= 0\n");
  std::lock_guard<std::mutex> lock(results_mutex_);
  auto found = results_.find(q);
  if (found != results_.end()) return found->second;
  EddyResult result;
  if (q < kDcBelowQ) {
    result = dc_limit();
    last_iterations_ = 0;
  } else {
    Solution solution = solve(q);
    last_iterations_ = solution.iterations;
    double straight = 0.0;
    for (const CoilRing& ring : rings_) straight += ring.weight * ring.radius;
    result.resistance_factor = -q * q * solution.linkage.imag() / straight;
    result.inductance = kMu0Exact * solution.linkage.real();
  }
  if (results_.size() >= kRememberedResults) results_.clear();
  results_.emplace(q, result);
  return result;
}

EddyResult EddySolver::at_frequency(double frequency, double resistivity) {
  if (!(frequency >= 0) || !std::isfinite(frequency))
    fatal_error("the eddy-current solve needs a finite frequency >= 0\n");
  if (frequency == 0) return at_q(0.0);
  return at_q(rho_ / skin_depth(resistivity, frequency));
}

FullSkinResult EddySolver::full_skin() {
  std::lock_guard<std::mutex> lock(results_mutex_);
  if (full_skin_) return *full_skin_;
  Solution solution = solve(std::numeric_limits<double>::infinity());
  last_iterations_ = solution.iterations;
  const int n = nodes_;
  double loss = 0.0, straight = 0.0;
  for (std::size_t i = 0; i < rings_.size(); ++i) {
    double ring_loss = 0.0;
    for (int k = 0; k < n; ++k) {
      double r = rings_[i].radius + rho_ * kernel_->node_cos(k);
      ring_loss += std::norm(solution.density[i * n + k]) * 2.0 * kPi * r;
    }
    loss += rings_[i].weight * ring_loss * kernel_->node_length();
    straight += rings_[i].weight * rings_[i].radius / rho_;
  }
  FullSkinResult result;
  result.proximity_factor = loss / straight;
  result.inductance = kMu0Exact * solution.linkage.real();
  full_skin_ = result;
  return result;
}

#endif  // ULVO_HAVE_EIGEN

}  // namespace ulvo
