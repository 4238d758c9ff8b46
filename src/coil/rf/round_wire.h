// How much more a straight round wire loses at a frequency than with the
// same direct current: by the current crowding into its skin, and by the
// eddy currents a transverse field from neighbouring turns drives in it.
#pragma once

namespace ulvo {

// The two loss factors of a round wire of radius rho at q = rho / delta,
// delta the skin depth:
//   skin: the wire's resistance over its DC resistance, F(q) = Re(T/2);
//   proximity: G(q) = q^2 (-Im[1/T]), so that a transverse field of h A/m
//     per ampere of the wire's current adds 8 pi^2 rho^2 h^2 G(q) to F(q).
// T = w J0(w) / J1(w) with w = (1 - j) q is the exact impedance of the
// round wire (Z / R_dc = T/2; S. Ramo, J. Whinnery and T. Van Duzer,
// "Fields and Waves in Communication Electronics", 1965; the eddy loss in
// a transverse field follows from the same solution, J. Lammeraner and
// M. Stafl, "Eddy Currents", 1966).
// F(0) = 1 and G(0) = 0 exactly; F -> 1 + q^4/48, G -> q^4/8 at low and
// F -> q/2 + 1/4, G -> q/2 - 1/4 at high frequency. q must be >= 0 and
// finite.
struct RoundWireFactors {
  double skin;
  double proximity;
};
RoundWireFactors round_wire_factors(double q);

// The internal inductance of the same straight wire at q over its DC value
// mu0 l / (8 pi) (l the wire's length), from the same impedance: the
// internal reactance is R_dc Im(T)/2, so L_int(q) / L_int(0) = 2 Im(T) / q^2
// (Ramo, Whinnery and Van Duzer as above; S. A. Schelkunoff, "The
// electromagnetic theory of coaxial transmission lines and cylindrical
// shields", Bell System Technical Journal 13, 1934). 1 at q = 0, falling as
// 1 - q^4/96 at low and as 2/q - 3/(8 q^3) at high frequency, where the
// current keeps to a skin of depth delta. q must be >= 0 and finite.
double internal_inductance_factor(double q);

// The skin depth in metres, sqrt(resistivity / (pi f mu0)), mu0 the
// accurate magnetic constant; finite and positive for every finite f > 0
// and resistivity > 0.
double skin_depth(double resistivity, double frequency);

}  // namespace ulvo
