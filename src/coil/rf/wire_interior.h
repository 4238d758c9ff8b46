// The inside of a round wire seen from its surface, per harmonic m of the
// angle round the wire (the wire taken straight inside: its curvature
// rho/a is dropped there only, an error of about (rho/a)^2/4).
//
// A single layer of density s on the wire's circle, of the same outside
// field as the true current, relates to the surface field E along the wire
// harmonic by harmonic (the cylinder-function solution inside a round
// conductor of S. Butterworth, "Effective resistance of inductance coils at
// radio frequency", Experimental Wireless, 1926; per harmonic as in
// G. S. Smith, "Proximity effect in systems of parallel conductors",
// J. Appl. Phys. 43, 1972):
//   s_m = Y_m E_m,  Y_m = (kappa J_m'(kappa rho)/J_m(kappa rho) - |m|/rho) / (j w mu0),
//   kappa = (1 - j)/delta,
// the |m|/rho term removing the layer's own harmonic continuation inside.
// With z = kappa rho = (1 - j) q and R_m = J_{m+1}(z)/J_m(z) (bessel_ratio.h),
// kappa rho J_m'/J_m = |m| - z R_m, so the surface impedance per j w mu0 is
//   1 / (j w mu0 Y_m) = rho zeta_m,  zeta_m = -1 / (z R_m).
// As q -> 0, 1/Y_m -> (2(|m| + 1)/(sigma rho)) (1 + j w mu0 sigma rho^2 /
// (4 (|m| + 1)(|m| + 2))): the DC resistance per harmonic and, from its
// first order in w, the internal inductance mu0 rho / (2(|m| + 2)) per
// harmonic (m = 0 gives mu0 / (8 pi) per metre of a straight wire).
#pragma once

#include <complex>
#include <vector>

namespace ulvo {

// zeta_0 .. zeta_{n/2} at q > 0.
std::vector<std::complex<double>> interior_impedance_harmonics(double q, int nodes);

// The circulant that a harmonic table h_0 .. h_{n/2} (h_{-m} = h_m) stands
// for on n nodes: c_d = (1/n) [h_0 + 2 sum_{m=1}^{n/2-1} h_m cos(2 pi m d/n)
// + h_{n/2} (-1)^d], d = 0 .. n-1.
template <typename Value>
std::vector<Value> circulant_from_harmonics(const std::vector<Value>& harmonics, int nodes);

}  // namespace ulvo
