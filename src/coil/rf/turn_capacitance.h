// The Maxwell capacitance matrix of a winding's turns, each turn an
// equipotential ring conductor in free space, the reference at infinity:
//   Q = C_m V,  C_m = eps0 B^T P^-1 B  (N x N, symmetric, positive definite),
// P the Nystrom matrix of the wires' surface ring charges (charge_kernel.h,
// N n x N n), B the N n x N matrix that gives each node its turn's
// potential (and sums a turn's node charges). Two forms: every block of P
// stored and factorised (any coaxial winding, dense_turn_capacitance), or a
// uniform solenoid's P as block Toeplitz, applied by FFT and solved by
// GMRES for every product (toeplitz_capacitance.h).
#pragma once

#include <memory>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/charge_kernel.h"
#include "coil/rings.h"

namespace ulvo {

class TurnCapacitance {
 public:
  virtual ~TurnCapacitance() = default;
  virtual int turns() const = 0;
  // charges = C_m potentials (coulombs for volts), N values each.
  virtual void apply(const double* potentials, double* charges) const = 0;
  // C_m, row-major, when it is stored; nullptr otherwise.
  virtual const double* dense() const { return nullptr; }
};

// The stored form is refused above this many surface charges in all (an
// LU factorisation of 4,096 unknowns takes seconds): 256 turns at 16
// nodes, 128 at 32, 64 at 64.
constexpr int kMaxDenseChargeUnknowns = 4096;

// Every block of P built (one target ring per chunk on the runner's
// threads), P factorised and C_m stored. Every ring is a whole ring
// conductor at its place, a part turn's too.
std::unique_ptr<TurnCapacitance> dense_turn_capacitance(const std::vector<CoilRing>& rings,
                                                        const ChargeKernel& kernel,
                                                        const ChunkRunner* runner);

}  // namespace ulvo
