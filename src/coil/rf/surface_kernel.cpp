/*
 * Fills the n x n blocks that take surface current density on one wire to flux / mu0 at the nodes
 * of another or the same wire. A wire acting on itself meets the kernel's logarithmic singularity
 * and needs the split rule; other wires go through other_ring_block with the plain kernel.
 */
#include "coil/rf/surface_kernel.h"

#include <cmath>

#include "coil/loop_mutual_maxwell.h"
#include "coil/rf/ring_kernel_split.h"
#include "coil/rf/surface_quadrature.h"
#include "model/constants.h"

namespace ulvo {

SurfaceKernel::SurfaceKernel(int nodes, double rho)
    : WireNodes(nodes, rho), node_length_(rho * 2.0 * kPi / nodes) {}

void SurfaceKernel::own_block(double a, double* out) const {
  const int n = nodes_;
  const double trapezoid = 2.0 * kPi / n;
  for (int k = 0; k < n; ++k) {
    double t = 2.0 * kPi * k / n;
    double r = a + rho_ * cos_[k];
    for (int l = 0; l < n; ++l) {
      double value;
      if (l == k) {
        // A -> mu0 r as the points meet; the smooth part's limit.
        value = -0.5 * r * kress_[0] + r * (std::log(8.0 * r / rho_) - 2.0) * trapezoid;
      } else {
        double t2 = 2.0 * kPi * l / n;
        double r2 = a + rho_ * cos_[l];
        double dz = rho_ * (sin_[k] - sin_[l]);
        double log_coefficient = ring_log_coefficient(r, r2, dz) / kMu0Exact;
        double smooth = ring_smooth_part(a, rho_, t, t2) / kMu0Exact;
        // The Kress weight depends only on how far apart the nodes are round the circle; adding n
        // keeps the index from going negative: n = 16, k = 2, l = 5 gives 13.
        value = -0.5 * log_coefficient * kress_[(k - l + n) % n] + smooth * trapezoid;
      }
      out[k * n + l] = rho_ * value;
    }
  }
}

void SurfaceKernel::block(double a, double z, double a2, double z2, bool same_ring,
                          double* out) const {
  if (same_ring) {
    own_block(a, out);
    return;
  }
  // The node length, split evenly among a node's fine points.
  other_ring_block(a, z, a2, z2, [this](double r, double r2, double dz, int factor) {
    double mutual = loop_mutual_maxwell(r, r2, dz);
    return node_length_ / factor * (mutual / kMu0Exact);
  }, out);
}

}  // namespace ulvo
