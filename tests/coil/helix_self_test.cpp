// The helix's self inductance by its fixed rules, against adaptive
// quadrature of the same integral, the closed forms at its limits and
// values worked out independently.
#include "coil/exact/helix_self.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "coil/exact/gauss_legendre.h"
#include "coil/exact/helix_nodes.h"
#include "coil/loop_mutual_maxwell.h"
#include "model/constants.h"
#include "support/adaptive_quadrature.h"

namespace ulvo {
namespace {

using test_support::adaptive_helix;

double fixed_helix(double a, double pitch, double turns, double rho) {
  ChunkRunner runner(2);
  return helix_self_inductance({a, pitch * turns, turns, rho}, runner);
}

TEST(GaussLegendre, IntegratesPolynomialsExactly) {
  for (int points : {1, 2, 7, 12, 32}) {
    GaussLegendreRule rule = gauss_legendre_rule(points);
    for (int degree = 0; degree < 2 * points; ++degree) {
      double sum = 0;
      for (int i = 0; i < points; ++i) sum += rule.weights[i] * std::pow(rule.nodes[i], degree);
      double exact = degree % 2 == 1 ? 0.0 : 2.0 / (degree + 1);
      EXPECT_NEAR(sum, exact, 1e-14) << points << " points, degree " << degree;
    }
  }
}

TEST(HelixSelf, FixedRulesAgreeWithAdaptiveQuadrature) {
  // Pitch over radius, pitch over wire diameter, turns.
  const double pitches[] = {0.0001, 0.001, 0.01, 0.08, 0.5};
  const double spacings[] = {1.1, 4.0};
  const double turn_counts[] = {1, 2.5, 7, 100};
  double a = 0.05;
  for (double pitch_ratio : pitches)
    for (double spacing : spacings)
      for (double turns : turn_counts) {
        double pitch = pitch_ratio * a, rho = pitch / spacing / 2;
        double expected = adaptive_helix(a, pitch, turns, rho);
        EXPECT_NEAR(fixed_helix(a, pitch, turns, rho), expected, 1e-9 * expected)
            << "p/a " << pitch_ratio << " p/d " << spacing << " N " << turns;
      }
  // And at the ends of the range of turns.
  for (double turns : {1000.0, 10000.0}) {
    double pitch = 0.002 * a, rho = pitch / 1.5 / 2;
    double expected = adaptive_helix(a, pitch, turns, rho);
    EXPECT_NEAR(fixed_helix(a, pitch, turns, rho), expected, 1e-9 * expected) << turns;
  }
}

TEST(HelixSelf, OneClosedTurnOfZeroPitchIsKirchhoffsLoopPlusTheJoint) {
  // The integral leaves out the pairs closer than rho/2 along the wire; the
  // closed form neglects terms of order (rho/a)^2 ln(a/rho), which the
  // integral, taken to 30 digits by mpmath, puts at 1.16e-6 for rho/a = 0.01
  // and 7.9e-9 for rho/a = 0.001.
  struct Case {
    double rho_over_a, gap;
  } cases[] = {{0.01, 1.5e-6}, {0.001, 1e-8}};
  double a = 0.1;
  for (const Case& c : cases) {
    double rho = c.rho_over_a * a;
    double expected = kMu0Exact * a * (std::log(8 * a / rho) - 1.75) + kMu0Exact * rho / (4 * kPi);
    EXPECT_NEAR(fixed_helix(a, 0.0, 1.0, rho), expected, c.gap * expected) << c.rho_over_a;
  }
  // And the integral itself, from mpmath: 6.20202317981946e-7 H.
  EXPECT_NEAR(fixed_helix(a, 0.0, 1.0, 0.001), 6.20202317981946e-7, 1e-13 * 6.2e-7);
}

TEST(HelixSelf, TendsToTheRingSumAsThePitchVanishes) {
  // Ten turns at p/a = 1e-4: rings at the same radius, 1e-4 a apart.
  double a = 0.1, pitch = 1e-4 * a, rho = pitch / 4;
  double rings = 0;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      rings += ring_pair_exact(a, a, (i - j) * pitch, rho);
  double helix = fixed_helix(a, pitch, 10, rho);
  EXPECT_NEAR(helix, rings, 3e-7 * rings);
  char gap[32];
  std::snprintf(gap, sizeof gap, "%.3e", (helix - rings) / rings);
  RecordProperty("relative_gap", gap);
}

TEST(HelixSelf, IndependentReferenceValues) {
  // mu0 = 4 pi 1e-7, microhenries; turns, radius, pitch, wire diameter in mm.
  struct Case {
    double turns, radius, pitch, diameter, microhenries;
  } cases[] = {
      {3, 25, 5, 2.5, 0.59575959},
      {10, 25, 2.5, 1.25, 5.14468336},
      {10, 50, 25, 6.25, 3.76399060},
      {100, 25, 2.5, 1.25, 90.30316342},
  };
  double mu0_scale = 4 * kPi * 1e-7 / kMu0Exact;
  for (const Case& c : cases) {
    double henries = fixed_helix(c.radius * 1e-3, c.pitch * 1e-3, c.turns, c.diameter * 1e-3 / 2);
    EXPECT_NEAR(henries * mu0_scale * 1e6, c.microhenries, 1e-8 * c.microhenries)
        << c.turns << " turns";
  }
}

TEST(HelixSelf, RememberedNodesGiveTheSameBits) {
  // Helices of one pitch and wire scale share their peak parts' nodes: each
  // value through a cache (not yet remembered, remembered at the second
  // call, then read; shorter and longer helices of the pitch; part turns;
  // wires fine enough for the finer peak rule), on one thread and on
  // several, is the very double computed without one.
  struct Helix {
    double radius, pitch, turns, conductor;
  };
  const Helix helices[] = {
      {0.05, 0.001, 100, 0.0002},   {0.05, 0.001, 100, 0.0003},  {0.05, 0.001, 100, 0.0001},
      {0.05, 0.001, 40.5, 0.0002},  {0.05, 0.001, 300, 0.0002},  {0.05, 0.001, 300.25, 0.0004},
      {0.05, 0.001, 1, 0.0002},     {0.1, 2e-5, 60, 5e-6},       {0.1, 2e-5, 60.75, 4e-6},
      {0.1, 2e-5, 61, 3e-6},        {0.02, 0.01, 3.5, 0.001},    {0.02, 0.01, 2.5, 0.002},
  };
  ChunkRunner one(1), many(5);
  for (ChunkRunner* runner : {&one, &many}) {
    HelixNodeCache cache;
    for (int round = 0; round < 3; ++round) {
      for (const Helix& helix : helices) {
        HelixGeometry geometry{helix.radius, helix.pitch * helix.turns, helix.turns,
                               helix.conductor};
        double plain = helix_self_inductance(geometry, ChunkRunner(1));
        double remembered = helix_self_inductance(geometry, *runner, &cache);
        EXPECT_EQ(plain, remembered) << "round " << round << ", " << helix.turns << " turns";
      }
    }
  }
  // One cache shared by threads that each go through every helix.
  HelixNodeCache shared;
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round)
        for (const Helix& helix : helices) {
          HelixGeometry geometry{helix.radius, helix.pitch * helix.turns, helix.turns,
                                 helix.conductor};
          if (helix_self_inductance(geometry, ChunkRunner(1), &shared) !=
              helix_self_inductance(geometry, ChunkRunner(1)))
            ++mismatches[t];
        }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace ulvo
