#include "coil/engine/banded_ring_sum.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "coil/loop_mutual_maxwell.h"

namespace ulvo {

namespace {

// How many bands on either side of a ring's own are summed ring by ring.
constexpr int kExactBands = 1;

// Eigenvalues and first components of the eigenvectors of a small
// symmetric matrix, by cyclic Jacobi rotations (Golub and Van Loan 8.5).
void symmetric_eigen(std::vector<double>& matrix, int n, std::vector<double>& values,
                     std::vector<double>& first_components) {
  std::vector<double> vectors(n * n, 0.0);
  for (int i = 0; i < n; ++i) vectors[i * n + i] = 1.0;
  auto at = [&](int r, int c) -> double& { return matrix[r * n + c]; };
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) off += at(p, q) * at(p, q);
    if (off < 1e-300) break;
    for (int p = 0; p < n; ++p) {
      for (int q = p + 1; q < n; ++q) {
        if (at(p, q) == 0.0) continue;
        double theta = (at(q, q) - at(p, p)) / (2.0 * at(p, q));
        double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < n; ++k) {  // columns p, q
          double kp = at(k, p), kq = at(k, q);
          at(k, p) = c * kp - s * kq;
          at(k, q) = s * kp + c * kq;
        }
        for (int k = 0; k < n; ++k) {  // rows p, q
          double pk = at(p, k), qk = at(q, k);
          at(p, k) = c * pk - s * qk;
          at(q, k) = s * pk + c * qk;
        }
        for (int k = 0; k < n; ++k) {
          double kp = vectors[k * n + p], kq = vectors[k * n + q];
          vectors[k * n + p] = c * kp - s * kq;
          vectors[k * n + q] = s * kp + c * kq;
        }
      }
    }
  }
  values.resize(n);
  first_components.resize(n);
  for (int i = 0; i < n; ++i) {
    values[i] = at(i, i);
    first_components[i] = vectors[i];  // row 0, column i
  }
}

struct Node {
  double radius, height, weight;
};

// A band of consecutive whole rings: its rings, the box around them and the
// straight line its nodes lie on (through the side's first and last whole
// rings).
struct Band {
  int begin, end;
  double radius_lo, radius_hi, height_lo, height_hi;
  double radius0, height0, dr, dh;
  double size_squared() const {
    double width = radius_hi - radius_lo, length = height_hi - height_lo;
    return width * width + length * length;
  }
  int rings() const { return end - begin; }
};

// The whole rings of a side (all but a part turn's ring, which is the last
// and has a factor of its own).
int whole_rings(const RingSide& side) {
  int n = side.count();
  return side.factor[n - 1] == 1.0 ? n : n - 1;
}

std::vector<Band> bands_of(const RingSide& side, int whole) {
  int bands = (whole + kBandRings - 1) / kBandRings;
  double dr = (side.radius[whole - 1] - side.radius[0]) / (whole - 1);
  double dh = (side.height[whole - 1] - side.height[0]) / (whole - 1);
  std::vector<Band> result(bands);
  for (int index = 0; index < bands; ++index) {
    Band& band = result[index];
    band.begin = index * kBandRings;
    band.end = std::min(whole, band.begin + kBandRings);
    auto [radius_lo, radius_hi] = std::minmax_element(side.radius.begin() + band.begin,
                                                      side.radius.begin() + band.end);
    auto [height_lo, height_hi] = std::minmax_element(side.height.begin() + band.begin,
                                                      side.height.begin() + band.end);
    band.radius_lo = *radius_lo, band.radius_hi = *radius_hi;
    band.height_lo = *height_lo, band.height_hi = *height_hi;
    band.radius0 = side.radius[0], band.height0 = side.height[0];
    band.dr = dr, band.dh = dh;
  }
  return result;
}

// The discrete Gauss rules of 1 .. kMaxBandNodes nodes for the two band
// lengths of a side, kBandRings rings and its last band's, each made when
// a pair of bands first asks for it (from any thread).
const DiscreteGaussRule& full_band_rule(int count) {
  static std::once_flag made[kMaxBandNodes];
  static DiscreteGaussRule rules[kMaxBandNodes];
  std::call_once(made[count - 1],
                 [count] { rules[count - 1] = discrete_gauss_rule(kBandRings, count); });
  return rules[count - 1];
}

class BandRules {
 public:
  explicit BandRules(int last_band_rings) : last_(last_band_rings) {}
  const DiscreteGaussRule& of(const Band& band, int count) const {
    if (band.rings() == kBandRings) return full_band_rule(count);
    std::call_once(made_[count - 1],
                   [this, count] { last_rule_[count - 1] = discrete_gauss_rule(last_, count); });
    return last_rule_[count - 1];
  }

 private:
  int last_;
  mutable std::once_flag made_[kMaxBandNodes];
  mutable DiscreteGaussRule last_rule_[kMaxBandNodes];
};

int last_band_rings(int whole) { return whole - (whole - 1) / kBandRings * kBandRings; }

// The nodes of a band's rule of `count` nodes, into `nodes`; their number.
int band_nodes(const Band& band, const BandRules& rules, int count, Node* nodes) {
  const DiscreteGaussRule& rule = rules.of(band, count);
  int size = static_cast<int>(rule.positions.size());
  for (int p = 0; p < size; ++p) {
    double x = band.begin + rule.positions[p];
    nodes[p] = {band.radius0 + x * band.dr, band.height0 + x * band.dh, rule.weights[p]};
  }
  return size;
}

// The squared distance between the boxes of two bands, or from one to the
// other's mirror image through the axis when that is nearer: the kernel
// of two rings is analytic except where their distance, or that of one
// from the other's mirror image, is zero (k^2 = 1 or infinite in
// Maxwell's formula).
double band_gap_squared(const Band& a, const Band& b) {
  double radius_gap = std::max({0.0, a.radius_lo - b.radius_hi, b.radius_lo - a.radius_hi});
  double height_gap = std::max({0.0, a.height_lo - b.height_hi, b.height_lo - a.height_hi});
  double mirror_gap = std::max(0.0, a.radius_lo + b.radius_lo);
  return std::min(radius_gap * radius_gap, mirror_gap * mirror_gap) + height_gap * height_gap;
}

// How many Gauss nodes a band needs against a band `gap` away, or 0 when
// even kMaxBandNodes would not do and the band is summed ring by ring.
//
// Scaled to [-1, 1] the band's line is a segment, and the kernel against
// any point of the other band is analytic off the points at distance
// gap / (size / 2) or more from that segment: inside the Bernstein ellipse
// of rho = s + sqrt(1 + s^2), s = 2 gap / size, whose semi-minor axis is s.
// A rule of m nodes with positive weights that sums polynomials of degree
// 2m - 1 exactly errs by at most twice its total weight times the best
// approximation by such polynomials, which is below 2 K rho^(1 - 2m) /
// (rho - 1), K the largest kernel value on the ellipse (Bernstein's
// estimate: Trefethen, Approximation Theory and Approximation Practice,
// 2013, Theorem 8.2; for Gauss rules, Trefethen, SIAM Review 50, 2008,
// Theorem 4.5). So the relative error of a band pair falls like
// rho^(-2m), and m is the least count with rho^(-2m) <=
// exp(-2 kNodeExponent), about 4e-11: the least with s >=
// sinh(kNodeExponent / m). The bound's factor K / (rho - 1) against the
// pair's own sum is not 1 (the kernel grows fast towards its singular
// points): with exp(-17.2), which gives the bands just beyond their
// neighbours (s = 2) 6 nodes and fewer farther away, two solenoids end to
// end and long cones of almost one radius were 2e-8 from the pair-by-pair
// sums; with exp(-24) every shape of tests/coil/exact_ring_sum_test.cpp
// stays within 4e-11 of them. A self sum takes at most kSelfBandNodes
// nodes a band (what its bands just beyond their neighbours took before)
// and stays within 1e-10 of its ring sum on those shapes.
constexpr double kNodeExponent = 12.0;

// The least s = 2 gap / size at which m nodes hold a band, sinh(kNodeExponent
// / m) (rho = exp(kNodeExponent / m)), squared, for m = 1 .. kMaxBandNodes.
struct NodeThresholds {
  double squared[kMaxBandNodes];
  NodeThresholds() {
    for (int m = 1; m <= kMaxBandNodes; ++m) {
      double s = std::sinh(kNodeExponent / m);
      squared[m - 1] = s * s;
    }
  }
};
const NodeThresholds kNodeThresholds;

// From the squared gap and the band's squared size.
int nodes_for(double gap_squared, double size_squared) {
  if (!(size_squared > 0.0)) return 1;
  double s_squared = 4.0 * gap_squared / size_squared;
  for (int m = 1; m <= kMaxBandNodes; ++m)
    if (s_squared >= kNodeThresholds.squared[m - 1]) return m;
  return 0;
}

// How a pair of bands is summed: counts of nodes for each, or 0 for ring
// by ring (also when that makes fewer kernel calls).
struct PairPlan {
  int nodes_a = 0, nodes_b = 0;
  bool by_nodes() const { return nodes_a > 0; }
};

PairPlan plan_of(const Band& a, const Band& b, int most_nodes = kMaxBandNodes) {
  double gap_squared = band_gap_squared(a, b);
  PairPlan plan{std::min(most_nodes, nodes_for(gap_squared, a.size_squared())),
                std::min(most_nodes, nodes_for(gap_squared, b.size_squared()))};
  if (plan.nodes_a == 0 || plan.nodes_b == 0 ||
      plan.nodes_a * plan.nodes_b >= a.rings() * b.rings())
    return {};
  return plan;
}

double plan_kernel_calls(const PairPlan& plan, const Band& a, const Band& b) {
  return plan.by_nodes() ? double(plan.nodes_a) * plan.nodes_b : double(a.rings()) * b.rings();
}

// Adds the node pairs of two bands to sum, one by one.
void add_node_pairs(const Band& a, const BandRules& rules_a, const Band& b,
                    const BandRules& rules_b, const PairPlan& plan, double& sum) {
  Node nodes_a[kMaxBandNodes], nodes_b[kMaxBandNodes];
  int count_a = band_nodes(a, rules_a, plan.nodes_a, nodes_a);
  int count_b = band_nodes(b, rules_b, plan.nodes_b, nodes_b);
  for (int i = 0; i < count_a; ++i) {
    const Node& p = nodes_a[i];
    for (int j = 0; j < count_b; ++j) {
      const Node& q = nodes_b[j];
      sum += p.weight * q.weight * loop_mutual_maxwell(p.radius, q.radius, p.height - q.height);
    }
  }
}

}  // namespace

DiscreteGaussRule discrete_gauss_rule(int points, int count) {
  DiscreteGaussRule rule;
  if (points <= count) {
    for (int j = 0; j < points; ++j) rule.positions.push_back(j), rule.weights.push_back(1.0);
    return rule;
  }
  // Monic orthogonal polynomials of t = j - (n - 1)/2 on the n points:
  // p_{k+1} = t p_k - beta_k p_{k-1}, beta_k = k^2 (n^2 - k^2) / (4 (4k^2 - 1)).
  double n = points;
  std::vector<double> jacobi(count * count, 0.0);
  for (int k = 1; k < count; ++k) {
    double beta = k * k * (n * n - k * k) / (4.0 * (4.0 * k * k - 1.0));
    jacobi[(k - 1) * count + k] = jacobi[k * count + k - 1] = std::sqrt(beta);
  }
  std::vector<double> values, first;
  symmetric_eigen(jacobi, count, values, first);
  std::vector<int> order(count);
  for (int i = 0; i < count; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](int x, int y) { return values[x] < values[y]; });
  for (int i : order) {
    rule.positions.push_back(values[i] + (n - 1) / 2.0);
    rule.weights.push_back(n * first[i] * first[i]);
  }
  return rule;
}

double banded_kernel_calls(int rings) {
  // At most: every far pair of bands with kSelfBandNodes nodes each (those
  // just beyond their neighbours need that many, farther ones fewer).
  double bands = std::ceil(static_cast<double>(rings) / kBandRings);
  double ring_by_ring = rings * (kBandRings * (kExactBands + 0.5));
  double node_by_node = bands * kSelfBandNodes * bands * kSelfBandNodes / 2.0;
  return ring_by_ring + node_by_node + rings;
}

double banded_ring_self_sum(const RingSide& side, double conductor, const ChunkRunner& runner) {
  int n = side.count();
  int whole = whole_rings(side);
  std::vector<Band> nodes = bands_of(side, whole);
  const BandRules rules(last_band_rings(whole));
  int bands = static_cast<int>(nodes.size());
  auto band_begin = [&](int band) { return std::min(whole, band * kBandRings); };
  auto pair = [&](int i, int j) {
    return ring_pair_exact(side.radius[i], side.radius[j], side.height[i] - side.height[j],
                           conductor);
  };

  double total = sum_in_chunk_order(runner, bands, [&](int band) {
    double sum = 0.0;
    // Ring by ring: each ring of the band with itself and with the later
    // rings up to the end of band + kExactBands, twice.
    int near_end = band_begin(std::min(bands, band + kExactBands + 1));
    for (int i = band_begin(band); i < band_begin(band + 1); ++i) {
      double row = 0.0;
      for (int j = i + 1; j < near_end; ++j) row += pair(i, j);
      sum += ring_self_exact(side.radius[i], conductor) + 2.0 * row;
    }
    // With the later bands beyond those, node by node where they are far
    // enough for the rule, twice.
    double far = 0.0;
    for (int other = band + kExactBands + 1; other < bands; ++other) {
      const Band &p = nodes[band], &q = nodes[other];
      PairPlan plan = plan_of(p, q, kSelfBandNodes);
      if (plan.by_nodes()) {
        add_node_pairs(p, rules, q, rules, plan, far);
        continue;
      }
      for (int i = p.begin; i < p.end; ++i)
        for (int j = q.begin; j < q.end; ++j) far += pair(i, j);
    }
    return sum + 2.0 * far;
  });

  for (int i = whole; i < n; ++i) {
    double row = 0.0;
    for (int j = 0; j < whole; ++j) row += pair(i, j);
    total += side.factor[i] * (2.0 * row + side.factor[i] * ring_self_exact(side.radius[i], conductor));
  }
  return total;
}

bool banded_mutual_applies(const RingSide& a, const RingSide& b) {
  return a.linear && b.linear && whole_rings(a) >= 2 * kBandRings &&
         whole_rings(b) >= 2 * kBandRings &&
         static_cast<double>(a.count()) * b.count() > kBandedPairs;
}

double banded_mutual_kernel_calls(const RingSide& a, const RingSide& b) {
  std::vector<Band> bands_a = bands_of(a, whole_rings(a));
  std::vector<Band> bands_b = bands_of(b, whole_rings(b));
  // Each pair of bands costs at least one kernel call: past the cap
  // without looking at every pair.
  double calls = static_cast<double>(bands_a.size()) * bands_b.size();
  if (calls > kMaxBandPairCalls) return calls;
  calls = 0.0;
  for (const Band& p : bands_a)
    for (const Band& q : bands_b) calls += plan_kernel_calls(plan_of(p, q), p, q);
  return calls + (a.count() - whole_rings(a)) * double(b.count()) +
         (b.count() - whole_rings(b)) * double(a.count());
}

double banded_ring_mutual_sum(const RingSide& a, const RingSide& b, double conductor,
                              const ChunkRunner& runner) {
  int whole_a = whole_rings(a), whole_b = whole_rings(b);
  std::vector<Band> bands_a = bands_of(a, whole_a);
  std::vector<Band> bands_b = bands_of(b, whole_b);
  const BandRules rules_a(last_band_rings(whole_a)), rules_b(last_band_rings(whole_b));
  auto term = [&](int i, int j) {
    return ring_pair_exact(a.radius[i], b.radius[j], a.height[i] - b.height[j], conductor);
  };
  double total = sum_in_chunk_order(runner, static_cast<int>(bands_a.size()), [&](int index) {
    const Band& p = bands_a[index];
    double sum = 0.0;
    for (const Band& q : bands_b) {
      PairPlan plan = plan_of(p, q);
      if (plan.by_nodes()) {
        add_node_pairs(p, rules_a, q, rules_b, plan, sum);
        continue;
      }
      for (int i = p.begin; i < p.end; ++i) {
        double row = 0.0;
        for (int j = q.begin; j < q.end; ++j) row += term(i, j);
        sum += row;
      }
    }
    return sum;
  });
  // A part turn's ring of either side against every ring of the other.
  for (int i = whole_a; i < a.count(); ++i) {
    double row = 0.0;
    for (int j = 0; j < b.count(); ++j) row += b.factor[j] * term(i, j);
    total += a.factor[i] * row;
  }
  for (int j = whole_b; j < b.count(); ++j) {
    double column = 0.0;
    for (int i = 0; i < whole_a; ++i) column += term(i, j);
    total += b.factor[j] * column;
  }
  return total;
}

}  // namespace ulvo
