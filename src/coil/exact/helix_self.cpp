#include "coil/exact/helix_self.h"

#include <cmath>
#include <vector>

#include "coil/exact/gauss_legendre.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// Points of the rules; with them the fixed rule agrees with adaptive
// quadrature of the same integral to better than 1e-9 for pitches from
// 1e-4 to 0.5 radii and 1 to 10,000 turns (tests/coil/helix_self_test.cpp):
// the own turn, then each half turn in two parts, |x| up to kPeakReach on
// the sinh map and from there to pi, where f is smooth, on x itself.
constexpr int kOwnTurnPoints = 32;
constexpr int kPeakPoints = 12;
// A peak narrower than kFinePeakWidth (a neighbour closer than 1e-3 of the
// radius) takes kFinePeakPoints: with 12 a single turn at a pitch of 1e-4
// radii is 4.2e-9 low.
constexpr int kFinePeakPoints = 16;
constexpr double kFinePeakWidth = 1e-3;
constexpr int kTailPoints = 8;
constexpr double kPeakReach = 1.0;
// Half turns per chunk of the threaded sum.
constexpr int kHalfTurnsPerChunk = 256;

struct Rules {
  GaussLegendreRule own = gauss_legendre_rule(kOwnTurnPoints);
  GaussLegendreRule peak = gauss_legendre_rule(kPeakPoints);
  GaussLegendreRule fine_peak = gauss_legendre_rule(kFinePeakPoints);
  GaussLegendreRule tail = gauss_legendre_rule(kTailPoints);
  // The tail's nodes are the same x in every half turn: x from kPeakReach
  // to pi, with cos x and sin^2(x/2) worked out once.
  double tail_x[kTailPoints], tail_cos[kTailPoints], tail_sin2[kTailPoints];
  Rules() {
    double half_span = (kPi - kPeakReach) / 2.0;
    for (int i = 0; i < kTailPoints; ++i) {
      tail_x[i] = kPeakReach + (tail.nodes[i] + 1.0) * half_span;
      tail_cos[i] = std::cos(tail_x[i]);
      double half_sine = std::sin(tail_x[i] / 2.0);
      tail_sin2[i] = half_sine * half_sine;
    }
  }
};

const Rules& rules() {
  static const Rules shared;
  return shared;
}

struct Helix {
  double a2;     // a^2
  double c2;     // (pitch / (2 pi))^2
  double total;  // Phi
};

// (Phi - psi) f(psi) at psi = centre + x, from cos x and sin^2(x/2): with
// centre = 2 pi m they are cos psi and sin^2(psi/2), with small arguments.
double weighted_f(const Helix& h, double centre, double x, double cos_x, double sin2_half_x) {
  double psi = centre + x;
  return (h.total - psi) * (h.a2 * cos_x + h.c2) /
         std::sqrt(4.0 * h.a2 * sin2_half_x + h.c2 * psi * psi);
}

double weighted_f(const Helix& h, double centre, double x) {
  double half_sine = std::sin(x / 2.0);
  return weighted_f(h, centre, x, std::cos(x), half_sine * half_sine);
}

// The wire's own turn, psi from delta to upper, on psi = delta e^(t ln(upper/delta)).
double own_turn(const Helix& h, double delta, double upper) {
  const GaussLegendreRule& rule = rules().own;
  double log_span = std::log(upper / delta);
  double sum = 0.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
    double t = (rule.nodes[i] + 1.0) / 2.0;
    double psi = delta * std::exp(t * log_span);
    sum += rule.weights[i] * weighted_f(h, 0.0, psi) * psi;
  }
  return sum * log_span / 2.0;
}

// x from lower to upper about centre on x = width sinh(u), or on x itself
// for zero pitch (no peak, and no width).
double peak_part(const Helix& h, double centre, double width, double lower, double upper) {
  const GaussLegendreRule& rule = width < kFinePeakWidth ? rules().fine_peak : rules().peak;
  double sum = 0.0;
  if (!(width > 0)) {
    double half_span = (upper - lower) / 2.0;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i)
      sum += rule.weights[i] * weighted_f(h, centre, lower + (rule.nodes[i] + 1.0) * half_span);
    return sum * half_span;
  }
  double u_lower = std::asinh(lower / width), u_upper = std::asinh(upper / width);
  double half_span = (u_upper - u_lower) / 2.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
    double u = u_lower + (rule.nodes[i] + 1.0) * half_span;
    double grow = std::exp(u), shrink = 1.0 / grow;
    double x = width * (grow - shrink) / 2.0;
    double dx_du = width * (grow + shrink) / 2.0;
    sum += rule.weights[i] * weighted_f(h, centre, x) * dx_du;
  }
  return sum * half_span;
}

// x from kPeakReach to pi on one side of centre (side = +1 or -1).
double whole_tail(const Helix& h, double centre, double side) {
  const Rules& r = rules();
  double sum = 0.0;
  for (int i = 0; i < kTailPoints; ++i)
    sum += r.tail.weights[i] *
           weighted_f(h, centre, side * r.tail_x[i], r.tail_cos[i], r.tail_sin2[i]);
  return sum * (kPi - kPeakReach) / 2.0;
}

double plain_part(const Helix& h, double centre, double lower, double upper) {
  const GaussLegendreRule& rule = rules().tail;
  double half_span = (upper - lower) / 2.0, sum = 0.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i)
    sum += rule.weights[i] * weighted_f(h, centre, lower + (rule.nodes[i] + 1.0) * half_span);
  return sum * half_span;
}

// The half turn after centre = 2 pi m (x from 0 to pi), or, mirrored, the
// one before it (x from -pi to 0), each clipped where psi reaches Phi:
// `reach` is how far the half turn runs from the centre, at most pi.
double half_turn(const Helix& h, double centre, double width, double side, double reach) {
  if (side > 0) {
    if (reach <= kPeakReach) return peak_part(h, centre, width, 0.0, reach);
    double sum = peak_part(h, centre, width, 0.0, kPeakReach);
    return sum + (reach >= kPi ? whole_tail(h, centre, 1.0)
                               : plain_part(h, centre, kPeakReach, reach));
  }
  // Before the centre the half turn starts at -pi and stops at -reach_gap,
  // where reach_gap = pi - reach is how far Phi lies before the centre.
  double gap = kPi - reach;
  if (gap >= kPeakReach) return plain_part(h, centre, -kPi, -gap);
  double sum = peak_part(h, centre, width, -kPeakReach, -gap);
  return sum + whole_tail(h, centre, -1.0);
}

}  // namespace

double helix_self_inductance(const HelixGeometry& geometry, const ChunkRunner& runner) {
  double a = geometry.radius;
  double pitch = geometry.length / geometry.turns;
  Helix h;
  h.a2 = a * a;
  double c = pitch / (2.0 * kPi);
  h.c2 = c * c;
  h.total = 2.0 * kPi * geometry.turns;
  double wire_scale = std::sqrt(h.a2 + h.c2);
  double delta = geometry.conductor / (2.0 * wire_scale);
  double wire_length = h.total * wire_scale;

  double integral = 0.0;
  if (h.total > delta) integral = own_turn(h, delta, std::fmin(kPi, h.total));

  // Half turn 2m - 1 runs from 2 pi m - pi to 2 pi m, half turn 2m from
  // 2 pi m to 2 pi m + pi, each clipped at Phi.
  double half_turns = std::ceil((h.total - kPi) / kPi);
  int count = half_turns > 0 ? static_cast<int>(half_turns) : 0;
  integral = sum_rows_in_fixed_chunks(runner, count, kHalfTurnsPerChunk, [&](int index) {
    int k = index + 1;
    int m = (k + 1) / 2;
    double centre = 2.0 * kPi * m;
    double width = m * pitch / wire_scale;
    double past = h.total - centre;  // how far Phi lies past the centre
    if (k % 2 == 1) return half_turn(h, centre, width, -1.0, std::fmin(kPi, kPi + past));
    return half_turn(h, centre, width, 1.0, std::fmin(kPi, past));
  }, integral);

  return kMu0Exact / (4.0 * kPi) * (2.0 * integral + wire_length / 2.0);
}

}  // namespace ulvo
