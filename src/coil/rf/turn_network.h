// The natural frequencies of a winding's turns as a network (self-
// resonance of any coaxial winding).
//
// NETWORK. Nodes 0..N at the junctions of the turns; turn i (0-based)
// joins nodes i and i + 1 and carries the current I_i. A turn's potential
// is the mean of its two nodes (V = E v), its EMF is j w (L I)_i
// (turn_inductance.h), and each node carries half of the charge
// (C_m V, turn_capacitance.h) of each adjacent turn. With (D v)_i =
// v_{i+1} - v_i, the currents injected at the nodes are Y(w) v,
//   Y(w) = j w Ce + Gamma / (j w),  Ce = E^T C_m E,  Gamma = D^T L^-1 D
// (both symmetric positive semi-definite: Gamma vanishes on equal node
// potentials u, Ce on alternating ones c, E's checkerboard null vector).
// Natural frequencies solve Gamma v = w^2 Ce v.
//
// TWO-TERMINAL SELF-RESONANCE: both ends floating, the first natural
// frequency that a source across the terminals (t = e_0 - e_N) excites,
// i.e. the first zero of the terminal admittance 1/Z_t = 1 / (t^T Y^-1 t)
// (what an impedance analyser across the coil finds as its first parallel
// resonance; D. W. Knight, "The self-resonance and self-capacitance of
// solenoid coils", 2016, relates it to the conductor's half-wave
// resonance). The finite non-zero modes lie in W = {v : v . Gamma c = 0,
// v . Ce u = 0} (dimension N - 1), where the pair is symmetric definite.
// GROUNDED MODE: node 0 held at the potential at infinity, node N open,
// an optional top load C_top from node N to infinity added to Ce: the
// lowest eigenvalue of the reduced N x N symmetric-definite pair (the
// quarter-wave mode of a resonant transformer's secondary).
//
// THREE WAYS, which the tests hold against one another:
// - dense: the generalised symmetric-definite eigenproblem on W (two-
//   terminal) or of the reduced pair (grounded), Eigen's
//   GeneralizedSelfAdjointEigenSolver (Cholesky of the right-hand matrix
//   and the symmetric QR algorithm; needs C_m stored), posed as
//   Ce v = (1 / w^2) Gamma v: the wanted mode is then the pencil's largest
//   eigenvalue, which rounding leaves accurate (as Gamma v = w^2 Ce v,
//   with Ce factorised, the lowest one lost 1e-6 at 1,000 turns);
// - root search: the first sign change of Im(1/Z_t(f)) above a frequency
//   below it, bisected (the susceptance of a lossless one-port rises with
//   f, Foster's reactance theorem, from -infinity at f -> 0 to its first
//   zero at the first parallel resonance); needs C_m stored;
// - Lanczos: T = Gamma^+ Ce (kept in the charge-neutral subspace u . Ce v
//   = 0 for two terminals) is self-adjoint in the inner product of Gamma,
//   with eigenvalues 1 / w^2; the Krylov space of T from Gamma^+ t holds
//   exactly the modes the terminals excite, so its largest Ritz value is
//   the two-terminal resonance (from Gamma_g^-1 e_N likewise the grounded
//   one). Each step costs one product with C_m and one with L: the form a
//   block-Toeplitz C_m needs (C. Lanczos, 1950; B. N. Parlett, "The
//   Symmetric Eigenvalue Problem", 1980, with full reorthogonalisation).
#pragma once

#include <vector>

#include "coil/rf/turn_capacitance.h"

namespace ulvo {

struct TurnNetwork {
  const TurnCapacitance* capacitance;  // N turns
  const std::vector<double>* inductance;  // N x N, row-major, henries
  int turns;
};

// Natural frequencies in hertz. The dense and root-search ways need a
// stored C_m; every way needs two turns at least. top_load in farads (>= 0).
double two_terminal_dense(const TurnNetwork& network);
double grounded_dense(const TurnNetwork& network, double top_load);
// The first zero of Im(1/Z_t) above `below` hertz (a frequency below the
// two-terminal resonance, the grounded mode's for instance).
double two_terminal_root_search(const TurnNetwork& network, double below);
double two_terminal_lanczos(const TurnNetwork& network);
double grounded_lanczos(const TurnNetwork& network, double top_load);

}  // namespace ulvo
