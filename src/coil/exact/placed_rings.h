// The rings of coils off the common axis (coil/coil_pose.h), placed in
// space, and the accurate mode's sums over them.
//
// A coil's frame: its axis n = (sin t cos psi, sin t sin psi, cos t) for a
// tilt t toward the azimuth psi, the coil turned right-handed about
// w = (-sin psi, cos psi, 0), the line through its centre (the point of
// its axis at the middle of its end heights, moved by the offset d along
// x); u and v are +x and +y turned with it, so a winding's start angle is
// measured from u. Its ring at height h has its centre at
// (d, 0, z_c) + (h - z_c) n and carries its current counter-clockwise seen
// from the tip of n.
//
// MUTUAL OF TWO CIRCULAR FILAMENTS IN ANY RELATIVE POSITION: the flux of
// ring a through ring b is the line integral around b of a's vector
// potential, which is azimuthal about a's axis and closed-form:
//   A_phi(rho, z) = M_coax(a, rho, z) / (2 pi rho)
// (M_coax, Maxwell's coaxial mutual inductance of coil/loop_mutual_maxwell.h,
// is 2 pi rho A_phi by Stokes' theorem), so with p(t) = c + b (u' cos t +
// v' sin t) the points of b in a's frame,
//   M = integral_0^{2 pi} M_coax(a, rho(t), z(t)) (p_x p_y' - p_y p_x') / (2 pi rho^2) dt,
// the single-integral form of Babic, Sirois, Akyel and Girardi, "Mutual
// inductance calculation between circular filaments arbitrarily positioned
// in space: alternative to Grover's formula", IEEE Trans. Magn. 46 (2010)
// 3591 (for parallel axes Grover's 1944 formula). The integrand is smooth
// and periodic, so the trapezoidal rule converges geometrically: it is
// doubled from 64 points until two rules agree within 1e-13 of the
// integral of |integrand|.
#pragma once

#include <vector>

#include "coil/coil_pose.h"
#include "coil/engine/chunk_runner.h"
#include "coil/engine/ring_sum.h"

namespace ulvo {

struct Vector3 {
  double x, y, z;
};

struct PlacedRing {
  double radius;
  Vector3 centre;
  Vector3 u, v, n;  // right-handed: u x v = n
};

// The frame of a coil in `pose` whose centre is at height centre_height on
// its own axis: ring() places its ring of `radius` at untilted `height`.
struct CoilFrame {
  Vector3 base;  // the coil's centre
  double centre_height;
  Vector3 u, v, n;

  PlacedRing ring(double radius, double height) const;
};
CoilFrame coil_frame(const CoilPose& pose, double centre_height);

// The mutual inductance of two filaments, in henries (mu0 = kMu0Exact).
// `closest` becomes the smallest distance from a sampled point of b to the
// wire of a; the rule stops as soon as it falls below `contact`, when the
// value is not used.
double placed_ring_mutual(const PlacedRing& a, const PlacedRing& b, double contact,
                          double& closest);

// A coil's rings in its frame, with their factors (weight times current).
struct PlacedSide {
  std::vector<PlacedRing> rings;
  std::vector<double> factor;
  int count() const { return static_cast<int>(rings.size()); }
};
PlacedSide placed_side(const RingSide& side, const CoilFrame& frame);

// The sums of every pair (one row per ring of `rows`, summed on the
// runner's threads in fixed chunks, so the same for any number of
// threads). `closest` becomes the smallest distance met between the wires'
// centre lines.
double placed_mutual_sum(const PlacedSide& first, const PlacedSide& second, double contact,
                         const ChunkRunner& runner, double& closest);
std::vector<double> placed_row_sums(const PlacedSide& rows, int begin, int end,
                                    const PlacedSide& against, double contact,
                                    const ChunkRunner& runner, double& closest);

}  // namespace ulvo
