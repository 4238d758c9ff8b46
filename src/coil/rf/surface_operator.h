// The frequency-independent part of a winding's surface-current solve:
// y = G x, G the flux / mu0 at every surface node per unit surface current
// density at every node (surface_kernel.h). A ring that stands for w turns
// (a part turn's, w < 1) acts on every other ring w times, as in the
// accurate inductance, but on itself as a whole turn: its own surface is
// shielded by its eddy currents as a whole turn's would be, while its loss
// and its flux linkage count w times (eddy_solve.h). Three forms:
// every block stored (dense_surface.h), far blocks in low rank
// (hierarchical_surface.h), a uniform solenoid's blocks by turn distance
// with FFT products (toeplitz_surface.h).
#pragma once

#include <complex>
#include <vector>

namespace ulvo {

class SurfaceOperator {
 public:
  virtual ~SurfaceOperator() = default;
  // x and y hold rings * nodes values, ring by ring.
  virtual void apply(const std::complex<double>* x, std::complex<double>* y) const = 0;
  // The n x n own block of ring i (row-major).
  virtual const double* own_block(int ring) const = 0;
  // The whole matrix, row-major, when it is stored; nullptr otherwise.
  virtual const double* dense() const { return nullptr; }
};

}  // namespace ulvo
