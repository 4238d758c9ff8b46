// Quadrature on a wire's surface circle of n equispaced nodes
// t_j = 2 pi j / n (n even), for the surface-current solve of a winding.
//
// PRODUCT RULE (R. Kress, "Linear Integral Equations", 1989, 12.3; Kress,
// "Boundary integral equations in time-harmonic acoustic scattering",
// Math. Comput. Modelling 15, 1991): with n = 2 h,
//   integral_0^{2pi} ln(4 sin^2((t_k - s)/2)) f(s) ds ~ sum_j R_{k-j} f(t_j),
//   R_d = -(2 pi / h) sum_{m=1}^{h-1} cos(m d pi / h) / m - (pi / h^2) (-1)^d,
// exact for trigonometric polynomials of degree below h, spectrally
// accurate for smooth f.
//
// TRIGONOMETRIC INTERPOLATION: the degree-h interpolant of values f_j at the
// nodes, evaluated at t, is sum_j P(t - t_j) f_j with
//   P(u) = (1/n) [1 + 2 sum_{m=1}^{h-1} cos(m u) + cos(h u)]
// (the Nyquist harmonic split evenly), so sources near another wire can be
// resampled on a finer grid without new unknowns.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "model/constants.h"

namespace ulvo {

// R_0 .. R_{n-1}.
std::vector<double> kress_log_weights(int nodes);

// The n_fine x n matrix (row-major) that resamples values at the n nodes
// onto n_fine = n * factor equispaced points t = 2 pi p / n_fine.
std::vector<double> trigonometric_upsampling(int nodes, int factor);

// How many times finer the source grid of a wire must be for targets on
// another wire whose surface is `gap` away (gap > 0): ceil(40 rho / (n gap)),
// at least 1, which keeps the trapezoid rule's error of the nearly singular
// kernel at the level of the own-wire product rule.
int upsampling_factor(int nodes, double rho, double gap);

// Nodes per wire for a winding whose closest two turns are `spacing` apart
// (centre to centre) in wire of radius rho: 16 from two diameters apart,
// 32 from 1.25 diameters, 64 closer; the Nystrom solve is converged to 1e-7
// or better at each.
int surface_nodes_for_spacing(double spacing, double rho);

// The n nodes on a wire's surface circle that both surface kernels (the
// eddy currents' and the charges') sit on: the nodes' cosines and sines,
// Kress's weights for the own wire, and the block of another ring, whose
// source grid is upsampled when it is near (each factor's resampling made
// once and kept).
class WireNodes {
 public:
  WireNodes(int nodes, double rho);

  int nodes() const { return nodes_; }
  double rho() const { return rho_; }
  double node_cos(int k) const { return cos_[k]; }
  double node_sin(int k) const { return sin_[k]; }

  // The most the source grid of a near wire is refined: it bounds the cost
  // for windings closer than a hundredth of the wire's diameter apart,
  // which are computed less accurately than the rest.
  static constexpr int kMaxUpsampling = 32;

 protected:
  const std::vector<double>& upsampling(int factor) const;

  // The n x n block (row-major) of ring (a2, z2) as source at the nodes of
  // another ring (a, z) as target, by the trapezoid rule on the source's
  // nodes, or on a grid `factor` times finer (upsampling_factor, at most
  // kMaxUpsampling) whose values are folded back onto the n nodes.
  // source(r, r2, dz, factor) is the kernel from the source point at radius
  // r2 to the target point at radius r, dz above it, times the point's
  // share of the wire (a fine point stands for 1/factor of a node).
  template <class Source>
  void other_ring_block(double a, double z, double a2, double z2, const Source& source,
                        double* out) const;

  int nodes_;
  double rho_;
  std::vector<double> cos_, sin_;
  std::vector<double> kress_;

 private:
  mutable std::mutex upsampling_mutex_;
  mutable std::map<int, std::vector<double>> upsampling_;
};

template <class Source>
void WireNodes::other_ring_block(double a, double z, double a2, double z2, const Source& source,
                                 double* out) const {
  const int n = nodes_;
  double centres = std::hypot(a - a2, z - z2);
  int factor = std::min(upsampling_factor(n, rho_, centres - 2.0 * rho_), kMaxUpsampling);
  if (factor == 1) {
    for (int k = 0; k < n; ++k) {
      double r = a + rho_ * cos_[k], h = z + rho_ * sin_[k];
      for (int l = 0; l < n; ++l)
        out[k * n + l] = source(r, a2 + rho_ * cos_[l], h - (z2 + rho_ * sin_[l]), 1);
    }
    return;
  }
  const std::vector<double>& resample = upsampling(factor);
  const int fine = n * factor;
  std::vector<double> row(fine);
  for (int k = 0; k < n; ++k) {
    double r = a + rho_ * cos_[k], h = z + rho_ * sin_[k];
    for (int p = 0; p < fine; ++p) {
      double t = 2.0 * kPi * p / fine;
      row[p] = source(r, a2 + rho_ * std::cos(t), h - (z2 + rho_ * std::sin(t)), factor);
    }
    for (int l = 0; l < n; ++l) out[k * n + l] = 0.0;
    for (int p = 0; p < fine; ++p) {
      const double* weights = &resample[static_cast<std::size_t>(p) * n];
      for (int l = 0; l < n; ++l) out[k * n + l] += row[p] * weights[l];
    }
  }
}

}  // namespace ulvo
