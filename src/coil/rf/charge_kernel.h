// The potential that ring charges on each wire's surface set up at the
// surface nodes of a wire, for the electrostatics of a coaxial winding whose
// turns are equipotential ring conductors (self-capacitance and
// self-resonance).
//
// RING-RING POTENTIAL. A charge q spread evenly round the circle (r', z')
// sets up at the circle (r, z) the potential (Smythe, "Static and Dynamic
// Electricity", 1950, 5.11: the ring's potential by the complete elliptic
// integral)
//   phi = q G,  G = K(m) / (2 pi^2 eps0 D),
//   D^2 = (r + r')^2 + dz^2,  m = 4 r r' / D^2,  k'^2 = 1 - m.
// K splits at k' -> 0 as K(m) = (2/pi) K(k'^2) ln(1/k') + analytic in k'^2
// (Abramowitz and Stegun 17.3.26, as ring_kernel_split.h splits Maxwell's
// M), so that
//   G = A ln(1/k') + B,  A = K(k'^2) / (pi^3 eps0 D) = 1 / (2 pi^2 eps0 D agm(1, k)),
// with k = sqrt(m). On one wire's surface circle of radius rho, points at
// angles t, t' have k'^2 = 4 rho^2 sin^2((t - t')/2) / D^2, hence
//   G = -(A/2) ln(4 sin^2((t - t')/2)) + G_smooth,
//   G_smooth = ln(8 r / rho) / (4 pi^2 eps0 r)   at t = t',
// which Kress's product rule integrates spectrally (surface_quadrature.h).
//
// DISCRETISATION (Nystrom). Node l of n on wire j, at angle t_l = 2 pi l / n,
// carries the ring charge q_l (the charge of the azimuthal strip of the
// torus it stands for). The block (i, j) maps the n charges of wire j to
// eps0 phi at the n nodes of wire i (so it is in 1/metres):
// - own wire: -(A_kl/2) R_{k-l} n / (2 pi) + G_smooth(t_k, t_l), R Kress's
//   weights;
// - other wires: G(x_k, y_l), the trapezoid rule, on a source grid made
//   `factor` times finer by trigonometric interpolation when the wires are
//   close (factor ceil(40 rho / (n gap)), surface_quadrature.h), the block
//   staying n x n.
#pragma once

#include <vector>

#include "coil/rf/surface_quadrature.h"

namespace ulvo {

// eps0 G of two coaxial circles (1/metres): K(m) / (2 pi^2 D). The circles
// must not coincide.
double ring_charge_potential(double r, double r2, double dz);

class ChargeKernel : public WireNodes {
 public:
  ChargeKernel(int nodes, double rho) : WireNodes(nodes, rho) {}

  // The n x n block (row-major, 1/metres) of ring (a, z) as target and ring
  // (a2, z2) as source; `same_ring` for the own wire. Two different rings
  // must be more than 2 rho apart (centre to centre).
  void block(double a, double z, double a2, double z2, bool same_ring, double* out) const;

 private:
  void own_block(double a, double* out) const;
};

}  // namespace ulvo
