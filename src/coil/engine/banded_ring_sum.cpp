#include "coil/engine/banded_ring_sum.h"

#include <algorithm>
#include <cmath>

#include "coil/loop_mutual_maxwell.h"

namespace ulvo {

namespace {

// Rings per band, nodes per band and how many bands on either side of a
// ring's own are summed ring by ring.
constexpr int kBandRings = 48;
constexpr int kBandNodes = 4;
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
  double node_by_node = bands * kBandNodes * bands * kBandNodes / 2.0;
  return ring_by_ring + node_by_node + rings;
}

double banded_ring_self_sum(const RingSide& side, double conductor, const ChunkRunner& runner) {
  int n = side.count();
  // Whole rings have factor 1; a part turn's ring (the last) is its own.
  int whole = side.factor[n - 1] == 1.0 ? n : n - 1;
  int bands = (whole + kBandRings - 1) / kBandRings;
  auto band_begin = [&](int band) { return std::min(whole, band * kBandRings); };

  // The radius and height at a fractional ring index, on the straight line
  // through the first and last whole rings.
  double dr = (side.radius[whole - 1] - side.radius[0]) / (whole - 1);
  double dh = (side.height[whole - 1] - side.height[0]) / (whole - 1);
  std::vector<std::vector<Node>> nodes(bands);
  for (int band = 0; band < bands; ++band) {
    int begin = band_begin(band);
    DiscreteGaussRule rule = discrete_gauss_rule(band_begin(band + 1) - begin, kBandNodes);
    for (std::size_t p = 0; p < rule.positions.size(); ++p) {
      double x = begin + rule.positions[p];
      nodes[band].push_back({side.radius[0] + x * dr, side.height[0] + x * dh, rule.weights[p]});
    }
  }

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
      for (const Node& p : nodes[band])
        for (const Node& q : nodes[other])
          far += p.weight * q.weight *
                 loop_mutual_maxwell(p.radius, q.radius, p.height - q.height);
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

}  // namespace ulvo
