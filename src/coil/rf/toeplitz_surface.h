// A uniform solenoid's surface operator: N rings of one radius at heights
// z_0 + i p, each of one whole turn, so the block of rings (i, j) depends on
// i - j alone (block Toeplitz). The 2N - 1 distinct blocks are embedded in
// a block circulant of length L >= 2N - 1 and y = G x is, for every pair of
// nodes (k, l), a convolution over the turn index done by FFT (Eigen's FFT):
//   y_k = IFFT( sum_l C_kl . FFT(x_l) ),  C_kl the spectrum of block (k, l),
// O(n^2 L + n L log L) per product instead of O(n^2 N^2), and n^2 L values
// to store (G. Strang, "A proposal for Toeplitz matrix calculations", 1986;
// R. H. Chan and M. K. Ng, SIAM Review 38, 1996).
//
// A part turn's ring after the row (at its own place) is coupled to every
// ring of the row by stored blocks: 2N + 1 more blocks.
#pragma once

#include <complex>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/surface_kernel.h"
#include "coil/rf/surface_operator.h"
#include "coil/rings.h"

namespace ulvo {

// The stored spectra are capped at this many complex values (512 MB): about
// 32,000 turns at 32 nodes, 8,000 at 64.
constexpr double kMaxToeplitzSpectrumValues = 33554432.0;

// The smallest length with no prime factor above 5 that is at least `at_least`.
int smooth_fft_length(int at_least);

class ToeplitzSurface : public SurfaceOperator {
 public:
  // The first `row` rings at one radius and pitch; at most one ring after
  // them, anywhere.
  ToeplitzSurface(const std::vector<CoilRing>& rings, int row, double pitch,
                  const SurfaceKernel& kernel, const ChunkRunner* runner);
  void apply(const std::complex<double>* x, std::complex<double>* y) const override;
  const double* own_block(int ring) const override {
    return ring < rings_ ? own_.data() : extra_own_.data();
  }

 private:
  void apply_row(const std::complex<double>* x, std::complex<double>* y) const;

  int rings_;                                    // N, in the row
  int nodes_;
  int length_;                                   // L
  std::vector<double> own_;                      // the block at distance 0
  std::vector<std::complex<double>> spectra_;    // (L/2 + 1) x n x n
  bool has_extra_ = false;
  std::vector<double> extra_own_;
  std::vector<double> extra_targets_;            // N blocks: the extra ring as target
  std::vector<double> extra_sources_;            // N blocks: as source, times its weight
};

}  // namespace ulvo
