// The filament kernel for runs of loops: every lane path gives, loop by
// loop, the very doubles of loop_mutual_inline (and of its two-way form for
// coincident loops of unequal radii), in every regime of the
// kernel and its special cases, at every position within the lanes and
// across the ends of runs that do not fill them.
#include "coil/loop_mutual_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "coil/loop_mutual_inline.h"

namespace ulvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Second loops (radius b, distance d) against a first loop of radius a:
// q = 1 - k^2 from 0 to past 1, so that every regime comes up. For b = a,
// q = d^2 / (4 a^2 + d^2).
struct Loop {
  double b, d;
};

std::vector<Loop> loops(double a) {
  std::vector<Loop> list = {
      {a, 0.0},                    // q = 0: coincident
      {a, 2 * a * 1e-5},           // q ~ 1e-10: coincident
      {a, 2 * a * 3e-4},           // q ~ 9e-8: near asymptote
      {a, 2 * a * 1e-3},           // q ~ 1e-6: the near asymptote's end
      {a * 1.001, 0.0},            // q ~ 2.5e-7
      {a * 1.00005, 0.0},          // q ~ 6e-10: coincident, radii unequal
      {a, 2 * a * 0.01},           // q ~ 1e-4: near table
      {a * 0.7, a * 0.1},          // q ~ 0.03
      {a, a * 0.7},                // q ~ 0.11: mid table
      {a * 0.3, a * 0.2},          // q ~ 0.29
      {a * 2.5, a * 3.0},          // q ~ 0.56
      {a, a * 5.0},                // q ~ 0.86
      {a, a * 6.0},                // q = 0.9: far table
      {a * 0.4, a * 12.0},         // p ~ 1e-2
      {a, a * 150.0},              // p ~ 1.8e-4
      {a, a * 400.0},              // p ~ 2.5e-5: far asymptote
      {a * 0.01, a * 1e6},         // p ~ 4e-14
      {a, a * 1e9},                // q rounds to 1: p = 0
      {-a, a * 0.5},               // a radius of the other sign: q > 1
      {0.0, a},                    // no radius
      {a, kInf},                   // infinitely far
      {kInf, a},                   // an infinite radius: NaN
      {std::nan(""), a},           // NaN
      {a, std::nan("")},
      {a * 1.3, -a * 0.4},         // a distance of either sign
      {a * 1e-3, 0.0},             // q ~ 0.996
  };
  // A run along a winding, as a pair sum's row has them: every regime's
  // neighbours at every lane position.
  for (int k = 0; k < 45; ++k) list.push_back({a * (0.2 + 0.05 * k), a * (0.07 * k - 1.0)});
  return list;
}

bool same_double(double x, double y) {
  return (std::isnan(x) && std::isnan(y)) ||
         std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

TEST(LoopMutualLanes, EveryLaneGivesTheKernelsValuesBitForBit) {
  // Wire radii from thin to none, negative and NaN: coincident loops give
  // +inf, NaN or a number as the logarithm does.
  const double wires[] = {2.5e-4, 0.0, -1e-3, std::nan("")};
  for (RingLanes lanes : available_ring_lanes()) {
    for (double a : {0.05, 1e-3, 0.0, std::nan("")}) {
      for (double w : wires) {
        const std::vector<Loop> list = loops(a == 0.0 || std::isnan(a) ? 0.05 : a);
        std::vector<double> b, d;
        for (const Loop& loop : list) b.push_back(loop.b), d.push_back(loop.d);
        // The run from each of its first nine loops to its end, so that
        // every loop sits in every lane of either width, and the last
        // lanes are not full.
        for (std::size_t from = 0; from < 9; ++from) {
          const int count = int(b.size() - from);
          std::vector<double> got(count), a_to_b(count), b_to_a(count);
          loop_mutual_lanes(a, b.data() + from, d.data() + from, w, count, got.data(), lanes);
          loop_mutual_lanes_both_ways(a, b.data() + from, d.data() + from, w, count,
                                      a_to_b.data(), b_to_a.data(), lanes);
          for (int j = 0; j < count; ++j) {
            SCOPED_TRACE(testing::Message() << "lanes " << int(lanes) << ", a " << a << ", w "
                                            << w << ", b " << b[from + j] << ", d "
                                            << d[from + j]);
            const double want = loop_mutual_inline(a, b[from + j], d[from + j], w);
            EXPECT_TRUE(same_double(got[j], want)) << got[j] << " vs " << want;
            double want_a_to_b, want_b_to_a;
            loop_mutual_both_ways_inline(a, b[from + j], d[from + j], w, want_a_to_b,
                                         want_b_to_a);
            EXPECT_TRUE(same_double(a_to_b[j], want_a_to_b) &&
                        same_double(b_to_a[j], want_b_to_a))
                << a_to_b[j] << ", " << b_to_a[j] << " vs " << want_a_to_b << ", "
                << want_b_to_a;
          }
        }
      }
    }
  }
}

// The runs above cover every regime: q below 1e-8, in each of the kernel's
// ranges and at or past 1, and NaN.
TEST(LoopMutualLanes, TheLoopsCoverEveryRegime) {
  const double a = 0.05;
  int seen[8] = {};
  for (const Loop& loop : loops(a)) {
    const double q = loop_separation(a, loop.b, loop.d), p = 1.0 - q;
    const int regime = std::isnan(q) ? 7
                       : q < 1e-8    ? 0
                       : q <= 1e-6   ? 1
                       : q < 0.1     ? 2
                       : q < 0.9     ? 3
                       : p > 1e-4    ? 4
                       : p > 0.0     ? 5
                                     : 6;
    ++seen[regime];
  }
  for (int regime = 0; regime < 8; ++regime) EXPECT_GT(seen[regime], 0) << "regime " << regime;
}

}  // namespace
}  // namespace ulvo
