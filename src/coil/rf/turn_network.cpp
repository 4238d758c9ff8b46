#include "coil/rf/turn_network.h"

#ifdef ULVO_HAVE_EIGEN

#include <cmath>
#include <functional>

#include <Eigen/Dense>

#include "model/constants.h"
#include "model/error.h"

namespace ulvo {

namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// A mode counts as excited by the terminals when its coupling t . v is
// above this fraction of the strongest mode's: a symmetric winding's
// even modes couple at rounding level, 1e-15.
constexpr double kExcitedCoupling = 1e-6;

// Lanczos: converged when the Ritz vector's residual is below this
// fraction of its value: the Ritz value's error is of the order of the
// residual's square over the gap to the next (Parlett, 11.5), 1e-12 here.
constexpr double kRitzResidual = 1e-6;
constexpr int kMaxLanczosSteps = 300;

// Root search: steps of 2% up from the lower frequency (far finer than the
// ratio of the first parallel to the next series resonance), then
// bisection to rounding level.
constexpr double kBracketStep = 1.02;
constexpr int kMaxBracketSteps = 1000;
constexpr int kBisections = 200;

double hertz(double omega_squared) { return std::sqrt(omega_squared) / (2.0 * kPi); }

Eigen::MatrixXd stored_capacitance(const TurnNetwork& network) {
  const double* dense = network.capacitance->dense();
  if (dense == nullptr) fatal_error("the network's capacitance matrix is not stored\n");
  Eigen::Map<const Eigen::MatrixXd> map(dense, network.turns, network.turns);
  return map;
}

Eigen::MatrixXd stored_inductance(const TurnNetwork& network) {
  Eigen::Map<const RowMajor> map(network.inductance->data(), network.turns, network.turns);
  return map;
}

// E (turn potential = mean of its nodes) and D (v_{i+1} - v_i), N x (N+1).
Eigen::MatrixXd mean_of_nodes(int turns) {
  Eigen::MatrixXd mean = Eigen::MatrixXd::Zero(turns, turns + 1);
  for (int i = 0; i < turns; ++i) mean(i, i) = mean(i, i + 1) = 0.5;
  return mean;
}

Eigen::MatrixXd node_difference(int turns) {
  Eigen::MatrixXd difference = Eigen::MatrixXd::Zero(turns, turns + 1);
  for (int i = 0; i < turns; ++i) {
    difference(i, i) = -1.0;
    difference(i, i + 1) = 1.0;
  }
  return difference;
}

struct DensePair {
  Eigen::MatrixXd capacitive;  // Ce
  Eigen::MatrixXd inductive;   // Gamma
};

// Ce and Gamma over the nodes from `first` to N.
DensePair dense_pair(const TurnNetwork& network, int first) {
  const int turns = network.turns;
  Eigen::MatrixXd mean = mean_of_nodes(turns).rightCols(turns + 1 - first);
  Eigen::MatrixXd difference = node_difference(turns).rightCols(turns + 1 - first);
  Eigen::LLT<Eigen::MatrixXd> inductance(stored_inductance(network));
  if (inductance.info() != Eigen::Success)
    fatal_error("the turns' inductance matrix is not positive definite\n");
  DensePair pair;
  pair.capacitive = mean.transpose() * stored_capacitance(network) * mean;
  pair.inductive = difference.transpose() * inductance.solve(difference);
  pair.capacitive = 0.5 * (pair.capacitive + pair.capacitive.transpose()).eval();
  pair.inductive = 0.5 * (pair.inductive + pair.inductive.transpose()).eval();
  return pair;
}

Eigen::VectorXd terminals(int nodes) {
  Eigen::VectorXd source = Eigen::VectorXd::Zero(nodes);
  source[0] = 1.0;
  source[nodes - 1] = -1.0;
  return source;
}

void check_network(const TurnNetwork& network) {
  if (network.turns < 2) fatal_error("the turn network needs two turns at least\n");
}

// --- the network's operators for Lanczos, on node vectors -----------------

struct NetworkOperators {
  const TurnNetwork& network;
  int first;         // 0: every node (two terminals); 1: node 0 grounded
  double top_load;   // farads from node N to infinity

  int nodes() const { return network.turns + 1 - first; }

  // out = Ce x (x the potentials of nodes first..N).
  void capacitive(const Eigen::VectorXd& x, Eigen::VectorXd& out) const {
    const int turns = network.turns;
    Eigen::VectorXd all = Eigen::VectorXd::Zero(turns + 1);
    all.tail(nodes()) = x;
    Eigen::VectorXd potentials(turns), charges(turns);
    for (int i = 0; i < turns; ++i) potentials[i] = 0.5 * (all[i] + all[i + 1]);
    network.capacitance->apply(potentials.data(), charges.data());
    Eigen::VectorXd node_charges = Eigen::VectorXd::Zero(turns + 1);
    for (int i = 0; i < turns; ++i) {
      node_charges[i] += 0.5 * charges[i];
      node_charges[i + 1] += 0.5 * charges[i];
    }
    node_charges[turns] += top_load * all[turns];
    out = node_charges.tail(nodes());
  }

  // x with Gamma x = r: two terminals, r summing to zero, x with x_0 = 0;
  // grounded, the one solution.
  void inductive_solve(const Eigen::VectorXd& r, Eigen::VectorXd& x) const {
    const int turns = network.turns;
    Eigen::VectorXd currents(turns);
    // (D^T y)_k = y_{k-1} - y_k: from node 0 upwards when it is free, from
    // the open node N downwards when node 0 is held.
    if (first == 0) {
      double current = 0.0;
      for (int i = 0; i < turns; ++i) {
        current -= r[i];
        currents[i] = current;
      }
    } else {
      double current = 0.0;
      for (int i = turns - 1; i >= 0; --i) {
        current += r[i];
        currents[i] = current;
      }
    }
    Eigen::Map<const RowMajor> inductance(network.inductance->data(), turns, turns);
    Eigen::VectorXd drops = inductance * currents;
    Eigen::VectorXd all(turns + 1);
    all[0] = 0.0;
    for (int i = 0; i < turns; ++i) all[i + 1] = all[i] + drops[i];
    x = all.tail(nodes());
  }
};

// The largest eigenvalue of T (Gamma-self-adjoint) in the Krylov space of
// `start`; step(v, w, gamma_w) sets w = T v and gamma_w = Gamma w.
double largest_ritz_value(
    Eigen::VectorXd start, Eigen::VectorXd gamma_start,
    const std::function<void(const Eigen::VectorXd&, Eigen::VectorXd&, Eigen::VectorXd&)>& step) {
  const int size = static_cast<int>(start.size());
  const int steps = std::min(size, kMaxLanczosSteps);
  double norm = std::sqrt(start.dot(gamma_start));
  std::vector<Eigen::VectorXd> basis{start / norm}, gamma_basis{gamma_start / norm};
  Eigen::MatrixXd tridiagonal = Eigen::MatrixXd::Zero(steps + 1, steps + 1);
  double largest = 0.0;
  Eigen::VectorXd w, gamma_w;
  for (int k = 0; k < steps; ++k) {
    step(basis[k], w, gamma_w);
    for (int pass = 0; pass < 2; ++pass) {
      for (int j = 0; j <= k; ++j) {
        double h = w.dot(gamma_basis[j]);
        w -= h * basis[j];
        gamma_w -= h * gamma_basis[j];
        tridiagonal(j, k) += h;
      }
    }
    double beta2 = w.dot(gamma_w);
    double beta = beta2 > 0.0 ? std::sqrt(beta2) : 0.0;
    Eigen::MatrixXd projected = tridiagonal.topLeftCorner(k + 1, k + 1);
    projected = 0.5 * (projected + projected.transpose()).eval();
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> ritz(projected);
    largest = ritz.eigenvalues()[k];
    double residual = beta * std::abs(ritz.eigenvectors()(k, k));
    if (residual <= kRitzResidual * largest || beta <= 1e-14 * std::abs(largest)) break;
    tridiagonal(k + 1, k) = beta;  // its transpose comes as the next step's h
    basis.push_back(w / beta);
    gamma_basis.push_back(gamma_w / beta);
  }
  return largest;
}

}  // namespace

double two_terminal_dense(const TurnNetwork& network) {
  check_network(network);
  const int nodes = network.turns + 1;
  DensePair pair = dense_pair(network, 0);
  Eigen::VectorXd equal = Eigen::VectorXd::Ones(nodes), alternating(nodes);
  for (int k = 0; k < nodes; ++k) alternating[k] = (k % 2 == 0) ? 1.0 : -1.0;
  Eigen::MatrixXd constraints(nodes, 2);
  constraints.col(0) = pair.inductive * alternating;
  constraints.col(1) = pair.capacitive * equal;
  Eigen::HouseholderQR<Eigen::MatrixXd> qr(constraints);
  Eigen::MatrixXd full = qr.householderQ() * Eigen::MatrixXd::Identity(nodes, nodes);
  Eigen::MatrixXd basis = full.rightCols(nodes - 2);
  Eigen::MatrixXd inductive = basis.transpose() * pair.inductive * basis;
  Eigen::MatrixXd capacitive = basis.transpose() * pair.capacitive * basis;
  Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> modes(
      0.5 * (capacitive + capacitive.transpose()), 0.5 * (inductive + inductive.transpose()));
  if (modes.info() != Eigen::Success) fatal_error("the turn network's eigenproblem failed\n");
  Eigen::VectorXd coupling = (terminals(nodes).transpose() * basis * modes.eigenvectors()).transpose();
  double strongest = coupling.cwiseAbs().maxCoeff();
  // 1 / w^2 in rising order: the lowest frequency last.
  for (Eigen::Index m = coupling.size() - 1; m >= 0; --m)
    if (std::abs(coupling[m]) > kExcitedCoupling * strongest)
      return hertz(1.0 / modes.eigenvalues()[m]);
  fatal_error("the terminals excite no mode of the turn network\n");
}

double grounded_dense(const TurnNetwork& network, double top_load) {
  check_network(network);
  DensePair pair = dense_pair(network, 1);
  pair.capacitive(network.turns - 1, network.turns - 1) += top_load;
  Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> modes(
      pair.capacitive, pair.inductive, Eigen::EigenvaluesOnly);
  if (modes.info() != Eigen::Success) fatal_error("the turn network's eigenproblem failed\n");
  return hertz(1.0 / modes.eigenvalues()[network.turns - 1]);
}

double two_terminal_root_search(const TurnNetwork& network, double below) {
  check_network(network);
  const int nodes = network.turns + 1;
  DensePair pair = dense_pair(network, 0);
  Eigen::VectorXd source = terminals(nodes);
  // Im(1/Z_t) at f: Y = j S, S = w Ce - Gamma / w, Z_t = -j t^T S^-1 t.
  auto susceptance = [&](double frequency) {
    double omega = 2.0 * kPi * frequency;
    Eigen::MatrixXd s = omega * pair.capacitive - pair.inductive / omega;
    return 1.0 / source.dot(s.partialPivLu().solve(source));
  };
  double low = below;
  if (!(susceptance(low) < 0.0))
    fatal_error("the root search must start below the first resonance\n");
  double high = low;
  for (int step = 0;; ++step) {
    if (step == kMaxBracketSteps) fatal_error("the root search found no resonance\n");
    high = low * kBracketStep;
    if (susceptance(high) > 0.0) break;
    low = high;
  }
  for (int step = 0; step < kBisections && high - low > 4e-16 * high; ++step) {
    double middle = 0.5 * (low + high);
    if (susceptance(middle) < 0.0) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return 0.5 * (low + high);
}

double two_terminal_lanczos(const TurnNetwork& network) {
  check_network(network);
  NetworkOperators operators{network, 0, 0.0};
  const int nodes = operators.nodes();
  Eigen::VectorXd equal = Eigen::VectorXd::Ones(nodes), charge_of_equal;
  operators.capacitive(equal, charge_of_equal);
  const double equal_charge = charge_of_equal.dot(equal);
  // Gamma^+ r in the charge-neutral subspace (Gamma u = 0, so Gamma x keeps).
  auto neutral_solve = [&](const Eigen::VectorXd& r, Eigen::VectorXd& x) {
    operators.inductive_solve(r, x);
    x -= (charge_of_equal.dot(x) / equal_charge) * equal;
  };
  Eigen::VectorXd source = terminals(nodes), start;
  neutral_solve(source, start);
  double largest = largest_ritz_value(
      start, source, [&](const Eigen::VectorXd& v, Eigen::VectorXd& w, Eigen::VectorXd& gamma_w) {
        operators.capacitive(v, gamma_w);
        neutral_solve(gamma_w, w);
      });
  return hertz(1.0 / largest);
}

double grounded_lanczos(const TurnNetwork& network, double top_load) {
  check_network(network);
  NetworkOperators operators{network, 1, top_load};
  const int nodes = operators.nodes();
  Eigen::VectorXd source = Eigen::VectorXd::Zero(nodes), start;
  source[nodes - 1] = 1.0;
  operators.inductive_solve(source, start);
  double largest = largest_ritz_value(
      start, source, [&](const Eigen::VectorXd& v, Eigen::VectorXd& w, Eigen::VectorXd& gamma_w) {
        operators.capacitive(v, gamma_w);
        operators.inductive_solve(gamma_w, w);
      });
  return hertz(1.0 / largest);
}

}  // namespace ulvo

#endif  // ULVO_HAVE_EIGEN
