#include "coil/rf/round_wire.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/round_wire_series.h"

namespace ulvo {
namespace {

using test_support::series_proximity;
using test_support::series_skin;

TEST(RoundWire, FactorsAgreeWithTheBesselSeries) {
  // x = sqrt(2) q, the argument of the Kelvin functions.
  for (double x : {0.05, 0.5, 1.0, 2.0, 3.0, 5.0, 8.0, 10.0, 14.0, 20.0}) {
    double q = x / std::sqrt(2.0);
    double skin = series_skin(q);
    double proximity = series_proximity(q);
    RoundWireFactors factors = round_wire_factors(q);
    EXPECT_NEAR(factors.skin, skin, 1e-12 * skin) << "x = " << x;
    EXPECT_NEAR(factors.proximity, proximity, 1e-11 * proximity) << "x = " << x;
  }
}

// Published values of R/R_dc for a round wire against x = sqrt(2) q.
TEST(RoundWire, SkinFactorMatchesTheTable) {
  struct Case {
    double x, skin;
  };
  for (Case c : {Case{1, 1.005187}, Case{2, 1.078159}, Case{3, 1.318095}, Case{5, 2.042725},
                 Case{10, 3.798576}, Case{20, 7.327672}, Case{50, 17.93032}}) {
    double q = c.x / std::sqrt(2.0);
    EXPECT_NEAR(round_wire_factors(q).skin, c.skin, 6e-7 * c.skin) << "x = " << c.x;
  }
}

TEST(RoundWire, LowAndHighFrequencyLimits) {
  RoundWireFactors dc = round_wire_factors(0.0);
  EXPECT_EQ(dc.skin, 1.0);
  EXPECT_EQ(dc.proximity, 0.0);
  // F = 1 + q^4/48 - q^8/2880..., G = q^4/8 (1 - q^4/...): at q = 0.01 the
  // next terms are 1e-8 of the first.
  double q = 0.01;
  RoundWireFactors low = round_wire_factors(q);
  EXPECT_NEAR(low.skin - 1.0, std::pow(q, 4) / 48.0, 1e-6 * std::pow(q, 4) / 48.0);
  EXPECT_NEAR(low.proximity, std::pow(q, 4) / 8.0, 1e-7 * std::pow(q, 4) / 8.0);
  // F = q/2 + 1/4 + 3/(32 q) - (63/1024)/q^3 ..., G = q/2 - 1/4 + O(1/q).
  for (double big : {200.0, 5000.0, 1e6, 1e200}) {
    RoundWireFactors high = round_wire_factors(big);
    EXPECT_NEAR(high.skin, big / 2.0 + 0.25 + 3.0 / (32.0 * big),
                0.07 / (big * big * big) + 1e-15 * big);
    EXPECT_NEAR(high.proximity, big / 2.0 - 0.25, 1.0 / big + 1e-15 * big);
  }
}

// The continued fraction below q = 1000 and the asymptotic series above
// are two computations of one function: they meet without a step.
TEST(RoundWire, FractionAndAsymptoteMeet) {
  RoundWireFactors below = round_wire_factors(std::nextafter(1000.0, 0.0));
  RoundWireFactors above = round_wire_factors(1000.0);
  EXPECT_NEAR(below.skin, above.skin, 1e-14 * above.skin);
  EXPECT_NEAR(below.proximity, above.proximity, 1e-14 * above.proximity);
}

TEST(RoundWire, SkinDepthOfCopper) {
  // 1.75e-8 ohm m at 1 MHz: sqrt(1.75e-8 / (pi * 1e6 * 4 pi 1e-7)) = 66.6 um.
  double expected = std::sqrt(1.75e-8 / (M_PI * 1e6 * 4e-7 * M_PI));
  EXPECT_NEAR(skin_depth(1.75e-8, 1e6), expected, 1e-9 * expected);
}

TEST(RoundWire, SkinDepthUpToTheLargestFrequency) {
  // pi f overflows above 5.7e307 Hz; the depth still falls as 1/sqrt(f).
  for (double f : {5e307, 6e307, 1.6e308, 1.7976931348623157e308}) {
    double expected = std::sqrt(1.75e-8 / (M_PI * 4e-7 * M_PI)) / std::sqrt(f);
    EXPECT_NEAR(skin_depth(1.75e-8, f), expected, 1e-9 * expected) << f;
  }
}

}  // namespace
}  // namespace ulvo
