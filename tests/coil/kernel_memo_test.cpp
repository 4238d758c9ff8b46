// Kernel values remembered by their inputs: a sum that takes its terms from
// the memo is the very sum computed term by term, to the bit, whatever the
// number of threads, the memo's history, or its running out of room.
#include "coil/engine/kernel_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "coil/engine/pair_sum.h"
#include "coil/loop_mutual.h"

namespace ulvo {
namespace {

// Two windings of constant radius at uneven spacings: the sum over every
// pair of z = za[i] - zb[j].
struct ConstantRadiusPair {
  ConstantRadiusPair(double radius_a, double radius_b, std::vector<double> heights_a,
                     std::vector<double> heights_b)
      : ra(heights_a.size(), radius_a), rb(heights_b.size(), radius_b),
        za(std::move(heights_a)), zb(std::move(heights_b)), weight(za.size()) {
    for (std::size_t j = 0; j < weight.size(); ++j) weight[j] = 2.0 - j / 300.0;
  }
  PairSumInput input(bool weighted) const {
    PairSumInput in;
    in.count = static_cast<int>(za.size());
    in.ra = ra.data();
    in.rb = rb.data();
    in.za = za.data();
    in.zb = zb.data();
    in.conductor = 0.0007;
    in.weight = weighted ? weight.data() : nullptr;
    return in;
  }
  std::vector<double> ra, rb, za, zb, weight;
};

// Heights at round numbers, as an input in millimetres gives them.
std::vector<double> evenly(double first_mm, double length_mm, int count) {
  std::vector<double> heights(count);
  const double step = length_mm * 0.001 / count;
  for (int k = 0; k < count; ++k) heights[k] = (k + 0.5) * step + first_mm * 0.001;
  return heights;
}

TEST(KernelMemo, GivesTheKernelsValue) {
  KernelMemo memo;
  memo.begin(0.05, 0.09, 0.001);
  int calls = 0;
  for (double z : {0.0, 0.001, 0.25, 3.0, 0.001, 1e-12, HUGE_VAL}) {
    EXPECT_EQ(memo.value(z, calls), loop_mutual(0.05, 0.09, z, 0.001)) << z;
  }
  EXPECT_EQ(calls, 6);  // 0.001 came twice
  EXPECT_TRUE(std::isnan(memo.value(NAN, calls)));
}

TEST(KernelMemo, SumsFromTheMemoAreTheTermByTermSums) {
  const ConstantRadiusPair pairs[] = {
      // repeats within a sum: spacings of 0.2 mm and 2 mm
      {0.088, 0.0545, evenly(0, 60, 300), evenly(20, 600, 300)},
      // the same, moved by a round amount: repeats from the sum before
      {0.088, 0.0545, evenly(20, 60, 300), evenly(20, 600, 300)},
      // other radii: the memo starts afresh
      {0.0905, 0.0545, evenly(20, 60, 300), evenly(20, 600, 300)},
      // few filaments
      {0.03, 0.02, evenly(0, 10, 3), evenly(5, 10, 3)},
  };
  for (unsigned threads : {1u, 2u, 3u, 16u}) {
    ChunkRunner runner(threads);
    KernelMemo memo;
    for (int round = 0; round < 2; ++round) {
      for (const ConstantRadiusPair& pair : pairs) {
        for (bool weighted : {false, true}) {
          PairSumInput in = pair.input(weighted);
          EXPECT_EQ(pair_sum(in, runner, &memo), pair_sum(in, ChunkRunner(1)))
              << threads << " threads, " << in.count << " filaments, weighted " << weighted;
        }
      }
    }
  }
}

TEST(KernelMemo, ASumWithMoreSeparationsThanRoomIsStillExact) {
  // Random heights: 90,000 different separations, more than the memo keeps.
  std::mt19937 rng(15);
  std::uniform_real_distribution<double> height(-0.3, 0.3);
  std::vector<double> za(300), zb(300);
  for (double& z : za) z = height(rng);
  for (double& z : zb) z = height(rng);
  ConstantRadiusPair pair(0.1, 0.07, za, zb);
  ChunkRunner runner(3);
  KernelMemo memo;
  for (int round = 0; round < 3; ++round)
    EXPECT_EQ(pair_sum(pair.input(false), runner, &memo), pair_sum(pair.input(false), runner));
  // and the memo is fit for use afterwards
  ConstantRadiusPair round_numbers(0.088, 0.0545, evenly(0, 60, 300), evenly(20, 600, 300));
  EXPECT_EQ(pair_sum(round_numbers.input(true), runner, &memo),
            pair_sum(round_numbers.input(true), runner));
}

}  // namespace
}  // namespace ulvo
