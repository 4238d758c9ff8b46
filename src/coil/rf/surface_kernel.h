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

#include <memory>
#include <vector>

#include "coil/rf/surface_quadrature.h"

namespace ulvo {

class SurfaceKernel : public WireNodes {
 public:
  SurfaceKernel(int nodes, double rho);

  // rho 2 pi / n: the length each node stands for on the wire's circle.
  double node_length() const { return node_length_; }

  // The n x n block (row-major, metres squared) of ring (a, z) as target
  // and ring (a2, z2) as source; `same_ring` for the own wire. Two different
  // rings must not overlap: their centres more than 2 rho apart.
  void block(double a, double z, double a2, double z2, bool same_ring, double* out) const;

 private:
  void own_block(double a, double* out) const;

  double node_length_;
};

}  // namespace ulvo
