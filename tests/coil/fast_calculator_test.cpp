// The fast engine against the straightforward definitions: the same value
// to a relative 1e-12 (only the order of additions differs), the same S
// afterwards, and the same bits for any number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "coil/engine/fast_calculator.h"
#include "coil/reference_quantities.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

// A random coil description: solenoids, flat spirals, cones, and windings
// whose radius, height or current follow S.
std::string random_coil(std::mt19937& rng, const std::string& name) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pick = [&](double low, double high) { return low + (high - low) * unit(rng); };
  char text[600];
  double radius = pick(0.02, 0.3);
  double height = pick(-0.2, 0.2);
  double length = pick(0.0, 0.4);
  double turns = std::floor(pick(1, 400));
  double conductor = pick(0.0001, 0.002);
  std::string radius_text, height_text, current_text;
  int shape = static_cast<int>(unit(rng) * 6);
  switch (shape) {
    case 0:  // solenoid
      std::snprintf(text, sizeof text, "radius %.6g", radius);
      radius_text = text;
      break;
    case 1:  // flat spiral or cone
      std::snprintf(text, sizeof text, "radius1 %.6g radius2 %.6g", radius,
                    radius + pick(0.01, 0.2));
      radius_text = text;
      length = unit(rng) < 0.5 ? 0.0 : length;
      break;
    case 2:  // radius following S
      std::snprintf(text, sizeof text, "radius %.6g + %.6g*S*S", radius, pick(0.0, 0.1));
      radius_text = text;
      break;
    default:
      std::snprintf(text, sizeof text, "radius1 %.6g radius2 %.6g", radius,
                    radius * pick(0.5, 1.5));
      radius_text = text;
  }
  if (unit(rng) < 0.25)
    std::snprintf(text, sizeof text, "height %.6g + %.6g*S - %.6g*S*S", height,
                  length, pick(0.0, 0.05));
  else
    std::snprintf(text, sizeof text, "height1 %.6g height2 %.6g", height, height + length);
  height_text = text;
  if (unit(rng) < 0.25) {
    std::snprintf(text, sizeof text, "current %.6g - S", pick(1.0, 3.0));
    current_text = text;
  } else if (unit(rng) < 0.1) {
    current_text = "current 5";
  }
  std::snprintf(text, sizeof text, "%s { %s %s turns %.0f conductor %.6g %s }\n",
                name.c_str(), radius_text.c_str(), height_text.c_str(), turns,
                conductor, current_text.c_str());
  return text;
}

using Fixture = test_support::ParsedInput;

void expect_close(double fast, double reference, const std::string& what) {
  if (std::isnan(reference)) {
    EXPECT_TRUE(std::isnan(fast)) << what;
    return;
  }
  EXPECT_LE(std::fabs(fast - reference), 1e-12 * std::fabs(reference)) << what;
}

// The engine at every thread count the tests hold it to: one, a few, and
// more threads than some sums have chunks.
constexpr unsigned kThreadCounts[] = {1, 2, 3, 16};

struct Engines {
  explicit Engines(Evaluator& evaluator)
      : one(evaluator, 1), two(evaluator, 2), three(evaluator, 3), sixteen(evaluator, 16) {}
  FastCalculator one, two, three, sixteen;
  FastCalculator* all[4] = {&one, &two, &three, &sixteen};
};

// Every quantity starts from this S; the S a sum leaves behind is part of
// what the engine must reproduce.
constexpr double kStartS = 0.123456789;

const std::vector<int> kEveryCount = {0, 1, 2, 3};  // indexes into kThreadCounts

// A straightforward value and the S it left behind.
struct Expected {
  double value;
  double s_after;
};

template <typename Reference>
Expected run_reference(Fixture& fixture, Reference reference) {
  fixture.model.set_s(kStartS);
  double value = reference();
  return {value, *fixture.model.s_value_cell};
}

// Runs one quantity through the given engines, each from the same S, and
// compares the values and the S left behind with the expected ones; the
// engines agree to the bit.
template <typename Fast>
void check_engines(Fixture& fixture, Engines& engines, const std::vector<int>& which,
                   const std::string& what, Fast fast, const Expected& expected) {
  double first = 0.0;
  for (std::size_t k = 0; k < which.size(); ++k) {
    const std::string label = what + " (" + std::to_string(kThreadCounts[which[k]]) + " threads)";
    fixture.model.set_s(kStartS);
    double actual = fast(*engines.all[which[k]]);
    EXPECT_EQ(*fixture.model.s_value_cell, expected.s_after) << label << ": S afterwards";
    expect_close(actual, expected.value, label);
    if (k == 0) {
      first = actual;
    } else if (!std::isnan(first)) {
      EXPECT_EQ(actual, first) << label;
    }
  }
}

// The reference once, then the engine at every thread count.
template <typename Fast, typename Reference>
void compare(Fixture& fixture, Engines& engines, const std::string& what, Fast fast,
             Reference reference) {
  check_engines(fixture, engines, kEveryCount, what, fast, run_reference(fixture, reference));
}

// A straightforward sum over the coils A and B of an input, on a parse of
// its own: the sums of one pair share nothing, so they run at the same time.
using ReferenceSum = double (*)(Evaluator&, const Coil& a, const Coil& b);

std::future<Expected> reference_at_once(const std::string& input, ReferenceSum sum) {
  return std::async(std::launch::async, [input, sum] {
    Fixture fixture(input);
    const Coil& a = fixture.model.coils[0];
    const Coil& b = fixture.model.coils[1];
    return run_reference(fixture, [&] { return sum(fixture.evaluator, a, b); });
  });
}

double self_of_a(Evaluator& ev, const Coil& a, const Coil&) { return reference::self_inductance(ev, a); }
double self_of_b(Evaluator& ev, const Coil&, const Coil& b) { return reference::self_inductance(ev, b); }
double mutual_ab(Evaluator& ev, const Coil& a, const Coil& b) {
  return reference::mutual_inductance(ev, a, b);
}
double mutual_ba(Evaluator& ev, const Coil& a, const Coil& b) {
  return reference::mutual_inductance(ev, b, a);
}
double mutual_aa(Evaluator& ev, const Coil& a, const Coil&) {
  return reference::mutual_inductance(ev, a, a);
}

// COUPLING(A,B) = MUTUAL(A,B) / sqrt(SELF(A) SELF(B)), its three sums made in
// that order (SELF(A), SELF(B), MUTUAL(A,B)), each from the S the one before
// left. A sum writes S or leaves it as it was (SIsLeftAtTheLastValueWritten
// in reference_quantities_test.cpp), so S afterwards is the S of the last of
// them that wrote one.
Expected coupling_of(const Expected& self_a, const Expected& self_b, const Expected& ab) {
  double s = kStartS;
  for (const Expected* sum : {&self_a, &self_b, &ab})
    if (sum->s_after != kStartS) s = sum->s_after;
  return {ab.value / std::sqrt(self_a.value * self_b.value), s};
}

TEST(FastCalculatorTest, AgreesWithReferenceOnRandomCoilsAndPairs) {
  std::mt19937 rng(20261222);
  for (int trial = 0; trial < 120; ++trial) {
    std::string input = random_coil(rng, "A") + random_coil(rng, "B");
    // Every fifth pair is two identical coils, where the sums fold in half.
    const bool identical = trial % 5 == 0;
    if (identical) {
      std::string a = input.substr(0, input.find('\n') + 1);
      input = a + "B" + a.substr(1);
    }
    // Every fourth pair goes through the engine at all four thread counts
    // and also gives MUTUAL(A,A) and COUPLING(A,B); the others go through
    // one thread count in turn.
    const bool every_count = trial % 4 == 0;
    const std::vector<int> chosen = every_count ? kEveryCount : std::vector<int>{trial % 4};

    // Each straightforward sum runs once. Two identical coils give the very
    // same sums (the same expressions at the same S) whichever comes first.
    std::future<Expected> self_a = reference_at_once(input, self_of_a);
    std::future<Expected> ab = reference_at_once(input, mutual_ab);
    std::future<Expected> ba, aa, self_b;
    if (!identical) ba = reference_at_once(input, mutual_ba);
    if (every_count && !identical) {
      aa = reference_at_once(input, mutual_aa);
      self_b = reference_at_once(input, self_of_b);
    }
    struct Quantity {
      const char* name;
      std::function<double(FastCalculator&)> fast;
      Expected expected;
    };
    Fixture fixture(input);
    const Coil& a = fixture.model.coils[0];
    const Coil& b = fixture.model.coils[1];
    Engines engines(fixture.evaluator);
    const Expected self_a_value = self_a.get(), ab_value = ab.get();
    std::vector<Quantity> quantities = {
        {"SELF(A)", [&](FastCalculator& fast) { return fast.self_inductance(a); }, self_a_value},
        {"MUTUAL(A,B)", [&](FastCalculator& fast) { return fast.mutual_inductance(a, b); },
         ab_value},
        {"MUTUAL(B,A)", [&](FastCalculator& fast) { return fast.mutual_inductance(b, a); },
         identical ? ab_value : ba.get()},
    };
    if (every_count) {
      const Expected self_b_value = identical ? self_a_value : self_b.get();
      quantities.push_back(
          {"MUTUAL(A,A)", [&](FastCalculator& fast) { return fast.mutual_inductance(a, a); },
           identical ? ab_value : aa.get()});
      quantities.push_back(
          {"COUPLING(A,B)", [&](FastCalculator& fast) { return fast.coupling_coefficient(a, b); },
           coupling_of(self_a_value, self_b_value, ab_value)});
    }
    for (const Quantity& q : quantities)
      check_engines(fixture, engines, chosen, input + q.name, q.fast, q.expected);
  }
}

TEST(FastCalculatorTest, RememberedKernelValuesAgreeWithReference) {
  // Constant radii at round-number heights, moved by round amounts from sum
  // to sum as a sweep moves them: the separations repeat within a sum and
  // from one sum to the next, and the engines keep their kernel values.
  // Radii changing half way give the memo a new pair of radii.
  Fixture fixture(
      "LIFT = [from 0 to 60 step 20]\n"
      "WIDTH = [from 60 to 62.5 step 2.5]\n"
      "A { radius 55 mm height1 20 mm height2 620 mm turns 1000 conductor 0.5 mm }\n"
      "B { radius WIDTH mm height1 LIFT mm height2 LIFT + 60 mm turns 8 conductor 2 mm"
      " current 3 - S }\n"
      "C { radius WIDTH mm height1 LIFT mm height2 LIFT + 60 mm turns 8 conductor 2 mm }\n");
  Engines engines(fixture.evaluator);
  Evaluator& ev = fixture.evaluator;
  const Coil& a = fixture.model.coils[0];
  const Coil& b = fixture.model.coils[1];
  const Coil& c = fixture.model.coils[2];
  for (double width : {60.0, 62.5}) {
    for (double lift : {0.0, 20.0, 40.0, 60.0}) {
      fixture.model.set_range_value(fixture.model.ranges[0], lift);
      fixture.model.set_range_value(fixture.model.ranges[1], width);
      const std::string what = "lift " + std::to_string(lift) + ", width " + std::to_string(width);
      compare(fixture, engines, what + ": MUTUAL(C,A)",
              [&](FastCalculator& fast) { return fast.mutual_inductance(c, a); },
              [&] { return reference::mutual_inductance(ev, c, a); });
      compare(fixture, engines, what + ": MUTUAL(A,B), weighted",
              [&](FastCalculator& fast) { return fast.mutual_inductance(a, b); },
              [&] { return reference::mutual_inductance(ev, a, b); });
    }
  }
}

TEST(FastCalculatorTest, SameBitsForAnyNumberOfThreads) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 20; ++trial) {
    Fixture fixture(random_coil(rng, "A") + random_coil(rng, "B"));
    const Coil& a = fixture.model.coils[0];
    const Coil& b = fixture.model.coils[1];
    FastCalculator one(fixture.evaluator, 1), four(fixture.evaluator, 4);
    EXPECT_EQ(one.self_inductance(a), four.self_inductance(a));
    EXPECT_EQ(one.mutual_inductance(a, b), four.mutual_inductance(a, b));
    EXPECT_EQ(one.mutual_inductance(b, b), four.mutual_inductance(b, b));
  }
}

TEST(FastCalculatorTest, RememberedSumsScaleWithTurns) {
  // The sum is kept by geometry; a later call with other turns reuses it and
  // still scales with the square of the turns.
  Fixture fixture(
      "N = [from 100 to 200 step 100]\n"
      "A { radius 0.1 height1 0 height2 0.1 turns N conductor 0.0005 }\n");
  FastCalculator fast(fixture.evaluator);
  fixture.model.set_range_value(fixture.model.ranges[0], 100);
  double self100 = fast.self_inductance(fixture.model.coils[0]);
  fixture.model.set_range_value(fixture.model.ranges[0], 200);
  double self200 = fast.self_inductance(fixture.model.coils[0]);
  EXPECT_EQ(self200, self100 * 4);  // exact: 200*200 = 4*100*100 in binary
  EXPECT_NEAR(self100, 2.07e-3, 0.01e-3);
}

}  // namespace
}  // namespace ulvo
