// The self sum of many rings of a winding whose radius and height are
// linear along it (a cone, a flat spiral), in fewer kernel calls than its
// N^2 / 2 pairs.
//
// The whole rings are cut into bands of consecutive rings. Pairs of rings
// in the same band or in bands up to kExactBands apart are summed ring by
// ring, as in the plain sum. For bands further apart the kernel is smooth
// (analytic) in both ring indices over each band, and the band's rings are
// replaced by the few nodes of a discrete Gauss rule for the band's n equal
// points (Gram's polynomials, whose recurrence is that of the discrete
// Chebyshev polynomials: Abramowitz and Stegun 22.2, Golub and Welsch 1969
// for nodes and weights), exact for polynomials of degree 2m - 1 in the
// ring index. The error falls like rho^(-2m), rho growing with the ratio
// of the bands' distance to their length, so each pair of bands takes the
// fewest nodes that hold it (nodes_for in banded_ring_sum.cpp): up to
// kMaxBandNodes for close bands, fewer farther away; a self sum at most
// kSelfBandNodes. A part turn's ring is summed exactly against all.
#pragma once

#include "coil/engine/chunk_runner.h"
#include "coil/engine/ring_sum.h"

namespace ulvo {

// Rings per band; the most nodes a band takes in the sums (its nearest far
// bands in a self sum take kSelfBandNodes); nodes per band of the ring
// fields.
constexpr int kBandRings = 48;
constexpr int kMaxBandNodes = 12;
constexpr int kSelfBandNodes = 6;
constexpr int kBandNodes = 4;

double banded_ring_self_sum(const RingSide& side, double conductor, const ChunkRunner& runner);

// About how many kernel calls the banded sum of `rings` rings makes.
double banded_kernel_calls(int rings);

// The mutual sum of two linear windings by the same bands: a band of one
// against a band of the other node by node where the rule of at most
// kMaxBandNodes nodes holds them, ring by ring where they are closer (their
// boxes less than about 0.6 of a band's size apart). Applies when
// both are linear and of at least two bands and the pairs are more than
// kBandedPairs.
constexpr double kBandedPairs = 4e6;
bool banded_mutual_applies(const RingSide& first, const RingSide& second);
double banded_ring_mutual_sum(const RingSide& first, const RingSide& second, double conductor,
                              const ChunkRunner& runner);
// The kernel calls of that sum; any number above kMaxBandPairCalls stands
// for "more than that".
constexpr double kMaxBandPairCalls = 1e10;
double banded_mutual_kernel_calls(const RingSide& first, const RingSide& second);

// The discrete Gauss rule for the points 0 .. n-1 with unit weights:
// `count` nodes (fractional positions in [0, n-1]) and weights summing to n.
// For n <= count, the points themselves with weight 1.
struct DiscreteGaussRule {
  std::vector<double> positions, weights;
};
DiscreteGaussRule discrete_gauss_rule(int points, int count);

}  // namespace ulvo
