// The frequency-independent part of a winding's surface-current solve:
// y = G x, G the flux / mu0 at every surface node per unit surface current
// density at every node (surface_kernel.h), each source ring's block
// multiplied by the turns it stands for. Two forms: every block stored
// (any winding), or a uniform solenoid's blocks by turn distance with
// FFT products (toeplitz_surface.h).
#pragma once

#include <complex>
#include <vector>

namespace ulvo {

class SurfaceOperator {
 public:
  virtual ~SurfaceOperator() = default;
  // x and y hold rings * nodes values, ring by ring.
  virtual void apply(const std::complex<double>* x, std::complex<double>* y) const = 0;
  // The n x n own block of ring i (row-major), weight included.
  virtual const double* own_block(int ring) const = 0;
  // The whole matrix, row-major, when it is stored; nullptr otherwise.
  virtual const double* dense() const { return nullptr; }
};

}  // namespace ulvo
