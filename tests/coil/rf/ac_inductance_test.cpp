// The inductance at frequency and the -exact model of the radio-frequency
// functions: the straight wire's internal inductance against Bessel
// functions worked to 40 digits, the default ACINDUCTANCE against it by
// hand, the eddy-current solve's check values through ACRESISTANCE,
// ACINDUCTANCE and QUALITY, and the refusals, each naming its coil.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coil/conductor.h"
#include "coil/engine/fast_calculator.h"
#include "coil/exact/exact_calculator.h"
#include "coil/rf/eddy_solve.h"
#include "coil/rf/rf_calculator.h"
#include "coil/rf/round_wire.h"
#include "coil/rings.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;
using test_support::ParsedInput;

constexpr double kMu0 = 1.25663706212e-6;
constexpr double kCopper25 = 1.75e-8;  // ohm metres at 25 degrees

// The frequency at which q = rho / delta in copper at 25 degrees.
double frequency_at_q(double q, double rho) {
  double delta = rho / q;
  return kCopper25 / (M_PI * kMu0 * delta * delta);
}

// 2 Im(T) / q^2, T = w J0(w) / J1(w), w = (1 - j) q, from mpmath's Bessel
// functions at 40 digits; below 1000 the continued fraction, above it the
// asymptotic series (whose leading terms 2/q - 3/(8 q^3) these meet).
TEST(InternalInductance, MeetsTheBesselFunctions) {
  struct Case {
    double q, factor;
  };
  const Case cases[] = {{0.0, 1.0},
                        {0.01, 0.99999999989583333},  // 1 - q^4/96
                        {0.5, 0.99934969216657347},
                        {1.0, 0.98976799312601108},
                        {2.0, 0.87048259560419091},
                        {5.0, 0.39627596609133663},
                        {10.0, 0.19958510099575455},
                        {30.0, 0.066652304710732241},
                        {500.0, 0.0039999969939921251},
                        {1500.0, 0.0013333332221481157},
                        {1e4, 0.0001999999996249625}};
  for (const Case& c : cases)
    EXPECT_NEAR(internal_inductance_factor(c.q), c.factor, 1e-13 * c.factor) << "q " << c.q;
  // At the largest q the factor is 2/q, finite and above zero.
  EXPECT_NEAR(internal_inductance_factor(1e300) * 1e300, 2.0, 1e-12);
}

// The 10-turn solenoid of the eddy-current solve's check values: a 50 mm,
// length 100 mm, p/d 2, rho 2.5 mm; and the flat spiral, ring radii
// 20 mm + (k + 1/2) 2 mm, rho 0.5 mm.
const char kCoils[] =
    "C { radius 50 mm height1 0 height2 100 mm turns 10 conductor 2.5 mm }\n"
    "P { radius1 20 mm radius2 40 mm height 0 turns 10 conductor 0.5 mm }\n"
    "T { radius 50 mm height1 0 height2 10 mm turns 10 conductor 2.5 mm }\n"
    "N { radius 50 mm height1 0 height2 100 mm turns 0/0 conductor 2.5 mm }\n";

// The default model: SELF + mu0 l / (8 pi) (factor - 1), l = LENGTH.
TEST(AcInductance, DefaultIsSelfWithTheWiresInternalInductanceAtF) {
  ParsedInput input(kCoils);
  FastCalculator fast(input.evaluator, 1);
  RfCalculator rf(input.evaluator, fast);
  input.evaluator.set_calculator(&rf);
  const Coil& coil = input.coil("C");
  double self = fast.self_inductance(coil);
  double internal_dc = kMu0 * (2 * M_PI * 0.05 * 10) / (8 * M_PI);  // 157.08 nH
  EXPECT_EQ(rf.ac_inductance(coil, 0.0), self);
  for (double q : {2.0, 10.0}) {
    double expected = self + internal_dc * (internal_inductance_factor(q) - 1.0);
    EXPECT_NEAR(rf.ac_inductance(coil, frequency_at_q(q, 0.0025)), expected, 1e-12 * self)
        << "q " << q;
  }
  // q 2: 157.08 nH x (0.870483 - 1) by hand.
  EXPECT_NEAR(rf.ac_inductance(coil, frequency_at_q(2.0, 0.0025)) - self, -20.3445e-9, 1e-13);
  // The default QUALITY keeps SELF.
  double f = frequency_at_q(2.0, 0.0025);
  EXPECT_EQ(rf.quality(coil, f), 2.0 * M_PI * f * self / rf.ac_resistance(coil, f));
}

#define SKIP_WITHOUT_SOLVE() \
  if (!eddy_solve_available()) GTEST_SKIP() << "built without Eigen: no eddy-current solve"

// A run in -exact: the accurate SELF and the eddy-current model.
struct ExactRun {
  explicit ExactRun(const std::string& text) : input(text) {
    input.evaluator.set_calculator(&rf);
  }
  ParsedInput input;
  ExactCalculator exact{input.evaluator, ChunkRunner(2)};
  RfCalculator rf{input.evaluator, exact, ChunkRunner(2), AcModelChoice::EDDY_SOLVE};
};

// R/Rdc and L(f) of the check values (held to 1e-6), against the solve's
// DC: R(0)/Rdc = sqrt(1 - (rho/a)^2) for rings of one radius, the
// length-weighted mean of it for the spiral.
TEST(AcInductance, ExactMeetsTheEddySolvesCheckValues) {
  SKIP_WITHOUT_SOLVE();
  ExactRun run(kCoils);
  const Coil& solenoid = run.input.coil("C");
  const Coil& spiral = run.input.coil("P");
  double resistance = coil_resistance(run.input.evaluator, solenoid);
  double dc = std::sqrt(1.0 - 0.05 * 0.05);
  double f2 = frequency_at_q(2.0, 0.0025), f10 = frequency_at_q(10.0, 0.0025);
  EXPECT_NEAR(run.rf.ac_resistance(solenoid, f2) / resistance, 1.6537936 / dc, 1.7e-6);
  EXPECT_NEAR(run.rf.ac_resistance(solenoid, f10) / resistance, 7.7044075 / dc, 7.8e-6);
  EXPECT_NEAR(run.rf.ac_inductance(solenoid, f2) - run.rf.ac_inductance(solenoid, f10),
              6.600041e-6 - 6.424133e-6, 1.4e-12);
  double radii = 0, weighted = 0;
  for (int k = 0; k < 10; ++k) {
    double a = 0.02 + (k + 0.5) * 0.002;
    radii += a;
    weighted += a * std::sqrt(1.0 - (0.0005 / a) * (0.0005 / a));
  }
  double spiral_dc = weighted / radii;
  EXPECT_NEAR(run.rf.ac_resistance(spiral, frequency_at_q(10.0, 0.0005)) /
                  coil_resistance(run.input.evaluator, spiral),
              8.2794311 / spiral_dc, 8.3e-6);
  // 0 Hz is RESISTANCE and SELF themselves; QUALITY is 2 pi f L(f) / R(f).
  EXPECT_EQ(run.rf.ac_resistance(solenoid, 0.0), resistance);
  EXPECT_EQ(run.rf.ac_inductance(solenoid, 0.0), run.exact.self_inductance(solenoid));
  double quality = 2.0 * M_PI * f2 * run.rf.ac_inductance(solenoid, f2) /
                   run.rf.ac_resistance(solenoid, f2);
  EXPECT_NEAR(run.rf.quality(solenoid, f2), quality, 1e-14 * quality);
  // A hair above 0 Hz the solve's change from DC has gone.
  EXPECT_NEAR(run.rf.ac_resistance(solenoid, 1e-3), resistance, 1e-12 * resistance);
}

// Up to the largest double: beyond q = 1e6 the solve's value there is
// carried on by the full-skin solve, continuous across, and at full skin
// effect R grows as sqrt(f) (four times f, twice R and Q) while L is the
// field-free wires' (the full-skin solve's own).
TEST(AcInductance, ExactUpToTheLargestFrequency) {
  SKIP_WITHOUT_SOLVE();
  ExactRun run(kCoils);
  const Coil& coil = run.input.coil("C");
  double below = run.rf.ac_resistance(coil, frequency_at_q(1e6, 0.0025));
  double above = run.rf.ac_resistance(coil, frequency_at_q(1e6 * (1 + 1e-9), 0.0025));
  EXPECT_NEAR(above / below - 1.0, 1e-9, 1e-12);
  EXPECT_NEAR(run.rf.ac_resistance(coil, 1.6e308) / run.rf.ac_resistance(coil, 4e307), 2.0,
              1e-12);
  EXPECT_NEAR(run.rf.quality(coil, 1.6e308) / run.rf.quality(coil, 4e307), 2.0, 1e-12);
  EXPECT_GT(run.rf.ac_resistance(coil, 1.7976931348623157e308), 0.0);
  EddySolver solver(coil_rings(run.input.evaluator, coil), 0.0025);
  EXPECT_NEAR(run.rf.ac_inductance(coil, 1.7976931348623157e308) -
                  run.exact.self_inductance(coil),
              solver.full_skin().inductance - solver.at_q(0.0).inductance, 1e-15);
}

// A cone 1% off a solenoid has the solenoid's R and L at frequency (the
// default model jumps between Medhurst's table and the ring sum there).
TEST(AcInductance, ExactConeNearASolenoidAgreesWithIt) {
  SKIP_WITHOUT_SOLVE();
  ExactRun run(
      "C { radius 50 mm height1 0 height2 100 mm turns 10 conductor 2.5 mm }\n"
      "K { radius1 50 mm radius2 50.5 mm height1 0 height2 100 mm turns 10 conductor 2.5 mm }\n");
  const Coil& solenoid = run.input.coil("C");
  const Coil& cone = run.input.coil("K");
  for (double q : {2.0, 10.0}) {
    double f = frequency_at_q(q, 0.0025);
    double r_solenoid = run.rf.ac_resistance(solenoid, f) /
                        coil_resistance(run.input.evaluator, solenoid);
    double r_cone = run.rf.ac_resistance(cone, f) / coil_resistance(run.input.evaluator, cone);
    EXPECT_NEAR(r_cone, r_solenoid, 2e-3 * r_solenoid) << "q " << q;
  }
}

// Every refusal names the function and the coil.
TEST(AcInductance, RefusalsNameTheCoil) {
  ParsedInput input(kCoils);
  FastCalculator fast(input.evaluator, 1);
  RfCalculator rf(input.evaluator, fast);
  input.evaluator.set_calculator(&rf);
  EXPECT_EQ(error_message([&] { rf.ac_inductance(input.coil("C"), -1.0); }),
            "ACINDUCTANCE of C: the frequency is negative\n");
  EXPECT_EQ(error_message([&] { rf.ac_inductance(input.coil("C"), INFINITY); }),
            "ACINDUCTANCE of C: the frequency is infinite\n");
  EXPECT_EQ(error_message([&] { rf.ac_inductance(input.coil("N"), 1e6); }),
            "N has turns that are not a number\n");
  ParsedInput cold("AMBIENT 0-250\n" + std::string(kCoils));
  FastCalculator cold_fast(cold.evaluator, 1);
  RfCalculator cold_rf(cold.evaluator, cold_fast);
  cold.evaluator.set_calculator(&cold_rf);
  EXPECT_EQ(error_message([&] { cold_rf.ac_inductance(cold.coil("C"), 1e6); }),
            "ACINDUCTANCE of C: copper has no positive resistivity at -250 C\n");

  ExactRun run(kCoils);
  const Coil& tight = run.input.coil("T");  // pitch 1 mm, wire 5 mm
  if (eddy_solve_available()) {
    EXPECT_EQ(error_message([&] { run.rf.ac_resistance(tight, 1e6); }),
              "ACRESISTANCE of T: the eddy-current solve needs turns more than a wire "
              "diameter apart\n");
    EXPECT_EQ(error_message([&] { run.rf.quality(tight, 1e6); }),
              "QUALITY of T: the eddy-current solve needs turns more than a wire diameter "
              "apart\n");
  } else {
    EXPECT_EQ(error_message([&] { run.rf.ac_inductance(run.input.coil("C"), 1e6); }),
              "ACINDUCTANCE of C: -exact computes it by the eddy-current solve, which this "
              "program was built without (it needs Eigen 3)\n");
  }
  // At 0 Hz nothing is solved.
  EXPECT_EQ(error_message([&] { run.rf.ac_inductance(tight, 0.0); }), "no error");
}

}  // namespace
}  // namespace ulvo
