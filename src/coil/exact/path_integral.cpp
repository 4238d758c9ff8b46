#include "coil/exact/path_integral.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "coil/exact/gauss_legendre.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// Points of the rules. psi: the parts near a peak, the parts away from
// one, the own turn's psi on its logarithmic map; u: the rule on each piece
// of the winding (more for a path that follows S with a series of higher
// degree), the wire's last half turn on its logarithmic map. With them the
// integral agrees with adaptive quadrature to better than 1e-9 on the
// windings of tests/coil/path_integral_test.cpp.
constexpr int kPeakPoints = 16;
constexpr int kTailPoints = 12;
constexpr int kOwnPoints = 32;
constexpr int kEndPoints = 32;
constexpr int kPiecePoints = 14;
constexpr int kArcPoints = 8;
constexpr int kGapSteps = 8;
constexpr int kMaxPiecePoints = 400;
constexpr double kPeakReach = 1.0;
// A piece of the winding in u reaches no further than kPieceReach times its
// radius over the radius' rate of change from either end: the integrand is
// analytic in u but for where the radius would reach zero, which then lies
// at least a quarter of the piece's length beyond its end (a Bernstein
// ellipse of 2.6, so that kPiecePoints converge to about 1e-12 of the
// piece). A winding has at most kMaxPieces pieces.
constexpr double kPieceReach = 4.0;
constexpr int kMaxPieces = 64;
// A closest approach in u narrower than half the u range gets
// its own pieces on a sinh map.
constexpr double kNarrowDip = 2.0;
// Samples along u of the distance at a peak, for its width.
constexpr int kWidthSamples = 9;
// psi parts (or own-turn u nodes) per chunk of the threaded sums.
constexpr int kPartsPerChunk = 16;

struct Rules {
  GaussLegendreRule peak = gauss_legendre_rule(kPeakPoints);
  GaussLegendreRule tail = gauss_legendre_rule(kTailPoints);
  GaussLegendreRule own = gauss_legendre_rule(kOwnPoints);
  GaussLegendreRule end = gauss_legendre_rule(kEndPoints);
  GaussLegendreRule arc = gauss_legendre_rule(kArcPoints);
  GaussLegendreRule piece;
  explicit Rules(int degree)
      : piece(gauss_legendre_rule(std::min(kMaxPiecePoints, kPiecePoints + 2 * degree))) {}
};

// Where a winding's pieces in u end, from 0 to its sweep.
std::vector<double> piece_ends(const WindingPath& path) {
  std::vector<double> ends;
  double total = path.sweep;
  double shortest = total / kMaxPieces;
  auto reach = [&](double phi) {
    PathPoint point = path.at(phi);
    double rate = std::fabs(point.radius_rate);
    return rate > 0 ? kPieceReach * std::fabs(point.radius) / rate : INFINITY;
  };
  double at = 0.0;
  while (at < total) {
    double length = std::min(total - at, std::max(shortest, reach(at)));
    while (length > shortest && reach(std::min(total, at + length)) < length) length /= 2;
    length = std::max(shortest, length);
    at = at + length >= total * (1 - 1e-12) ? total : at + length;
    ends.push_back(at);
  }
  return ends;
}

// The pair of windings being integrated: phi2 = eta u + psi.
struct PathPair {
  const WindingPath* a;
  const WindingPath* b;
  double eta;  // the product of the two senses
  std::vector<double> a_ends, b_ends;

  // u from lo to hi for this psi, empty when hi <= lo.
  void u_range(double psi, double& lo, double& hi) const {
    if (eta > 0) {
      lo = std::max(0.0, -psi);
      hi = std::min(a->sweep, b->sweep - psi);
    } else {
      lo = std::max(0.0, psi - b->sweep);
      hi = std::min(a->sweep, psi);
    }
  }
};

double integrand(const PathPoint& p1, const PathPoint& p2, double eta, double cos_x,
                 double sin_x, double sin2_half_x) {
  double dot = (p1.radius_rate * p2.radius_rate + eta * p1.radius * p2.radius) * cos_x +
               (eta * p1.radius * p2.radius_rate - p1.radius_rate * p2.radius) * sin_x +
               p1.height_rate * p2.height_rate;
  double dr = p1.radius - p2.radius, dz = p1.height - p2.height;
  double distance2 = dr * dr + 4.0 * p1.radius * p2.radius * sin2_half_x + dz * dz;
  return p1.current * p2.current * dot / std::sqrt(distance2);
}

// Where, for this psi, the two points come closest as u runs, when that is
// inside (lo, hi) and the dip is narrow: the distance at fixed angle
// changes with u when the two windings advance at different rates (senses
// that differ, pitches that differ). The radial and axial separations are
// taken as straight lines in u through their values at lo and hi.
bool closest_in_u(const PathPair& pair, double psi, double lo, double hi, double sin2_half_x,
                  double& closest, double& width) {
  PathPoint a_lo = pair.a->at(lo), b_lo = pair.b->at(pair.eta * lo + psi);
  PathPoint a_hi = pair.a->at(hi), b_hi = pair.b->at(pair.eta * hi + psi);
  double dr_lo = a_lo.radius - b_lo.radius, dz_lo = a_lo.height - b_lo.height;
  double dr_rate = (a_hi.radius - b_hi.radius - dr_lo) / (hi - lo);
  double dz_rate = (a_hi.height - b_hi.height - dz_lo) / (hi - lo);
  double rate2 = dr_rate * dr_rate + dz_rate * dz_rate;
  if (!(rate2 > 0)) return false;
  double along = -(dr_lo * dr_rate + dz_lo * dz_rate) / rate2;
  closest = lo + along;
  if (!(closest > lo && closest < hi)) return false;
  double dr = dr_lo + along * dr_rate, dz = dz_lo + along * dz_rate;
  double mean_radius = (a_lo.radius + a_hi.radius + b_lo.radius + b_hi.radius) / 4.0;
  double distance2 = dr * dr + dz * dz + 4.0 * mean_radius * mean_radius * sin2_half_x;
  width = std::sqrt(distance2 / rate2);
  return width < (hi - lo) / kNarrowDip;
}

// One piece of u from begin to end: on the sinh map about the closest
// approach when the piece ends there, plainly otherwise.
template <typename Term>
double piece_sum(const GaussLegendreRule& rule, double begin, double end, bool dip,
                 double closest, double width, Term term) {
  double sum = 0.0;
  if (dip && (begin == closest || end == closest)) {
    double ta = std::asinh((begin - closest) / width), tb = std::asinh((end - closest) / width);
    double half_span = (tb - ta) / 2.0;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
      double t = ta + (rule.nodes[i] + 1.0) * half_span;
      double grow = std::exp(t), shrink = 1.0 / grow;
      double u = closest + width * (grow - shrink) / 2.0;
      sum += rule.weights[i] * term(u) * width * (grow + shrink) / 2.0;
    }
    return sum * half_span;
  }
  double half_span = (end - begin) / 2.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i)
    sum += rule.weights[i] * term(begin + (rule.nodes[i] + 1.0) * half_span);
  return sum * half_span;
}

// The integral over u at one psi, x from the nearest peak (the angle
// between the two points is sense_b x, and the senses enter through eta).
double over_u(const PathPair& pair, const Rules& rules, double psi, double x) {
  double lo, hi;
  pair.u_range(psi, lo, hi);
  if (!(hi > lo)) return 0.0;
  // cos x, sin x and sin^2(x/2) from the half angle's sine and cosine.
  double half_sine = std::sin(x / 2.0), half_cosine = std::cos(x / 2.0);
  double sin2_half_x = half_sine * half_sine;
  double cos_x = 1.0 - 2.0 * sin2_half_x, sin_x = 2.0 * half_sine * half_cosine;
  // The pieces of both windings that fall inside [lo, hi], in u, and the
  // closest approach, about which its neighbouring pieces are mapped by
  // u = closest + width sinh(t).
  double cuts[2 * kMaxPieces + 8];
  int count = 0;
  for (double end : pair.a_ends)
    if (end > lo && end < hi) cuts[count++] = end;
  for (double end : pair.b_ends) {
    double u = pair.eta * (end - psi);
    if (u > lo && u < hi) cuts[count++] = u;
  }
  double closest = NAN, width = 0.0;
  bool dip = closest_in_u(pair, psi, lo, hi, sin2_half_x, closest, width);
  if (dip) cuts[count++] = closest;
  std::sort(cuts, cuts + count);
  cuts[count++] = hi;
  const GaussLegendreRule& rule = rules.piece;
  auto term = [&](double u) {
    return integrand(pair.a->at(u), pair.b->at(pair.eta * u + psi), pair.eta, cos_x, sin_x,
                     sin2_half_x);
  };
  double total = 0.0, begin = lo;
  for (int k = 0; k < count; ++k) {
    double end = cuts[k];
    if (end - begin <= 1e-12 * (hi - lo)) continue;
    total += piece_sum(rule, begin, end, dip, closest, width, term);
    begin = end;
  }
  return total;
}

// over_u at one psi for the turn profile: each turn's share of it, times
// `scale`, added to sums[turn], the first winding cut at its turns too.
void over_u_by_turn(const PathPair& pair, const Rules& rules, double psi, double x, double scale,
                    std::vector<double>& sums) {
  double lo, hi;
  pair.u_range(psi, lo, hi);
  if (!(hi > lo)) return;
  double half_sine = std::sin(x / 2.0), half_cosine = std::cos(x / 2.0);
  double sin2_half_x = half_sine * half_sine;
  double cos_x = 1.0 - 2.0 * sin2_half_x, sin_x = 2.0 * half_sine * half_cosine;
  std::vector<double> cuts;
  for (double end : pair.a_ends)
    if (end > lo && end < hi) cuts.push_back(end);
  for (double end : pair.b_ends) {
    double u = pair.eta * (end - psi);
    if (u > lo && u < hi) cuts.push_back(u);
  }
  for (long turn = static_cast<long>(std::floor(lo / (2.0 * kPi))) + 1;
       2.0 * kPi * turn < hi; ++turn)
    cuts.push_back(2.0 * kPi * turn);
  double closest = NAN, width = 0.0;
  bool dip = closest_in_u(pair, psi, lo, hi, sin2_half_x, closest, width);
  if (dip) cuts.push_back(closest);
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(hi);
  auto term = [&](double u) {
    return integrand(pair.a->at(u), pair.b->at(pair.eta * u + psi), pair.eta, cos_x, sin_x,
                     sin2_half_x);
  };
  double begin = lo;
  int last_turn = static_cast<int>(sums.size()) - 1;
  for (double end : cuts) {
    if (end - begin <= 1e-12 * (hi - lo)) continue;
    int turn = std::min(last_turn, static_cast<int>((begin + end) / 2.0 / (2.0 * kPi)));
    sums[turn] += scale * piece_sum(rules.piece, begin, end, dip, closest, width, term);
    begin = end;
  }
}

// One part of the psi range, near a peak (on the sinh map about it) or not.
struct PsiPart {
  double lo, hi, centre, width;
  bool near;
};

// The distance of the two centre lines at a peak's centre, sampled along u,
// divided by the speed of the second: the peak's width in x (its smallest,
// over the samples); and the smallest distance itself.
void peak_width(const PathPair& pair, double centre, double& width, double& closest) {
  double lo, hi;
  pair.u_range(centre, lo, hi);
  width = INFINITY;
  closest = INFINITY;
  if (!(hi >= lo)) return;
  for (int k = 0; k < kWidthSamples; ++k) {
    double u = lo + (hi - lo) * k / (kWidthSamples - 1);
    PathPoint p1 = pair.a->at(u), p2 = pair.b->at(pair.eta * u + centre);
    double dr = p1.radius - p2.radius, dz = p1.height - p2.height;
    double distance = std::sqrt(dr * dr + dz * dz);
    width = std::min(width, distance / pair.b->speed(p2));
    closest = std::min(closest, distance);
  }
  // And where the two pass each other along u, when they do.
  double u, dip_width;
  if (hi > lo && closest_in_u(pair, centre, lo, hi, 0.0, u, dip_width)) {
    PathPoint p1 = pair.a->at(u), p2 = pair.b->at(pair.eta * u + centre);
    double dr = p1.radius - p2.radius, dz = p1.height - p2.height;
    closest = std::min(closest, std::sqrt(dr * dr + dz * dz));
  }
}

// The parts of psi from `begin` to `end` with peaks at phase + 2 pi m, cut
// also at `kinks` (where the u range changes its form).
std::vector<PsiPart> psi_parts(const PathPair& pair, double begin, double end, double phase,
                               const std::vector<double>& kinks) {
  std::vector<PsiPart> parts;
  if (!(end > begin)) return parts;
  long first = static_cast<long>(std::floor((begin - phase) / (2.0 * kPi))) - 1;
  long last = static_cast<long>(std::ceil((end - phase) / (2.0 * kPi))) + 1;
  std::vector<double> cuts = {begin, end};
  for (double kink : kinks) cuts.push_back(kink);
  for (long m = first; m <= last; ++m) {
    double centre = phase + 2.0 * kPi * m;
    for (double offset : {-kPi, -kPeakReach, 0.0, kPeakReach}) cuts.push_back(centre + offset);
  }
  std::sort(cuts.begin(), cuts.end());
  double previous_centre = NAN, previous_width = 0.0;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    double lo = std::max(begin, cuts[k]), hi = std::min(end, cuts[k + 1]);
    if (!(hi - lo > 1e-14 * (end - begin))) continue;
    double mid = (lo + hi) / 2.0;
    double centre = phase + 2.0 * kPi * std::round((mid - phase) / (2.0 * kPi));
    bool near = std::fabs(mid - centre) < kPeakReach;
    double width = 0.0;
    if (near) {
      if (centre == previous_centre) {
        width = previous_width;
      } else {
        double closest;
        peak_width(pair, std::min(end, std::max(begin, centre)), width, closest);
        previous_centre = centre, previous_width = width;
      }
    }
    parts.push_back({lo, hi, centre, width, near});
  }
  return parts;
}

// Calls visit(psi, x, weight) at each node of the part, the part's
// integral being the sum of weight times the integral over u there.
template <typename Visit>
void visit_part(const Rules& rules, const PsiPart& part, Visit visit) {
  double xa = part.lo - part.centre, xb = part.hi - part.centre;
  if (part.near && part.width > 0 && std::isfinite(part.width)) {
    const GaussLegendreRule& rule = rules.peak;
    double ta = std::asinh(xa / part.width), tb = std::asinh(xb / part.width);
    double half_span = (tb - ta) / 2.0;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
      double t = ta + (rule.nodes[i] + 1.0) * half_span;
      double grow = std::exp(t), shrink = 1.0 / grow;
      double x = part.width * (grow - shrink) / 2.0;
      double dx_dt = part.width * (grow + shrink) / 2.0;
      visit(part.centre + x, x, rule.weights[i] * dx_dt * half_span);
    }
    return;
  }
  const GaussLegendreRule& rule = part.near ? rules.peak : rules.tail;
  double half_span = (xb - xa) / 2.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
    double x = xa + (rule.nodes[i] + 1.0) * half_span;
    visit(part.centre + x, x, rule.weights[i] * half_span);
  }
}

double part_integral(const PathPair& pair, const Rules& rules, const PsiPart& part) {
  double sum = 0.0;
  visit_part(rules, part, [&](double psi, double x, double weight) {
    sum += weight * over_u(pair, rules, psi, x);
  });
  return sum;
}

double parts_integral(const PathPair& pair, const Rules& rules,
                      const std::vector<PsiPart>& parts, const ChunkRunner& runner) {
  int count = static_cast<int>(parts.size());
  int chunks = (count + kPartsPerChunk - 1) / kPartsPerChunk;
  return sum_in_chunk_order(runner, chunks, [&](int chunk) {
    double sum = 0.0;
    int last = std::min(count, (chunk + 1) * kPartsPerChunk);
    for (int k = chunk * kPartsPerChunk; k < last; ++k)
      sum += part_integral(pair, rules, parts[k]);
    return sum;
  });
}

// How far along the wire (in phi) from u the points lie closer than rho/2
// to it: the arc length rho/2, by Newton's method on the arc length from u
// (an 8-point rule over the gap).
double excluded_gap(const WindingPath& path, const Rules& rules, double u) {
  double half_conductor = path.conductor / 2.0;
  double gap = half_conductor / path.speed(path.at(u));
  const GaussLegendreRule& rule = rules.arc;
  for (int step = 0; step < kGapSteps; ++step) {
    double arc = 0.0;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i)
      arc += rule.weights[i] * path.speed(path.at(u + (rule.nodes[i] + 1.0) / 2.0 * gap));
    double change = (arc * gap / 2.0 - half_conductor) / path.speed(path.at(u + gap));
    gap -= change;
    if (std::fabs(change) <= 1e-15 * gap) break;
  }
  return gap;
}

// SELF's own turn at u: psi from the excluded gap to `upper`, on
// psi = gap e^(t ln(upper / gap)).
double own_turn_at(const PathPair& pair, const Rules& rules, double u, double upper) {
  const WindingPath& path = *pair.a;
  double gap = excluded_gap(path, rules, u);
  if (!(upper > gap)) return 0.0;
  const GaussLegendreRule& rule = rules.own;
  double log_span = std::log(upper / gap);
  PathPoint p1 = path.at(u);
  double sum = 0.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
    double psi = gap * std::exp((rule.nodes[i] + 1.0) / 2.0 * log_span);
    double half_sine = std::sin(psi / 2.0);
    sum += rule.weights[i] *
           integrand(p1, path.at(u + psi), 1.0, std::cos(psi), std::sin(psi), half_sine * half_sine) *
           psi;
  }
  return sum * log_span / 2.0;
}

// The own turn, psi from the gap to pi (or to the end of the wire): u over
// the winding's pieces up to half a turn before its end, then the last half
// turn on u = sweep - e, e from the end's gap up on a logarithmic map.
double own_turn(const PathPair& pair, const Rules& rules, const ChunkRunner& runner) {
  const WindingPath& path = *pair.a;
  struct Node {
    double u, weight, upper;
  };
  std::vector<Node> nodes;
  double body_end = path.sweep - kPi;
  double begin = 0.0;
  for (double end : pair.a_ends) {
    double piece_end = std::min(end, body_end);
    if (piece_end > begin) {
      double half_span = (piece_end - begin) / 2.0;
      for (std::size_t i = 0; i < rules.piece.nodes.size(); ++i)
        nodes.push_back({begin + (rules.piece.nodes[i] + 1.0) * half_span,
                         rules.piece.weights[i] * half_span, kPi});
    }
    begin = end;
    if (end >= body_end) break;
  }
  double reach = std::min(kPi, path.sweep);
  double end_gap = path.conductor / (2.0 * path.speed(path.at(path.sweep)));
  if (reach > end_gap) {
    double log_span = std::log(reach / end_gap);
    for (std::size_t i = 0; i < rules.end.nodes.size(); ++i) {
      double e = end_gap * std::exp((rules.end.nodes[i] + 1.0) / 2.0 * log_span);
      nodes.push_back({path.sweep - e, rules.end.weights[i] * e * log_span / 2.0, e});
    }
  }
  int count = static_cast<int>(nodes.size());
  int chunks = (count + kPartsPerChunk - 1) / kPartsPerChunk;
  return sum_in_chunk_order(runner, chunks, [&](int chunk) {
    double sum = 0.0;
    int last = std::min(count, (chunk + 1) * kPartsPerChunk);
    for (int k = chunk * kPartsPerChunk; k < last; ++k)
      sum += nodes[k].weight * own_turn_at(pair, rules, nodes[k].u, nodes[k].upper);
    return sum;
  });
}

// integral of I^2 |dr/dphi| dphi: the wire's length weighted by its current.
double weighted_length(const PathPair& pair, const Rules& rules) {
  const WindingPath& path = *pair.a;
  double total = 0.0, begin = 0.0;
  for (double end : pair.a_ends) {
    double half_span = (end - begin) / 2.0, sum = 0.0;
    for (std::size_t i = 0; i < rules.piece.nodes.size(); ++i) {
      PathPoint point = path.at(begin + (rules.piece.nodes[i] + 1.0) * half_span);
      sum += rules.piece.weights[i] * point.current * point.current * path.speed(point);
    }
    total += sum * half_span;
    begin = end;
  }
  return total;
}

PathPair make_pair(const WindingPath& a, const WindingPath& b) {
  PathPair pair;
  pair.a = &a;
  pair.b = &b;
  pair.eta = a.sense * b.sense;
  pair.a_ends = piece_ends(a);
  pair.b_ends = &a == &b ? pair.a_ends : piece_ends(b);
  return pair;
}

// The peaks of psi (the two points at the same angle) sit at
// sense_b (start_a - start_b) + 2 pi m.
double peak_phase(const WindingPath& a, const WindingPath& b) {
  return b.sense * (a.start - b.start);
}

// The parts of MUTUAL's whole psi range: psi = phi2 - u runs from -sweep_a
// to sweep_b, the u range changing its form at 0 and sweep_b - sweep_a;
// psi = phi2 + u from 0 to sweep_a + sweep_b, changing at both sweeps.
std::vector<PsiPart> mutual_parts(const PathPair& pair) {
  double a = pair.a->sweep, b = pair.b->sweep;
  if (pair.eta > 0) return psi_parts(pair, -a, b, peak_phase(*pair.a, *pair.b), {0.0, b - a});
  return psi_parts(pair, 0.0, a + b, peak_phase(*pair.a, *pair.b), {a, b});
}

}  // namespace

double path_self_inductance(const WindingPath& path, const ChunkRunner& runner) {
  PathPair pair = make_pair(path, path);
  Rules rules(path.degree);
  double integral = own_turn(pair, rules, runner);
  std::vector<PsiPart> parts = psi_parts(pair, kPi, path.sweep, 0.0, {});
  integral += parts_integral(pair, rules, parts, runner);
  return kMu0Exact / (4.0 * kPi) * (2.0 * integral + weighted_length(pair, rules) / 2.0);
}

double path_mutual_inductance(const WindingPath& first, const WindingPath& second,
                              const ChunkRunner& runner) {
  PathPair pair = make_pair(first, second);
  Rules rules(std::max(first.degree, second.degree));
  std::vector<PsiPart> parts = mutual_parts(pair);
  return kMu0Exact / (4.0 * kPi) * parts_integral(pair, rules, parts, runner);
}

std::vector<double> path_turn_mutuals(const WindingPath& first, const WindingPath& second,
                                      const ChunkRunner& runner) {
  PathPair pair = make_pair(first, second);
  Rules rules(std::max(first.degree, second.degree));
  std::vector<PsiPart> parts = mutual_parts(pair);
  int turns = static_cast<int>(std::ceil(first.sweep / (2.0 * kPi) * (1 - 1e-15)));
  turns = std::max(1, turns);
  int count = static_cast<int>(parts.size());
  int chunks = (count + kPartsPerChunk - 1) / kPartsPerChunk;
  std::vector<std::vector<double>> partial(chunks, std::vector<double>(turns, 0.0));
  runner.run(chunks, [&](int chunk) {
    int last = std::min(count, (chunk + 1) * kPartsPerChunk);
    for (int k = chunk * kPartsPerChunk; k < last; ++k)
      visit_part(rules, parts[k], [&](double psi, double x, double weight) {
        over_u_by_turn(pair, rules, psi, x, weight, partial[chunk]);
      });
  });
  std::vector<double> sums(turns, 0.0);
  for (const std::vector<double>& chunk_sums : partial)
    for (int turn = 0; turn < turns; ++turn) sums[turn] += chunk_sums[turn];
  for (double& sum : sums) sum *= kMu0Exact / (4.0 * kPi);
  return sums;
}

double path_closest_approach(const WindingPath& first, const WindingPath& second) {
  PathPair pair = make_pair(first, second);
  double begin = pair.eta > 0 ? -first.sweep : 0.0;
  double end = pair.eta > 0 ? second.sweep : first.sweep + second.sweep;
  double phase = peak_phase(first, second);
  double closest = INFINITY;
  long lowest = static_cast<long>(std::ceil((begin - phase) / (2.0 * kPi)));
  long highest = static_cast<long>(std::floor((end - phase) / (2.0 * kPi)));
  for (long m = lowest; m <= highest; ++m) {
    if (&first == &second && m == 0) continue;  // each point with itself
    double width, distance;
    peak_width(pair, phase + 2.0 * kPi * m, width, distance);
    closest = std::min(closest, distance);
  }
  return closest;
}

}  // namespace ulvo
