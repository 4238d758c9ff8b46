// The distinct separations of two evenly spaced sets of heights, and the
// pair sums that take each of them once: the counts against a count of
// every pair, the sums against the sum of every term.
#include "coil/engine/separation_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "coil/engine/kernel_memo.h"
#include "coil/engine/pair_sum.h"
#include "coil/loop_mutual.h"

namespace ulvo {
namespace {

// count heights first, first + step, ...; from the end when step < 0.
std::vector<double> line(double first, double step, int count) {
  std::vector<double> heights(count);
  for (int k = 0; k < count; ++k) heights[k] = first + k * step;
  return heights;
}

TEST(SeparationGroups, CountEveryPairOnce) {
  // Whole-number heights: every separation is exact, so pairs of one
  // separation are found by comparing them.
  struct Case {
    double first_a, step_a, first_b, step_b;
    int count;
    int p, q;
    bool on_grid = true;  // A - B a whole multiple of g / 2
  };
  const Case cases[] = {
      {0, 1, 0, 1, 300, 1, 1},       // the same spacing
      {5, 2, -40, 3, 300, 2, 3},     // 2 : 3
      {100, 1, 0, 10, 300, 1, 10},   // a short winding inside a long one
      {0, 10, 7, 1, 300, 10, 1},
      {90, -4, 3, 6, 40, 2, 3},      // counted from the end, common factor 2
      {0, 7, 500, -5, 13, 7, 5},
      {0, 3, 1, 3, 2, 1, 1, false},  // two heights each, A - B = g / 3
  };
  for (const Case& c : cases) {
    const std::vector<double> za = line(c.first_a, c.step_a, c.count);
    const std::vector<double> zb = line(c.first_b, c.step_b, c.count);
    std::map<double, int> pairs_of;
    for (double a : za)
      for (double b : zb) ++pairs_of[a - b];

    const auto groups = SeparationGroups::find(za.data(), zb.data(), c.count, 75);
    ASSERT_TRUE(groups) << c.step_a << " : " << c.step_b;
    EXPECT_EQ(groups->p(), c.p);
    EXPECT_EQ(groups->q(), c.q);
    EXPECT_EQ(groups->size(), static_cast<int>(pairs_of.size()));
    std::map<double, int> found;
    long total = 0;
    groups->for_each(0, groups->size(), [&](int i, int j, int pairs, int t) {
      // A - B + t g, g the step of the side whose multiple is the larger
      const double g = c.q >= c.p ? std::fabs(c.step_b) / c.q : std::fabs(c.step_a) / c.p;
      const double rising_a = c.step_a > 0 ? za.front() : za.back();
      const double rising_b = c.step_b > 0 ? zb.front() : zb.back();
      EXPECT_EQ(za[i] - zb[j], rising_a - rising_b + t * g);
      ASSERT_GE(i, 0);
      ASSERT_LT(i, c.count);
      ASSERT_GE(j, 0);
      ASSERT_LT(j, c.count);
      EXPECT_TRUE(found.emplace(za[i] - zb[j], pairs).second) << "separation twice";
      total += pairs;
    });
    EXPECT_EQ(found, pairs_of) << c.step_a << " : " << c.step_b;
    EXPECT_EQ(total, static_cast<long>(c.count) * c.count);

    // Any run of groups, walked from its own first index, is the same.
    std::vector<int> whole, in_pieces;
    groups->for_each(0, groups->size(), [&](int i, int j, int pairs, int t) {
      whole.insert(whole.end(), {i, j, pairs, t});
    });
    for (int first = 0; first < groups->size(); first += 37) {
      groups->for_each(first, std::min(groups->size(), first + 37),
                       [&](int i, int j, int pairs, int t) {
                         in_pieces.insert(in_pieces.end(), {i, j, pairs, t});
                       });
    }
    EXPECT_EQ(in_pieces, whole);

    // The magnitudes on the grid, in the same order.
    EXPECT_EQ(groups->on_grid(1 << 16), c.on_grid);
    if (!c.on_grid) continue;
    std::vector<double> magnitudes, on_grid;
    std::vector<int> pairs, pairs_on_grid;
    groups->for_each(0, groups->size(), [&](int i, int j, int count, int) {
      magnitudes.push_back(std::fabs(za[i] - zb[j]));
      pairs.push_back(count);
    });
    groups->for_each_grid_point(0, groups->size(), [&](int k, int count) {
      on_grid.push_back((k + groups->grid_phase()) * groups->grid_step());
      pairs_on_grid.push_back(count);
    });
    EXPECT_EQ(on_grid, magnitudes);
    EXPECT_EQ(pairs_on_grid, pairs);
  }
}

TEST(SeparationGroups, RefuseWhatIsNotTwoCommensurateLines) {
  const std::vector<double> even = line(0.02, 0.002, 300);
  std::vector<double> bent = even;
  bent[150] += 1e-9;
  const std::vector<double> flat(300, 0.1);
  EXPECT_FALSE(SeparationGroups::find(even.data(), bent.data(), 300, 75));
  EXPECT_FALSE(SeparationGroups::find(bent.data(), even.data(), 300, 75));
  EXPECT_FALSE(SeparationGroups::find(flat.data(), even.data(), 300, 75));
  // an irrational ratio of steps
  const std::vector<double> root_two = line(0.0, 0.002 * std::sqrt(2.0), 300);
  EXPECT_FALSE(SeparationGroups::find(even.data(), root_two.data(), 300, 75));
  // 37 : 41 is commensurate, but too many groups for the limit
  const std::vector<double> a = line(0.0, 37.0, 300), b = line(0.0, 41.0, 300);
  EXPECT_FALSE(SeparationGroups::find(a.data(), b.data(), 300, 75));
  EXPECT_TRUE(SeparationGroups::find(a.data(), b.data(), 300, 78));
  const std::vector<double> nan_heights(300, NAN);
  EXPECT_FALSE(SeparationGroups::find(nan_heights.data(), even.data(), 300, 75));
}

// Heights as the program places the filaments of a winding from first_mm
// to first_mm + length_mm, each in the middle of its step.
std::vector<double> winding(double first_mm, double length_mm, int count = 300) {
  const double start = first_mm * 0.001, end = (first_mm + length_mm) * 0.001;
  const double step = (end - start) / count;
  std::vector<double> heights(count);
  for (int k = 0; k < count; ++k) heights[k] = (k + 0.5) * step + start;
  return heights;
}

// A pair sum of two windings of constant radius at the given heights, and
// its straightforward sum: every term, rows in order.
struct ConstantRadii {
  ConstantRadii(double a, double b, const std::vector<double>& za, const std::vector<double>& zb)
      : ra(za.size(), a), rb(zb.size(), b) {
    in.count = static_cast<int>(za.size());
    in.ra = ra.data();
    in.rb = rb.data();
    in.za = za.data();
    in.zb = zb.data();
    in.conductor = 0.0006;
  }
  double every_term() const {
    double sum = 0.0;
    for (int i = 0; i < in.count; ++i)
      for (int j = 0; j < in.count; ++j)
        sum += loop_mutual(in.ra[i], in.rb[j], in.za[i] - in.zb[j], in.conductor);
    return sum;
  }
  std::vector<double> ra, rb;
  PairSumInput in;
};

TEST(SeparationGroups, PairSumsAgreeWithEveryTermOnEveryThreadCount) {
  struct Case {
    const char* name;
    double radius_a, radius_b;
    std::vector<double> za, zb;
    bool commensurate;
  };
  const std::vector<double> same = winding(20, 600);
  const Case cases[] = {
      {"1 : 1, apart", 0.05, 0.05, winding(0, 60), winding(100, 60), true},
      {"1 : 1, overlapping", 0.07, 0.055, winding(0, 60), winding(30, 60), true},
      {"2 : 3", 0.08, 0.0545, winding(-35, 200), winding(20, 300), true},
      // 4,737 groups: enough chunks for the pool's threads
      {"7 : 9", 0.06, 0.0545, winding(10, 70), winding(20, 90), true},
      {"8 turns inside 1000", 0.0595, 0.05475, winding(300, 60), winding(20, 600), true},
      {"8 turns inside 1000, another place", 0.1, 0.05475, winding(125, 60), winding(20, 600), true},
      {"one winding with itself", 0.055, 0.055, same, same, true},
      {"irrational", 0.08, 0.0545, winding(0, 60 * std::sqrt(2.0)), winding(20, 600), false},
      // Separations of 300 mm between radii of 50 mm give q = 0.9 exactly,
      // where the kernel's mid and far tables meet with a step of 4.5e-5:
      // the pairs of a group there fall on either side by their last bits.
      {"on the kernel's seam at q = 0.9", 0.05, 0.05, winding(292, 60), winding(0, 60), true},
  };
  for (const Case& c : cases) {
    const ConstantRadii sum(c.radius_a, c.radius_b, c.za, c.zb);
    const PairSumInput& in = sum.in;
    const int n = in.count;
    EXPECT_EQ(SeparationGroups::find(in.za, in.zb, n, n / 4).has_value(), c.commensurate) << c.name;
    const double every_term = sum.every_term();

    const double one_thread = pair_sum(in, ChunkRunner(1));
    EXPECT_NEAR(one_thread, every_term, 2e-13 * std::fabs(every_term)) << c.name;
    for (unsigned threads : {1u, 2u, 3u, 16u}) {
      ChunkRunner runner(threads);
      KernelMemo memo;
      EXPECT_EQ(pair_sum(in, runner), one_thread) << c.name << ", " << threads << " threads";
      for (int round = 0; round < 2; ++round)
        EXPECT_EQ(pair_sum(in, runner, &memo), one_thread) << c.name << ", " << threads;
    }
  }
}

TEST(SeparationGroups, OneMemoThroughManySums) {
  // The sums of one pair of radii share the memo's grid values and their
  // running sums, which later sums extend (a winding moved farther) or
  // start again (other steps): each sum is the one computed without the
  // memo, and within 2e-13 of every term. Lifts of 0.1 mm put the grid's
  // points at half steps.
  struct Case {
    double lift_mm, length_mm;
  };
  const Case cases[] = {{0, 60}, {195, 60}, {40.1, 60}, {530, 60}, {0, 200}, {60, 60}};
  const std::vector<double> zb = winding(20, 600);
  KernelMemo memo;
  ChunkRunner runner(3);
  for (const Case& c : cases) {
    const std::vector<double> za = winding(c.lift_mm, c.length_mm);
    const ConstantRadii sum(0.07, 0.055, za, zb);
    const double every_term = sum.every_term();
    const double with_memo = pair_sum(sum.in, runner, &memo);
    EXPECT_EQ(with_memo, pair_sum(sum.in, ChunkRunner(1))) << c.lift_mm << " mm";
    EXPECT_NEAR(with_memo, every_term, 2e-13 * every_term) << c.lift_mm << " mm";
  }
}

}  // namespace
}  // namespace ulvo
