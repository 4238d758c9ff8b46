// The flux each wire's surface current sets up at the surface nodes of a
// wire, for the surface-current solve of a coaxial winding: the discretised
// single-layer operator of the ring kernel.
//
// Ring i is a torus of wire radius rho about the circle (a_i, z_i); node k
// of its n sits at angle t_k = 2 pi k / n round the wire, at
// (r, z) = (a_i + rho cos t_k, z_i + rho sin t_k). A surface current density
// s (A/m, azimuthal) on wire j links at a point x the flux
//   Psi(x) = integral M(x, y) s(y) rho dt_y,
// M Maxwell's mutual inductance of the coaxial circles through x and y.
// The block for the pair (i, j) maps the n values of s on wire j to Psi / mu0
// at the n nodes of wire i:
// - own wire (i == j): M split into its logarithm and a smooth part
//   (ring_kernel_split.h) and integrated by Kress's product rule;
// - other wires: the trapezoid rule, on a source grid made `factor` times
//   finer by trigonometric interpolation when the wires are close
//   (surface_quadrature.h), so the block stays n x n.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ulvo {

class SurfaceKernel {
 public:
  SurfaceKernel(int nodes, double rho);

  int nodes() const { return nodes_; }
  double rho() const { return rho_; }
  // rho 2 pi / n: the length each node stands for on the wire's circle.
  double node_length() const { return node_length_; }
  double node_cos(int k) const { return cos_[k]; }
  double node_sin(int k) const { return sin_[k]; }

  // The n x n block (row-major, metres squared) of ring (a, z) as target
  // and ring (a2, z2) as source; `same_ring` for the own wire. Two different
  // rings must not overlap: their centres more than 2 rho apart.
  void block(double a, double z, double a2, double z2, bool same_ring, double* out) const;

  // The most the source grid of a near wire is refined: it bounds the cost
  // for windings closer than a hundredth of the wire's diameter apart,
  // which are computed less accurately than the rest.
  static constexpr int kMaxUpsampling = 32;

 private:
  const std::vector<double>& upsampling(int factor) const;
  void own_block(double a, double* out) const;

  int nodes_;
  double rho_;
  double node_length_;
  std::vector<double> cos_, sin_;
  std::vector<double> kress_;
  mutable std::mutex upsampling_mutex_;
  mutable std::map<int, std::vector<double>> upsampling_;
};

}  // namespace ulvo
