#include "coil/engine/banded_ring_sum.h"

#include <algorithm>
#include <cmath>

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
// nodes of its Gauss rule.
struct Band {
  int begin, end;
  double radius_lo, radius_hi, height_lo, height_hi;
  std::vector<Node> nodes;
  double size() const { return std::hypot(radius_hi - radius_lo, height_hi - height_lo); }
};

// The whole rings of a side (all but a part turn's ring, which is the last
// and has a factor of its own).
int whole_rings(const RingSide& side) {
  int n = side.count();
  return side.factor[n - 1] == 1.0 ? n : n - 1;
}

// The bands of the first `whole` rings, their nodes on the straight line
// through the first and last of them.
std::vector<Band> bands_of(const RingSide& side, int whole, int band_nodes = kBandNodes) {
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
    DiscreteGaussRule rule = discrete_gauss_rule(band.end - band.begin, band_nodes);
    for (std::size_t p = 0; p < rule.positions.size(); ++p) {
      double x = band.begin + rule.positions[p];
      band.nodes.push_back({side.radius[0] + x * dr, side.height[0] + x * dh, rule.weights[p]});
    }
  }
  return result;
}

// Two bands of different windings are summed node by node when the gap
// between their boxes is more than kFarGap times the larger box: as far as
// the nearest bands summed node by node in a self sum.
constexpr double kFarGap = 1.0;

bool far_apart(const Band& a, const Band& b) {
  double radius_gap = std::max({0.0, a.radius_lo - b.radius_hi, b.radius_lo - a.radius_hi});
  double height_gap = std::max({0.0, a.height_lo - b.height_hi, b.height_lo - a.height_hi});
  return std::hypot(radius_gap, height_gap) > kFarGap * std::max(a.size(), b.size());
}

// Adds the node pairs of two bands to sum, one by one.
void add_node_pairs(const Band& a, const Band& b, double& sum) {
  for (const Node& p : a.nodes)
    for (const Node& q : b.nodes)
      sum += p.weight * q.weight * loop_mutual_maxwell(p.radius, q.radius, p.height - q.height);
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
  double bands = std::ceil(static_cast<double>(rings) / kBandRings);
  double ring_by_ring = rings * (kBandRings * (kExactBands + 0.5));
  double node_by_node = bands * kSelfBandNodes * bands * kSelfBandNodes / 2.0;
  return ring_by_ring + node_by_node + rings;
}

double banded_ring_self_sum(const RingSide& side, double conductor, const ChunkRunner& runner) {
  int n = side.count();
  int whole = whole_rings(side);
  std::vector<Band> nodes = bands_of(side, whole, kSelfBandNodes);
  int bands = static_cast<int>(nodes.size());
  auto band_begin = [&](int band) { return std::min(whole, band * kBandRings); };

  double total = sum_in_chunk_order(runner, bands, [&](int band) {
    double sum = 0.0;
    // Ring by ring: each ring of the band with itself and with the later
    // rings up to the end of band + kExactBands, twice.
    int near_end = band_begin(std::min(bands, band + kExactBands + 1));
    for (int i = band_begin(band); i < band_begin(band + 1); ++i) {
      double row = 0.0;
      for (int j = i + 1; j < near_end; ++j)
        row += ring_pair_exact(side.radius[i], side.radius[j], side.height[i] - side.height[j],
                               conductor);
      sum += ring_self_exact(side.radius[i], conductor) + 2.0 * row;
    }
    // Node by node with the later bands beyond those, twice.
    double far = 0.0;
    for (int other = band + kExactBands + 1; other < bands; ++other)
      add_node_pairs(nodes[band], nodes[other], far);
    return sum + 2.0 * far;
  });

  for (int i = whole; i < n; ++i) {
    double row = 0.0;
    for (int j = 0; j < whole; ++j)
      row += ring_pair_exact(side.radius[i], side.radius[j], side.height[i] - side.height[j],
                             conductor);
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
  // Each pair of bands costs at least its nodes' pairs: past the cap
  // without looking at every pair.
  double calls = static_cast<double>(bands_a.size()) * bands_b.size() * kBandNodes * kBandNodes;
  if (calls > kMaxBandPairCalls) return calls;
  calls = 0.0;
  for (const Band& p : bands_a)
    for (const Band& q : bands_b)
      calls += far_apart(p, q) ? double(p.nodes.size() * q.nodes.size())
                               : double(p.end - p.begin) * (q.end - q.begin);
  return calls + (a.count() - whole_rings(a)) * double(b.count()) +
         (b.count() - whole_rings(b)) * double(a.count());
}

double banded_ring_mutual_sum(const RingSide& a, const RingSide& b, double conductor,
                              const ChunkRunner& runner) {
  int whole_a = whole_rings(a), whole_b = whole_rings(b);
  std::vector<Band> bands_a = bands_of(a, whole_a);
  std::vector<Band> bands_b = bands_of(b, whole_b);
  auto term = [&](int i, int j) {
    return ring_pair_exact(a.radius[i], b.radius[j], a.height[i] - b.height[j], conductor);
  };
  double total = sum_in_chunk_order(runner, static_cast<int>(bands_a.size()), [&](int index) {
    const Band& p = bands_a[index];
    double sum = 0.0;
    for (const Band& q : bands_b) {
      if (far_apart(p, q)) {
        add_node_pairs(p, q, sum);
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
