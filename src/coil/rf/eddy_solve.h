// Resistance and inductance of a coaxial winding at any frequency from
// first principles: the eddy currents in every turn and the currents the
// neighbours' fields drive in it, solved together.
//
// MODEL. Each turn is a ring of round wire of radius rho about the circle
// (a_i, z_i) (the -exact placement, coil/rings.h); ring i stands for w_i
// turns (1, or the fraction of a part turn) and carries c_i times the
// coil's current. On each wire's surface circle the current is a single
// layer s at n nodes (a Nystrom discretisation); outside the wires the flux
// is the exact ring kernel (surface_kernel.h), each other ring counted w_j
// times and a ring on itself once (a part turn is shielded by its own eddy
// currents as a whole turn is; surface_operator.h); inside each wire the
// exact per-harmonic relation of a round conductor (wire_interior.h). Every node of ring i satisfies
//   2 pi r E + j w Psi = V_i,   E the field along the wire (s = Y E),
// and the current round ring i is c_i. The winding's impedance per unit
// current is Z = sum_i w_i c_i V_i: R(f) = Re Z, L(f) = Im Z / w. Its limits:
// - q = rho/delta -> 0 (DC): R -> the wire's DC resistance per ring,
//   sqrt(1 - (rho/a_i)^2) times the straight wire's (the interior taken
//   straight), L -> the DC current's inductance, internal part included;
// - q -> infinity (full skin effect): the field-free wires (a solve of its
//   own, full_skin()): the flux 2 pi r A_phi one constant on each wire's
//   surface, the loss R_s integral of s^2.
//
// SOLVERS. A uniform solenoid (rings of one radius at one pitch, each of
// weight 1, and perhaps a part turn's ring after them) is block Toeplitz in
// the turn index (toeplitz_surface.h) and is solved by GMRES with FFT
// products, each turn's own bordered block as preconditioner. Any other
// winding stores its matrix whole up to kMaxDenseSurfaceUnknowns nodes
// (dense_surface.h) and as a hierarchical matrix, far runs of turns in low
// rank, up to kMaxHierarchicalUnknowns (hierarchical_surface.h); it is
// solved directly up to kMaxDirectUnknowns and by the same GMRES above.
// Larger windings are refused.
//
// n, the nodes per wire, follows from the closest two turns (16 at two wire
// diameters or more apart, 32 at 1.25 or more, 64 closer;
// surface_quadrature.h), converged to 1e-7 or better in R and L.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/ring_solver_cache.h"
#include "coil/rings.h"

namespace ulvo {

// Whether this build has the solve (it needs Eigen 3).
bool eddy_solve_available();

// Direct (LU) solves up to this many unknowns, GMRES above: a complex LU
// of 400 unknowns takes about what ten GMRES products of 2,000 do.
constexpr int kMaxDirectUnknowns = 400;

struct EddyResult {
  // R / Rdc, Rdc = resistivity sum_i w_i 2 pi a_i / (pi rho^2) (the same
  // wire straight at DC).
  double resistance_factor;
  double inductance;  // henries
};

struct FullSkinResult {
  // Phi = R / R of the same wire straight, both at full skin effect:
  // sum_i w_i integral s_i^2 2 pi r rho dt / (sum_i w_i a_i / rho).
  double proximity_factor;
  double inductance;  // henries, of the field-free wires
};

class SurfaceKernel;
class SurfaceOperator;

struct EddySolveSettings {
  int nodes = 0;            // per wire; 0 chooses them from the closest turns
  bool toeplitz = true;     // false stores a uniform solenoid's matrix too
  int max_direct_unknowns = kMaxDirectUnknowns;  // of a stored matrix
  // false stores every block whole, up to 4 kMaxDenseSurfaceUnknowns nodes
  // (to check the low-rank blocks against).
  bool low_rank = true;
};

class EddySolver {
 public:
  // The rings as coil_rings places them (at least one), conductor the wire
  // radius in metres. The runner's threads build the matrix. Refuses
  // (fatal_error) rings closer than a wire diameter, rings the kernel cannot
  // take, and windings too large for the solvers above.
  EddySolver(const std::vector<CoilRing>& rings, double conductor,
             EddySolveSettings settings = {}, const ChunkRunner* runner = nullptr);
  ~EddySolver();
  EddySolver(const EddySolver&) = delete;
  EddySolver& operator=(const EddySolver&) = delete;

  int nodes() const { return nodes_; }
  bool block_toeplitz() const { return toeplitz_; }

  // At q = rho / delta >= 0 (the DC limit below q = 1e-3, where the rest is
  // of order q^4); remembered per q.
  EddyResult at_q(double q);
  // At f >= 0 hertz in a conductor of the given resistivity (ohm metres).
  EddyResult at_frequency(double frequency, double resistivity);
  // Remembered once solved.
  FullSkinResult full_skin();

  // The last solve's GMRES products (0 after a direct one).
  int last_iterations() const { return last_iterations_.load(); }

 private:
  struct Solution;
  Solution solve(double q) const;
  EddyResult dc_limit() const;

  std::vector<CoilRing> rings_;
  double rho_;
  int nodes_;
  int max_direct_unknowns_;
  bool toeplitz_;
  std::unique_ptr<SurfaceKernel> kernel_;
  std::unique_ptr<SurfaceOperator> operator_;
  std::mutex results_mutex_;
  std::map<double, EddyResult> results_;
  std::optional<FullSkinResult> full_skin_;
  std::atomic<int> last_iterations_ = 0;
};

// A few solvers remembered by geometry, so that a frequency sweep of one
// coil builds its matrix once.
class EddySolverCache : public RingSolverCache<EddySolver> {
 public:
  using RingSolverCache::RingSolverCache;
  std::shared_ptr<EddySolver> solver(const std::vector<CoilRing>& rings, double conductor) {
    return find_or_build(rings, conductor, [&] {
      return std::make_shared<EddySolver>(rings, conductor, EddySolveSettings{}, &runner());
    });
  }
};

}  // namespace ulvo
