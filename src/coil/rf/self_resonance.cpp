/*
 * Turns a winding's rings into resonant frequencies. The constructor chooses the block-Toeplitz or
 * the stored form, checks the size limits, picks the nodes per wire and builds the capacitance and
 * inductance matrices. two_terminal and grounded solve on those matrices when first asked and
 * remember the answers under a mutex. coil_self_resonance checks a coil, takes its solver from the
 * cache and derives the equivalent capacitance from the frequency. Without Eigen the class still
 * links, but its constructor refuses.
 */
#include "coil/rf/self_resonance.h"

#include <cmath>
#include <cstdio>

#include "coil/coil_checks.h"
#include "coil/rf/toeplitz_capacitance.h"
#include "coil/rf/turn_inductance.h"
#include "coil/rf/turn_network.h"
#include "model/constants.h"
#include "model/error.h"

namespace ulvo {

#ifdef ULVO_HAVE_EIGEN
namespace {

// Rings are a uniform solenoid's row when they share one radius and sit at
// one pitch to this fraction of it (-exact places them by their fraction
// along the winding, so the heights carry rounding).
constexpr double kEvenRowTolerance = 1e-9;

// How many rings from the first are whole turns of one radius at one pitch
// (all, or all but a part turn's last ring), or 0 when they are not.
int even_row_length(const std::vector<CoilRing>& rings) {
  const int count = static_cast<int>(rings.size());
  if (count < 2) return 0;
  // Ten rings whose last weighs 0.5 give a row of 9. Two rings with a part turn leave a row of
  // one, which has no pitch, so the answer is 0.
  const int row = rings[count - 1].weight == 1.0 ? count : count - 1;
  if (row < 2) return 0;
  const double pitch = rings[1].height - rings[0].height;
  if (pitch == 0.0) return 0;
  for (int i = 0; i < row; ++i) {
    if (rings[i].weight != 1.0 || rings[i].radius != rings[0].radius) return 0;
    // Measured from the first ring, not from the previous one, so that small pitch errors cannot
    // add up unnoticed along the row.
    double expected = rings[0].height + static_cast<double>(i) * pitch;
    if (std::abs(rings[i].height - expected) > kEvenRowTolerance * std::abs(pitch)) return 0;
  }
  return row;
}

double distance(const CoilRing& first, const CoilRing& second) {
  return std::hypot(first.radius - second.radius, first.height - second.height);
}

// Of a row, the pitch and the part turn's ring against the last whole one.
double closest_spacing(const std::vector<CoilRing>& rings, int row) {
  const int count = static_cast<int>(rings.size());
  if (row > 0) {
    double closest = std::abs(rings[1].height - rings[0].height);
    if (row < count) closest = std::min(closest, distance(rings[row], rings[row - 1]));
    return closest;
  }
  // Rings next to each other in the list need not be closest in space, so each pair is tried. The
  // constructor has limited the turns before it comes here.
  double closest = INFINITY;
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < i; ++j) closest = std::min(closest, distance(rings[i], rings[j]));
  return closest;
}

}  // namespace
#endif  // ULVO_HAVE_EIGEN

// In wire of 1 mm radius, turns 2.5 mm apart have the ratio 1.25 and get 16 nodes, 2.2 mm gives 32
// and 2.1 mm gives 64.
int charge_nodes_for_spacing(double spacing, double rho) {
  // The placement's rounding must not move a winding into the next class.
  double ratio = spacing / (2.0 * rho) * (1.0 + 1e-12);
  if (ratio >= 1.25) return 16;
  if (ratio >= 1.1) return 32;
  return 64;
}

#ifndef ULVO_HAVE_EIGEN

bool self_resonance_available() { return false; }

SelfResonanceSolver::SelfResonanceSolver(const char* name, const std::vector<CoilRing>&, double,
                                         SelfResonanceSettings, const ChunkRunner*) {
  fatal_error("%s: this build has no self-resonance solve (it needs Eigen 3)\n", name);
}
SelfResonanceSolver::~SelfResonanceSolver() = default;
double SelfResonanceSolver::two_terminal() const { return 0.0; }
double SelfResonanceSolver::grounded(double) const { return 0.0; }
double SelfResonanceSolver::two_terminal_root_search() const { return 0.0; }

#else

bool self_resonance_available() { return true; }

SelfResonanceSolver::SelfResonanceSolver(const char* name, const std::vector<CoilRing>& rings,
                                         double conductor, SelfResonanceSettings settings,
                                         const ChunkRunner* runner)
    : turns_(static_cast<int>(rings.size())) {
  if (turns_ < 2) fatal_error("%s: the self-resonance needs two turns at least\n", name);
  for (const CoilRing& ring : rings)
    if (ring.current != 1.0)
      fatal_error("%s: the self-resonance needs one current all along the winding "
                  "(its current depends on S)\n", name);
  const int row = even_row_length(rings);
  // A part turn does not rule out the Toeplitz form, since row then counts the whole turns before
  // it.
  toeplitz_ = row > 0 && settings.toeplitz;
  // The fewest nodes a wire gets: the stored form's limit in turns.
  const int most_dense_turns = kMaxDenseChargeUnknowns / 16;
  if (!toeplitz_ && turns_ > most_dense_turns)
    fatal_error("%s: too many turns for the self-resonance solve (at most %d, or %d for a "
                "uniform solenoid)\n", name, most_dense_turns, kMaxNetworkTurns);
  if (toeplitz_ && turns_ > kMaxNetworkTurns)
    fatal_error("%s: too many turns for the self-resonance solve (at most %d)\n", name,
                kMaxNetworkTurns);
  const double spacing = closest_spacing(rings, row);
  if (spacing < 2.0 * conductor)
    fatal_error("%s: the turns are closer than the wire diameter\n", name);
  nodes_ = settings.nodes > 0 ? settings.nodes : charge_nodes_for_spacing(spacing, conductor);
  // The earlier limit assumed 16 nodes per wire. Closer turns take 32 or 64, so the actual number
  // of charges is checked once the nodes are known.
  if (!toeplitz_ && turns_ * nodes_ > kMaxDenseChargeUnknowns)
    fatal_error("%s: too many turns for the self-resonance solve at their spacing (%d surface "
                "charges, at most %d)\n", name, turns_ * nodes_, kMaxDenseChargeUnknowns);
  if (toeplitz_ && !toeplitz_capacitance_fits(turns_, nodes_))
    fatal_error("%s: too many turns for the self-resonance solve at their spacing\n", name);

  ChargeKernel kernel(nodes_, conductor);
  if (toeplitz_) {
    capacitance_ = toeplitz_turn_capacitance(rings, row, rings[1].height - rings[0].height,
                                             kernel, runner);
  } else {
    capacitance_ = dense_turn_capacitance(rings, kernel, runner);
  }
  // The last argument is true only when the row takes in every ring; with a part turn row is
  // turns_ - 1, even where toeplitz_ holds.
  inductance_ = turn_inductance(rings, conductor, settings.own_term, row == turns_);
  // The qualifier is needed: inside the class the plain name finds the member function
  // network_inductance() instead.
  network_inductance_ = ulvo::network_inductance(inductance_, turns_);
}

SelfResonanceSolver::~SelfResonanceSolver() = default;

double SelfResonanceSolver::two_terminal() const {
  // Held through the solve, so that threads asking at the same time wait for one result instead of
  // each computing it.
  std::lock_guard<std::mutex> lock(results_mutex_);
  if (!two_terminal_) {
    TurnNetwork network{capacitance_.get(), &inductance_, turns_};
    two_terminal_ = toeplitz_ ? two_terminal_lanczos(network) : two_terminal_dense(network);
  }
  return *two_terminal_;
}

double SelfResonanceSolver::grounded(double top_load) const {
  std::lock_guard<std::mutex> lock(results_mutex_);
  // The key is the exact load. It must not be NaN, which a map cannot order and would match to
  // another load's entry; coil_self_resonance refuses it beforehand.
  auto found = grounded_.find(top_load);
  if (found != grounded_.end()) return found->second;
  TurnNetwork network{capacitance_.get(), &inductance_, turns_};
  double frequency =
      toeplitz_ ? grounded_lanczos(network, top_load) : grounded_dense(network, top_load);
  grounded_.emplace(top_load, frequency);
  return frequency;
}

// Solves afresh at each call and leaves the remembered results alone. The factor 0.99 sets the
// bound one percent under the grounded frequency.
double SelfResonanceSolver::two_terminal_root_search() const {
  TurnNetwork network{capacitance_.get(), &inductance_, turns_};
  // The grounded mode lies below the two-terminal one.
  return ulvo::two_terminal_root_search(network, 0.99 * grounded_dense(network, 0.0));
}

#endif  // ULVO_HAVE_EIGEN

double SelfResonanceSolver::equivalent_capacitance(double frequency) const {
  // For example, 1 MHz with 1 mH gives omega^2 = 3.95e13 and so about 25.3 pF.
  double omega = 2.0 * kPi * frequency;
  return 1.0 / (omega * omega * network_inductance_);
}

SelfResonance coil_self_resonance(Evaluator& evaluator, const Coil& coil, const char* function,
                                  ResonanceMode mode, double top_load, SelfResonanceCache& cache) {
  // NaN needs its own test because it passes the comparison with 0. Both modes check the load,
  // though only the grounded one uses it.
  if (std::isnan(top_load))
    fatal_error("%s of %s: the top load is not a number\n", function, coil.name);
  if (top_load < 0) fatal_error("%s of %s: the top load is negative\n", function, coil.name);
  if (std::isinf(top_load))
    fatal_error("%s of %s: the top load is infinite\n", function, coil.name);
  check_coil_values(evaluator, coil);
  std::vector<CoilRing> rings = coil_rings(evaluator, coil);
  double conductor = evaluator.evaluate_length(coil.conductor);
  check_rings(coil, rings, conductor);
  // The solver's refusals name the function and the coil: "RESONANCE of C: ...".
  char asked[2 * kNameCapacity + 8];
  std::snprintf(asked, sizeof asked, "%s of %s", function, coil.name);
  // The top load is not part of the cache's key, so a sweep over it reuses one solver and its
  // matrices. The shared pointer keeps the solver alive here even if the cache drops it meanwhile.
  std::shared_ptr<SelfResonanceSolver> solver = cache.solver(asked, rings, conductor);
  SelfResonance result;
  result.frequency =
      mode == ResonanceMode::TWO_TERMINAL ? solver->two_terminal() : solver->grounded(top_load);
  result.capacitance = solver->equivalent_capacitance(result.frequency);
  result.network_inductance = solver->network_inductance();
  return result;
}

}  // namespace ulvo
