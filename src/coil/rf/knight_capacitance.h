// The self-capacitance of a single-layer solenoid: the capacitance that,
// across the coil's ends, accounts for its first (half-wave) resonance.
#pragma once

namespace ulvo {

// D. W. Knight, "The self-resonance and self-capacitance of solenoid
// coils: applicable theory, models and calculation methods", 2016, eq. 5.8
// (Medhurst's formula given its proper dependence on the dielectric inside
// the winding and on the pitch angle):
//   C = (4 eps0 l / pi) (1 + k_c (1 + eps_i) / 2) / cos^2(psi),
//   k_c = 0.717439 (D/l) + 0.933048 (D/l)^1.5 + 0.106 (D/l)^2,
//   tan(psi) = p / (pi D),
// in farads, with l the winding length, D its diameter, p the pitch and
// eps_i the relative permittivity of the core (1 for air, outside air).
double knight_capacitance(double length, double diameter, double pitch,
                          double core_permittivity = 1.0);

}  // namespace ulvo
