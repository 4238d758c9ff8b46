// Self-capacitance and self-resonance of any coaxial winding from the
// network of its turns (turn_network.h): the turns' Maxwell capacitance
// matrix from surface ring charges (turn_capacitance.h), their ring
// inductance matrix (turn_inductance.h), the two-terminal resonance (both
// ends floating) and the grounded one (the start held at the potential at
// infinity, the end open, perhaps top-loaded), and for each the equivalent
// capacitance C_eq = 1 / ((2 pi f)^2 L_net).
//
// What the model leaves out: the potential along a turn (each turn is an
// equipotential ring), one lumped cell per turn, retardation (under 0.5%
// at coils much shorter than the wavelength), leads, a former, losses.
//
// A part turn (the last ring of -exact's placement, weight f) is the
// network's last cell: its inductance weighted by f as -exact weights it,
// its charge carried by a whole ring conductor at its place. A current that
// varies along the winding is refused: the network's currents are its own
// result, not the coil's prescribed ones.
//
// SOLVERS. A uniform solenoid (a part turn included): block-Toeplitz C_m
// products (toeplitz_capacitance.h) and Lanczos, up to kMaxNetworkTurns
// rings. Any other winding: C_m stored (up to kMaxDenseChargeUnknowns
// surface charges) and the dense eigenproblems. Nodes per wire from the closest
// two turns (charge_nodes_for_spacing).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/rf/ring_solver_cache.h"
#include "coil/rf/turn_capacitance.h"
#include "coil/rings.h"
#include "expr/evaluator.h"

namespace ulvo {

// Whether this build has the solve (it needs Eigen 3).
bool self_resonance_available();

// The block-Toeplitz form holds this many turns at most (the inductance
// matrix, stored, is 128 MB there).
constexpr int kMaxNetworkTurns = 4000;

// Nodes per wire for turns `spacing` apart (centre to centre) in wire of
// radius rho: 16 from 1.25 wire diameters apart, 32 from 1.1, 64 closer.
// Against 64 nodes, the resonances of 20 turns (a 50 mm, l 100 mm) at 16
// are 1e-9 off at two diameters, 2e-6 at 1.25 (6e-6 at 1.2, 1.7e-4 at
// 1.1), at 32 1.5e-7 off at 1.1 diameters (1.4e-5 at 1.05); many turns
// need fewer (the 1,000-turn secondary at 1.25: 16 nodes 3e-8 off).
int charge_nodes_for_spacing(double spacing, double rho);

struct SelfResonanceSettings {
  int nodes = 0;          // per wire; 0 chooses them from the closest turns
  bool toeplitz = true;   // false stores a uniform solenoid's C_m too
  double own_term = -2.0; // of the ring inductance (turn_inductance.h)
};

class SelfResonanceSolver {
 public:
  // The rings as coil_rings places them, conductor the wire radius in
  // metres; `name` begins its messages ("RESONANCE of C"). Refuses (fatal_error) fewer
  // than two rings, rings the kernel cannot take, rings closer than a wire
  // diameter, a current that varies along the winding and windings too
  // large for the solvers above.
  SelfResonanceSolver(const char* name, const std::vector<CoilRing>& rings, double conductor,
                      SelfResonanceSettings settings = {}, const ChunkRunner* runner = nullptr);
  // With the default settings, as the cache builds it.
  SelfResonanceSolver(const char* name, const std::vector<CoilRing>& rings, double conductor,
                      const ChunkRunner* runner)
      : SelfResonanceSolver(name, rings, conductor, SelfResonanceSettings{}, runner) {}
  ~SelfResonanceSolver();
  SelfResonanceSolver(const SelfResonanceSolver&) = delete;
  SelfResonanceSolver& operator=(const SelfResonanceSolver&) = delete;

  int nodes() const { return nodes_; }
  bool block_toeplitz() const { return toeplitz_; }
  double network_inductance() const { return network_inductance_; }

  // Hertz; remembered (per top load for the grounded mode).
  double two_terminal() const;
  double grounded(double top_load = 0.0) const;  // top_load in farads, >= 0
  // The two-terminal resonance by the root search (a stored C_m only),
  // the other way of the check.
  double two_terminal_root_search() const;

  // 1 / ((2 pi f)^2 L_net), farads: of the grounded mode with a top load,
  // the load included.
  double equivalent_capacitance(double frequency) const;

  const TurnCapacitance& capacitance() const { return *capacitance_; }

 private:
  std::vector<double> inductance_;
  double network_inductance_ = 0.0;
  [[maybe_unused]] int turns_ = 0;  // read only where Eigen is built in
  int nodes_ = 0;
  bool toeplitz_ = false;
  std::unique_ptr<TurnCapacitance> capacitance_;
  mutable std::mutex results_mutex_;
  mutable std::optional<double> two_terminal_;
  mutable std::map<double, double> grounded_;
};

// Which natural frequency: across the two terminals, both floating
// (RESONANCE, CAPACITANCE), or with the start grounded and a top load on
// the end (a resonant transformer's secondary).
enum class ResonanceMode { TWO_TERMINAL, GROUNDED };

// What a coil's self-resonance functions report.
struct SelfResonance {
  double frequency;           // hertz
  double capacitance;         // C_eq, farads (the top load included)
  double network_inductance;  // L_net, henries
};

// Solvers remembered by geometry, for the rows of a sweep.
using SelfResonanceCache = RingSolverCache<SelfResonanceSolver>;

// The coil in the current row (its rings as -exact places them), its
// solver from the cache; `function` names the asking function in messages.
// top_load in farads, of the grounded mode (0 for none): not a number,
// negative or infinite is refused.
SelfResonance coil_self_resonance(Evaluator& evaluator, const Coil& coil, const char* function,
                                  ResonanceMode mode, double top_load, SelfResonanceCache& cache);

}  // namespace ulvo
