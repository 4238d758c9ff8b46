#include "coil/loop_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/constants.h"

namespace ulvo {
namespace {

// Biot-Savart and the vector potential integrated numerically around the
// loop (radius a, 1 A) in long double: for the point (r, 0, dz) and the loop
// element at azimuth phi, with R^2 = a^2 + r^2 + dz^2 - 2 a r cos(phi),
//   B_z = mu0 a / (4 pi) integral (a - r cos phi) / R^3
//   B_r = mu0 a / (4 pi) integral dz cos phi / R^3
//   A_phi = mu0 a / (4 pi) integral cos phi / R.
// R^2 is formed as (a - r)^2 + dz^2 + 4 a r sin^2(phi / 2), which stays
// accurate next to the wire, and the integrals of cos(phi) / R0^n (R0^2 =
// a^2 + r^2 + dz^2), which vanish, are taken out so that what is summed is
// positive: cos(phi) / R - cos(phi) / R0 = 2 a r cos^2 / (R R0 (R + R0)), and
// cos(phi) / R^3 - cos(phi) / R0^3 is that times (R0^2 + R0 R + R^2) / (R R0)^2.
// The integrands are periodic and smooth, so the midpoint rule converges
// geometrically, at a rate set by the point's distance from the wire.
LoopField numerical_loop_field(double a, double r, double dz) {
  using real = long double;
  const real pi = 3.141592653589793238462643383279502884L;
  const real gap = std::sqrt(real(a - r) * (a - r) + real(dz) * dz);
  const int points = 4 * int(std::clamp(16.0L * a / gap, 128.0L, 32768.0L));
  const real r0_squared = real(a) * a + real(r) * r + real(dz) * dz;
  const real r0 = std::sqrt(r0_squared);
  real b_z = 0, cos_over_r3 = 0, cos_over_r = 0;
  for (int i = 0; i < points; ++i) {
    const real phi = 2 * pi * (i + 0.5L) / points;
    const real c = std::cos(phi), half = std::sin(phi / 2);
    const real distance2 = gap * gap + 4 * real(a) * r * half * half;
    const real distance = std::sqrt(distance2);
    const real excess = 2 * real(a) * r * c * c / (distance * r0 * (distance + r0));
    const real excess3 = excess * (r0_squared + r0 * distance + distance2) / (distance2 * r0_squared);
    cos_over_r += excess;
    cos_over_r3 += excess3;
    b_z += a / (distance2 * distance) - r * excess3;
  }
  const real factor = real(kMu0Exact) * a / (4 * pi) * (2 * pi / points);
  return {double(dz * cos_over_r3 * factor), double(b_z * factor), double(cos_over_r * factor)};
}

double magnitude(const LoopField& f) { return std::hypot(f.b_r, f.b_z); }

// Points inside, outside, above, below, close to the wire and up to a
// thousand radii away, for loops of several sizes.
TEST(LoopField, AgreesWithNumericalBiotSavart) {
  struct Case {
    double a, r, dz;
  };
  const Case cases[] = {
      {1.0, 0.5, 0.0},     {1.0, 0.5, 0.3},      {1.0, 1.5, -0.7},   {1.0, 2.0, 2.0},
      {1.0, 0.01, 0.2},    {1.0, 0.999, 0.0},    {1.0, 1.0, 0.002},  {1.0, 1.003, -0.001},
      {1.0, 10.0, 3.0},    {1.0, 3.0, -30.0},    {1.0, 700.0, 500.0}, {1.0, 5.0, 1000.0},
      {0.02, 0.015, 0.01}, {0.02, 0.05, -0.04},  {250.0, 100.0, 75.0}, {1e-3, 2e-3, 1e-3},
  };
  for (const Case& c : cases) {
    const LoopField closed = loop_field(c.a, c.r, c.dz);
    const LoopField numerical = numerical_loop_field(c.a, c.r, c.dz);
    const double b = magnitude(numerical);
    SCOPED_TRACE(testing::Message() << "a=" << c.a << " r=" << c.r << " dz=" << c.dz);
    EXPECT_NEAR(closed.b_z, numerical.b_z, 5e-15 * b);
    EXPECT_NEAR(closed.b_r, numerical.b_r, 5e-15 * b);
    EXPECT_NEAR(closed.a_phi, numerical.a_phi, 5e-15 * std::fabs(numerical.a_phi));
  }
}

// On the axis: B_z = mu0 a^2 / (2 (a^2 + z^2)^(3/2)), nothing else. Next to
// it the first terms of the expansion in r (from div B = 0 and curl B = 0):
// B_r = -(r / 2) dB_z/dz = 3 mu0 a^2 dz r / (4 (a^2 + dz^2)^(5/2)) and
// A_phi = B_z r / 2, both with relative corrections of order r^2.
TEST(LoopField, OnAndNearTheAxis) {
  const double a = 0.05;
  for (double dz : {0.0, 0.01, -0.03, 0.2, 5.0, -400.0}) {
    SCOPED_TRACE(dz);
    const double s = a * a + dz * dz;
    const double axial = kMu0Exact * a * a / (2.0 * s * std::sqrt(s));
    const LoopField on = loop_field(a, 0.0, dz);
    EXPECT_NEAR(on.b_z, axial, 1e-15 * axial);
    EXPECT_EQ(on.b_r, 0.0);
    EXPECT_EQ(on.a_phi, 0.0);
    for (double r : {1e-9 * a, 1e-30 * a, 1e-200 * a}) {
      const LoopField near = loop_field(a, r, dz);
      const double radial = 3.0 * kMu0Exact * a * a * dz * r / (4.0 * s * s * std::sqrt(s));
      EXPECT_NEAR(near.b_z, axial, 1e-15 * axial);
      EXPECT_NEAR(near.b_r, radial, 1e-15 * std::fabs(radial));
      EXPECT_NEAR(near.a_phi, axial * r / 2.0, 1e-15 * axial * r / 2.0);
    }
  }
}

// Far away the loop is a dipole of moment m = pi a^2: at distance R and
// angle theta from the axis B_z = mu0 m (3 cos^2 - 1) / (4 pi R^3),
// B_r = 3 mu0 m sin cos / (4 pi R^3), A_phi = mu0 m sin / (4 pi R^2), with
// relative corrections of order (a / R)^2 = 1e-12 here. The textbook forms
// of the closed expressions lose (R / a)^2 in cancellation at this distance.
TEST(LoopField, FarAwayIsADipole) {
  const double a = 0.1;
  const double distance = 1e6 * a;
  const double moment = kPi * a * a;
  for (double theta : {0.3, 0.9553166181245093, kPi / 2, 2.5}) {
    SCOPED_TRACE(theta);
    const double s = std::sin(theta), c = std::cos(theta);
    const double r = distance * s, dz = distance * c;
    const double scale = kMu0Exact * moment / (4.0 * kPi * distance * distance * distance);
    const LoopField f = loop_field(a, r, dz);
    EXPECT_NEAR(f.b_z, scale * (3.0 * c * c - 1.0), 1e-10 * scale);
    EXPECT_NEAR(f.b_r, scale * 3.0 * s * c, 1e-10 * scale);
    EXPECT_NEAR(f.a_phi, scale * distance * s, 1e-10 * scale * distance * s);
  }
}

// B = curl A: B_z = (1/r) d(r A_phi)/dr and B_r = -dA_phi/dz, by central
// differences of the potential alone.
TEST(LoopField, FieldIsTheCurlOfThePotential) {
  const double a = 0.1, h = 1e-6;
  for (const auto& [r, dz] : {std::pair{0.05, 0.02}, {0.13, -0.04}, {0.3, 0.3}, {0.1, 0.01}}) {
    SCOPED_TRACE(testing::Message() << r << " " << dz);
    const auto flux = [&](double rr, double zz) { return rr * loop_field(a, rr, zz).a_phi; };
    const LoopField f = loop_field(a, r, dz);
    const double b_z = (flux(r + h, dz) - flux(r - h, dz)) / (2 * h) / r;
    const double b_r = -(loop_field(a, r, dz + h).a_phi - loop_field(a, r, dz - h).a_phi) / (2 * h);
    EXPECT_NEAR(f.b_z, b_z, 1e-7 * magnitude(f));
    EXPECT_NEAR(f.b_r, b_r, 1e-7 * magnitude(f));
  }
}

// Identities that hold to the last bit: mirror symmetry about the loop's
// plane, and doubling every length halves B and keeps A_phi.
TEST(LoopField, ExactSymmetries) {
  for (const auto& [r, dz] : {std::pair{0.05, 0.02}, {0.0, 0.3}, {1.7, 1e-3}, {1e-5, 40.0}}) {
    const LoopField up = loop_field(0.1, r, dz);
    const LoopField down = loop_field(0.1, r, -dz);
    const LoopField doubled = loop_field(0.2, 2 * r, 2 * dz);
    EXPECT_EQ(down.b_z, up.b_z);
    EXPECT_EQ(down.b_r, -up.b_r);
    EXPECT_EQ(down.a_phi, up.a_phi);
    EXPECT_EQ(doubled.b_z, up.b_z / 2);
    EXPECT_EQ(doubled.b_r, up.b_r / 2);
    EXPECT_EQ(doubled.a_phi, up.a_phi);
  }
}

TEST(LoopField, OnTheFilamentItselfIsInfinite) {
  const LoopField f = loop_field(0.1, 0.1, 0.0);
  EXPECT_TRUE(std::isinf(f.b_z));
  EXPECT_TRUE(std::isinf(f.a_phi));
  EXPECT_EQ(f.b_r, 0.0);
}

}  // namespace
}  // namespace ulvo
