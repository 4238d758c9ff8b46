// The AGM behind the ring kernels, against tabulated elliptic integrals.
#include "coil/agm_series.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/constants.h"

namespace ulvo {
namespace {

TEST(AgmSeries, GivesTheCompleteEllipticIntegrals) {
  // K and E at m = k^2 = 1/2 (Abramowitz and Stegun, table 17.1):
  // K = 1.854074677301372, E = 1.350643881047675. With c_0 = k,
  // E = K (1 - c_0^2 / 2 - series).
  const double k = std::sqrt(0.5), k_prime = std::sqrt(0.5);
  const AgmSeries agm = agm_series(k_prime, k * k / (2.0 * (1.0 + k_prime)), 1.0);
  const double big_k = kPi / (2.0 * agm.mean);
  EXPECT_NEAR(big_k, 1.854074677301372, 2e-15);
  EXPECT_NEAR(big_k * (1.0 - k * k / 2.0 - agm.series), 1.350643881047675, 2e-15);
}

TEST(AgmSeries, CountsTheDifferencesInUnitsOfTheScale) {
  // m -> 0 (k' = 1): a_n = 1 throughout, c_1 / m = 1/4 and every later
  // term vanishes, so the series of (c_n / m)^2 is 1/16.
  const AgmSeries at_zero = agm_series(1.0, 0.25, 0.0);
  EXPECT_EQ(at_zero.mean, 1.0);
  EXPECT_EQ(at_zero.series, 1.0 / 16.0);
  // The same differences counted in units of m or of 1 differ by m^2.
  const double m = 0.3, k_prime = std::sqrt(1.0 - m);
  const AgmSeries scaled = agm_series(k_prime, 1.0 / (2.0 * (1.0 + k_prime)), m);
  const AgmSeries plain = agm_series(k_prime, m / (2.0 * (1.0 + k_prime)), 1.0);
  EXPECT_EQ(scaled.mean, plain.mean);
  EXPECT_NEAR(scaled.series * m * m, plain.series, 1e-15 * plain.series);
}

TEST(AgmSeries, NotANumberStaysNotANumber) {
  EXPECT_TRUE(std::isnan(agm_series(NAN, 0.25, 1.0).series));
}

}  // namespace
}  // namespace ulvo
