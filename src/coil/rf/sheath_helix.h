// The self-resonant frequency of a single-layer solenoid, from the wave
// that travels along it.
#pragma once

namespace ulvo {

// The sheath-helix model (S. A. Schelkunoff, "Electromagnetic Waves",
// 1943, after Ollendorff; D. W. Knight, "The self-resonance and
// self-capacitance of solenoid coils", 2016, section 1): the winding is a
// cylindrical sheath of radius a that conducts only along the helix, at the
// pitch angle psi, tan(psi) = p / (2 pi a). A wave of free-space number
// k0 = 2 pi f / c travels along it with radial number tau solving
//   tau^2 tan^2(psi) = k0^2 I1(tau a) K1(tau a) / (I0(tau a) K0(tau a))
// and axial number beta = sqrt(k0^2 + tau^2); the coil resonates first
// where a quarter of the guided wavelength fits the winding: beta l = pi/2.
// Returns that frequency in hertz for radius a, winding length l and
// pitch p, all in metres and > 0.
double sheath_helix_resonance(double radius, double length, double pitch);

}  // namespace ulvo
