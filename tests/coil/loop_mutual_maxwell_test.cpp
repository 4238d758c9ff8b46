// The exact ring kernel against Maxwell's formula computed another way
// (Carlson's integrals and the hypergeometric series, in long double), and
// the identities it must keep exactly.
#include "coil/loop_mutual_maxwell.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/constants.h"
#include "support/maxwell_long_double.h"

namespace ulvo {
namespace {

using test_support::maxwell_mutual_long_double;

TEST(LoopMutualExact, MatchesMaxwellComputedIndependently) {
  const double ratios[] = {0.01, 0.03, 0.1, 0.3, 0.5, 0.8, 0.95, 0.999, 0.999999, 1.0};
  const double distances[] = {0.0, 1e-9, 1e-6, 1e-4, 0.001, 0.01, 0.1, 0.3,
                              1.0, 2.0, 5.0, 10.0, 30.0, 100.0};
  double worst = 0;
  for (double a : {1.0, 0.037}) {
    for (double ratio : ratios) {
      for (double distance : distances) {
        double b = a * ratio, d = a * distance;
        if (ratio == 1.0 && distance == 0.0) continue;  // coincident
        long double expected = maxwell_mutual_long_double(a, b, d);
        double actual = loop_mutual_maxwell(a, b, d);
        double relative = static_cast<double>(std::fabs((actual - expected) / expected));
        EXPECT_LT(relative, 1e-14) << "a=" << a << " b=" << b << " d=" << d;
        if (relative > worst) worst = relative;
      }
    }
  }
  RecordProperty("worst_relative_error", std::to_string(worst));
}

TEST(LoopMutualExact, ExactIdentities) {
  const double cases[][3] = {{0.1, 0.07, 0.02}, {0.5, 0.5, 1e-7}, {0.02, 1.3, 4.0}};
  for (const auto& c : cases) {
    double m = loop_mutual_maxwell(c[0], c[1], c[2]);
    EXPECT_EQ(loop_mutual_maxwell(c[1], c[0], c[2]), m);
    EXPECT_EQ(loop_mutual_maxwell(c[0], c[1], -c[2]), m);
    // Doubling every length doubles the inductance: powers of two are exact.
    EXPECT_EQ(loop_mutual_maxwell(2 * c[0], 2 * c[1], 2 * c[2]), 2 * m);
  }
}

TEST(LoopMutualExact, CoincidentRingsTakeTheRingSelfTerm) {
  // A single loop of wire: mu0 a (ln(8a/rho) - 7/4).
  double a = 0.1, rho = 0.001;
  double expected = kMu0Exact * a * (std::log(800.0) - 1.75);
  EXPECT_NEAR(ring_self_exact(a, rho), expected, 1e-12 * expected);
  EXPECT_EQ(ring_pair_exact(a, a, 0.0, rho), ring_self_exact(a, rho));
  EXPECT_EQ(ring_pair_exact(a, a, 1e-3, rho), loop_mutual_maxwell(a, a, 1e-3));
  EXPECT_TRUE(std::isinf(loop_mutual_maxwell(a, a, 0.0)));
}

TEST(LoopMutualExact, FarApartFollowsTheDipoleLimit) {
  // M -> mu0 pi a^2 b^2 / (2 D^3) as the loops part, D^2 = (a+b)^2 + d^2;
  // the next term is of relative order k^2 = 4ab / D^2.
  double a = 0.1, b = 0.2, d = 1000.0;
  double dipole = kMu0Exact * kPi * a * a * b * b / (2 * std::pow(d * d + (a + b) * (a + b), 1.5));
  EXPECT_NEAR(loop_mutual_maxwell(a, b, d), dipole, 1e-6 * dipole);
}

}  // namespace
}  // namespace ulvo
