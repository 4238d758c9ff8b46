/*
 * Finds the squared field at every ring from all the others without visiting every pair, for
 * evenly spaced rings on a straight line that carry one current; other windings get no result. The
 * whole rings are cut into bands: near bands are summed ring by ring, while far ones are replaced
 * by a few weighted nodes, whose field is taken at a few points and interpolated to the rings.
 * Bands run in parallel, each writing only its own entries, and a last part turn is summed
 * directly.
 */
#include "coil/rf/banded_ring_fields.h"

#include <algorithm>
#include <cmath>

#include "coil/engine/banded_ring_sum.h"
#include "coil/loop_field.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// Bands on either side of a ring's own summed ring by ring, and the
// Chebyshev points a far band's field is taken at in the receiving band.
constexpr int kNearFieldBands = 3;
constexpr int kInterpolationPoints = 10;
// How far a whole ring may sit from the straight line through the first and
// last (relative to the winding's extent) and still count as on it.
constexpr double kLineTolerance = 1e-12;

// The winding as a function of ring index x, which may be fractional, so nodes and interpolation
// points can lie between rings.
struct Line {
  double radius0, height0, dr, dh;
  double radius(double x) const { return radius0 + x * dr; }
  double height(double x) const { return height0 + x * dh; }
};

struct Node {
  double radius, height, weight;
};

// The interpolation points of a band [begin, end) (ring indices, the
// Chebyshev points of the second kind; the rings themselves for a short
// band) and their barycentric weights.
struct Interpolation {
  std::vector<double> points, weights;
};

Interpolation interpolation_of(int begin, int end) {
  Interpolation result;
  int rings = end - begin;
  if (rings <= kInterpolationPoints) {
    // Here every ring is itself a point, so interpolate returns its value directly and these
    // weights never enter a quotient.
    for (int i = begin; i < end; ++i) result.points.push_back(i), result.weights.push_back(1.0);
    return result;
  }
  // The points run from the last ring down to the first: begin 0 and end 21 give centre 10 and
  // half 10, hence 20 at k = 0 and 0 at k = 9.
  double centre = (begin + end - 1) / 2.0, half = (end - 1 - begin) / 2.0;
  for (int k = 0; k < kInterpolationPoints; ++k) {
    result.points.push_back(centre + half * std::cos(kPi * k / (kInterpolationPoints - 1)));
    double weight = k % 2 == 0 ? 1.0 : -1.0;
    if (k == 0 || k == kInterpolationPoints - 1) weight /= 2.0;
    result.weights.push_back(weight);
  }
  return result;
}

// The values at the points carried to x (Berrut and Trefethen 2004, (4.2)).
RingField interpolate(const Interpolation& at, const std::vector<RingField>& values, double x) {
  RingField sum;
  double weights = 0.0;
  for (std::size_t k = 0; k < at.points.size(); ++k) {
    double difference = x - at.points[k];
    // On a point itself the quotient below would divide by zero, so its value is returned as it
    // is.
    if (difference == 0.0) return values[k];
    double w = at.weights[k] / difference;
    sum.b_r += w * values[k].b_r;
    sum.b_z += w * values[k].b_z;
    weights += w;
  }
  return {sum.b_r / weights, sum.b_z / weights};
}

}  // namespace

// Adds the source ring's field at the other ring to `field` and lowers `closest_spacing` if this
// pair is closer.
void add_ring_field(const CoilRing& at, const CoilRing& source, RingField& field,
                    double& closest_spacing) {
  double dz = at.height - source.height;
  double dr = at.radius - source.radius;
  double distance_squared = dr * dr + dz * dz;
  double part = at.weight < source.weight ? at.weight : source.weight;
  // Centres next to a part turn lie closer than a full pitch, so the distance is scaled up: with
  // weights 1 and 0.5 the divisor is 0.75, and 3 mm counts as 4 mm.
  double spacing = std::sqrt(distance_squared) / ((1.0 + part) / 2.0);
  if (spacing < closest_spacing) closest_spacing = spacing;
  // The spacing is recorded before this return, so coinciding rings show up as a closest spacing
  // of 0.
  if (distance_squared == 0.0) return;  // refused by the caller
  LoopField loop = loop_field(source.radius, at.radius, dz);
  double strength = source.weight * source.current;
  field.b_r += strength * loop.b_r;
  field.b_z += strength * loop.b_z;
}

double field_squared_over_mu0(const RingField& field) {
  double h_r = field.b_r / kMu0Exact, h_z = field.b_z / kMu0Exact;
  return h_r * h_r + h_z * h_z;
}

std::optional<RingFields> banded_ring_fields(const std::vector<CoilRing>& rings,
                                             const ChunkRunner& runner) {
  const int n = static_cast<int>(rings.size());
  if (n <= kBandedFieldRings) return std::nullopt;
  // Only the last ring may be a part turn; it stays out of the line and the bands.
  const int whole = rings[n - 1].weight == 1.0 ? n : n - 1;
  const double current = rings[0].current;
  // The far sum uses one current for all nodes, and the nodes assume rings of weight 1, so a
  // winding that differs in either is turned down.
  for (int k = 0; k < n; ++k)
    if (rings[k].current != current || (k < whole && rings[k].weight != 1.0))
      return std::nullopt;
  const Line line = {rings[0].radius, rings[0].height,
                     (rings[whole - 1].radius - rings[0].radius) / (whole - 1),
                     (rings[whole - 1].height - rings[0].height) / (whole - 1)};
  const double extent = std::fabs(rings[0].radius) + std::fabs(rings[whole - 1].radius) +
                        std::fabs(rings[0].height) + std::fabs(rings[whole - 1].height);
  for (int k = 0; k < whole; ++k)
    if (std::fabs(rings[k].radius - line.radius(k)) > kLineTolerance * extent ||
        std::fabs(rings[k].height - line.height(k)) > kLineTolerance * extent)
      return std::nullopt;

  const int bands = (whole + kBandRings - 1) / kBandRings;
  // Clipped to `whole`, so the last band may be short and band_begin(bands) is the end of the
  // whole rings.
  auto band_begin = [&](int band) { return std::min(whole, band * kBandRings); };
  std::vector<std::vector<Node>> nodes(bands);
  for (int band = 0; band < bands; ++band) {
    int begin = band_begin(band);
    DiscreteGaussRule rule = discrete_gauss_rule(band_begin(band + 1) - begin, kBandNodes);
    for (std::size_t p = 0; p < rule.positions.size(); ++p) {
      // The rule's positions count from the band's first ring.
      double x = begin + rule.positions[p];
      nodes[band].push_back({line.radius(x), line.height(x), rule.weights[p]});
    }
  }

  RingFields result;
  result.field_squared.assign(n, 0.0);
  // One slot per band lets the threads keep their minimum without a lock; the slots are merged
  // after the run.
  std::vector<double> closest(bands, INFINITY);
  runner.run(bands, [&](int band) {
    const int begin = band_begin(band), end = band_begin(band + 1);
    // The far bands' field at the band's interpolation points.
    const Interpolation at = interpolation_of(begin, end);
    std::vector<RingField> far(at.points.size());
    for (std::size_t k = 0; k < at.points.size(); ++k) {
      const double r = line.radius(at.points[k]), z = line.height(at.points[k]);
      RingField& field = far[k];
      for (int other = 0; other < bands; ++other) {
        // The bands skipped here must be exactly those summed ring by ring below, or rings would
        // be counted twice or missed. Band 5 of a long winding takes bands 2 to 8 directly and the
        // rest through nodes.
        if (std::abs(other - band) <= kNearFieldBands) continue;
        for (const Node& node : nodes[other]) {
          LoopField loop = loop_field(node.radius, r, z - node.height);
          field.b_r += node.weight * current * loop.b_r;
          field.b_z += node.weight * current * loop.b_z;
        }
      }
    }
    const int near_begin = band_begin(std::max(0, band - kNearFieldBands));
    const int near_end = band_begin(std::min(bands, band + kNearFieldBands + 1));
    for (int i = begin; i < end; ++i) {
      RingField field;
      for (int j = near_begin; j < near_end; ++j)
        if (j != i) add_ring_field(rings[i], rings[j], field, closest[band]);
      // A part turn belongs to no band, so its field is added directly to every whole ring,
      // however far away.
      for (int j = whole; j < n; ++j) add_ring_field(rings[i], rings[j], field, closest[band]);
      // Without far bands the values in `far` are all zero and this adds nothing.
      RingField carried = interpolate(at, far, i);
      field.b_r += carried.b_r;
      field.b_z += carried.b_z;
      result.field_squared[i] = field_squared_over_mu0(field);
    }
  });
  result.closest_spacing = INFINITY;
  for (double spacing : closest) result.closest_spacing = std::min(result.closest_spacing, spacing);
  // A part turn's ring, from every other.
  for (int i = whole; i < n; ++i) {
    // Its field comes from a direct sum over all rings, on the calling thread, once the bands are
    // done and their spacings merged.
    RingField field;
    for (int j = 0; j < n; ++j)
      if (j != i) add_ring_field(rings[i], rings[j], field, result.closest_spacing);
    result.field_squared[i] = field_squared_over_mu0(field);
  }
  return result;
}

}  // namespace ulvo
