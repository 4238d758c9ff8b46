// Coils off the common axis in the accurate mode: the filament formula for
// circles in any position against Neumann's double integral (adaptive, in
// long double, the rings placed here by rotation matrices), the ring sums
// against the check values, and the refusals.
#include "coil/exact/placed_rings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coil/exact/exact_calculator.h"
#include "coil/engine/fast_calculator.h"
#include "support/adaptive_quadrature.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;
using test_support::ParsedInput;

const long double kPiLong = 3.141592653589793238462643383279502884L;

// A ring as the check values place it: radius b, its coil's offset d, tilt t
// toward azimuth psi (degrees), its untilted height z and its coil's
// centre height zc. Its points are centre + R (b cos s, b sin s, 0) with
// R = Rz(psi) Ry(t) Rz(-psi).
struct TestRing {
  long double radius, offset, tilt, direction, height, centre_height;
};

struct Frame {
  long double centre[3];
  long double basis[3][3];  // columns: the images of x, y, z
};

Frame frame_of(const TestRing& ring) {
  long double t = ring.tilt * kPiLong / 180, p = ring.direction * kPiLong / 180;
  long double rz[3][3] = {{std::cos(p), -std::sin(p), 0}, {std::sin(p), std::cos(p), 0}, {0, 0, 1}};
  long double ry[3][3] = {{std::cos(t), 0, std::sin(t)}, {0, 1, 0}, {-std::sin(t), 0, std::cos(t)}};
  long double rzi[3][3] = {{std::cos(p), std::sin(p), 0}, {-std::sin(p), std::cos(p), 0}, {0, 0, 1}};
  long double a[3][3] = {}, r[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) a[i][j] += rz[i][k] * ry[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * rzi[k][j];
  Frame frame;
  long double along = ring.height - ring.centre_height;
  frame.centre[0] = ring.offset + along * r[0][2];
  frame.centre[1] = along * r[1][2];
  frame.centre[2] = ring.centre_height + along * r[2][2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) frame.basis[i][j] = r[i][j];
  return frame;
}

// Neumann's formula mu0/(4 pi) double integral (dl1 . dl2) / |r1 - r2|,
// the inner integral adaptive to 1e-11 of its magnitude (the estimate
// |K15 - G7| overstates the error by orders), the outer too.
// The integrand is in metres; an inner integral that vanishes (dl1 at right
// angles to the other ring's plane) has a floor of 1e-16 m^2.
long double tolerance(const test_support::Function& f) {
  return std::fmax(1e-11L * test_support::magnitude(f, 0, 2 * kPiLong), 1e-16L);
}

double neumann(const TestRing& first, const TestRing& second) {
  const Frame f1 = frame_of(first), f2 = frame_of(second);
  auto point = [](const Frame& f, long double radius, long double s, long double* p,
                  long double* dl) {
    long double c = std::cos(s), n = std::sin(s);
    for (int i = 0; i < 3; ++i) {
      p[i] = f.centre[i] + radius * (f.basis[i][0] * c + f.basis[i][1] * n);
      dl[i] = radius * (-f.basis[i][0] * n + f.basis[i][1] * c);
    }
  };
  test_support::Function outer = [&](long double s1) {
    long double p1[3], dl1[3];
    point(f1, first.radius, s1, p1, dl1);
    test_support::Function inner = [&](long double s2) {
      long double p2[3], dl2[3];
      point(f2, second.radius, s2, p2, dl2);
      long double dot = 0, distance = 0;
      for (int i = 0; i < 3; ++i) {
        dot += dl1[i] * dl2[i];
        distance += (p1[i] - p2[i]) * (p1[i] - p2[i]);
      }
      return dot / std::sqrt(distance);
    };
    return test_support::adaptive(inner, 0, 2 * kPiLong, tolerance(inner));
  };
  long double integral = test_support::adaptive(outer, 0, 2 * kPiLong, tolerance(outer));
  return static_cast<double>(1.25663706212e-6L / (4 * kPiLong) * integral);
}

PlacedRing placed(const TestRing& ring) {
  constexpr double kDegree = 3.141592653589793 / 180.0;
  CoilPose pose{static_cast<double>(ring.offset), static_cast<double>(ring.tilt) * kDegree,
                static_cast<double>(ring.direction) * kDegree};
  return coil_frame(pose, static_cast<double>(ring.centre_height))
      .ring(static_cast<double>(ring.radius), static_cast<double>(ring.height));
}

TEST(PlacedRings, FilamentsInAnyPositionAgreeWithNeumannsDoubleIntegral) {
  const TestRing axis_ring{0.1, 0, 0, 0, 0, 0};
  struct Case {
    TestRing first, second;
  } cases[] = {
      {axis_ring, {0.1, 0, 0, 0, 0.05, 0.05}},            // coaxial: Maxwell's case
      {axis_ring, {0.1, 0.1, 0, 0, 0.05, 0.05}},          // parallel axes
      {axis_ring, {0.05, 0, 30, 0, 0.02, 0.02}},          // tilted about its centre
      {axis_ring, {0.05, 0.04, -30, 0, 0.02, 0.02}},      // offset and tilted back
      {axis_ring, {0.05, 0.04, 30, 90, 0.02, 0.02}},      // leaning toward +y
      {axis_ring, {0.03, 0.02, 50, 200, 0.04, 0.01}},     // a ring off its coil's centre
      {{0.06, 0.03, 20, 45, 0.0, 0.01}, {0.04, -0.02, 70, 120, 0.03, 0.02}},  // both moved
      {axis_ring, {0.1, 0.2, 90, 0, 0.0, 0.0}},           // axes crossed, beside it
  };
  for (const Case& c : cases) {
    double closest;
    double value = placed_ring_mutual(placed(c.first), placed(c.second), 0.0, closest);
    double expected = neumann(c.first, c.second);
    EXPECT_NEAR(value, expected, 1e-10 * std::fabs(expected) + 1e-18)
        << c.second.radius << " " << c.second.offset << " " << c.second.tilt;
  }
}

struct Exact {
  explicit Exact(const std::string& text) : input(text), calculator(input.evaluator, runner) {}
  double mutual(const char* a, const char* b) {
    return calculator.mutual_inductance(input.coil(a), input.coil(b));
  }
  ParsedInput input;
  ChunkRunner runner{3};
  ExactCalculator calculator;
};

TEST(PlacedRings, MutualOfCoilsOffTheAxisHoldsTheCheckValues) {
  // Loops (one turn, equal end heights) and flat spirals, the second coil
  // moved; mu0 = 1.25663706212e-6 (the values of issue 25, computed three
  // independent ways).
  const std::string loop_a = "A { radius 100 mm height 0 turns 1 conductor 0.5 mm }\n";
  const std::string spiral_a =
      "A { radius1 20 mm radius2 60 mm height 0 turns 10 conductor 0.5 mm }\n";
  struct Case {
    std::string input;
    double expected;
  } cases[] = {
      {loop_a + "B { radius 100 mm height 50 mm turns 1 conductor 0.5 mm offset 0 mm }",
       1.112610894e-07},
      {loop_a + "B { radius 100 mm height 50 mm turns 1 conductor 0.5 mm offset 100 mm }",
       4.373925981e-08},
      {loop_a + "B { radius 50 mm height 20 mm turns 1 conductor 0.5 mm tilt 30 }",
       4.132163065e-08},
      {loop_a + "B { radius 50 mm height 20 mm turns 1 conductor 0.5 mm tilt 0-30 }",
       4.132163065e-08},
      {loop_a + "B { radius 50 mm height 20 mm turns 1 conductor 0.5 mm offset 40 mm tilt 30 }",
       5.476754425e-08},
      {loop_a +
           "B { radius 50 mm height 20 mm turns 1 conductor 0.5 mm offset 40 mm tilt 0-30 }",
       3.758849878e-08},
      {spiral_a + "B { radius1 20 mm radius2 60 mm height 10 mm turns 10 conductor 0.5 mm }",
       5.361323605e-06},
      {spiral_a + "B { radius1 20 mm radius2 60 mm height 10 mm turns 10 conductor 0.5 mm "
                  "offset 40 mm }",
       2.390645573e-06},
  };
  for (const Case& c : cases) {
    Exact exact(c.input);
    EXPECT_NEAR(exact.mutual("A", "B"), c.expected, 1e-8 * c.expected) << c.input;
    EXPECT_NEAR(exact.mutual("B", "A"), c.expected, 1e-8 * c.expected) << c.input;
  }
  // Where M of the two loops changes sign, 169.9715578 mm off.
  Exact zero(loop_a +
             "B { radius 100 mm height 50 mm turns 1 conductor 0.5 mm offset 169.9715578 mm }");
  EXPECT_NEAR(zero.mutual("A", "B"), 0.0, 1e-15);
}

TEST(PlacedRings, TheSpiralsRingSumIsNeumannsRingByRing) {
  // Ring k of a 10-turn spiral from 20 to 60 mm sits at 22 + 4k mm.
  long double sum = 0;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      sum += neumann({0.022L + 0.004L * i, 0, 0, 0, 0, 0},
                     {0.022L + 0.004L * j, 0.025L, 5, 60, 0.01L, 0.01L});
  Exact exact(
      "A { radius1 20 mm radius2 60 mm height 0 turns 10 conductor 0.5 mm }\n"
      "B { radius1 20 mm radius2 60 mm height 10 mm turns 10 conductor 0.5 mm offset 25 mm "
      "tilt 5 tilt_direction 60 }");
  EXPECT_NEAR(exact.mutual("A", "B"), static_cast<double>(sum), 1e-9 * std::fabs(sum));
}

TEST(PlacedRings, TheSpiralsMutualChangesSignWhereTheReadmeSays) {
  // The README's sweep reads M = 0 of the two spirals 10 mm apart at an
  // offset of 70.1243 mm, between 70.1240 and 70.1245 mm: Neumann's
  // integral, ring by ring, changes sign between them.
  for (long double offset : {0.0701240L, 0.0701245L}) {
    long double sum = 0;
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j)
        sum += neumann({0.022L + 0.004L * i, 0, 0, 0, 0, 0},
                       {0.022L + 0.004L * j, offset, 0, 0, 0.01L, 0.01L});
    EXPECT_EQ(sum > 0, offset < 0.07012425L) << static_cast<double>(offset);
  }
}

TEST(PlacedRings, TheFilamentModelRefusesMutualOfCoilsOffTheAxis) {
  ParsedInput input(
      "A { radius 100 mm height 0 turns 1 conductor 0.5 mm }\n"
      "B { radius 50 mm height 20 mm turns 1 conductor 0.5 mm tilt 30 }\n");
  ChunkRunner runner(1);
  FastCalculator fast(input.evaluator, runner);
  EXPECT_EQ(error_message([&] { fast.mutual_inductance(input.coil("A"), input.coil("B")); }),
            "B is off the common axis (offset or tilt): MUTUAL or COUPLING of coils off the "
            "axis needs -exact\n");
  // A coil's own quantities do not depend on where it stands.
  EXPECT_GT(fast.self_inductance(input.coil("B")), 0.0);
  EXPECT_GT(fast.mutual_inductance(input.coil("B"), input.coil("B")), 0.0);
}

TEST(PlacedRings, OverlappingWiresAreRefused) {
  // B's ring stands upright in the x-z plane, its centre 50 mm outside
  // A's wire, and passes through it.
  Exact exact(
      "A { radius 100 mm height 0 turns 1 conductor 0.5 mm }\n"
      "B { radius 50 mm height 0 turns 1 conductor 0.5 mm offset 150 mm tilt 90 tilt_direction 90 }\n");
  EXPECT_EQ(error_message([&] { exact.mutual("A", "B"); }),
            "A and B overlap: their wires come closer than their two radii\n");
}

}  // namespace
}  // namespace ulvo
