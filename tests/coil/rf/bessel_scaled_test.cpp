#include "coil/rf/bessel_scaled.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ulvo {
namespace {

// e^-x I0, e^-x I1, e^x K0, e^x K1 from mpmath 1.3 at 30 digits (arbitrary
// precision, its own algorithms), rounded to 17.
struct Values {
  double x, i0e, i1e, k0e, k1e;
};
constexpr Values kTable[] = {
    {0.001, 0.99900074958351556, 0.00049950031235422134, 7.0307160023782515, 1000.9967345590685},
    {0.5, 0.64503527044915007, 0.1564208031848717, 1.5241093857739095, 2.7310097082117857},
    {1, 0.46575960759364044, 0.20791041534970845, 1.144463079806895, 1.6361534862632582},
    {2, 0.30850832255367104, 0.21526928924893766, 0.84156821507077142, 1.0334768470686886},
    {5, 0.18354081260932835, 0.16397226694454236, 0.54780756431351899, 0.60027385878831258},
    {10, 0.12783333716342861, 0.12126268138445552, 0.39163193443659867, 0.41076657059578875},
    {30, 0.073145946482237294, 0.071916330598647555, 0.22788666561625373, 0.2316541293777118},
    {100, 0.039944379299096683, 0.039744153025130253, 0.12517562165912658, 0.12579995047957853},
};

void expect_relative(double actual, double expected, double relative, double x) {
  EXPECT_NEAR(actual, expected, relative * std::fabs(expected)) << "x = " << x;
}

TEST(BesselScaled, MatchArbitraryPrecisionValues) {
  for (const Values& v : kTable) {
    expect_relative(i0e(v.x), v.i0e, 4e-15, v.x);
    expect_relative(i1e(v.x), v.i1e, 4e-15, v.x);
    expect_relative(k0e(v.x), v.k0e, 4e-15, v.x);
    expect_relative(k1e(v.x), v.k1e, 4e-15, v.x);
  }
}

// The Wronskian I0 K1 + I1 K0 = 1/x holds for the scaled functions too
// (the scales cancel): it ties every method to every other across the
// points where the computation changes method (x = 2 and 30).
TEST(BesselScaled, WronskianHoldsEverywhere) {
  for (double x = 1e-6; x < 1e5; x *= 1.37) {
    double wronskian = i0e(x) * k1e(x) + i1e(x) * k0e(x);
    expect_relative(wronskian, 1.0 / x, 5e-15, x);
  }
  for (double x : {2.0, std::nextafter(2.0, 3.0), 30.0, std::nextafter(30.0, 31.0)})
    expect_relative(i0e(x) * k1e(x) + i1e(x) * k0e(x), 1.0 / x, 5e-15, x);
}

TEST(BesselScaled, SmallArgumentLimits) {
  // I0 -> 1, I1 -> x/2, K0 -> -ln(x/2) - gamma, K1 -> 1/x.
  double x = 1e-9;
  expect_relative(i0e(x), std::exp(-x), 1e-15, x);
  expect_relative(i1e(x), x / 2.0, 1e-8, x);
  expect_relative(k0e(x), std::exp(x) * (-std::log(x / 2.0) - 0.57721566490153286), 1e-15, x);
  expect_relative(k1e(x), 1.0 / x, 1e-8, x);
  EXPECT_EQ(i0e(0.0), 1.0);
  EXPECT_EQ(i1e(0.0), 0.0);
}

}  // namespace
}  // namespace ulvo
