// The accurate mode's SELF and MUTUAL along the wire's path, against
// Neumann's integral worked out independently: an adaptive two-dimensional
// Gauss-Kronrod quadrature in long double over the winding fraction of
// both points, in Cartesian coordinates, with the excluded gap solved on
// the arc length; and against the values of the issue that asked for it
// (a 2-D Gauss-Legendre path integral, n = 32 and 48 agreeing to 1e-15).
#include "coil/exact/path_integral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "coil/exact/exact_calculator.h"
#include "model/constants.h"
#include "support/adaptive_quadrature.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::adaptive;
using test_support::Function;
using test_support::kronrod15;
using test_support::magnitude;
using test_support::ParsedInput;

const long double kPiLong = 3.141592653589793238462643383279502884L;

// A winding written out: radius, height and current as functions of S with
// their slopes, the turns, the wire's radius, the sense in which the angle
// runs (+1 or -1) and the start angle in radians.
struct Reference {
  Function radius, radius_slope, height, height_slope, current;
  long double turns, conductor, sense = 1, start = 0;

  struct Point {
    long double x, y, z, dx, dy, dz, current;
  };
  Point at(long double s) const {
    long double rate = sense * 2 * kPiLong * turns;
    long double angle = start + rate * s;
    long double r = radius(s), c = std::cos(angle), n = std::sin(angle);
    long double dr = radius_slope(s);
    return {r * c, r * n, height(s), dr * c - r * rate * n, dr * n + r * rate * c,
            height_slope(s), current(s)};
  }
  long double speed(long double s) const {
    Point p = at(s);
    return std::sqrt(p.dx * p.dx + p.dy * p.dy + p.dz * p.dz);
  }
  // The winding fraction at which the arc length from s reaches `arc`
  // (direction +1 or -1), by Newton's method on a Kronrod rule.
  long double along(long double s, long double arc, int direction) const {
    long double step = arc / speed(s);
    for (int k = 0; k < 30; ++k) {
      long double lo = direction > 0 ? s : s - step, hi = direction > 0 ? s + step : s, error;
      long double length = kronrod15([&](long double t) { return speed(t); }, lo, hi, error);
      long double next = step - (length - arc) / speed(direction > 0 ? hi : lo);
      if (std::fabs(next - step) < 1e-19L) break;
      step = next;
    }
    return s + direction * step;
  }
};

long double pair_term(const Reference& a, long double s1, const Reference& b, long double s2) {
  Reference::Point p = a.at(s1), q = b.at(s2);
  long double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return p.current * q.current * (p.dx * q.dx + p.dy * q.dy + p.dz * q.dz) /
         std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Adaptive over [lo, hi], cut first at every point of `cuts` inside it.
long double pieces(const Function& f, long double lo, long double hi,
                   std::vector<long double> cuts, long double tolerance) {
  cuts.push_back(hi);
  std::sort(cuts.begin(), cuts.end());
  long double sum = 0, begin = lo;
  for (long double end : cuts) {
    if (end <= begin || end > hi) continue;
    sum += adaptive(f, begin, end, tolerance * magnitude(f, begin, end));
    begin = end;
  }
  return sum;
}

// The winding fractions of b where it is at the same angle as a at s1.
std::vector<long double> same_angle(const Reference& a, long double s1, const Reference& b) {
  long double angle = a.start + a.sense * 2 * kPiLong * a.turns * s1;
  std::vector<long double> points;
  for (long m = -static_cast<long>(b.turns) - 2; m <= static_cast<long>(b.turns) + 2; ++m) {
    long double s2 = (angle + 2 * kPiLong * m - b.start) / (b.sense * 2 * kPiLong * b.turns);
    if (s2 > 0 && s2 < 1) points.push_back(s2);
  }
  return points;
}

// The turn boundaries of a and the fractions where b's same-angle points
// reach b's ends: where the inner integral changes its form.
std::vector<long double> outer_cuts(const Reference& a, const Reference& b) {
  std::vector<long double> cuts;
  for (long double end : {0.0L, 1.0L}) {
    long double angle_b = b.start + b.sense * 2 * kPiLong * b.turns * end;
    for (long m = -static_cast<long>(a.turns) - 2; m <= static_cast<long>(a.turns) + 2; ++m) {
      long double s1 = (angle_b + 2 * kPiLong * m - a.start) / (a.sense * 2 * kPiLong * a.turns);
      if (s1 > 0 && s1 < 1) cuts.push_back(s1);
    }
  }
  return cuts;
}

double reference_self(const Reference& w) {
  long double half = w.conductor / 2;
  Function inner_sum = [&](long double s1) {
    std::vector<long double> cuts = same_angle(w, s1, w);
    Function f = [&](long double s2) { return pair_term(w, s1, w, s2); };
    long double before = s1 > 0 ? w.along(s1, half, -1) : 0, after = w.along(s1, half, 1);
    long double sum = 0;
    if (before > 0) sum += pieces(f, 0, before, cuts, 1e-12L);
    if (after < 1) sum += pieces(f, after, 1, cuts, 1e-12L);
    return sum;
  };
  long double neumann = pieces(inner_sum, 0, 1, outer_cuts(w, w), 1e-11L);
  long double length = adaptive(
      [&](long double s) { return w.current(s) * w.current(s) * w.speed(s); }, 0, 1, 1e-18L);
  return static_cast<double>(kMu0Exact / (4 * kPiLong) * (neumann + length / 2));
}

// MUTUAL, or with `from` and `to` the part of a from S = from to S = to.
double reference_mutual(const Reference& a, const Reference& b, long double from = 0,
                        long double to = 1) {
  Function inner_sum = [&](long double s1) {
    Function f = [&](long double s2) { return pair_term(a, s1, b, s2); };
    return pieces(f, 0, 1, same_angle(a, s1, b), 1e-12L);
  };
  return static_cast<double>(kMu0Exact / (4 * kPiLong) *
                             pieces(inner_sum, from, to, outer_cuts(a, b), 1e-11L));
}

Function constant(long double value) {
  return [value](long double) { return value; };
}
Function line(long double start, long double end) {
  return [start, end](long double s) { return start + s * (end - start); };
}

// A straight-line winding, as the coil statement describes one.
Reference straight(long double r1, long double r2, long double h1, long double h2,
                   long double turns, long double conductor) {
  Reference w;
  w.radius = line(r1, r2), w.radius_slope = constant(r2 - r1);
  w.height = line(h1, h2), w.height_slope = constant(h2 - h1);
  w.current = constant(1);
  w.turns = turns, w.conductor = conductor;
  return w;
}

struct Calculator {
  explicit Calculator(const std::string& text) : input(text), exact(input.evaluator, runner) {}
  double self(const char* name) { return exact.self_inductance(input.coil(name)); }
  double mutual(const char* a, const char* b) {
    return exact.mutual_inductance(input.coil(a), input.coil(b));
  }
  ParsedInput input;
  ChunkRunner runner{3};
  ExactCalculator exact;
};

TEST(PathIntegral, SelfAgreesWithAdaptiveQuadratureAndTheCheckValues) {
  Reference tapered = straight(0.03, 0.03, 0, 0.02, 5, 0.0008);
  tapered.current = line(0.5, 1), tapered.radius_slope = constant(0);
  Reference bowl;  // radius 30 + 20 S^2 mm
  bowl.radius = [](long double s) { return 0.03L + 0.02L * s * s; };
  bowl.radius_slope = [](long double s) { return 0.04L * s; };
  bowl.height = line(0, 0.01), bowl.height_slope = constant(0.01), bowl.current = constant(1);
  bowl.turns = 3, bowl.conductor = 0.0005;
  struct Case {
    const char* coil;
    Reference reference;
    double check;  // henries, or 0 for none
  } cases[] = {
      {"C { radius1 20 mm radius2 60 mm height 0 turns 3 conductor 1 mm }",
       straight(0.02, 0.06, 0, 0, 3, 0.001), 0.916993752e-6},
      {"C { radius1 20 mm radius2 40 mm height1 0 height2 20 mm turns 5 conductor 1 mm }",
       straight(0.02, 0.04, 0, 0.02, 5, 0.001), 1.648721476e-6},
      {"C { radius1 20 mm radius2 40 mm height1 0 height2 20 mm turns 3.5 conductor 1 mm }",
       straight(0.02, 0.04, 0, 0.02, 3.5, 0.001), 0.876934454e-6},
      {"C { radius 30 mm height1 0 height2 20 mm turns 5 conductor 0.8 mm current 1 + S }",
       tapered, 1.102371750e-6},
      {"C { radius 0.03 + 0.02*S*S height1 0 height2 0.01 turns 3 conductor 0.5 mm }",
       bowl, 0},
      // tests/cases/exact_row_ring_radius: a thick wire on a spiral.
      {"C { radius1 0.1 radius2 0.05 height 0 turns 10 conductor 6 mm }",
       straight(0.1, 0.05, 0, 0, 10, 0.006), 0},
      {"C { radius1 20 mm radius2 25 mm height1 0 height2 2 mm turns 0.5 conductor 0.5 mm }",
       straight(0.02, 0.025, 0, 0.002, 0.5, 0.0005), 0},
      // Fine pitch: 0.1 mm, 0.005 radii.
      {"C { radius1 20 mm radius2 21 mm height1 0 height2 0.8 mm turns 8 conductor 0.04 mm }",
       straight(0.02, 0.021, 0, 0.0008, 8, 0.00004), 0},
  };
  // The references are slow (seconds each): worked out side by side.
  std::vector<std::future<double>> references;
  for (const Case& c : cases)
    references.push_back(std::async(std::launch::async, reference_self, c.reference));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    Calculator calculator(std::string(c.coil) + "\n");
    double value = calculator.self("C");
    double expected = references[k].get();
    EXPECT_NEAR(value, expected, 1e-9 * expected) << c.coil;
    if (c.check > 0) {
      EXPECT_NEAR(value, c.check, 1e-8 * c.check) << c.coil;
    }
  }
}

TEST(PathIntegral, AUniformSolenoidWrittenToFollowSIsItsHelixUpTo10000Turns) {
  // Integrated along the path (the radius follows S, so it is no uniform
  // solenoid to the calculator) against the helix's one-dimensional
  // integral, adaptively; 1,000 turns also against mpmath's 18387.94404 uH
  // (the README's accuracy table).
  struct Case {
    double radius, pitch, turns, conductor;
  } cases[] = {{0.05, 1e-4, 10000, 1e-4 / 3}, {0.05, 0.004, 250.5, 0.001}, {0.05, 0.025, 3, 0.002}};
  for (const Case& c : cases) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "C { radius %.17g + 0*S height1 0 height2 %.17g turns %.17g conductor %.17g }\n",
                  c.radius, c.pitch * c.turns, c.turns, c.conductor);
    Calculator calculator(text);
    double expected = test_support::adaptive_helix(c.radius, c.pitch, c.turns, c.conductor);
    EXPECT_NEAR(calculator.self("C"), expected, 1e-9 * expected) << text;
  }
  Calculator secondary(
      "C { radius 0.055 + 0*S height1 20 mm height2 620 mm turns 1000 conductor 24 awg }\n");
  EXPECT_NEAR(secondary.self("C"), 18387.94404e-6, 1e-9 * 18387.94404e-6);
}

TEST(PathIntegral, MutualOfTwoStatedWindingsAgreesWithAdaptiveQuadrature) {
  Reference a = straight(0.025, 0.025, 0, 0.02, 10, 0.0005);
  Reference b = straight(0.025, 0.025, 0.025, 0.045, 10, 0.0005);
  Reference half = b;
  half.start = kPiLong;
  Reference left = b;  // left-handed from 45 degrees
  left.sense = -1, left.start = kPiLong / 4;
  Reference inner = straight(0.02, 0.02, 0.002, 0.018, 8, 0.0005);
  inner.sense = -1, inner.start = kPiLong / 2;
  struct Case {
    const char* second;
    Reference reference;
    double check;  // henries, or 0 for none
  } cases[] = {
      {"B { radius 25 mm height1 25 mm height2 45 mm turns 10 conductor 0.5 mm sense right }", b,
       1438.801735e-9},
      {"B { radius 25 mm height1 25 mm height2 45 mm turns 10 conductor 0.5 mm start 180 }", half,
       1442.213380e-9},
      {"B { radius 25 mm height1 25 mm height2 45 mm turns 10 conductor 0.5 mm sense left "
       "start 45 }",
       left, 0},
      {"B { radius 20 mm height1 2 mm height2 18 mm turns 8 conductor 0.5 mm sense left start 90 }",
       inner, 0},
  };
  std::vector<std::future<double>> references;
  for (const Case& c : cases)
    references.push_back(std::async(std::launch::async, reference_mutual, a, c.reference, 0.0L, 1.0L));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    Calculator calculator(
        "A { radius 25 mm height1 0 height2 20 mm turns 10 conductor 0.5 mm start 0 }\n" +
        std::string(c.second) + "\n");
    double value = calculator.mutual("A", "B");
    double expected = references[k].get();
    EXPECT_NEAR(value, expected, 1e-9 * std::fabs(expected)) << c.second;
    EXPECT_NEAR(calculator.mutual("B", "A"), value, 1e-10 * std::fabs(value)) << c.second;
    if (c.check > 0) {
      EXPECT_NEAR(value, c.check, 1e-8 * c.check) << c.second;
    }
  }
}

TEST(PathIntegral, AProfileOfStatedWindingsHasOneRowPerTurnOfThePath) {
  // 2.5 turns against 10, both stated: each turn of the path (the half turn
  // the last) against the whole of the other, adding up to MUTUAL.
  Calculator calculator(
      "A { radius 25 mm height1 0 height2 20 mm turns 2.5 conductor 0.5 mm sense right }\n"
      "B { radius 25 mm height1 25 mm height2 45 mm turns 10 conductor 0.5 mm start 180 }\n");
  const std::vector<test_support::ProfileRow> profile =
      test_support::profile_of([&](ProfileRows& rows) {
        calculator.exact.profile_rows(calculator.input.coil("A"), calculator.input.coil("B"),
                                      rows);
      });
  std::vector<int> turns;
  for (const auto& row : profile) turns.push_back(row.turn);
  ASSERT_EQ(turns, (std::vector<int>{1, 2, 3}));
  double mutual = calculator.mutual("A", "B");
  EXPECT_NEAR(profile.back().running_total, mutual, 1e-12 * mutual);
  Reference a = straight(0.025, 0.025, 0, 0.02, 2.5, 0.0005);
  Reference b = straight(0.025, 0.025, 0.025, 0.045, 10, 0.0005);
  b.start = kPiLong;
  const long double ends[] = {0, 1 / 2.5L, 2 / 2.5L, 1};
  for (int turn = 0; turn < 3; ++turn) {
    double expected = reference_mutual(a, b, ends[turn], ends[turn + 1]);
    EXPECT_NEAR(profile[turn].turn_mutual, expected, 1e-9 * expected) << turn + 1;
  }
}

TEST(PathIntegral, MirrorImagesAndCommonTurnsChangeNothing) {
  Calculator calculator(
      "A { radius1 20 mm radius2 30 mm height1 0 height2 20 mm turns 6.5 conductor 0.5 mm }\n"
      "AL { radius1 20 mm radius2 30 mm height1 0 height2 20 mm turns 6.5 conductor 0.5 mm "
      "sense left start 33 }\n"
      "P { radius 25 mm height1 0 height2 20 mm turns 8 conductor 0.5 mm start 10 }\n"
      "Q { radius1 35 mm radius2 30 mm height1 5 mm height2 25 mm turns 5 conductor 0.5 mm "
      "start 70 }\n"
      "PL { radius 25 mm height1 0 height2 20 mm turns 8 conductor 0.5 mm sense left start -10 }\n"
      "QL { radius1 35 mm radius2 30 mm height1 5 mm height2 25 mm turns 5 conductor 0.5 mm "
      "sense left start -70 }\n"
      "P2 { radius 25 mm height1 0 height2 20 mm turns 8 conductor 0.5 mm start 100 }\n"
      "Q2 { radius1 35 mm radius2 30 mm height1 5 mm height2 25 mm turns 5 conductor 0.5 mm "
      "start 160 }\n");
  // SELF knows neither the sense nor the start.
  EXPECT_EQ(calculator.self("AL"), calculator.self("A"));
  // The mirror image of both windings, and both turned by 90 degrees.
  double pq = calculator.mutual("P", "Q");
  EXPECT_NEAR(calculator.mutual("PL", "QL"), pq, 1e-10 * pq);
  EXPECT_NEAR(calculator.mutual("P2", "Q2"), pq, 1e-10 * pq);
}

TEST(PathIntegral, TurnsOnOneAnotherStayAStackOfRings) {
  // Three turns at one radius and height, written plainly or to follow S:
  // nine ring self terms, mu0 a (ln(8a/rho) - 7/4) (Kirchhoff).
  Calculator calculator(
      "A { radius 0.05 height 0 turns 3 conductor 0.1 mm }\n"
      "B { radius 0.05 + 0*S height 0 turns 3 conductor 0.1 mm }\n");
  double stack = 9 * kMu0Exact * 0.05 * (std::log(8 * 0.05 / 0.0001) - 1.75);
  EXPECT_NEAR(calculator.self("A"), stack, 1e-13 * stack);
  EXPECT_NEAR(calculator.self("B"), stack, 1e-13 * stack);
}

TEST(PathIntegral, WindingsThatOverlapOrAreNotFiniteAreRefused) {
  const char* a = "A { radius 25 mm height1 0 height2 20 mm turns 10 conductor 0.5 mm sense right }\n";
  struct Case {
    const char* second;
    const char* message;
  } cases[] = {
      // The same place, turned by 10 degrees: 0.06 mm apart.
      {"B { radius 25 mm height1 0 height2 20 mm turns 10 conductor 0.5 mm start 10 }",
       "A and B overlap: their wires come closer than their two radii\n"},
      // The other hand on the same former: the wires cross.
      {"B { radius 25 mm height1 0 height2 20 mm turns 10 conductor 0.5 mm sense left }",
       "A and B overlap: their wires come closer than their two radii\n"},
      {"B { radius 25 mm height1 30 mm height2 40 mm turns 10 conductor 0.5 mm start 1/0 }",
       "B has a path whose radius, height, current or start is not a finite number\n"},
  };
  for (const Case& c : cases) {
    Calculator calculator(std::string(a) + c.second + "\n");
    EXPECT_EQ(test_support::error_message([&] { calculator.mutual("A", "B"); }), c.message)
        << c.second;
  }
}

}  // namespace
}  // namespace ulvo
