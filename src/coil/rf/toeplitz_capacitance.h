// C_m of a uniform solenoid's whole turns without storing P: N rings of one
// radius at heights z_0 + i p, so the block (i, j) of P depends on i - j
// alone (block Toeplitz). The 2N - 1 distinct blocks are embedded in a
// block circulant of length L >= 2N - 1 and P x is, for every pair of nodes
// (k, l), a convolution over the turn index done by real FFTs (G. Strang,
// "A proposal for Toeplitz matrix calculations", 1986; R. H. Chan and
// M. K. Ng, SIAM Review 38, 1996): O(n^2 L + n L log L) per product.
// Each C_m V is one solve P x = B V by GMRES (real_gmres.h) to a relative
// residual of 1e-11, preconditioned in two levels (additive Schwarz with a
// coarse space; A. Toselli and O. Widlund, "Domain Decomposition Methods",
// 2005, 2.3): each turn's own block inverted, plus a solve of the turns'
// total charges on Z^T P Z (Z = B, an N x N symmetric Toeplitz matrix)
// approximated by its optimal circulant, c_k = ((N - k) t_k + k t_{N-k}) / N,
// and so done by FFT (T. F. Chan, SIAM J. Sci. Stat. Comput. 9, 1988); with
// a part turn, whose row breaks the Toeplitz form, by LU instead. The
// coarse level keeps the iterations near 50-75 at 1,000 and 2,000 turns
// (145 with the own blocks alone).
#pragma once

#include <memory>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/charge_kernel.h"
#include "coil/rf/turn_capacitance.h"
#include "coil/rings.h"

namespace ulvo {

// The stored spectra are capped at this many complex values (128 MB),
// for instance 4,000 turns at 32 nodes, 2,000 at 64 (the blocks, built
// once, take as much again).
constexpr double kMaxChargeSpectrumValues = 8388608.0;

// Whether `turns` rings at `nodes` per wire fit under that cap.
bool toeplitz_capacitance_fits(int turns, int nodes);

// The first `row` rings of one radius at heights z_0 + i pitch (pitch !=
// 0); at most one ring after them, of any place (a part turn's, a whole
// ring conductor), coupled to every ring of the row by stored blocks.
std::unique_ptr<TurnCapacitance> toeplitz_turn_capacitance(const std::vector<CoilRing>& rings,
                                                           int row, double pitch,
                                                           const ChargeKernel& kernel,
                                                           const ChunkRunner* runner);

}  // namespace ulvo
