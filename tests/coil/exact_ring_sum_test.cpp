// The accurate mode's ring sums against a second computation written from
// the model's definition alone (rings placed by their own formula, a plain
// double loop, Maxwell's kernel from Carlson's integrals in long double),
// and against Lorenz's current sheet with Rosa's round-wire corrections.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "coil/engine/banded_ring_sum.h"
#include "coil/engine/ring_sum.h"
#include "coil/exact/exact_calculator.h"
#include "coil/loop_mutual_maxwell.h"
#include "coil/rings.h"
#include "model/constants.h"
#include "support/maxwell_long_double.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::maxwell_mutual_long_double;
using test_support::ParsedInput;
using Profile = std::function<double(double)>;

// A coil as the model defines it: N turns, radius, height and current as
// functions of the winding fraction s.
struct ModelCoil {
  double turns;
  Profile radius, height;
  Profile current = [](double) { return 1.0; };
  double conductor;
};

struct ModelRing {
  double radius, height, factor;
};

// Ring k < floor(N) at s = (k + 0.5) / N, weight 1; a part turn f at
// s = (floor(N) + f/2) / N, weight f; the current referred to the larger end.
std::vector<ModelRing> model_rings(const ModelCoil& coil) {
  std::vector<ModelRing> rings;
  double whole = std::floor(coil.turns), part = coil.turns - whole;
  double reference = std::fmax(coil.current(0.0), coil.current(1.0));
  auto add = [&](double s, double weight) {
    rings.push_back({coil.radius(s), coil.height(s), weight * coil.current(s) / reference});
  };
  for (int k = 0; k < whole; ++k) add((k + 0.5) / coil.turns, 1.0);
  if (part > 0) add((whole + part / 2) / coil.turns, part);
  return rings;
}

long double reference_term(const ModelRing& a, const ModelRing& b, long double rho) {
  if (a.radius == b.radius && a.height == b.height)
    return static_cast<long double>(kMu0Exact) * a.radius *
           (std::log(8.0L * a.radius / rho) - 1.75L);
  return maxwell_mutual_long_double(a.radius, b.radius, a.height - b.height);
}

double reference_sum(const std::vector<ModelRing>& a, const std::vector<ModelRing>& b,
                     double rho) {
  long double sum = 0;
  for (const ModelRing& i : a)
    for (const ModelRing& j : b) sum += i.factor * j.factor * reference_term(i, j, rho);
  return static_cast<double>(sum);
}

struct Case {
  const char* name;
  const char* text;  // the coil C, as the language writes it
  ModelCoil coil;
};

Profile constant(double value) { return [value](double) { return value; }; }
Profile line(double from, double to) {
  return [from, to](double s) { return from + s * (to - from); };
}

std::vector<Case> ring_cases() {
  return {
      {"one turn", "C { radius 0.1 height1 0 height2 0.002 turns 1 conductor 0.0005 }",
       {1, constant(0.1), line(0, 0.002), constant(1), 0.0005}},
      {"two turns", "C { radius 0.1 height1 0 height2 0.004 turns 2 conductor 0.0005 }",
       {2, constant(0.1), line(0, 0.004), constant(1), 0.0005}},
      {"five turns", "C { radius 0.05 height1 0.01 height2 0.02 turns 5 conductor 0.0008 }",
       {5, constant(0.05), line(0.01, 0.02), constant(1), 0.0008}},
      {"thirty turns", "C { radius 0.03 height1 0 height2 0.06 turns 30 conductor 0.0004 }",
       {30, constant(0.03), line(0, 0.06), constant(1), 0.0004}},
      {"1000 turns", "C { radius 0.05 height1 0 height2 0.5 turns 1000 conductor 0.0002 }",
       {1000, constant(0.05), line(0, 0.5), constant(1), 0.0002}},
      {"flat spiral", "C { radius1 0.05 radius2 0.15 height 0 turns 20 conductor 0.001 }",
       {20, line(0.05, 0.15), constant(0), constant(1), 0.001}},
      {"cone", "C { radius1 0.2 radius2 0.1 height1 0 height2 0.08 turns 40 conductor 0.0007 }",
       {40, line(0.2, 0.1), line(0, 0.08), constant(1), 0.0007}},
      {"S-dependent radius",
       "C { radius 0.1 + 0.05*S*S height1 0 height2 0.05 turns 25 conductor 0.0005 }",
       {25, [](double s) { return 0.1 + 0.05 * s * s; }, line(0, 0.05), constant(1), 0.0005}},
      {"S-dependent current",
       "C { radius 0.1 height1 0 height2 0.05 turns 25 conductor 0.0005 current 2 - S }",
       {25, constant(0.1), line(0, 0.05), [](double s) { return 2 - s; }, 0.0005}},
      {"fractional turns", "C { radius 0.08 height1 0 height2 0.03 turns 12.3 conductor 0.0005 }",
       {12.3, constant(0.08), line(0, 0.03), constant(1), 0.0005}},
      {"fractional cone", "C { radius1 0.1 radius2 0.12 height1 0 height2 0.02 turns 7.5 conductor 0.0005 }",
       {7.5, line(0.1, 0.12), line(0, 0.02), constant(1), 0.0005}},
  };
}

RingSide side_of(ParsedInput& input, const char* name) {
  return ring_side(coil_winding(input.evaluator, input.coil(name)));
}

TEST(ExactRingSums, SelfSumsAgreeWithAnIndependentComputation) {
  ChunkRunner runner(3);
  for (const Case& c : ring_cases()) {
    ParsedInput input(std::string(c.text) + "\n");
    std::vector<ModelRing> rings = model_rings(c.coil);
    double expected = reference_sum(rings, rings, c.coil.conductor);
    double actual = ring_self_sum(side_of(input, "C"), c.coil.conductor, runner);
    EXPECT_NEAR(actual, expected, 1e-12 * expected) << c.name;
  }
}

TEST(ExactRingSums, MutualOfPairsAgreesWithAnIndependentComputation) {
  // Each coil against a second one: a uniform winding of its own turns and
  // length just above it, and a flat spiral around it.
  ChunkRunner runner(3);
  for (const Case& c : ring_cases()) {
    std::string text = std::string(c.text) + "\n";
    ModelCoil above = c.coil, spiral{7.5, line(0.3, 0.4), constant(0.01), constant(1), 0.001};
    // From 2 cm above the top of C, over C's length.
    double lift = c.coil.height(1) - c.coil.height(0) + 0.02;
    above.height = [&c, lift](double s) { return c.coil.height(s) + lift; };
    above.radius = constant(c.coil.radius(0.5));
    above.current = constant(1);
    char extra[300];
    std::snprintf(extra, sizeof extra,
                  "UP { radius %.17g height1 %.17g height2 %.17g turns %.17g conductor 0.0003 }\n"
                  "SP { radius1 0.3 radius2 0.4 height 0.01 turns 7.5 conductor 0.001 }\n",
                  c.coil.radius(0.5), c.coil.height(0) + lift, c.coil.height(1) + lift,
                  c.coil.turns);
    ParsedInput input(text + extra);
    above.conductor = 0.0003;
    std::vector<ModelRing> rings = model_rings(c.coil);
    ExactCalculator calculator(input.evaluator, runner);
    for (auto [name, other] : {std::pair{"UP", above}, std::pair{"SP", spiral}}) {
      double rho = (c.coil.conductor + other.conductor) / 2;
      double expected = reference_sum(rings, model_rings(other), rho);
      double actual = calculator.mutual_inductance(input.coil("C"), input.coil(name));
      EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << c.name << " with " << name;
      double reverse = calculator.mutual_inductance(input.coil(name), input.coil("C"));
      EXPECT_NEAR(reverse, expected, 1e-12 * std::fabs(expected)) << name << " with " << c.name;
    }
  }
}

TEST(ExactRingSums, ASingleLoopIsTheRoundWireRing) {
  ChunkRunner runner(1);
  ParsedInput input("C { radius1 0.1 radius2 0.3 height 0 turns 1 conductor 0.001 }\n");
  double expected = kMu0Exact * 0.2 * (std::log(8 * 0.2 / 0.001) - 1.75);
  EXPECT_NEAR(ring_self_sum(side_of(input, "C"), 0.001, runner), expected, 1e-12 * expected);
}

// Rosa's B from its sum: the mutual inductances of the turns as round-wire
// rings rather than bands of the current sheet, for p << a (Rosa, Bulletin
// of the Bureau of Standards 2, 1906):
//   B = -(2/N) sum_{k=1}^{N-1} (N - k) F(k),
//   F(k) = integral_{-1}^{1} (1 - |t|) ln(1 + t/k) dt
//        = ((k+1)^2 ln(1 + 1/k) + (k-1)^2 ln(1 - 1/k)) / 2 - 3/2
//        = -sum_{n>=1} 1 / (n (2n+1) (2n+2) k^(2n)).
double rosa_b(int turns) {
  auto f = [](double k) {
    if (k == 1) return 2 * std::log(2.0) - 1.5;
    if (k < 8)
      return ((k + 1) * (k + 1) * std::log1p(1 / k) + (k - 1) * (k - 1) * std::log1p(-1 / k)) / 2 -
             1.5;
    double sum = 0, power = 1;
    for (int n = 1; n < 12; ++n) {
      power /= k * k;
      sum -= power / (n * (2.0 * n + 1) * (2.0 * n + 2));
    }
    return sum;
  };
  double sum = 0;
  for (int k = 1; k < turns; ++k) sum += (turns - k) * f(k);
  return -2.0 / turns * sum;
}

// Lorenz's current sheet (Nagaoka's coefficient, Rosa and Grover 1916 eq. 76),
// less Rosa's corrections for round wire: L = L_s - mu0 a N (A + B),
// A = 5/4 - ln(2p/d).
double lorenz_rosa(double a, double length, int turns, double rho) {
  long double k2 = 4.0L * a * a / (4.0L * a * a + length * length);
  long double k = std::sqrt(k2), kp2 = 1 - k2, kp = std::sqrt(kp2);
  long double big_k = test_support::carlson_rf(0, kp2, 1);
  long double big_e = big_k - k2 * test_support::carlson_rd(0, kp2, 1) / 3;
  const long double pi = 3.141592653589793238462643383279502884L;
  long double nagaoka = 4 / (3 * pi * kp) * (kp2 / k2 * (big_k - big_e) + big_e - k);
  long double sheet = kMu0Exact * turns * static_cast<long double>(turns) * pi * a * a / length *
                      nagaoka;
  double pitch = length / turns;
  double a_correction = 1.25 - std::log(2 * pitch / (2 * rho));
  return static_cast<double>(sheet - kMu0Exact * a * turns * (a_correction + rosa_b(turns)));
}

TEST(ExactRingSums, UniformWindingsAgreeWithLorenzAndRosa) {
  ChunkRunner runner(4);
  double a = 0.05;
  for (double length_over_diameter : {0.1, 0.3, 1.0, 3.0, 10.0}) {
    for (int turns : {10, 30, 100, 300, 1000}) {
      double length = length_over_diameter * 2 * a, pitch = length / turns;
      double rho = pitch / 4;
      char text[200];
      std::snprintf(text, sizeof text,
                    "C { radius %.17g height1 0 height2 %.17g turns %d conductor %.17g }\n", a,
                    length, turns, rho);
      ParsedInput input(text);
      double rings = ring_self_sum(side_of(input, "C"), rho, runner);
      double expected = lorenz_rosa(a, length, turns, rho);
      double tolerance = std::fmax(1e-8, 0.05 * (pitch / a) * (pitch / a));
      EXPECT_NEAR(rings, expected, tolerance * expected)
          << "l/D " << length_over_diameter << ", " << turns << " turns";
    }
  }
}

TEST(ExactRingSums, BandedSumStaysCloseToTheRingSum) {
  // Cones (tight and loose pitch, steep, narrowing, almost a cylinder) and
  // flat spirals (wide, narrow, thick wire) of more than kBandedRings rings,
  // whole and with part turns: the banded sum against every pair (the same
  // rings summed plainly).
  ChunkRunner runner(4);
  const char* shapes[] = {
      "radius1 0.05 radius2 0.15 height1 0 height2 0.1 conductor 0.00002",
      "radius1 0.05 radius2 0.15 height1 0 height2 1.0 conductor 0.00002",
      "radius1 0.05 radius2 0.06 height1 0 height2 0.5 conductor 0.00002",
      "radius1 0.05 radius2 0.0501 height1 0 height2 10 conductor 0.00002",
      "radius1 0.2 radius2 0.1 height1 0 height2 0.08 conductor 0.0007",
      "radius1 0.08 radius2 0.15 height1 0 height2 0.1 conductor 0.0002",
      "radius1 0.001 radius2 0.3 height 0 conductor 0.00002",
      "radius1 0.1 radius2 0.12 height 0 conductor 0.00002",
      "radius1 0.02 radius2 0.2 height 0 conductor 0.001",
  };
  for (const char* shape : shapes) {
    for (const char* turns : {"201", "230.25", "700", "1999.5", "2600"}) {
      std::string text = std::string("C { ") + shape + " turns " + turns + " }\n";
      ParsedInput input(text);
      RingSide side = side_of(input, "C");
      ASSERT_GT(side.count(), kBandedRings);
      double rho = input.evaluator.evaluate_length(input.coil("C").conductor);
      double banded = ring_self_sum(side, rho, runner);
      side.linear = false;  // no longer smooth as far as the sums know: every pair
      double plain = ring_self_sum(side, rho, runner);
      EXPECT_NEAR(banded, plain, 1e-8 * plain) << text;
    }
  }
}

TEST(ExactRingSums, BandedMutualStaysCloseToThePairByPairSum) {
  // Two windings of more than kBandedPairs ring pairs, not of one pitch:
  // the banded sum against every pair of the same rings. Around, inside,
  // crossing at the same radius, end to end, with part turns, long cones
  // of almost one radius, close together, and of very different pitches.
  ChunkRunner runner(4);
  struct Pair {
    const char* first;
    const char* second;
  };
  const Pair pairs[] = {
      {"A { radius 0.055 height1 0.02 height2 0.62 turns 2100 conductor 0.00002 }",
       "B { radius1 0.08 radius2 0.15 height1 0 height2 0.5 turns 2100 conductor 0.00002 }"},
      {"A { radius1 0.02 radius2 0.09 height1 0 height2 0.3 turns 2500.5 conductor 0.00002 }",
       "B { radius 0.05 height1 0.1 height2 0.2 turns 2200 conductor 0.00002 }"},
      {"A { radius1 0.001 radius2 0.3 height 0 turns 2600 conductor 0.00002 }",
       "B { radius1 0.05 radius2 0.12 height1 0.001 height2 0.1 turns 1900.25 conductor 0.00002 }"},
      {"A { radius 0.1 height1 0 height2 0.2 turns 2000 conductor 0.00002 }",
       "B { radius 0.1 height1 0.2001 height2 0.5 turns 2100 conductor 0.00002 }"},
      // Long cones of almost one radius, one inside the other and end to end.
      {"A { radius1 0.05 radius2 0.0501 height1 0 height2 10 turns 2600 conductor 0.00002 }",
       "B { radius1 0.052 radius2 0.0521 height1 0 height2 10 turns 2100.5 conductor 0.00002 }"},
      {"A { radius1 0.05 radius2 0.0501 height1 0 height2 5 turns 2300 conductor 0.00002 }",
       "B { radius1 0.0501 radius2 0.0502 height1 5.0001 height2 10 turns 2200 conductor 0.00002 }"},
      // A cone just inside a solenoid, 0.5 mm apart at its wide end.
      {"A { radius 0.1 height1 0 height2 0.2 turns 2100 conductor 0.00002 }",
       "B { radius1 0.098 radius2 0.0995 height1 0 height2 0.2 turns 2000.75 conductor 0.00002 }"},
      // Pitches 1:60, and two flat spirals 1 mm apart.
      {"A { radius 0.06 height1 0 height2 0.1 turns 2500 conductor 0.00002 }",
       "B { radius1 0.061 radius2 0.07 height1 -2 height2 3 turns 2050.5 conductor 0.00002 }"},
      {"A { radius1 0.02 radius2 0.2 height 0 turns 2200 conductor 0.00002 }",
       "B { radius1 0.021 radius2 0.19 height 0.001 turns 2100.25 conductor 0.00002 }"},
  };
  for (const Pair& pair : pairs) {
    ParsedInput input(std::string(pair.first) + "\n" + pair.second + "\n");
    RingSide a = side_of(input, "A"), b = side_of(input, "B");
    ASSERT_TRUE(banded_mutual_applies(a, b)) << pair.first;
    double banded = ring_mutual_sum(a, b, 0.00002, runner);
    EXPECT_EQ(banded, ring_mutual_sum(a, b, 0.00002, ChunkRunner(1))) << pair.first;
    a.linear = false;  // every pair
    double plain = ring_mutual_sum(a, b, 0.00002, runner);
    EXPECT_NEAR(banded, plain, 1e-8 * std::fabs(plain)) << pair.first << " / " << pair.second;
  }
}

TEST(ExactRingSums, DiscreteGaussRulesSumPolynomialsExactly) {
  for (int points : {5, 48, 97}) for (int nodes : {kBandNodes, kSelfBandNodes}) {
    DiscreteGaussRule rule = discrete_gauss_rule(points, nodes);
    for (int degree = 0; degree < 2 * nodes; ++degree) {
      double exact = 0, sum = 0;
      for (int j = 0; j < points; ++j) exact += std::pow(j, degree);
      for (std::size_t p = 0; p < rule.positions.size(); ++p)
        sum += rule.weights[p] * std::pow(rule.positions[p], degree);
      EXPECT_NEAR(sum, exact, 1e-11 * exact)
          << points << " points, " << nodes << " nodes, degree " << degree;
    }
  }
}

TEST(ExactRingSums, TheSameForAnyNumberOfThreads) {
  ParsedInput input(
      "C { radius1 0.05 radius2 0.15 height1 0 height2 0.1 turns 2100 conductor 0.00002 }\n"
      "D { radius 0.1 + 0.01*S height1 0 height2 0.1 turns 300 conductor 0.0001 }\n"
      "E { radius 0.12 height1 0.05 height2 0.2 turns 500 conductor 0.0001 }\n");
  RingSide c = side_of(input, "C"), d = side_of(input, "D"), e = side_of(input, "E");
  ChunkRunner one(1), many(7);
  EXPECT_EQ(ring_self_sum(c, 2e-5, one), ring_self_sum(c, 2e-5, many));
  EXPECT_EQ(ring_self_sum(d, 1e-4, one), ring_self_sum(d, 1e-4, many));
  EXPECT_EQ(ring_mutual_sum(d, e, 1e-4, one), ring_mutual_sum(d, e, 1e-4, many));
  EXPECT_EQ(ring_row_sums(e, 0, e.count(), c, 1e-4, one),
            ring_row_sums(e, 0, e.count(), c, 1e-4, many));
}

}  // namespace
}  // namespace ulvo
