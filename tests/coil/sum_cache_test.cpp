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

}  // namespace
}  // namespace ulvo
