// The cache of kernel sums: exact keys, bounded size.
#include "coil/engine/sum_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ulvo {
namespace {

TEST(SumCache, FindsOnlyTheExactKey) {
  SumCache cache;
  std::vector<double> key{1.0, 0.1, 0.2};
  cache.store(key, 42.0);
  double sum = 0;
  EXPECT_TRUE(cache.find(key, sum));
  EXPECT_EQ(sum, 42.0);
  std::vector<double> nearby{1.0, 0.1, std::nextafter(0.2, 1.0)};
  EXPECT_FALSE(cache.find(nearby, sum));          // one bit apart
  EXPECT_FALSE(cache.find({1.0, 0.1}, sum));      // a prefix
  EXPECT_FALSE(cache.find({1.0, 0.1, -0.2}, sum));
}

TEST(SumCache, KeepsAFixedNumberOfSums) {
  SumCache cache(4);
  for (int k = 0; k < 10; ++k) cache.store({static_cast<double>(k)}, k * 10.0);
  double sum = 0;
  int kept = 0;
  for (int k = 0; k < 10; ++k) kept += cache.find({static_cast<double>(k)}, sum);
  EXPECT_EQ(kept, 4);
  // The newest are the ones kept.
  EXPECT_TRUE(cache.find({9.0}, sum));
  EXPECT_EQ(sum, 90.0);
  EXPECT_FALSE(cache.find({0.0}, sum));
}

TEST(SumCache, MakesRoomByDroppingTheLeastRecentlyUsed) {
  // Sums 0 and 1 are asked for on every row, as a sweep asks for the
  // geometries it does not change; each row brings new ones. The sums in
  // use stay, however many others come and go.
  SumCache cache(4);
  cache.store({0.0}, 0.0);
  cache.store({1.0}, 10.0);
  double sum = 0;
  for (int row = 2; row < 40; ++row) {
    ASSERT_TRUE(cache.find({0.0}, sum)) << row;
    ASSERT_TRUE(cache.find({1.0}, sum)) << row;
    EXPECT_EQ(sum, 10.0);
    cache.store({static_cast<double>(row)}, row * 10.0);
  }
  // Of the row sums, the two newest are kept.
  EXPECT_TRUE(cache.find({39.0}, sum));
  EXPECT_TRUE(cache.find({38.0}, sum));
  EXPECT_FALSE(cache.find({37.0}, sum));
}

}  // namespace
}  // namespace ulvo
