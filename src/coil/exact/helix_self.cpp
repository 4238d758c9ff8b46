#include "coil/exact/helix_self.h"

#include <cmath>
#include <memory>
#include <vector>

#include "coil/exact/gauss_legendre.h"
#include "coil/exact/helix_nodes.h"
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

// The rule of the peak part for a peak of this width.
const GaussLegendreRule& peak_rule(double width) {
  return width < kFinePeakWidth ? rules().fine_peak : rules().peak;
}

// Calls visit(i, x, cos x, sin^2(x/2), dx/du) at the nodes of the peak
// part from lower to upper on x = width sinh(u) (width > 0), and returns
// the half span of u.
template <typename Visit>
double visit_peak_nodes(const GaussLegendreRule& rule, double width, double lower, double upper,
                        Visit visit) {
  double u_lower = std::asinh(lower / width), u_upper = std::asinh(upper / width);
  double half_span = (u_upper - u_lower) / 2.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
    double u = u_lower + (rule.nodes[i] + 1.0) * half_span;
    double grow = std::exp(u), shrink = 1.0 / grow;
    double x = width * (grow - shrink) / 2.0;
    double half_sine = std::sin(x / 2.0);
    visit(i, x, std::cos(x), half_sine * half_sine, width * (grow + shrink) / 2.0);
  }
  return half_span;
}

// x from lower to upper about centre on x = width sinh(u), or on x itself
// for zero pitch (no peak, and no width).
double peak_part(const Helix& h, double centre, double width, double lower, double upper) {
  const GaussLegendreRule& rule = peak_rule(width);
  double sum = 0.0;
  if (!(width > 0)) {
    double half_span = (upper - lower) / 2.0;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i)
      sum += rule.weights[i] * weighted_f(h, centre, lower + (rule.nodes[i] + 1.0) * half_span);
    return sum * half_span;
  }
  double half_span = visit_peak_nodes(
      rule, width, lower, upper,
      [&](std::size_t i, double x, double cos_x, double sin2_half_x, double dx_du) {
        sum += rule.weights[i] * weighted_f(h, centre, x, cos_x, sin2_half_x) * dx_du;
      });
  return sum * half_span;
}

// The same from remembered nodes (HelixPeakNodes' layout).
double peak_sum(const Helix& h, double centre, const double* words, int count,
                double half_span) {
  const GaussLegendreRule& rule = count == kFinePeakPoints ? rules().fine_peak : rules().peak;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const double* node = words + i * HelixPeakNodes::kWordsPerNode;
    sum += rule.weights[i] * weighted_f(h, centre, node[0], node[1], node[2]) * node[3];
  }
  return sum * half_span;
}

// The nodes of that peak part into `words`, four words each.
double peak_nodes(double width, double lower, double upper, double* words) {
  return visit_peak_nodes(
      peak_rule(width), width, lower, upper,
      [&](std::size_t i, double x, double cos_x, double sin2_half_x, double dx_du) {
        double* node = words + i * HelixPeakNodes::kWordsPerNode;
        node[0] = x, node[1] = cos_x, node[2] = sin2_half_x, node[3] = dx_du;
      });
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

// How far half turn `index` (from 0) runs from its centre, at most pi,
// and its centre and width.
struct HalfTurnPlace {
  double centre, width, side, reach;
};

HalfTurnPlace half_turn_place(const Helix& h, double pitch, double wire_scale, int index) {
  int k = index + 1;
  int m = (k + 1) / 2;
  double centre = 2.0 * kPi * m;
  double width = m * pitch / wire_scale;
  double past = h.total - centre;  // how far Phi lies past the centre
  if (k % 2 == 1) return {centre, width, -1.0, std::fmin(kPi, kPi + past)};
  return {centre, width, 1.0, std::fmin(kPi, past)};
}

// The peak parts' nodes of the first `half_turns` half turns, all whole
// (reaching pi from their centres): -pi to 0 before the centre, 0 to pi
// after it, with half_turn's arguments.
HelixPeakNodes whole_half_turn_nodes(double pitch, double wire_scale, int half_turns,
                                     const ChunkRunner& runner) {
  HelixPeakNodes nodes;
  nodes.first.assign(half_turns + 1, 0);
  nodes.half_span.assign(half_turns, 0.0);
  for (int index = 0; index < half_turns; ++index) {
    int m = (index + 2) / 2;
    double width = m * pitch / wire_scale;
    int count = static_cast<int>(peak_rule(width).nodes.size());
    nodes.first[index + 1] = nodes.first[index] + count;
  }
  nodes.words.assign(std::size_t(nodes.first.back()) * HelixPeakNodes::kWordsPerNode, 0.0);
  run_fixed_chunks(runner, half_turns, kHalfTurnsPerChunk, [&](int begin, int end) {
    for (int index = begin; index < end; ++index) {
      int m = (index + 2) / 2;
      double width = m * pitch / wire_scale;
      double* words = &nodes.words[std::size_t(nodes.first[index]) * HelixPeakNodes::kWordsPerNode];
      // A whole half turn before its centre ends at -gap = -(pi - pi).
      nodes.half_span[index] = index % 2 == 0 ? peak_nodes(width, -kPeakReach, -0.0, words)
                                              : peak_nodes(width, 0.0, kPeakReach, words);
    }
  });
  return nodes;
}

}  // namespace

double helix_self_inductance(const HelixGeometry& geometry, const ChunkRunner& runner,
                             HelixNodeCache* node_cache) {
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
  // The whole half turns come first (Phi lies at least pi past their
  // centres); their peak parts' nodes may be remembered.
  int whole = count;
  while (whole > 0 && half_turn_place(h, pitch, wire_scale, whole - 1).reach != kPi) --whole;
  std::shared_ptr<const HelixPeakNodes> nodes;
  // (Every width is positive, as the sinh map needs, when the first is.)
  if (node_cache != nullptr && pitch / wire_scale > 0 && whole > 0)
    nodes = node_cache->nodes(pitch, wire_scale, whole, [&](int half_turns_wanted) {
      return whole_half_turn_nodes(pitch, wire_scale, half_turns_wanted, runner);
    });
  integral = sum_rows_in_fixed_chunks(runner, count, kHalfTurnsPerChunk, [&](int index) {
    HalfTurnPlace place = half_turn_place(h, pitch, wire_scale, index);
    if (nodes != nullptr && index < whole) {
      const int first = nodes->first[index];
      const double* words = &nodes->words[std::size_t(first) * HelixPeakNodes::kWordsPerNode];
      return peak_sum(h, place.centre, words, nodes->first[index + 1] - first,
                      nodes->half_span[index]) +
             whole_tail(h, place.centre, place.side);
    }
    return half_turn(h, place.centre, place.width, place.side, place.reach);
  }, integral);

  return kMu0Exact / (4.0 * kPi) * (2.0 * integral + wire_length / 2.0);
}

}  // namespace ulvo
