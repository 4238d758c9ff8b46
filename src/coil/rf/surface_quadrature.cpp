/*
 * Builds the quadrature weights and resampling matrices for a wire's surface circle, and picks
 * node counts from the geometry. WireNodes fills its angle tables and log weights once, while
 * resampling matrices are made on first request and cached under a mutex. Its block template asks
 * upsampling_factor how fine a source grid to use.
 */
#include "coil/rf/surface_quadrature.h"

#include <cmath>

#include "model/constants.h"

namespace ulvo {

std::vector<double> kress_log_weights(int nodes) {
  int h = nodes / 2;
  std::vector<double> weights(nodes);
  // R_d equals R_{n-d} for even n, so a node difference can be indexed by its absolute value. For
  // n = 4 the weights are -5pi/4, pi/4, 3pi/4 and pi/4, which sum to zero.
  for (int d = 0; d < nodes; ++d) {
    double sum = 0.0;
    for (int m = 1; m < h; ++m) sum += std::cos(kPi * double(m) * d / h) / m;
    double nyquist = (d % 2 == 0) ? 1.0 : -1.0;
    weights[d] = -(2.0 * kPi / h) * sum - kPi / (double(h) * h) * nyquist;
  }
  return weights;
}

std::vector<double> trigonometric_upsampling(int nodes, int factor) {
  int h = nodes / 2;
  int fine = nodes * factor;
  std::vector<double> matrix(static_cast<std::size_t>(fine) * nodes);
  for (int p = 0; p < fine; ++p) {
    for (int j = 0; j < nodes; ++j) {
      // u = t_p - t_j = 2 pi (p - factor j) / fine, reduced exactly.
      int steps = ((p - factor * j) % fine + fine) % fine;
      double u = 2.0 * kPi * steps / fine;
      // At p = factor j, u is 0 and the sum reaches 2h = n, so a coarse node keeps its value.
      double sum = 1.0 + std::cos(h * u);
      for (int m = 1; m < h; ++m) sum += 2.0 * std::cos(m * u);
      matrix[static_cast<std::size_t>(p) * nodes + j] = sum / nodes;
    }
  }
  return matrix;
}

int upsampling_factor(int nodes, double rho, double gap) {
  // Rho 0.5, gap 0.5 and 16 nodes give ceil(2.5) = 3.
  double factor = std::ceil(40.0 * rho / (nodes * gap));
  return factor < 1.0 ? 1 : static_cast<int>(factor);
}

int surface_nodes_for_spacing(double spacing, double rho) {
  // The placement's rounding (a pitch of 1.25 diameters computed as
  // 1.2499999999999998) must not move a winding into the next class.
  double ratio = spacing / (2.0 * rho) * (1.0 + 1e-12);
  if (ratio >= 2.0) return 16;
  if (ratio >= 1.25) return 32;
  return 64;
}

WireNodes::WireNodes(int nodes, double rho)
    : nodes_(nodes), rho_(rho), cos_(nodes), sin_(nodes), kress_(kress_log_weights(nodes)) {
  for (int k = 0; k < nodes; ++k) {
    double t = 2.0 * kPi * k / nodes;
    cos_[k] = std::cos(t);
    sin_[k] = std::sin(t);
  }
}

// References into a std::map survive later insertions, so the result stays valid after the lock is
// released.
const std::vector<double>& WireNodes::upsampling(int factor) const {
  std::lock_guard<std::mutex> lock(upsampling_mutex_);
  auto found = upsampling_.find(factor);
  if (found == upsampling_.end())
    found = upsampling_.emplace(factor, trigonometric_upsampling(nodes_, factor)).first;
  return found->second;
}

}  // namespace ulvo
