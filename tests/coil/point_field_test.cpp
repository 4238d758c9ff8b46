// BZ and BR, the field of a coil's rings at a point, against closed forms
// worked out independently: a loop's field on its axis, the sum of those
// along a solenoid and the current sheet's centre field, the radial field
// that a divergence-free field must have near the axis, and the Helmholtz
// condition of two loops.
#include "coil/point_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::error_message;
using test_support::ParsedInput;

constexpr double kMu0 = 1.25663706212e-6;

// The field of a loop of radius a and one ampere on its axis, at distance z
// from its plane (Biot-Savart; e.g. Jackson, Classical Electrodynamics,
// 1999, section 5.5).
double loop_axis_field(double a, double z) {
  return kMu0 * a * a / (2.0 * std::pow(a * a + z * z, 1.5));
}

double field(ParsedInput& input, Function component, double r, double z,
             const char* coil = "C") {
  return field_at_point(input.evaluator, input.coil(coil), component, r, z);
}

TEST(PointField, LoopOnItsAxis) {
  ParsedInput input("C { radius 0.1 height 0.02 turns 1 conductor 1 mm }\n");
  for (double z : {0.02, 0.07, 0.12, -0.3, 2.0}) {
    SCOPED_TRACE(z);
    const double expected = loop_axis_field(0.1, z - 0.02);
    EXPECT_NEAR(field(input, Function::BZ, 0.0, z), expected, 1e-14 * expected);
    EXPECT_EQ(field(input, Function::BR, 0.0, z), 0.0);
  }
}

// 1,000 turns, 100 mm long, radius 20 mm: rings at (k + 1/2) L / N. Their
// on-axis sum is the loop formula summed ring by ring; the current sheet of
// the same turns gives mu0 N / L * (L/2) / sqrt((L/2)^2 + a^2) at the
// centre, which the rings (a midpoint rule of the sheet's integral) meet to
// h^2 / 24 (f'(L/2) - f'(-L/2)) / integral, 6e-8 of it here.
TEST(PointField, SolenoidCentreAgainstTheFiniteSolenoid) {
  const double a = 0.02, length = 0.1;
  const int turns = 1000;
  ParsedInput input("C { radius 20 mm height1 0 height2 100 mm turns 1000 conductor 0.04 mm }\n");
  const double centre = length / 2;
  double ring_sum = 0.0;
  for (int k = 0; k < turns; ++k)
    ring_sum += loop_axis_field(a, centre - (k + 0.5) * length / turns);
  const double half = length / 2;
  const double sheet = kMu0 * turns / length * half / std::sqrt(half * half + a * a);
  const double bz = field(input, Function::BZ, 0.0, centre);
  EXPECT_NEAR(bz, ring_sum, 1e-13 * ring_sum);
  EXPECT_NEAR(bz, sheet, 1e-6 * sheet);
}

// Near the axis div B = 0 gives B_r = -(r/2) dB_z/dz, with the loop's
// dB_z/dz = -3/2 mu0 a^2 z / (a^2 + z^2)^(5/2), to a relative error of
// order (r/a)^2.
TEST(PointField, RadialFieldNearTheAxisFromDivergence) {
  const double a = 0.1, r = 1e-4;
  ParsedInput input("C { radius 0.1 height 0 turns 1 conductor 1 mm }\n");
  for (double z : {0.01, 0.05, -0.2}) {
    SCOPED_TRACE(z);
    const double expected = 0.75 * kMu0 * a * a * r * z / std::pow(a * a + z * z, 2.5);
    EXPECT_NEAR(field(input, Function::BR, r, z), expected, 1e-5 * std::fabs(expected));
  }
}

// A negative r is the point across the axis: the same axial field, the
// radial one (along positive r) reversed. Doubling every length halves the
// field (it scales as current over length).
TEST(PointField, SymmetriesAndScaling) {
  ParsedInput input(
      "C { radius1 0.05 radius2 0.08 height1 0 height2 0.03 turns 7.5 conductor 1 mm }\n"
      "D { radius1 0.1 radius2 0.16 height1 0 height2 0.06 turns 7.5 conductor 2 mm }\n");
  for (double r : {0.0, 0.02, 0.3}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(field(input, Function::BZ, -r, 0.01), field(input, Function::BZ, r, 0.01));
    EXPECT_EQ(field(input, Function::BR, -r, 0.01), -field(input, Function::BR, r, 0.01));
    const double bz = field(input, Function::BZ, r, 0.01);
    EXPECT_NEAR(field(input, Function::BZ, 2 * r, 0.02, "D"), bz / 2, 1e-14 * std::fabs(bz));
  }
}

// Two loops of radius a at +-d/2: d^2 B_z / dz^2 at the centre is
// proportional to 4 (d/2)^2 - a^2 (differentiate the loop formula twice), so
// it vanishes at d = a (Helmholtz) and changes sign there.
TEST(PointField, HelmholtzSpacingMakesTheCentreFieldFlat) {
  // The central second difference's own error is step^2 / 12 of the fourth
  // derivative, of the order of 100 B_z / a^4 here: a few 1e-6 of B_z / a^2
  // at this step, far below the curvature a spacing 20% off gives.
  const double a = 0.1, step = 1e-4;
  for (double spacing : {0.08, 0.1, 0.12}) {
    SCOPED_TRACE(spacing);
    const std::string pair =
        "A { radius 0.1 height " + std::to_string(-spacing / 2) + " turns 1 conductor 0.1 mm }\n"
        "B { radius 0.1 height " + std::to_string(spacing / 2) + " turns 1 conductor 0.1 mm }\n";
    ParsedInput input(pair);
    auto bz = [&](double z) {
      return field(input, Function::BZ, 0.0, z, "A") + field(input, Function::BZ, 0.0, z, "B");
    };
    const double curvature = (bz(step) - 2 * bz(0.0) + bz(-step)) / (step * step);
    const double h = spacing / 2;
    // 2 x the loop formula's second derivative at z = h:
    // 3 mu0 a^2 (4 h^2 - a^2) / (2 (a^2 + h^2)^(7/2)).
    const double expected = 2 * 1.5 * kMu0 * a * a * (4 * h * h - a * a) /
                            std::pow(a * a + h * h, 3.5);
    const double scale = bz(0.0) / (a * a);
    EXPECT_NEAR(curvature, expected, 1e-5 * scale);
    if (spacing == a) {
      EXPECT_LT(std::fabs(curvature), 1e-5 * scale);
    }
  }
}

TEST(PointField, RefusesPointsOnAWireNotFiniteOrOutOfRange) {
  ParsedInput input("C { radius 0.1 height 0.02 turns 1 conductor 1 mm }\n");
  const std::string on_wire =
      "the point lies on the wire of a ring, where the field is infinite\n";
  EXPECT_EQ(error_message([&] { field(input, Function::BZ, 0.1, 0.02); }), "BZ of C: " + on_wire);
  EXPECT_EQ(error_message([&] { field(input, Function::BR, -0.1, 0.02); }), "BR of C: " + on_wire);
  EXPECT_EQ(error_message([&] { field(input, Function::BZ, 0.1, NAN); }),
            "BZ of C: the point is not a finite number\n");
  EXPECT_EQ(error_message([&] { field(input, Function::BR, INFINITY, 0.0); }),
            "BR of C: the point is not a finite number\n");
  EXPECT_EQ(error_message([&] { field(input, Function::BZ, 0.0, 1e300); }),
            "BZ of C: the point is too far from the rings for the field to be computed\n");
  // Beside the wire the field is finite, and far away it is a dipole's,
  // mu0 a^2 / (2 z^3) on the axis.
  const double dipole = kMu0 * 0.1 * 0.1 / 2e150;
  EXPECT_NEAR(field(input, Function::BZ, 0.0, 1e50), dipole, 1e-14 * dipole);
  EXPECT_TRUE(std::isfinite(field(input, Function::BZ, 0.1, 0.0201)));
}

}  // namespace
}  // namespace ulvo
