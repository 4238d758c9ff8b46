// Maxwell's kernel for runs of rings: every lane path gives, ring by ring,
// the very doubles of loop_mutual_maxwell, from coincident rings (+inf) and
// rings nearly touching (the AGM's longest runs) to rings far apart, at
// every position within the lanes and across the ends of runs that do not
// fill them, each lane's AGM stopping at its own step.
#include "coil/loop_mutual_maxwell_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "coil/loop_mutual_maxwell.h"

namespace ulvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool same_double(double x, double y) {
  return (std::isnan(x) && std::isnan(y)) ||
         std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

TEST(LoopMutualMaxwellLanes, EveryLaneGivesTheKernelsValuesBitForBit) {
  for (RingLanes lanes : available_ring_lanes()) {
    for (double a : {0.05, 1e-3, 2.0}) {
      // Second rings (radius b, distance d): coincident, touching to 1e-300
      // of a radius, a radius apart, a million radii apart, of either sign,
      // infinite and NaN, interleaved so that short and long AGM runs share
      // a vector.
      std::vector<double> b = {a,       a,        a * 1.00005, a,        a * 0.7,  a,
                               a * 2.5, a,        a * 0.01,    a,        a * 1.3,  a * 1e-3,
                               a,       a,        a,           a * 1e-9, a * 1e9,  a,
                               kInf,    std::nan(""), a};
      std::vector<double> d = {0.0,     a * 1e-300, 0.0,     a * 1e-12, a * 0.1,  a * 0.7,
                               a * 3.0, a * 150.0,  a * 1e6, a * 1e9,   -a * 0.4, 0.0,
                               -0.0,    kInf,       a * 1e-5, a,        a,        std::nan(""),
                               a,       a,          a * 2e-8};
      // A run along a winding, as a pair sum's row has them.
      for (int k = 0; k < 45; ++k) {
        b.push_back(a * (0.2 + 0.05 * k));
        d.push_back(a * (0.07 * k - 1.0));
      }
      // The run from each of its first nine rings to its end, so that every
      // ring sits in every lane of either width and the last lanes are not
      // full.
      for (std::size_t from = 0; from < 9; ++from) {
        const int count = int(b.size() - from);
        std::vector<double> got(count);
        loop_mutual_maxwell_lanes(a, b.data() + from, d.data() + from, count, got.data(),
                                  lanes);
        for (int j = 0; j < count; ++j) {
          const double want = loop_mutual_maxwell(a, b[from + j], d[from + j]);
          EXPECT_TRUE(same_double(got[j], want))
              << "lanes " << int(lanes) << ", a " << a << ", b " << b[from + j] << ", d "
              << d[from + j] << ": " << got[j] << " vs " << want;
        }
      }
      // Coincident rings have no finite mutual inductance.
      double coincident;
      const double zero = 0.0;
      loop_mutual_maxwell_lanes(a, &a, &zero, 1, &coincident, lanes);
      EXPECT_EQ(coincident, kInf);
    }
  }
}

}  // namespace
}  // namespace ulvo
