#include "coil/loop_mutual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include "coil/kernel_tables.h"
#include "model/constants.h"

namespace ulvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kWire = 0.001;  // conductor radius; matters only when loops coincide

// The geometry parameter of two coaxial loops, 1 - k^2.
double q_of(double a, double b, double d) {
  return ((a - b) * (a - b) + d * d) / ((a + b) * (a + b) + d * d);
}

// For two loops of radius 1 m, q = d^2 / (4 + d^2): the distance that gives
// a chosen q, or a chosen p = 1 - q without first rounding 1 - p.
double distance_for_q(double q) { return std::sqrt(4.0 * q / (1.0 - q)); }
double distance_for_p(double p) { return std::sqrt(4.0 * (1.0 - p) / p); }

void expect_relative(double actual, double expected, double relative) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * relative);
}

// Same value, NaN included.
void expect_same(double actual, double expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else {
    EXPECT_EQ(actual, expected);
  }
}

// Loops that do not coincide, one case per regime and table, each placed so
// that the hand calculation is simple at the nominal q. The expected factor
// is recomputed from the q the distance actually gives, with the table rows
// typed in by hand; `nominal` is its value at the nominal q.
TEST(LoopMutual, FactorInEveryRegime) {
  struct Case {
    const char* name;
    double a, b, d;
    double (*factor)(double q);
    double nominal;
    double nominal_relative;
  };
  const Case cases[] = {
      {"q = 0.2 lies on mid_table row 10", 0.1, 0.1, 0.1,
       [](double) { return 0.004941; }, 0.004941, 1e-12},
      {"mid_table rows 15-16 at q = 0.255", 1.0, 1.0, distance_for_q(0.255),
       [](double q) {
         const double t = (q - 0.25) / 0.01;
         return 0.003969 + t * (0.003805 - 0.003969);
       },
       (0.003969 + 0.003805) / 2.0, 1e-9},
      {"mid_table rows 25-26 at q = 0.355", 1.0, 1.0, distance_for_q(0.355),
       [](double q) {
         const double t = (q - 0.35) / 0.01;
         return 0.0026317 + t * (0.0025276 - 0.0026317);
       },
       (0.0026317 + 0.0025276) / 2.0, 1e-9},
      {"near_table rows 26-25 at log10 q = -3.45", 1.0, 1.0,
       distance_for_q(std::pow(10.0, -3.45)),
       [](double q) {
         const double t = (std::log10(q) - -3.4) / -0.1;
         return 0.041494 + t * (0.042938 - 0.041494);
       },
       (0.041494 + 0.042938) / 2.0, 1e-9},
      {"near_table rows 1-0 at log10 q = -5.95 (E = -59)", 1.0, 1.0,
       distance_for_q(std::pow(10.0, -5.95)),
       [](double q) {
         const double t = (std::log10(q) - -5.9) / -0.1;
         return 0.077647 + t * (0.079093 - 0.077647);
       },
       (0.077647 + 0.079093) / 2.0, 1e-9},
      {"near asymptote at log10 q = -6.05 (E = -60)", 1.0, 1.0,
       distance_for_q(std::pow(10.0, -6.05)),
       [](double q) { return 0.014468 * (-std::log10(q) - 0.53307); },
       0.014468 * (6.05 - 0.53307), 1e-9},
      {"near asymptote at q = 1e-7", 1.0, 1.0, distance_for_q(1e-7),
       [](double q) { return 0.014468 * (-std::log10(q) - 0.53307); },
       0.014468 * (7.0 - 0.53307), 1e-9},
      {"near asymptote just above the coincidence threshold", 1.0, 1.0,
       distance_for_q(1.01e-8),
       [](double q) { return 0.014468 * (-std::log10(q) - 0.53307); },
       0.014468 * (-std::log10(1.01e-8) - 0.53307), 1e-9},
      {"far_table rows 18-17 at log10 p = -2.25", 1.0, 1.0,
       distance_for_p(std::pow(10.0, -2.25)),
       [](double q) {
         const double t = (std::log10(1.0 - q) - -2.2) / -0.1;
         return std::pow(10.0, -5.9057 + t * (-6.05612 - -5.9057));
       },
       std::pow(10.0, (-5.9057 + -6.05612) / 2.0), 1e-9},
      {"far_table rows 1-0 at log10 p = -3.95 (H = -39)", 1.0, 1.0,
       distance_for_p(std::pow(10.0, -3.95)),
       [](double q) {
         const double t = (std::log10(1.0 - q) - -3.9) / -0.1;
         return std::pow(10.0, -8.45772 + t * (-8.60773 - -8.45772));
       },
       std::pow(10.0, (-8.45772 + -8.60773) / 2.0), 1e-9},
      {"far asymptote at log10 p = -4.05 (H = -40)", 1.0, 1.0,
       distance_for_p(std::pow(10.0, -4.05)),
       [](double q) { return std::pow(10.0, -2.60776) * std::pow(1.0 - q, 1.5); },
       std::pow(10.0, -2.60776 - 1.5 * 4.05), 1e-9},
      {"far asymptote at p = 1e-5", 1.0, 1.0, distance_for_p(1e-5),
       [](double q) { return std::pow(10.0, -2.60776) * std::pow(1.0 - q, 1.5); },
       std::pow(10.0, -2.60776) * std::pow(10.0, -7.5), 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double q = q_of(c.a, c.b, c.d);
    const double factor = c.factor(q);
    expect_relative(factor, c.nominal, c.nominal_relative);
    expect_relative(loop_mutual(c.a, c.b, c.d, kWire),
                    std::sqrt(c.a * c.b) * 0.0001 * factor, 1e-12);
  }
}

// Coinciding loops give the self inductance of one loop of wire, from the
// radius a alone: mu0 a (ln(8a/w) - 7/4).
TEST(LoopMutual, CoincidentLoopsGiveSelfInductance) {
  struct Case {
    const char* name;
    double a, b, d, w;
    double expected;
  };
  const Case cases[] = {
      {"two loops of 0.1 m in one plane", 0.1, 0.1, 0.0, 0.001,
       kMu0 * 0.1 * (std::log(800.0) - 1.75)},
      {"just below the coincidence threshold", 1.0, 1.0, distance_for_q(0.99e-8), 0.001,
       kMu0 * 1.0 * (std::log(8000.0) - 1.75)},
      {"nearly equal radii: a is used", 0.1, 0.1000001, 0.0, 0.0005,
       kMu0 * 0.1 * (std::log(1600.0) - 1.75)},
      {"nearly equal radii swapped: now b is a", 0.1000001, 0.1, 0.0, 0.0005,
       kMu0 * 0.1000001 * (std::log(8.0 * 0.1000001 / 0.0005) - 1.75)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(q_of(c.a, c.b, c.d), 1e-8);
    expect_relative(loop_mutual(c.a, c.b, c.d, c.w), c.expected, 1e-12);
  }
  EXPECT_NEAR(loop_mutual(0.1, 0.1, 0.0, 0.001), 6.20e-7, 0.005e-7);
}

// Where two regimes meet, each side gives the value of the shared table
// point. At q = 0.9 the far table's last row is log10 of the mid table's
// last value rounded to five decimals, so the two sides differ by about
// 4.5e-5 of their value.
TEST(LoopMutual, RegimesMeet) {
  struct Case {
    double q;
    double below;  // F approaching q from below
    double above;  // F from q on
    double agreement;
  };
  const Case cases[] = {
      {0.1, 0.008297, 0.008297, 1e-9},
      {0.9, 8.438e-05, std::pow(10.0, -4.07378), 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q);
    const double d_below = distance_for_q(c.q * (1.0 - 1e-12));
    const double d_above = distance_for_q(c.q * (1.0 + 1e-12));
    ASSERT_LT(q_of(1.0, 1.0, d_below), c.q);
    ASSERT_GE(q_of(1.0, 1.0, d_above), c.q);
    const double below = loop_mutual(1.0, 1.0, d_below, kWire);
    const double above = loop_mutual(1.0, 1.0, d_above, kWire);
    expect_relative(below, 0.0001 * c.below, 1e-9);
    expect_relative(above, 0.0001 * c.above, 1e-9);
    expect_relative(above, below, c.agreement);
  }
}

// Exact identities: the radii enter q and sqrt(a*b) symmetrically, the
// distance only as d*d, and doubling every length multiplies each square by
// 4 and sqrt(a*b) by 2 without rounding, so q is unchanged and the result
// doubles exactly.
TEST(LoopMutual, SymmetryAndScaling) {
  struct Case {
    double a, b, d;
    bool coincident;  // the self inductance uses a alone
  };
  const Case cases[] = {
      {0.1, 0.1, 0.0, true},     {1.0, 1.001, 0.0, false},   // near asymptote
      {0.3, 0.31, 0.001, false}, {0.05, 0.2, 0.03, false},   // near table, mid
      {0.01, 0.5, 0.2, false},   {0.001, 1.0, 0.5, false},   // far table
      {0.01, 0.01, 10.0, false},                             // far asymptote
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ' ' << c.b << ' ' << c.d);
    const double m = loop_mutual(c.a, c.b, c.d, kWire);
    EXPECT_GT(m, 0.0);
    if (!c.coincident) {
      EXPECT_EQ(loop_mutual(c.b, c.a, c.d, kWire), m);
    }
    EXPECT_EQ(loop_mutual(c.a, c.b, -c.d, kWire), m);
    EXPECT_EQ(loop_mutual(2.0 * c.a, 2.0 * c.b, 2.0 * c.d, 2.0 * kWire), 2.0 * m);
  }
}

// Cases the formula leaves open, and inputs callers refuse, which must still
// give a defined value.
TEST(LoopMutual, SpecialCases) {
  struct Case {
    const char* name;
    double a, b, d, w;
    double expected;
  };
  const Case cases[] = {
      {"first radius zero", 0.0, 0.1, 0.0, kWire, 0.0},
      {"second radius zero", 0.1, 0.0, 0.05, kWire, 0.0},
      {"both radii and distance zero", 0.0, 0.0, 0.0, kWire, 0.0},
      {"everything zero", 0.0, 0.0, 0.0, 0.0, 0.0},
      {"q rounds to 1, so p = 0", 1.0, 1.0, 1e9, kWire, 0.0},
      {"infinite distance", 1.0, 1.0, kInf, kWire, 0.0},
      {"minus infinite distance", 0.2, 0.1, -kInf, kWire, 0.0},
      {"radii of opposite sign in one plane (q infinite)", -1.0, 1.0, 0.0, kWire, 0.0},
      {"radii of opposite sign apart (q > 1)", -1.0, 2.0, 0.5, kWire, 0.0},
      {"a NaN", kNaN, 0.1, 0.1, kWire, kNaN},
      {"b NaN", 0.1, kNaN, 0.1, kWire, kNaN},
      {"d NaN", 0.1, 0.1, kNaN, kWire, kNaN},
      {"w NaN, loops apart", 0.1, 0.1, 0.1, kNaN, kNaN},
      {"w NaN, loops coincide", 0.1, 0.1, 0.0, kNaN, kNaN},
      {"NaN before a zero radius", 0.0, 0.1, kNaN, kWire, kNaN},
      {"infinite radius", kInf, 0.1, 0.1, kWire, kNaN},
      {"squares overflow", 1e200, 1.0, 0.0, kWire, kNaN},
      {"coincident, no wire radius", 0.1, 0.1, 0.0, 0.0, kInf},
      {"coincident, negative wire radius", 0.1, 0.1, 0.0, -0.001, kNaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same(loop_mutual(c.a, c.b, c.d, c.w), c.expected);
  }
  ASSERT_EQ(q_of(1.0, 1.0, 1e9), 1.0);
}

// Every combination of ordinary and extreme values. Under the sanitizers
// this shows that no value reaches an out-of-range conversion or table row;
// it also asserts that NaN always comes out for NaN in, and that ordinary
// positive lengths always give a number.
TEST(LoopMutual, DefinedForEveryInput) {
  const double lengths[] = {0.0,   5e-324, 1e-300, 1e-100, 1e-5, 0.3, 1.0, 2.0,
                            1e100, 1e300,  kInf,   -1.0,   -kInf, kNaN};
  const double wires[] = {0.001, 1e-100, 1e100, 0.0, -0.001, kInf, kNaN};
  auto ordinary = [](double x) { return x >= 1e-100 && x <= 1e100; };
  for (double a : lengths) {
    for (double b : lengths) {
      for (double d : lengths) {
        for (double w : wires) {
          const double m = loop_mutual(a, b, d, w);
          SCOPED_TRACE(testing::Message() << a << ' ' << b << ' ' << d << ' ' << w);
          if (std::isnan(a) || std::isnan(b) || std::isnan(d) || std::isnan(w)) {
            EXPECT_TRUE(std::isnan(m));
          } else if (ordinary(a) && ordinary(b) && (d == 0.0 || ordinary(std::fabs(d))) &&
                     ordinary(w)) {
            EXPECT_TRUE(std::isfinite(m));
          }
        }
      }
    }
  }
}

// The tables fall with q (near, mid) and rise with p (far), and meet where
// their ranges touch.
TEST(KernelTables, ShapeAndJunctions) {
  static_assert(std::size(near_table) == 51);
  static_assert(std::size(mid_table) == 81);
  static_assert(std::size(far_table) == 31);
  for (std::size_t i = 1; i < std::size(near_table); ++i) EXPECT_LT(near_table[i], near_table[i - 1]) << i;
  for (std::size_t i = 1; i < std::size(mid_table); ++i) EXPECT_LT(mid_table[i], mid_table[i - 1]) << i;
  for (std::size_t i = 1; i < std::size(far_table); ++i) EXPECT_GT(far_table[i], far_table[i - 1]) << i;
  EXPECT_EQ(near_table[0], 0.079093);
  EXPECT_EQ(near_table[50], mid_table[0]);
  EXPECT_EQ(mid_table[25], 0.0026317);
  EXPECT_EQ(far_table[0], -8.60773);
  EXPECT_NEAR(far_table[30], std::log10(mid_table[80]), 5e-5);
}

}  // namespace
}  // namespace ulvo
