// The AC resistance of whole windings: the ring fields against a numerical
// Biot-Savart integration, a two-ring coil worked by hand, the limits at
// zero frequency and for one ring, the first-principles proximity of a
// solenoid against Medhurst's measurements, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coil/conductor.h"
#include "coil/engine/fast_calculator.h"
#include "coil/rf/ac_factor.h"
#include "coil/rf/rf_calculator.h"
#include "coil/rf/ring_fields.h"
#include "coil/rf/round_wire.h"
#include "coil/rf/self_resonance.h"
#include "coil/rings.h"
#include "support/round_wire_series.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;
using test_support::ParsedInput;

constexpr double kMu0 = 1.25663706212e-6;
constexpr double kCopper25 = 1.75e-8;  // ohm metres at 25 degrees

// A parsed input with the fast engine and the radio-frequency functions.
struct RfRun {
  explicit RfRun(const std::string& text) : input(text) {
    input.evaluator.set_calculator(&rf);
  }
  double ac(const char* coil, double frequency) {
    return rf.ac_resistance(input.coil(coil), frequency);
  }
  double resistance(const char* coil) {
    return coil_resistance(input.evaluator, input.coil(coil));
  }
  ParsedInput input;
  FastCalculator fast{input.evaluator, 1};
  RfCalculator rf{input.evaluator, fast};
};

// The field per ampere (A/m) of a ring at the point (r, z), by the
// Biot-Savart law integrated over the ring with the trapezoidal rule
// (exponentially convergent for the periodic integrand):
//   h_r = (a/4pi) int dz cos(phi) / R^3,  h_z = (a/4pi) int (a - r cos(phi)) / R^3.
struct Field {
  double h_r, h_z;
};
Field biot_savart(const CoilRing& ring, double r, double z) {
  const int steps = 20000;
  double a = ring.radius, dz = z - ring.height;
  double sum_r = 0, sum_z = 0;
  for (int k = 0; k < steps; ++k) {
    double phi = 2 * M_PI * k / steps;
    double distance = std::sqrt(r * r + a * a - 2 * a * r * std::cos(phi) + dz * dz);
    double cube = distance * distance * distance;
    sum_r += dz * std::cos(phi) / cube;
    sum_z += (a - r * std::cos(phi)) / cube;
  }
  double scale = a / (4 * M_PI) * (2 * M_PI / steps) * ring.weight * ring.current;
  return {sum_r * scale, sum_z * scale};
}

// h_i^2 of every ring from all the others, by Biot-Savart.
std::vector<double> biot_savart_fields(const std::vector<CoilRing>& rings) {
  std::vector<double> squared;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    Field total{0, 0};
    for (std::size_t j = 0; j < rings.size(); ++j) {
      if (j == i) continue;
      Field f = biot_savart(rings[j], rings[i].radius, rings[i].height);
      total.h_r += f.h_r;
      total.h_z += f.h_z;
    }
    squared.push_back(total.h_r * total.h_r + total.h_z * total.h_z);
  }
  return squared;
}

TEST(RingFields, AgreeWithBiotSavart) {
  // A cone with a fractional last turn and a current falling along it.
  ParsedInput input(
      "C { radius1 30mm radius2 45mm height1 0 height2 12mm turns 5.5 conductor 0.5mm "
      "current 2 - S }\n");
  std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("C"));
  ASSERT_EQ(rings.size(), 6u);
  RingFields fields = ring_fields(rings);
  std::vector<double> expected = biot_savart_fields(rings);
  for (std::size_t i = 0; i < rings.size(); ++i)
    EXPECT_NEAR(fields.field_squared[i], expected[i], 1e-9 * expected[i]) << "ring " << i;
  // Neighbouring rings are 1/5.5 of the winding apart, radially and
  // axially; the part turn's ring 0.75 of that from the last whole one,
  // which counts as one step.
  double step = std::hypot(0.015, 0.012) / 5.5;
  EXPECT_NEAR(fields.closest_spacing, step, 1e-15);
}

TEST(RingFields, SameBitsOnAnyNumberOfThreads) {
  ParsedInput input(
      "C { radius1 30mm radius2 80mm height1 0 height2 50mm turns 300.5 conductor 0.05mm }\n");
  std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("C"));
  RingFields one = ring_fields(rings, ChunkRunner(1));
  for (unsigned threads : {2u, 3u, 16u}) {
    RingFields many = ring_fields(rings, ChunkRunner(threads));
    EXPECT_EQ(many.field_squared, one.field_squared) << threads;
    EXPECT_EQ(many.closest_spacing, one.closest_spacing) << threads;
  }
}

// A sweep over frequency asks for the same geometry on every row, among
// others that come and go: it stays, and a geometry is found only by the
// very bits of its rings.
TEST(RingFieldCache, KeepsTheGeometryInUse) {
  RingFieldCache cache(ChunkRunner(1), 2);
  auto rings_at = [](double height) {
    return std::vector<CoilRing>{{0.25, 1.0, 0.05, height, 1.0}, {0.75, 1.0, 0.06, 0.0, 1.0}};
  };
  const std::vector<CoilRing> used = rings_at(0.01);
  const RingFields* first = &cache.fields(used);
  const std::vector<double> used_fields = first->field_squared;
  EXPECT_EQ(used_fields, ring_fields(used).field_squared);
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(&cache.fields(used), first) << row;  // found, not computed again
    cache.fields(rings_at(0.02 + row * 0.01));
  }
  // One bit higher is another geometry, with fields of its own.
  EXPECT_NE(cache.fields(rings_at(std::nextafter(0.01, 1.0))).field_squared, used_fields);
}

TEST(AcResistance, TwoRingSpiralByHand) {
  // Rings at s = 1/4 and 3/4: radii 55 and 65 mm, both at height 0.
  RfRun run("P { radius1 50mm radius2 70mm height 0 turns 2 conductor 0.5mm }\n");
  double f = 1e6, rho = 0.0005;
  double q = rho / std::sqrt(kCopper25 / (M_PI * f * kMu0));
  double skin = test_support::series_skin(q), proximity = test_support::series_proximity(q);
  CoilRing inner{0.25, 1, 0.055, 0, 1}, outer{0.75, 1, 0.065, 0, 1};
  Field at_inner = biot_savart(outer, 0.055, 0), at_outer = biot_savart(inner, 0.065, 0);
  double h_inner = std::hypot(at_inner.h_r, at_inner.h_z);
  double h_outer = std::hypot(at_outer.h_r, at_outer.h_z);
  double factor_inner = skin + 8 * M_PI * M_PI * rho * rho * h_inner * h_inner * proximity;
  double factor_outer = skin + 8 * M_PI * M_PI * rho * rho * h_outer * h_outer * proximity;
  double dc = 2 * 2 * M_PI * 0.06 / (M_PI * rho * rho) * kCopper25;
  double expected = dc * (0.055 * factor_inner + 0.065 * factor_outer) / (0.055 + 0.065);
  EXPECT_NEAR(run.ac("P", f), expected, 1e-9 * expected);
}

TEST(AcResistance, ZeroFrequencyAndOneRing) {
  RfRun run(
      "SOL { radius 25mm height1 0 height2 50mm turns 40 conductor 0.5mm }\n"
      "CONE { radius1 20mm radius2 40mm height1 0 height2 30mm turns 17.3 conductor 0.3mm }\n"
      "VARY { radius 30 + 10*S*S mm height 20*S mm turns 12 conductor 0.2mm }\n"
      "LOOP { radius 40mm height 0 turns 1 conductor 1mm }\n"
      "AMBIENT 60\n");
  for (const char* name : {"SOL", "CONE", "VARY", "LOOP"})
    EXPECT_EQ(run.ac(name, 0.0), run.resistance(name)) << name;
  // One ring has no other ring's field: only the skin effect. AMBIENT 60
  // gives (60/25 * 0.17 + 1.58) 1e-8 ohm m.
  double resistivity = (60.0 / 25 * 0.17 + 1.58) * 1e-8;
  for (double f : {1e3, 1e6, 3e8}) {
    double q = 0.001 / std::sqrt(resistivity / (M_PI * f * kMu0));
    double skin = q < 10 ? test_support::series_skin(q) : round_wire_factors(q).skin;
    EXPECT_NEAR(run.ac("LOOP", f) / run.resistance("LOOP"), skin, 1e-13 * skin) << f;
  }
}

// Medhurst's solenoid of l/D = 1 with 100 turns at p/d = 2 and 5, at a
// frequency where the skin effect is complete (q = 1000): the proximity
// summed from first principles over the rings gives his factor within 4%.
TEST(AcResistance, FirstPrinciplesMatchMedhurstFor100Turns) {
  struct Case {
    const char* conductor;
    double wire_over_pitch;
  };
  for (Case c : {Case{"0.25mm", 0.5}, Case{"0.1mm", 0.2}}) {
    ParsedInput input(std::string("S { radius 50mm height1 0 height2 100mm turns 100 conductor ") +
                      c.conductor + " }\n");
    std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("S"));
    double rho = input.evaluator.evaluate_length(input.coil("S").conductor);
    RoundWireFactors wire = round_wire_factors(1000.0);
    double first_principles = rings_ac_factor(rings, ring_fields(rings), rho, wire) / wire.skin;
    double medhurst = solenoid_ac_factor(wire, 1.0, c.wire_over_pitch) / wire.skin;
    EXPECT_NEAR(first_principles / medhurst, 1.0, 0.04) << c.conductor;
  }
}

TEST(AcResistance, Refusals) {
  RfRun run(
      "TIGHT { radius 25mm height1 0 height2 10mm turns 20 conductor 0.3mm }\n"
      "PILE { radius 25mm height 0 turns 5 conductor 0.3mm }\n"
      "OK { radius 25mm height1 0 height2 50mm turns 20 conductor 0.3mm }\n"
      "SPIRAL { radius1 20mm radius2 30mm height 0 turns 5 conductor 0.3mm }\n"
      "CLOSE { radius1 20mm radius2 30mm height 0 turns 16.2 conductor 0.3mm }\n"
      "PART { radius 25mm height 0 turns 1.5 conductor 0.3mm }\n");
  // p = 0.5 mm < d = 0.6 mm; five rings in one place.
  EXPECT_EQ(error_message([&] { run.ac("TIGHT", 1e6); }),
            "TIGHT has turns closer than the wire diameter\n");
  EXPECT_EQ(error_message([&] { run.ac("PILE", 1e6); }),
            "PILE has turns closer than the wire diameter\n");
  EXPECT_EQ(error_message([&] { run.ac("PART", 1e6); }),
            "PART has turns closer than the wire diameter\n");
  EXPECT_EQ(error_message([&] { run.ac("TIGHT", 0.0); }), "no error");
  // A close-wound spiral (step 10/16.2 = 0.617 mm, wire 0.6 mm) whose part
  // turn's ring sits 0.6 of a step (0.37 mm) from the last whole one.
  EXPECT_EQ(error_message([&] { run.ac("CLOSE", 1e6); }), "no error");
  EXPECT_EQ(error_message([&] { run.ac("OK", -1.0); }),
            "ACRESISTANCE of OK: the frequency is negative\n");
  EXPECT_EQ(error_message([&] { run.ac("OK", NAN); }),
            "ACRESISTANCE of OK: the frequency is not a number\n");
  EXPECT_EQ(error_message([&] { run.ac("OK", INFINITY); }),
            "ACRESISTANCE of OK: the frequency is infinite\n");
  EXPECT_EQ(error_message([&] { run.rf.quality(run.input.coil("OK"), -1.0); }),
            "QUALITY of OK: the frequency is negative\n");
  // The self-resonance takes any winding, and names the function and the
  // coil in its refusals.
  if (self_resonance_available()) {
    EXPECT_EQ(error_message([&] { run.rf.capacitance(run.input.coil("SPIRAL")); }), "no error");
    EXPECT_EQ(error_message([&] { run.rf.resonance(run.input.coil("PILE")); }),
              "RESONANCE of PILE: the turns are closer than the wire diameter\n");
  }
}

TEST(AcResistance, UpToTheLargestFrequency) {
  RfRun run("L { radius 25mm height1 0 height2 50mm turns 17 conductor 0.5mm }\n"
            "S { radius1 20mm radius2 30mm height 0 turns 5 conductor 0.3mm }\n");
  const Coil& coil = run.input.coil("L");
  // At full skin effect (q ~ 1e150) F and G grow as q/2 and q as sqrt(f):
  // four times the frequency, twice the resistance and twice the Q.
  for (const char* name : {"L", "S"}) {
    EXPECT_NEAR(run.ac(name, 1.6e308) / run.ac(name, 4e307), 2.0, 1e-12) << name;
    EXPECT_TRUE(std::isfinite(run.ac(name, 1.7976931348623157e308))) << name;
  }
  EXPECT_NEAR(run.rf.quality(coil, 1.6e308) / run.rf.quality(coil, 4e307), 2.0, 1e-12);
  // 2 pi f SELF overflows above 2.9e307 Hz; Q = 2 pi (f / R) SELF does not.
  double f = 1.7976931348623157e308;
  double q = 2 * M_PI * (f / run.ac("L", f)) * run.fast.self_inductance(coil);
  EXPECT_NEAR(run.rf.quality(coil, f), q, 1e-12 * q);
}

// Every function refuses turns that are not a number; above 0 Hz the
// AC resistance and Q refuse an ambient temperature at which copper has no
// positive resistivity; a result beyond the doubles is refused, not printed.
TEST(RfQuantities, RefuseWhatHasNoFiniteValue) {
  const std::string coil = "{ radius 25mm height1 0 height2 50mm turns 17 conductor 0.5mm }\n";
  struct Case {
    std::string input;
    Function func;
    double frequency;
    const char* message;
  } cases[] = {
      {"C { radius 25mm height1 0 height2 50mm turns 0/0 conductor 0.5mm }\n",
       Function::CAPACITANCE, 0, "C has turns that are not a number\n"},
      {"C { radius 25mm height1 0 height2 50mm turns 0/0 conductor 0.5mm }\n",
       Function::RESONANCE, 0, "C has turns that are not a number\n"},
      {"C { radius 25mm height1 0 height2 50mm turns 0/0 conductor 0.5mm }\n",
       Function::ACRESISTANCE, 0, "C has turns that are not a number\n"},
      {"C { radius 25mm height1 0 height2 50mm turns 0/0 conductor 0.5mm }\n",
       Function::QUALITY, 1e6, "C has turns that are not a number\n"},
      {"AMBIENT 0-1000\nC " + coil, Function::ACRESISTANCE, 1e6,
       "ACRESISTANCE of C: the ambient temperature -1000 C is below absolute zero\n"},
      {"AMBIENT 0-1000\nC " + coil, Function::QUALITY, 1e6,
       "QUALITY of C: the ambient temperature -1000 C is below absolute zero\n"},
      // (T / 25 * 0.17 + 1.58) is zero at -232.35 C.
      {"AMBIENT 0-250\nC " + coil, Function::ACRESISTANCE, 1e6,
       "ACRESISTANCE of C: copper has no positive resistivity at -250 C\n"},
      {"AMBIENT 0/0\nC " + coil, Function::QUALITY, 1e6,
       "QUALITY of C: the ambient temperature is not a finite number\n"},
      {"AMBIENT 1/0\nC " + coil, Function::ACRESISTANCE, 1e6,
       "ACRESISTANCE of C: the ambient temperature is not a finite number\n"},
      // A conductor radius of 1e-160 m: its DC resistance is already
      // beyond the largest double.
      {"C { radius 25mm height1 0 height2 50mm turns 17 conductor 1e-157mm }\n",
       Function::ACRESISTANCE, 1e6, "ACRESISTANCE of C is too large for a number\n"},
      // RESISTANCE takes any temperature, and so does ACRESISTANCE at 0 Hz.
      {"AMBIENT 0-1000\nC " + coil, Function::ACRESISTANCE, 0, "no error"},
      {"AMBIENT 0-250\nC " + coil, Function::QUALITY, 0, "no error"},
  };
  for (const Case& c : cases) {
    RfRun run(c.input);
    CallArguments arguments(run.input.coil("C"));
    arguments.numbers[0] = c.frequency;
    arguments.numbers_given = c.func == Function::ACRESISTANCE || c.func == Function::QUALITY;
    EXPECT_EQ(error_message([&] { run.rf.coil_function(c.func, arguments); }),
              c.message)
        << c.input;
  }
  RfRun cold("AMBIENT 0-1000\nC " + coil);
  EXPECT_EQ(cold.ac("C", 0.0), cold.resistance("C"));
}

TEST(RfQuantities, SolenoidByHand) {
  RfRun run("L { radius 25mm height1 0 height2 50mm turns 40 conductor 0.5mm }\n");
  const Coil& coil = run.input.coil("L");
  // Q from the mode's SELF and the AC resistance: p/d = 1.25, l/D = 1, so
  // Medhurst's factor is 3.17.
  double f = 7e6;
  double q = 0.0005 / std::sqrt(kCopper25 / (M_PI * f * kMu0));
  double ac = run.resistance("L") *
              (test_support::series_skin(q) + 2.17 * test_support::series_proximity(q));
  EXPECT_NEAR(run.ac("L", f), ac, 1e-9 * ac);
  double self = run.fast.self_inductance(coil);
  EXPECT_NEAR(run.rf.quality(coil, f), 2 * M_PI * f * self / ac, 1e-9 * (2 * M_PI * f * self / ac));
}

// QUALITY takes SELF (and RESISTANCE) from the calculator it wraps,
// whichever mode that is: here one whose SELF is a fixed 7 uH.
class FixedSelfCalculator : public CoilCalculator {
 public:
  explicit FixedSelfCalculator(Evaluator& evaluator) : evaluator_(evaluator) {}
  double coil_function(Function func, const CallArguments& arguments) override {
    if (func == Function::SELF) return 7e-6;
    return coil_resistance(evaluator_, *arguments.coils[0]);
  }

 private:
  Evaluator& evaluator_;
};

TEST(RfQuantities, QualityUsesTheSelfOfTheWrappedMode) {
  ParsedInput input("L { radius 25mm height1 0 height2 50mm turns 17 conductor 0.5mm }\n");
  FixedSelfCalculator mode(input.evaluator);
  RfCalculator rf(input.evaluator, mode);
  input.evaluator.set_calculator(&rf);
  const Coil& coil = input.coil("L");
  double f = 7e6;
  EXPECT_EQ(rf.quality(coil, f), 2.0 * M_PI * f * 7e-6 / rf.ac_resistance(coil, f));
  // Through the evaluator, the other functions reach the wrapped calculator.
  EXPECT_EQ(input.evaluator.evaluate(test_support::parse_text(input.model, "SELF(L)")), 7e-6);
}

}  // namespace
}  // namespace ulvo
