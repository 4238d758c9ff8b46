// The surface-current solve of coaxial windings against values worked out
// two other ways (a Nystrom prototype at 128 nodes and a strip method with
// geometric-mean distances and Richardson extrapolation; a volume
// discretisation at finite frequency), and against closed forms: the
// two-wire line, the straight wire's skin effect, the DC torus.
#include "coil/rf/eddy_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coil/loop_mutual_maxwell.h"
#include "coil/rf/round_wire.h"
#include "model/constants.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;

// Rings at S = (k + 1/2)/N of a winding from (r1, z1) to (r2, z2).
std::vector<CoilRing> winding(int turns, double r1, double r2, double z1, double z2) {
  std::vector<CoilRing> rings;
  for (int k = 0; k < turns; ++k) {
    double s = (k + 0.5) / turns;
    rings.push_back(CoilRing{s, 1.0, r1 + s * (r2 - r1), z1 + s * (z2 - z1), 1.0});
  }
  return rings;
}

// The flat spiral of the check values: ring radii 20 mm + (k + 1/2) 2 mm.
std::vector<CoilRing> spiral(int turns) { return winding(turns, 0.02, 0.02 + 0.002 * turns, 0, 0); }

#define SKIP_WITHOUT_SOLVE() \
  if (!eddy_solve_available()) GTEST_SKIP() << "built without Eigen: no eddy-current solve"

// The check values to 8 digits are held to 1e-6 (the prototype's Nystrom at
// 64 and 128 nodes agree to 1e-7, its strips to 1e-5); those given to 6
// digits to half a unit of their last.
TEST(EddySolve, FullSkinProximityFactorsMeetTheCheckValues) {
  SKIP_WITHOUT_SOLVE();
  const double c45 = std::sqrt(0.5);  // cones at 45 degrees, slant pitch 2 mm from 20 mm
  struct Case {
    const char* name;
    std::vector<CoilRing> rings;
    double rho, phi, tolerance;
  };
  const Case cases[] = {
      {"solenoid 40 turns, l/D 1, p/d 2", winding(40, 0.05, 0.05, 0, 0.1), 0.000625, 1.6439942,
       1e-6 * 1.6439942},
      {"solenoid 40 turns, l/D 0.2, p/d 1.25", winding(40, 0.05, 0.05, 0, 0.02), 0.0002, 4.1178749,
       1e-6 * 4.1178749},
      {"solenoid 10 turns, l/D 1, p/d 1.05", winding(10, 0.05, 0.05, 0, 0.1), 0.01 / 2.1,
       3.7853135, 1e-6 * 3.7853135},
      {"flat spiral 10 turns, p/d 1.25", spiral(10), 0.0008, 3.9490544, 1e-6 * 3.9490544},
      {"solenoid 10 turns, l/D 4, p/d 1.25", winding(10, 0.05, 0.05, 0, 0.4), 0.016, 1.88957, 5e-6},
      {"flat spiral 40 turns, p/d 2", spiral(40), 0.0005, 2.28111, 5e-6},
      {"cone 10 turns, p/d 2", winding(10, 0.02, 0.02 + 0.02 * c45, 0, 0.02 * c45), 0.0005,
       1.57390, 5e-6},
      {"cone 40 turns, p/d 1.25", winding(40, 0.02, 0.02 + 0.08 * c45, 0, 0.08 * c45), 0.0008,
       6.89099, 5e-6},
  };
  for (const Case& c : cases) {
    EddySolver solver(c.rings, c.rho);
    EXPECT_NEAR(solver.full_skin().proximity_factor, c.phi, c.tolerance) << c.name;
  }
}

// The field-free solve is the limit no finite frequency reaches: at q = 1e4
// R / (Rdc F(q)) is still 4e-5 to 2e-4 below Phi (the prototype: 1.643924
// against 1.643994, 3.948377 against 3.949054).
TEST(EddySolve, FullSkinIsTheLimitOfHighFrequency) {
  SKIP_WITHOUT_SOLVE();
  struct Case {
    std::vector<CoilRing> rings;
    double rho, at_q_1e4, phi;
  };
  const Case cases[] = {{winding(40, 0.05, 0.05, 0, 0.1), 0.000625, 1.643924, 1.643994},
                        {spiral(10), 0.0008, 3.948377, 3.949054}};
  const double skin = round_wire_factors(1e4).skin;
  for (const Case& c : cases) {
    EddySolver solver(c.rings, c.rho);
    EXPECT_NEAR(solver.at_q(1e4).resistance_factor / skin, c.at_q_1e4, 5e-7);
    EXPECT_NEAR(solver.full_skin().proximity_factor, c.phi, 5e-7);
  }
}

TEST(EddySolve, ThousandTurnSolenoidIsBlockToeplitz) {
  SKIP_WITHOUT_SOLVE();
  // l/D 1, p/d 2: pitch 0.1 mm, wire radius 0.025 mm.
  EddySolver solver(winding(1000, 0.05, 0.05, 0, 0.1), 0.000025);
  EXPECT_TRUE(solver.block_toeplitz());
  EXPECT_NEAR(solver.full_skin().proximity_factor, 1.7412531202, 1e-8);
}

// R/Rdc at q 5 of solenoids of one shape (l/D 1, p/d 2) rises with the
// turns; the prototype's block-Toeplitz GMRES at 32 nodes, 6 digits.
TEST(EddySolve, ResistanceRisesWithTheTurnsAtOneShape) {
  SKIP_WITHOUT_SOLVE();
  struct Case {
    int turns;
    double factor;
  };
  for (Case c : {Case{40, 4.18684}, Case{100, 4.27564}, Case{1000, 4.36353}, Case{3000, 4.37602}}) {
    EddySolver solver(winding(c.turns, 0.05, 0.05, 0, 0.1), 0.1 / c.turns / 4.0);
    EXPECT_NEAR(solver.at_q(5.0).resistance_factor, c.factor, 5e-6) << c.turns << " turns";
  }
}

// Two rings with opposite currents, one above the other, are nearly a
// two-wire line, whose proximity factor at full skin effect is
// (s/d) / sqrt((s/d)^2 - 1) (s the centre distance, d the diameter). What
// is left is the rings' curvature, falling as (rho/a)^2: wire radius 10 mm,
// rings of 5 m within 3.5e-5 (the solve gives -1.4e-5, -2.6e-5, -3.3e-5),
// of 20 m within 3e-6.
TEST(EddySolve, TwoRingsWithOppositeCurrentsAreATwoWireLine) {
  SKIP_WITHOUT_SOLVE();
  const double rho = 0.01;
  for (double radius : {5.0, 20.0}) {
    for (double ratio : {1.05, 1.25, 2.0}) {
      double s = 2.0 * rho * ratio;
      std::vector<CoilRing> rings = {CoilRing{0.25, 1.0, radius, 0.0, 1.0},
                                     CoilRing{0.75, 1.0, radius, s, -1.0}};
      EddySolver solver(rings, rho);
      double line = ratio / std::sqrt(ratio * ratio - 1.0);
      double curvature = radius == 5.0 ? 3.5e-5 : 3e-6;
      EXPECT_NEAR(solver.full_skin().proximity_factor, line, curvature * line)
          << "a " << radius << " s/d " << ratio;
    }
  }
}

TEST(EddySolve, FiniteFrequencyMeetsTheCheckValues) {
  SKIP_WITHOUT_SOLVE();
  struct Case {
    const char* name;
    std::vector<CoilRing> rings;
    double rho, q, factor, inductance;  // inductance 0: no check value
  };
  // q 2 and 10 are the check values held to 1e-6; q 1, 5 and 60 the prototype's
  // table at 16, 32 and 64 nodes (agreeing to 1e-8).
  const std::vector<CoilRing> solenoid = winding(10, 0.05, 0.05, 0, 0.1);
  const Case cases[] = {
      {"solenoid q 1", solenoid, 0.0025, 1, 1.0821103, 6.685768e-6},
      {"solenoid q 2", solenoid, 0.0025, 2, 1.6537936, 6.600041e-6},
      {"solenoid q 5", solenoid, 0.0025, 5, 3.9299272, 6.471247e-6},
      {"solenoid q 10", solenoid, 0.0025, 10, 7.7044075, 6.424133e-6},
      {"solenoid q 60", solenoid, 0.0025, 60, 45.5110863, 6.384586e-6},
      {"spiral q 1", spiral(10), 0.0005, 1, 1.0765886, 7.531695e-6},
      {"spiral q 2", spiral(10), 0.0005, 2, 1.6737497, 0},
      {"spiral q 5", spiral(10), 0.0005, 5, 4.1528395, 0},
      {"spiral q 10", spiral(10), 0.0005, 10, 8.2794311, 7.369056e-6},
      {"spiral q 60", spiral(10), 0.0005, 60, 49.6570873, 0},
  };
  for (const Case& c : cases) {
    EddySolver solver(c.rings, c.rho);
    EddyResult result = solver.at_q(c.q);
    EXPECT_NEAR(result.resistance_factor, c.factor, 1e-6 * c.factor) << c.name;
    if (c.inductance != 0) {
      EXPECT_NEAR(result.inductance, c.inductance, 1e-6 * c.inductance) << c.name;
    }
  }
}

// One ring of a/rho 1000 is a straight wire but for its curvature: R/Rdc
// is the round wire's F(q) (Bessel functions, round_wire.h) within 3e-5.
TEST(EddySolve, OneThinRingHasTheStraightWiresSkinEffect) {
  SKIP_WITHOUT_SOLVE();
  EddySolver solver({CoilRing{0.5, 1.0, 1.0, 0.0, 1.0}}, 0.001);
  for (double q : {0.5, 1.0, 2.0, 5.0, 10.0, 30.0, 60.0}) {
    double skin = round_wire_factors(q).skin;
    EXPECT_NEAR(solver.at_q(q).resistance_factor, skin, 3e-5 * skin) << "q " << q;
  }
}

// The nodes per wire the solve chooses are converged: twice as many change
// R, L and Phi by less than 1e-7.
TEST(EddySolve, ConvergedInTheNodesPerWire) {
  SKIP_WITHOUT_SOLVE();
  struct Case {
    const char* name;
    std::vector<CoilRing> rings;
    double rho;
    int nodes;
  };
  const Case cases[] = {
      {"solenoid p/d 2", winding(10, 0.05, 0.05, 0, 0.1), 0.0025, 16},
      {"spiral p/d 1.25", spiral(10), 0.0008, 32},
      {"solenoid p/d 1.05", winding(10, 0.05, 0.05, 0, 0.1), 0.01 / 2.1, 64},
  };
  for (const Case& c : cases) {
    EddySolver chosen(c.rings, c.rho), finer(c.rings, c.rho, {2 * c.nodes, true});
    EXPECT_EQ(chosen.nodes(), c.nodes) << c.name;
    for (double q : {2.0, 10.0}) {
      EddyResult a = chosen.at_q(q), b = finer.at_q(q);
      EXPECT_NEAR(a.resistance_factor, b.resistance_factor, 1e-7 * b.resistance_factor)
          << c.name << " q " << q;
      EXPECT_NEAR(a.inductance, b.inductance, 1e-7 * b.inductance) << c.name << " q " << q;
    }
    double phi = finer.full_skin().proximity_factor;
    EXPECT_NEAR(chosen.full_skin().proximity_factor, phi, 1e-7 * phi) << c.name;
  }
}

// A cone 1% wider at one end than a solenoid (radius 50 to 50.5 mm, 40
// turns over the same length, the same wire) is almost that solenoid: its
// R stays within 0.2% of it at every q. The cone is solved with its whole
// matrix, the solenoid block Toeplitz. Full skin Phi from the Nystrom
// prototype at 128 nodes (6 digits).
TEST(EddySolve, AConeOnePercentOffASolenoidAgreesWithIt) {
  SKIP_WITHOUT_SOLVE();
  struct Case {
    double length_over_diameter, pitch_over_diameter, solenoid_phi, cone_phi;
  };
  for (Case c : {Case{0.2, 1.25, 4.11787, 4.11416}, Case{1, 1.25, 3.33785, 3.34187},
                 Case{10, 2, 1.71292, 1.71337}}) {
    double length = 0.1 * c.length_over_diameter;
    double rho = length / 40 / (2.0 * c.pitch_over_diameter);
    EddySolver solenoid(winding(40, 0.05, 0.05, 0, length), rho);
    EddySolver cone(winding(40, 0.05, 0.0505, 0, length), rho);
    EXPECT_TRUE(solenoid.block_toeplitz());
    EXPECT_FALSE(cone.block_toeplitz());
    double solenoid_phi = solenoid.full_skin().proximity_factor;
    double cone_phi = cone.full_skin().proximity_factor;
    EXPECT_NEAR(solenoid_phi, c.solenoid_phi, 5e-6) << c.length_over_diameter;
    EXPECT_NEAR(cone_phi, c.cone_phi, 5e-6) << c.length_over_diameter;
    EXPECT_NEAR(cone_phi, solenoid_phi, 2e-3 * solenoid_phi) << c.length_over_diameter;
    for (double q : {2.0, 10.0}) {
      double reference = solenoid.at_q(q).resistance_factor;
      EXPECT_NEAR(cone.at_q(q).resistance_factor, reference, 2e-3 * reference)
          << c.length_over_diameter << " q " << q;
    }
  }
}

// Two solvers of one system: the same R and L at every q, the same Phi.
void expect_same_solutions(EddySolver& first, EddySolver& second,
                           std::initializer_list<double> qs, double tolerance) {
  for (double q : qs) {
    EddyResult a = first.at_q(q), b = second.at_q(q);
    EXPECT_NEAR(a.resistance_factor, b.resistance_factor, tolerance * b.resistance_factor)
        << "q " << q;
    EXPECT_NEAR(a.inductance, b.inductance, tolerance * b.inductance) << "q " << q;
  }
  double phi = second.full_skin().proximity_factor;
  EXPECT_NEAR(first.full_skin().proximity_factor, phi, tolerance * phi);
}

// The block-Toeplitz GMRES, the GMRES of the stored matrix and its direct
// solve are three solvers of one system.
TEST(EddySolve, ToeplitzAndDenseSolversAgree) {
  SKIP_WITHOUT_SOLVE();
  std::vector<CoilRing> rings = winding(20, 0.03, 0.03, 0, 0.02);
  const double rho = 0.00025;  // p/d 2: 16 nodes
  EddySolver toeplitz(rings, rho), direct(rings, rho, {0, false, 100000});
  EddySolver stored(rings, rho, {0, false, 0});
  EXPECT_TRUE(toeplitz.block_toeplitz());
  EXPECT_FALSE(direct.block_toeplitz());
  expect_same_solutions(toeplitz, direct, {0.7, 25.0}, 1e-9);
  expect_same_solutions(stored, direct, {3.0}, 1e-9);
  EXPECT_GT(stored.last_iterations(), 0);

  // 20.6 turns: the part turn's ring at S = (20 + 0.3)/20.6, weight 0.6.
  std::vector<CoilRing> part_turn;
  for (int k = 0; k <= 20; ++k) {
    double s = (k < 20 ? k + 0.5 : 20.3) / 20.6;
    part_turn.push_back(CoilRing{s, k < 20 ? 1.0 : 0.6, 0.03, 0.026 * s, 1.0});  // 16 nodes
  }
  EddySolver row(part_turn, rho), part_direct(part_turn, rho, {0, false, 100000});
  EXPECT_TRUE(row.block_toeplitz());
  EXPECT_EQ(row.nodes(), 16);
  expect_same_solutions(row, part_direct, {3.0}, 1e-9);

  // Wound downwards, from height 0.026 to 0: the mirror image, the same R and L.
  for (CoilRing& ring : part_turn) ring.height = 0.026 - ring.height;
  EddySolver falling(part_turn, rho);
  EXPECT_TRUE(falling.block_toeplitz());
  expect_same_solutions(falling, part_direct, {3.0}, 1e-9);
}

// Beyond kMaxDenseSurfaceUnknowns nodes far pairs of runs of turns are
// stored in low rank: the same R, L and Phi as with every block whole, to
// the cross approximation's 1e-12.
TEST(EddySolve, LowRankFarTurnsAgreeWithTheWholeMatrix) {
  SKIP_WITHOUT_SOLVE();
  std::vector<CoilRing> rings = spiral(70);  // 70 x 32 nodes
  const double rho = 0.0008;
  EddySolver low_rank(rings, rho), whole(rings, rho, {0, true, kMaxDirectUnknowns, false});
  expect_same_solutions(low_rank, whole, {1.0, 8.0}, 1e-10);
}

// At q -> 0 every ring carries the DC current of a torus whose inside is
// taken straight: R/Rdc = sum w a sqrt(1 - (rho/a)^2) / sum w a (the mean of
// 1/r round the wire is 1/sqrt(a^2 - rho^2)), and R(q) and L(q) meet their
// q = 0 values smoothly (the next terms go as q^4).
TEST(EddySolve, ZeroFrequencyIsTheDcLimit) {
  SKIP_WITHOUT_SOLVE();
  const double rho = 0.0005;
  std::vector<CoilRing> rings = spiral(10);
  rings.back().weight = 0.5;  // a half turn last
  EddySolver solver(rings, rho);
  double numerator = 0, denominator = 0;
  for (const CoilRing& ring : rings) {
    numerator += ring.weight * ring.radius * std::sqrt(1.0 - rho * rho / (ring.radius * ring.radius));
    denominator += ring.weight * ring.radius;
  }
  EddyResult dc = solver.at_q(0);
  EXPECT_NEAR(dc.resistance_factor, numerator / denominator, 1e-14);
  for (double q : {0.002, 0.01}) {
    EddyResult low = solver.at_q(q);
    EXPECT_NEAR(low.resistance_factor, dc.resistance_factor, 1e-9) << "q " << q;
    EXPECT_NEAR(low.inductance, dc.inductance, 1e-9 * dc.inductance) << "q " << q;
  }
  EXPECT_EQ(solver.at_frequency(0, 1.72e-8).resistance_factor, dc.resistance_factor);
}

// The DC inductance of thin rings is the ring sum of the accurate
// calculations: Maxwell between ring centres, mu0 a (ln(8a/rho) - 7/4) for
// each ring itself, a part turn's ring weighted by its fraction w at both
// ends. Except in one term: the part turn's own term counts once with its
// length, w, not w^2 (it acts on itself as a whole turn). The wires'
// thickness changes the rest by (rho/a)^2 terms.
TEST(EddySolve, DcInductanceIsTheRingSumForThinWire) {
  SKIP_WITHOUT_SOLVE();
  const double rho = 0.0001;
  std::vector<CoilRing> rings = winding(5, 0.05, 0.06, 0, 0.004);
  rings.back().weight = 0.3;
  double sum = 0.0;
  for (const CoilRing& a : rings)
    for (const CoilRing& b : rings)
      sum += a.weight * b.weight *
             ring_pair_exact(a.radius, b.radius, a.height - b.height, rho);
  sum += (0.3 - 0.3 * 0.3) * ring_self_exact(rings.back().radius, rho);
  EddySolver solver(rings, rho);
  EXPECT_NEAR(solver.at_q(0).inductance, sum, 1e-6 * sum);
}

// The run's threads build the matrix and share the products; the result is
// the same to the bit whatever their number (a stored matrix large enough
// for GMRES, and a solenoid's block-Toeplitz one).
TEST(EddySolve, SameBitsOnAnyNumberOfThreads) {
  SKIP_WITHOUT_SOLVE();
  struct Case {
    std::vector<CoilRing> rings;
    double rho;
  };
  const Case cases[] = {{spiral(70), 0.0008}, {winding(50, 0.03, 0.03, 0, 0.05), 0.0003}};
  for (const Case& c : cases) {
    EddySolver alone(c.rings, c.rho);
    ChunkRunner three(3);
    EddySolver shared(c.rings, c.rho, {}, &three);
    EXPECT_EQ(alone.at_q(4.0).resistance_factor, shared.at_q(4.0).resistance_factor);
    EXPECT_EQ(alone.at_q(4.0).inductance, shared.at_q(4.0).inductance);
    EXPECT_EQ(alone.full_skin().proximity_factor, shared.full_skin().proximity_factor);
  }
}

// A sweep over frequency asks for one coil's solver again and again: the
// cache hands back the one it built while the rings stay the same.
TEST(EddySolve, TheCacheKeepsOneSolverPerGeometry) {
  SKIP_WITHOUT_SOLVE();
  EddySolverCache cache;
  std::vector<CoilRing> rings = spiral(4);
  std::shared_ptr<EddySolver> first = cache.solver(rings, 0.0005);
  EXPECT_EQ(cache.solver(rings, 0.0005), first);
  EXPECT_NE(cache.solver(rings, 0.0004), first);
  rings[2].current = 0.5;
  EXPECT_NE(cache.solver(rings, 0.0005), first);
  // f and q name the same solve: q = rho / delta.
  const double resistivity = 1.72e-8, frequency = 3e6;
  double q = 0.0005 / skin_depth(resistivity, frequency);
  EXPECT_EQ(first->at_frequency(frequency, resistivity).resistance_factor,
            first->at_q(q).resistance_factor);
}

// A part turn's ring acts on the other rings by its fraction w and counts w
// times in R and L; on itself it is a whole turn. So a ring of almost no
// length changes nothing, and leaves the system well conditioned.
TEST(EddySolve, APartTurnOfAlmostNoLengthChangesNothing) {
  SKIP_WITHOUT_SOLVE();
  const double rho = 0.0005;
  std::vector<CoilRing> rings = spiral(6);
  EddySolver whole_turns(rings, rho);
  for (double weight : {1e-9, 1e-300}) {
    std::vector<CoilRing> more = rings;
    more.push_back(CoilRing{1.0, weight, 0.02 + 0.002 * 6.5, 0.0, 1.0});
    EddySolver part_turn(more, rho);
    for (double q : {0.0, 2.0, 20.0}) {
      EddyResult a = part_turn.at_q(q), b = whole_turns.at_q(q);
      EXPECT_NEAR(a.resistance_factor, b.resistance_factor, 1e-8 * b.resistance_factor)
          << weight << " q " << q;
      EXPECT_NEAR(a.inductance, b.inductance, 1e-8 * b.inductance) << weight << " q " << q;
    }
    double phi = whole_turns.full_skin().proximity_factor;
    EXPECT_NEAR(part_turn.full_skin().proximity_factor, phi, 1e-8 * phi) << weight;
  }
}

TEST(EddySolve, RefusesWhatItCannotSolve) {
  SKIP_WITHOUT_SOLVE();
  struct Case {
    std::vector<CoilRing> rings;
    double rho;
    std::string message;
  };
  const Case cases[] = {
      {winding(10, 0.05, 0.05, 0, 0.01), 0.0005,
       "the eddy-current solve needs turns more than a wire diameter apart\n"},
      {winding(3, 0.05, 0.05, 0, 0.01), 0.06,
       "a ring of the eddy-current solve is not larger than its conductor radius\n"},
      {winding(5000, 0.05, 0.06, 0, 1.0), 0.00001,
       "the eddy-current solve takes at most 4096 turns of a winding that is not a uniform "
       "solenoid\n"},
      {winding(3000, 0.05, 0.06, 0, 0.01), 0.000002,  // p/d 1.18: 64 nodes
       "the eddy-current solve takes at most 1024 turns of this winding\n"},
      {{}, 0.001, "the eddy-current solve needs at least one ring\n"},
      {{CoilRing{0.25, 1.0, 0.05, 0.0, 1.0}, CoilRing{0.75, 1.0, 0.05, 1e200, 1.0}}, 0.001,
       "the eddy-current solve found no finite answer for this winding\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_message([&] { EddySolver(c.rings, c.rho).at_q(1.0); }), c.message);
}

}  // namespace
}  // namespace ulvo
