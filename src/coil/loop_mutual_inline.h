// loop_mutual: mutual inductance of two coaxial circular filaments
//
// The kernel's body, inline, for the few loops that call it millions of
// times; loop_mutual() in loop_mutual.cpp is the same code out of line.
//
// SYNOPSIS:
//   double a, b, d, w, m;
//   m = loop_mutual(a, b, d, w);
//
// DESCRIPTION:
//   For loops of radii a and b whose planes are d apart,
//
//     q = ((a - b)^2 + d^2) / ((a + b)^2 + d^2)          (that is 1 - k^2)
//     M = sqrt(a*b) * 0.0001 * F(q)
//
//   where F(q) = 4 pi 1e-3 [(2/k - k) K(k) - (2/k) E(k)] is the classical
//   factor of coaxial circles (microhenries per centimetre of sqrt(a*b); the
//   0.0001 turns it into henries per metre). F is never computed from the
//   elliptic integrals: it is read from the tables of kernel_tables.h by
//   linear interpolation, with closed asymptotes beyond their ends. With
//   p = 1 - q:
//
//     q < 1e-8               the loops coincide: the self inductance of one
//                            loop of wire, mu0 a (ln(8a/w) - 7/4), returned
//                            as it is (no sqrt(a*b), no 0.0001)
//     1e-8 <= q <= 1e-6      F = (log10(1/q) - 0.53307) * 0.014468
//     1e-6 <  q <  0.1       near_table, linear in log10 q
//     0.1  <= q <  0.9       mid_table, linear in q
//     0.9  <= q, p > 1e-4    far_table, log10 F linear in log10 p
//     0    <  p <= 1e-4      F = 10^(1.5 log10 p - 2.60776)
//
//   The boundaries at 1e-6 and 1e-4 are where the exponent, in tenths and
//   truncated toward zero, leaves the table: a table is used only where both
//   rows of the interpolation lie in it.
//
// ARGUMENT RANGES:
//   a, b > 0 and w > 0 (callers refuse anything else), d of either sign;
//   lengths whose squares neither overflow nor underflow, roughly 1e-154 m
//   to 1e154 m.
//
// SPECIAL CASES:
//   a, b, d or w NaN                 NaN (checked first)
//   a == 0 or b == 0                 0 (before q, which is 0/0 for a = b = d = 0)
//   p <= 0                           0, the limit of the far asymptote: q
//                                    rounds to 1 for loops about 1e8 radii
//                                    apart and exceeds 1 for radii of
//                                    opposite sign
//   d infinite, a and b finite       0 (q itself is inf/inf)
//   q NaN otherwise                  NaN (an infinite radius, or squares
//                                    that overflow or underflow)
//   coincident, w == 0 or w < 0      +inf or NaN, as the logarithm gives
//
//   No NaN or out-of-range value is ever converted to an integer: each
//   truncation happens inside a regime whose bounds keep its value small.
//
// COST:
//   At most two logarithms, one power and one square root; no allocation
//   and no state. This is the innermost operation of the calculator.
#pragma once

#include <cmath>
#include <limits>

#include "coil/kernel_call_count.h"
#include "coil/kernel_tables.h"
#include "coil/loop_mutual.h"
#include "model/constants.h"


namespace ulvo {
namespace kernel_detail {

constexpr double kNearMidBoundary = 0.1;
constexpr double kMidFarBoundary = 0.9;
constexpr double kNearAsymptoteOffset = 0.53307;
constexpr double kNearAsymptoteSlope = 0.014468;
constexpr double kFarAsymptoteExponent = 1.5;
constexpr double kFarAsymptoteOffset = -2.60776;
constexpr double kOutputScale = 0.0001;  // microhenries per cm -> henries per m

// The near and far tables step by a tenth of a decade; the exponent is
// carried in tenths (E = 10 log10 q), so row E - kNearFirstTenths sits at
// log10 q = E/10 and the row before it a tenth lower.
constexpr double kTenthsPerDecade = 10.0;
constexpr double kLogStep = 0.1;
constexpr int kNearFirstTenths = -60;  // row 0 of near_table: log10 q = -6.0
constexpr int kFarFirstTenths = -40;   // row 0 of far_table: log10 p = -4.0

// The mid table steps by a hundredth of q; row G - kMidFirstHundredths sits
// at q = G/100.
constexpr double kHundredthsPerUnit = 100.0;
constexpr double kMidStep = 0.01;
constexpr int kMidFirstHundredths = 10;  // row 0 of mid_table: q = 0.10

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();


// The self inductance of one loop of radius a made of wire of radius w:
// the ring self term mu0 a (ln(8a/w) - 7/4) of ring_self_exact with kMu0,
// written as the outer part (ln(8a/w) - 2) mu0 a plus the wire's inner
// mu0 a / 4. The filament results depend on this order of operations: in
// ring_self_exact's order about one argument in four differs in the last
// bit, so the two forms stay apart.
inline double coincident_loop(double a, double w) {
  return (std::log(8.0 * a / w) - 2.0) * (kMu0 * a) + kMu0 * a / 4.0;
}

// The mutual inductance of loops that do not coincide (q >= 1e-8, or NaN),
// symmetric in a and b.
inline double separated_loops(double a, double b, double d, double q) {
  double factor;  // F(q)
  if (q < kNearMidBoundary) {
    // 1e-8 <= q < 0.1, so 10 log10 q lies in about [-80, -10]: E fits an int and
    // truncation toward zero rounds it up, E >= 10 log10 q.
    const double log10_q = std::log10(q);
    const int e = static_cast<int>(kTenthsPerDecade * log10_q);
    if (e > kNearFirstTenths) {
      const int row = e - kNearFirstTenths;  // 1 to 50
      const double t = (log10_q - e / kTenthsPerDecade) / (-kLogStep);
      factor = near_table[row] + t * (near_table[row - 1] - near_table[row]);
    } else {
      factor = (std::log10(1.0 / q) - kNearAsymptoteOffset) * kNearAsymptoteSlope;
    }
  } else if (q < kMidFarBoundary) {
    // 0.1 <= q < 0.9: 100 q lies in [10, 90) (the largest double below 0.9
    // gives 89.99999999999999), so G is 10 to 89 and both rows exist.
    const int g = static_cast<int>(kHundredthsPerUnit * q);
    const int row = g - kMidFirstHundredths;  // 0 to 79
    const double t = (q - g / kHundredthsPerUnit) / kMidStep;
    factor = mid_table[row] + t * (mid_table[row + 1] - mid_table[row]);
  } else {
    const double p = 1.0 - q;
    if (!(p > 0.0)) {
      if (p <= 0.0) {
        return 0.0;
      }
      // p, and so q, is NaN. An infinite distance is the far-apart limit;
      // anything else (an infinite radius, squares that overflow or
      // underflow) has no meaningful answer.
      const bool far_apart = std::isinf(d) && std::isfinite(a) && std::isfinite(b);
      return far_apart ? 0.0 : kNaN;
    }
    // 0.9 <= q < 1 gives 0 < p <= 0.1 and p >= 2^-53 (the spacing of doubles
    // below 1), so 10 log10 p lies in about [-160, -10]: H fits an int.
    const double log10_p = std::log10(p);
    const int h = static_cast<int>(kTenthsPerDecade * log10_p);
    if (h > kFarFirstTenths) {
      const int row = h - kFarFirstTenths;  // 1 to 30
      const double t = (log10_p - h / kTenthsPerDecade) / (-kLogStep);
      // Interpolated on log10 F; the power of ten comes last.
      factor = std::pow(10.0, far_table[row] + t * (far_table[row - 1] - far_table[row]));
    } else {
      factor = std::pow(10.0, log10_p * kFarAsymptoteExponent + kFarAsymptoteOffset);
    }
  }
  return std::sqrt(a * b) * kOutputScale * factor;
}

}  // namespace kernel_detail

inline double loop_mutual_inline(double a, double b, double d, double w) {
  ULVO_COUNT_KERNEL_CALL();
  if (std::isnan(a) || std::isnan(b) || std::isnan(d) || std::isnan(w)) {
    return kernel_detail::kNaN;
  }
  // A loop of no radius links no flux. Handled before q so that a = b = d = 0
  // never divides zero by zero and a = b = 0 never takes ln(0).
  if (a == 0.0 || b == 0.0) {
    return 0.0;
  }

  const double q = loop_separation(a, b, d);

  // Every comparison below is false for a NaN q, which therefore ends up in
  // the far regime and is sorted out there before anything is truncated.
  if (q < kCoincidenceThreshold) {
    return kernel_detail::coincident_loop(a, w);
  }
  return kernel_detail::separated_loops(a, b, d, q);
}

inline void loop_mutual_both_ways_inline(double a, double b, double d, double w,
                                         double& a_to_b, double& b_to_a) {
  ULVO_COUNT_KERNEL_CALL();
  if (std::isnan(a) || std::isnan(b) || std::isnan(d) || std::isnan(w)) {
    a_to_b = b_to_a = kernel_detail::kNaN;
    return;
  }
  if (a == 0.0 || b == 0.0) {
    a_to_b = b_to_a = 0.0;
    return;
  }
  const double q = loop_separation(a, b, d);
  if (q < kCoincidenceThreshold) {
    a_to_b = kernel_detail::coincident_loop(a, w);
    b_to_a = kernel_detail::coincident_loop(b, w);
    return;
  }
  a_to_b = b_to_a = kernel_detail::separated_loops(a, b, d, q);
}

}  // namespace ulvo
