// The turn network's self-resonance: the two-wire line against its exact
// capacitance, the published check values of the network model (computed
// independently by a prototype, at two node counts and by eigenproblem and
// root search), the three ways of the solve against one another, the top
// load's lumped limit and the refusals.
#include "coil/rf/self_resonance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "coil/engine/chunk_runner.h"
#include "coil/loop_mutual_maxwell.h"
#include "coil/rf/charge_kernel.h"
#include "coil/rf/turn_capacitance.h"
#include "coil/rf/turn_inductance.h"
#include "model/constants.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;
using test_support::ParsedInput;

std::vector<CoilRing> solenoid_rings(int turns, double radius, double length) {
  std::vector<CoilRing> rings;
  for (int k = 0; k < turns; ++k) {
    double fraction = (k + 0.5) / turns;
    rings.push_back({fraction, 1.0, radius, fraction * length, 1.0});
  }
  return rings;
}

std::vector<CoilRing> spiral_rings(int turns, double inner, double pitch) {
  std::vector<CoilRing> rings;
  for (int k = 0; k < turns; ++k)
    rings.push_back({(k + 0.5) / turns, 1.0, inner + (k + 0.5) * pitch, 0.0, 1.0});
  return rings;
}

double relative(double value, double expected) { return std::abs(value / expected - 1.0); }

TEST(SelfResonanceTest, RingsOfFiveMetresAreATwoWireLine) {
  if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
  // Wire 5 mm thick: the rings' curvature is then below 1e-6 (it falls as
  // the square of the wire's diameter over the radius).
  const double radius = 5.0, diameter = 0.005;
  struct Case {
    double ratio;  // s/d
    int nodes;
  };
  for (Case line : {Case{1.05, 64}, Case{1.25, 32}, Case{2.0, 32}}) {
    double ratio = line.ratio;
    double spacing = ratio * diameter;
    std::vector<CoilRing> rings{{0.25, 1.0, radius, 0.0, 1.0}, {0.75, 1.0, radius, spacing, 1.0}};
    ChargeKernel kernel(line.nodes, diameter / 2.0);
    std::unique_ptr<TurnCapacitance> capacitance = dense_turn_capacitance(rings, kernel, nullptr);
    const double* c = capacitance->dense();
    // Charges +Q and -Q: V1 = -V2, Q = (C11 - C12) V1 over V = 2 V1.
    double per_length = 0.5 * (c[0] - c[1]) / (2.0 * kPi * radius);
    double exact = kPi * kEpsilon0 / std::acosh(ratio);
    EXPECT_LT(relative(per_length, exact), 1e-6) << "s/d " << ratio << ": " << per_length;
  }
}

// A thin torus (one ring of radius a, wire radius rho) has the
// capacitance 4 pi^2 eps0 a / ln(8 a / rho) as rho / a -> 0 (Smythe, 1950,
// 5.11: the ring charge's potential at its own wire); what is left falls
// faster than (rho/a)^2 ln: 1.8e-6 at a/rho 1,000, 2.4e-8 at 10,000.
TEST(SelfResonanceTest, AThinTorusHasItsAsymptoticCapacitance) {
  if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
  struct Case {
    double radius_over_rho, tolerance;
  };
  for (Case torus : {Case{1e3, 3e-6}, Case{1e4, 5e-8}}) {
    std::vector<CoilRing> ring{{0.5, 1.0, 1.0, 0.0, 1.0}};
    ChargeKernel kernel(8, 1.0 / torus.radius_over_rho);
    std::unique_ptr<TurnCapacitance> capacitance = dense_turn_capacitance(ring, kernel, nullptr);
    double asymptote = 4.0 * kPi * kPi * kEpsilon0 / std::log(8.0 * torus.radius_over_rho);
    EXPECT_LT(relative(capacitance->dense()[0], asymptote), torus.tolerance)
        << torus.radius_over_rho;
  }
}

struct CheckCoil {
  const char* name;
  std::vector<CoilRing> rings;
  double rho;
  double inductance, two_terminal, grounded, two_terminal_c, grounded_c;  // H, Hz, F
  // The resonances' change with the own term -7/4 instead of -2, percent,
  // given to two digits.
  double own_term_two_terminal, own_term_grounded;
};

// The check values of the network model: a prototype's, at n 16 and 32 and
// by eigenproblem and root search, agreeing to 1e-9.
TEST(SelfResonanceTest, CheckValuesOfTheNetworkModel) {
  if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
  std::vector<CheckCoil> coils{
      {"solenoid", solenoid_rings(40, 0.05, 0.1), 0.625e-3, 107.628124e-6, 9.9047378e6,
       7.6218379e6, 2.39899e-12, 4.05131e-12, -0.29, -0.29},
      {"spiral", spiral_rings(10, 0.08, 0.012), 3e-3, 30.615371e-6, 11.0274523e6, 8.1747804e6,
       6.80378e-12, 12.38080e-12, -0.75, -0.72},
  };
  for (const CheckCoil& coil : coils) {
    SelfResonanceSolver solver(coil.name, coil.rings, coil.rho);
    double two_terminal = solver.two_terminal(), grounded = solver.grounded();
    // L_net is given to 8 digits, the frequencies to 8, the capacitances to 6.
    EXPECT_LT(relative(solver.network_inductance(), coil.inductance), 2e-8)
        << coil.name << " " << solver.network_inductance();
    EXPECT_LT(relative(two_terminal, coil.two_terminal), 1e-7) << coil.name << " " << two_terminal;
    EXPECT_LT(relative(grounded, coil.grounded), 1e-7) << coil.name << " " << grounded;
    EXPECT_LT(relative(solver.equivalent_capacitance(two_terminal), coil.two_terminal_c), 1e-5)
        << coil.name << " " << solver.equivalent_capacitance(two_terminal);
    EXPECT_LT(relative(solver.equivalent_capacitance(grounded), coil.grounded_c), 1e-5)
        << coil.name << " " << solver.equivalent_capacitance(grounded);

    SelfResonanceSettings uniform;
    uniform.own_term = kUniformCurrentOwnTerm;
    SelfResonanceSolver sensitivity(coil.name, coil.rings, coil.rho, uniform);
    EXPECT_NEAR(100.0 * (sensitivity.two_terminal() / two_terminal - 1.0),
                coil.own_term_two_terminal, 0.005) << coil.name;
    EXPECT_NEAR(100.0 * (sensitivity.grounded() / grounded - 1.0), coil.own_term_grounded, 0.005)
        << coil.name;
  }
}

// Dense eigenproblem, root search of Im(1/Z_t) and Lanczos on the
// block-Toeplitz products: one network, three ways.
// The 40-turn solenoid of the check values, C_m stored and block Toeplitz.
class FortyTurns : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
    std::vector<CoilRing> rings = solenoid_rings(40, 0.05, 0.1);
    SelfResonanceSettings stored;
    stored.toeplitz = false;
    dense = std::make_unique<SelfResonanceSolver>("dense", rings, 0.625e-3, stored);
    toeplitz = std::make_unique<SelfResonanceSolver>("toeplitz", rings, 0.625e-3);
  }
  std::unique_ptr<SelfResonanceSolver> dense, toeplitz;
};

TEST_F(FortyTurns, EigenproblemRootSearchAndLanczosAgree) {
  ASSERT_FALSE(dense->block_toeplitz());
  ASSERT_TRUE(toeplitz->block_toeplitz());
  double eigen = dense->two_terminal();
  EXPECT_LT(relative(dense->two_terminal_root_search(), eigen), 1e-10);
  EXPECT_LT(relative(toeplitz->two_terminal(), eigen), 1e-10);
  EXPECT_LT(relative(toeplitz->grounded(), dense->grounded()), 1e-10);
  EXPECT_LT(relative(toeplitz->grounded(5e-12), dense->grounded(5e-12)), 1e-10);

  SelfResonanceSolver spiral("spiral", spiral_rings(10, 0.08, 0.012), 3e-3);
  EXPECT_LT(relative(spiral.two_terminal_root_search(), spiral.two_terminal()), 1e-10);
}

// The prototype's series of solenoids D 100 mm, pitch 2 mm, wire 1 mm
// (p/d 2) from l/D 0.1 to 20, at 16 nodes per wire (8 above 200 turns), as
// it printed them: L uH, two-terminal MHz and C_eq pF, grounded MHz and
// C_eq pF, each to its last digit.
TEST(SelfResonanceTest, SolenoidsFromShortToLong) {
  if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
  struct Row {
    double length_over_diameter;
    int turns;
    double inductance, two_terminal, two_terminal_c, grounded, grounded_c;
  };
  const Row rows[] = {
      {0.1, 5, 4.912, 47.2910, 2.3057, 40.3008, 3.1749},
      {0.2, 10, 15.543, 26.1468, 2.3838, 21.9116, 3.3943},
      {0.5, 25, 64.174, 12.8659, 2.3845, 10.3582, 3.6788},
      {1, 50, 168.497, 7.9295, 2.3909, 6.0984, 4.0422},
      {2, 100, 400.951, 5.0383, 2.4887, 3.6506, 4.7406},
      {4, 200, 884.273, 3.1918, 2.8118, 2.1676, 6.0967},
      {7, 350, 1616.980, 2.1653, 3.3412, 1.4008, 7.9828},
      {10, 500, 2351.630, 1.6712, 3.8567, 1.0520, 9.7333},
      {20, 1000, 4803.304, 0.9845, 5.4409, 0.5928, 15.0050},
  };
  ChunkRunner runner(2);
  for (const Row& row : rows) {
    SelfResonanceSettings settings;
    settings.nodes = row.turns > 200 ? 8 : 16;
    std::vector<CoilRing> rings = solenoid_rings(row.turns, 0.05, 0.1 * row.length_over_diameter);
    SelfResonanceSolver solver("series", rings, 0.5e-3, settings, &runner);
    double two_terminal = solver.two_terminal(), grounded = solver.grounded();
    EXPECT_NEAR(solver.network_inductance() * 1e6, row.inductance, 0.0005) << row.turns;
    EXPECT_NEAR(two_terminal * 1e-6, row.two_terminal, 0.00005) << row.turns;
    EXPECT_NEAR(solver.equivalent_capacitance(two_terminal) * 1e12, row.two_terminal_c, 0.00005)
        << row.turns;
    EXPECT_NEAR(grounded * 1e-6, row.grounded, 0.00005) << row.turns;
    EXPECT_NEAR(solver.equivalent_capacitance(grounded) * 1e12, row.grounded_c, 0.00005)
        << row.turns;
  }
}

// A uniform solenoid with a part turn: the row block Toeplitz and the part
// turn's ring coupled by stored blocks, against every block stored.
TEST(SelfResonanceTest, APartTurnKeepsTheBlockToeplitzForm) {
  if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
  ParsedInput input("PART { radius 50 mm height1 0 height2 100 mm turns 40.5 conductor 0.625 mm }\n");
  std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("PART"));
  ASSERT_EQ(rings.size(), 41u);
  SelfResonanceSettings stored;
  stored.toeplitz = false;
  SelfResonanceSolver dense("dense", rings, 0.625e-3, stored);
  SelfResonanceSolver toeplitz("toeplitz", rings, 0.625e-3);
  ASSERT_TRUE(toeplitz.block_toeplitz());
  EXPECT_LT(relative(toeplitz.network_inductance(), dense.network_inductance()), 1e-14);
  EXPECT_LT(relative(toeplitz.two_terminal(), dense.two_terminal()), 1e-10);
  EXPECT_LT(relative(toeplitz.grounded(2e-12), dense.grounded(2e-12)), 1e-10);
}

// The secondary of a resonant transformer: the check values are the
// prototype's at 8 nodes per wire, held to 2e-3; at 12 nodes it gave
// 0.684501 and 0.455647 MHz, C_eq 2.98618 and 6.73918 pF (6 digits, 9e-6
// and 3e-6 from its values at 8), which 16 nodes here (3e-8 from 32) meet.
TEST(SelfResonanceTest, ThousandTurnSecondary) {
  if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
  SelfResonanceSettings settings;
  settings.nodes = 16;
  SelfResonanceSolver solver("secondary", solenoid_rings(1000, 0.05, 0.5), 0.2e-3, settings);
  double two_terminal = solver.two_terminal(), grounded = solver.grounded();
  EXPECT_LT(relative(two_terminal, 0.6845069e6), 2e-3) << two_terminal;
  EXPECT_LT(relative(grounded, 0.4556485e6), 2e-3) << grounded;
  EXPECT_LT(relative(two_terminal, 0.684501e6), 2e-6) << two_terminal;
  EXPECT_LT(relative(grounded, 0.455647e6), 2e-6) << grounded;
  EXPECT_LT(relative(solver.equivalent_capacitance(two_terminal), 2.98618e-12), 5e-6);
  EXPECT_LT(relative(solver.equivalent_capacitance(grounded), 6.73918e-12), 5e-6);
}

// A large top load takes the grounded mode to the lumped circuit: its
// C_eq tends to C_top plus the winding's low-frequency self-capacitance
// (2 W_e / V^2 with equal turn currents), 3.93536 pF for the 40-turn
// solenoid in the prototype (to 6 digits); at C_top = 0.1 uF what is left
// of the approach is about 1e-6.
// The chunks of every parallel loop are fixed, so the threads change no bit.
TEST_F(FortyTurns, TheSameOnAnyNumberOfThreads) {
  ChunkRunner runner(3);
  SelfResonanceSolver threaded("threaded", solenoid_rings(40, 0.05, 0.1), 0.625e-3, &runner);
  EXPECT_EQ(threaded.two_terminal(), toeplitz->two_terminal());
  EXPECT_EQ(threaded.grounded(3e-12), toeplitz->grounded(3e-12));
}

TEST_F(FortyTurns, ALargeTopLoadLeavesTheLowFrequencyCapacitance) {
  const double top = 1e-7;
  for (const SelfResonanceSolver* solver : {dense.get(), toeplitz.get()}) {
    double left = solver->equivalent_capacitance(solver->grounded(top)) - top;
    EXPECT_LT(relative(left, 3.93536e-12), 1e-5) << left;
  }
}

// The coil as the language describes it: -exact's rings, the same values.
// A part turn is the network's last cell, weighted as -exact weights it:
// with the own term -7/4, L_net of a spiral of 10.5 turns is -exact's SELF
// (its ring sum).
TEST(SelfResonanceTest, CoilsAsTheLanguageDescribesThem) {
  if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
  ParsedInput input(
      "SOL { radius 50 mm height1 0 height2 100 mm turns 40 conductor 0.625 mm }\n"
      "PART { radius1 80 mm radius2 206 mm height 0 turns 10.5 conductor 3 mm }\n");
  SelfResonanceCache cache(ChunkRunner(2));
  const Coil& sol = input.coil("SOL");
  SelfResonance two_terminal = coil_self_resonance(input.evaluator, sol, "RESONANCE",
                                                   ResonanceMode::TWO_TERMINAL, 0.0, cache);
  SelfResonance grounded = coil_self_resonance(input.evaluator, sol, "GROUNDEDRESONANCE",
                                               ResonanceMode::GROUNDED, 0.0, cache);
  EXPECT_LT(relative(two_terminal.network_inductance, 107.628124e-6), 2e-8);
  EXPECT_LT(relative(two_terminal.frequency, 9.9047378e6), 1e-7);
  EXPECT_LT(relative(two_terminal.capacitance, 2.39899e-12), 1e-5);
  EXPECT_LT(relative(grounded.frequency, 7.6218379e6), 1e-7);
  EXPECT_LT(relative(grounded.capacitance, 4.05131e-12), 1e-5);
  // The next row's coil of the same winding is the same solver, remembered.
  std::vector<CoilRing> solenoid_rings = coil_rings(input.evaluator, input.coil("SOL"));
  EXPECT_EQ(cache.solver("SOL", solenoid_rings, 0.625e-3),
            cache.solver("SOL", solenoid_rings, 0.625e-3));
  SelfResonance loaded = coil_self_resonance(input.evaluator, sol, "GROUNDEDRESONANCE",
                                             ResonanceMode::GROUNDED, 5e-12, cache);
  EXPECT_LT(loaded.frequency, grounded.frequency);
  EXPECT_EQ(loaded.network_inductance, grounded.network_inductance);

  const Coil& part = input.coil("PART");
  std::vector<CoilRing> rings = coil_rings(input.evaluator, part);
  ASSERT_EQ(rings.size(), 11u);
  SelfResonanceSettings settings;
  settings.own_term = kUniformCurrentOwnTerm;
  SelfResonanceSolver solver("PART", rings, 3e-3, settings);
  // The network's inductance is the rings' sum pair by pair, each ring
  // weighted by the turns it stands for and its own term that of a ring of
  // round wire, mu0 a (ln(8a/rho) - 7/4).
  double ring_sum = 0.0;
  for (const CoilRing& a : rings)
    for (const CoilRing& b : rings)
      ring_sum += a.weight * a.current * b.weight * b.current *
                  (&a == &b ? ring_self_exact(a.radius, 3e-3)
                            : loop_mutual_maxwell(a.radius, b.radius, a.height - b.height));
  EXPECT_LT(relative(solver.network_inductance(), ring_sum), 1e-12);
  double part_two_terminal = solver.two_terminal();
  EXPECT_LT(relative(solver.two_terminal_root_search(), part_two_terminal), 1e-10);
  EXPECT_LT(solver.grounded(), part_two_terminal);
}

TEST(SelfResonanceTest, Refusals) {
  if (!self_resonance_available()) GTEST_SKIP() << "built without Eigen";
  ParsedInput input(
      "TIGHT { radius 25mm height1 0 height2 10mm turns 20 conductor 0.3mm }\n"
      "ONE { radius 25mm height 0 turns 1 conductor 0.3mm }\n"
      "VARIED { radius 25mm height1 0 height2 50mm turns 20 conductor 0.3mm current 2 - S }\n"
      "OK { radius 25mm height1 0 height2 50mm turns 20 conductor 0.3mm }\n"
      "SPIRAL { radius1 20mm radius2 200mm height 0 turns 300 conductor 0.1mm }\n"
      "LONG { radius 25mm height1 0 height2 5 turns 5000 conductor 0.3mm }\n");
  SelfResonanceCache cache;
  auto refusal = [&](const char* coil, double top_load) {
    return error_message([&] {
      coil_self_resonance(input.evaluator, input.coil(coil), "GROUNDEDRESONANCE",
                          ResonanceMode::GROUNDED, top_load, cache);
    });
  };
  // p = 0.5 mm < d = 0.6 mm.
  EXPECT_EQ(refusal("TIGHT", 0),
            "GROUNDEDRESONANCE of TIGHT: the turns are closer than the wire diameter\n");
  EXPECT_EQ(refusal("ONE", 0),
            "GROUNDEDRESONANCE of ONE: the self-resonance needs two turns at least\n");
  EXPECT_EQ(refusal("VARIED", 0),
            "GROUNDEDRESONANCE of VARIED: the self-resonance needs one current all along the "
            "winding (its current depends on S)\n");
  EXPECT_EQ(refusal("SPIRAL", 0),
            "GROUNDEDRESONANCE of SPIRAL: too many turns for the self-resonance solve (at most "
            "256, or 4000 for a uniform solenoid)\n");
  EXPECT_EQ(refusal("LONG", 0),
            "GROUNDEDRESONANCE of LONG: too many turns for the self-resonance solve (at most "
            "4000)\n");
  EXPECT_EQ(refusal("OK", -1e-12), "GROUNDEDRESONANCE of OK: the top load is negative\n");
  EXPECT_EQ(refusal("OK", NAN), "GROUNDEDRESONANCE of OK: the top load is not a number\n");
  EXPECT_EQ(refusal("OK", INFINITY), "GROUNDEDRESONANCE of OK: the top load is infinite\n");
  EXPECT_EQ(refusal("OK", 1e-12), "no error");
}

}  // namespace
}  // namespace ulvo
