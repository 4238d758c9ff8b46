/*
 * Mutual inductance of circular rings whose axes may be shifted and tilted against each other. A
 * pose becomes a frame, the frame turns a side's radii and heights into placed rings, and each
 * pair of rings is integrated numerically round the second ring in the first one's frame. Pair
 * values are then weighted by the sides' factors and summed by rows, the smallest wire distance
 * met being carried along with them.
 */
#include "coil/exact/placed_rings.h"

#include <algorithm>
#include <cmath>

#include "coil/loop_mutual_maxwell.h"
#include "model/constants.h"

namespace ulvo {

namespace {

constexpr int kFirstPoints = 64;
constexpr int kLastPoints = 1 << 20;
constexpr double kAgreement = 1e-13;

double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// x turned by angle t right-handed about the unit vector w (Rodrigues).
Vector3 turned(const Vector3& x, const Vector3& w, double cos_t, double sin_t) {
  Vector3 wx = cross(w, x);
  // Holds only for a unit w: the part of x along w is kept whole, the rest turns.
  double along = dot(w, x) * (1.0 - cos_t);
  return {x.x * cos_t + wx.x * sin_t + w.x * along, x.y * cos_t + wx.y * sin_t + w.y * along,
          x.z * cos_t + wx.z * sin_t + w.z * along};
}

// The vector in a's frame.
Vector3 in_frame(const PlacedRing& a, const Vector3& vector) {
  return {dot(vector, a.u), dot(vector, a.v), dot(vector, a.n)};
}

}  // namespace

CoilFrame coil_frame(const CoilPose& pose, double centre_height) {
  CoilFrame frame;
  frame.base = {pose.offset, 0.0, centre_height};
  frame.centre_height = centre_height;
  // The horizontal axis square to the pose's direction, so that a positive tilt tips n towards
  // that direction: direction 0 and tilt pi/2 give n = (1, 0, 0).
  const Vector3 w = {-std::sin(pose.direction), std::cos(pose.direction), 0.0};
  const double cos_t = std::cos(pose.tilt), sin_t = std::sin(pose.tilt);
  frame.u = turned({1.0, 0.0, 0.0}, w, cos_t, sin_t);
  frame.v = turned({0.0, 1.0, 0.0}, w, cos_t, sin_t);
  frame.n = turned({0.0, 0.0, 1.0}, w, cos_t, sin_t);
  return frame;
}

PlacedRing CoilFrame::ring(double radius, double height) const {
  // Heights count from centre_height, so the tilt pivots about base, where a ring of that height
  // stays.
  double along = height - centre_height;
  return {radius, {base.x + along * n.x, base.y + along * n.y, base.z + along * n.z}, u, v, n};
}

double placed_ring_mutual(const PlacedRing& a, const PlacedRing& b, double contact,
                          double& closest) {
  const Vector3 c = in_frame(a, {b.centre.x - a.centre.x, b.centre.y - a.centre.y,
                                 b.centre.z - a.centre.z});
  const Vector3 u = in_frame(a, b.u), v = in_frame(a, b.v);
  double closest_squared = INFINITY;
  // The integrand at t, and its distance from a's wire.
  auto integrand = [&](double t) {
    double cos_t = std::cos(t), sin_t = std::sin(t);
    double px = c.x + b.radius * (u.x * cos_t + v.x * sin_t);
    double py = c.y + b.radius * (u.y * cos_t + v.y * sin_t);
    double pz = c.z + b.radius * (u.z * cos_t + v.z * sin_t);
    // The tangent db/dt; its z part is not needed, as a's vector potential runs round a's axis
    // only.
    double lx = b.radius * (v.x * cos_t - u.x * sin_t);
    double ly = b.radius * (v.y * cos_t - u.y * sin_t);
    double rho_squared = px * px + py * py;
    double rho = std::sqrt(rho_squared);
    // The nearest point of a's wire lies at the same azimuth, so the distance is the hypotenuse of
    // this and pz.
    double off_wire = rho - a.radius;
    closest_squared = std::min(closest_squared, off_wire * off_wire + pz * pz);
    // On a's axis the vector potential is zero.
    if (rho_squared == 0.0) return 0.0;
    // The coaxial mutual M(rho, pz) is 2 pi rho times the potential per ampere; the second rho
    // comes from projecting the tangent on the azimuth.
    return loop_mutual_maxwell(a.radius, rho, pz) * (px * ly - py * lx) / (kTwoPi * rho_squared);
  };
  const double contact_squared = contact * contact;
  int points = kFirstPoints;
  double sum = 0.0, magnitude = 0.0;
  for (int k = 0; k < points; ++k) {
    double f = integrand(kTwoPi * k / points);
    sum += f;
    magnitude += std::fabs(f);
  }
  double rule = kTwoPi * sum / points;
  // Equal steps converge fast on a smooth periodic integrand. Once a sample comes nearer than
  // contact the doubling stops and the last rule is returned as it is, so `closest` must be read
  // with the value.
  while (closest_squared >= contact_squared && points < kLastPoints) {
    // The new points lie half way between the old ones.
    for (int k = 0; k < points; ++k) {
      double f = integrand(kTwoPi * (k + 0.5) / points);
      sum += f;
      magnitude += std::fabs(f);
    }
    points *= 2;
    double finer = kTwoPi * sum / points;
    // Measured against the mean |f|, since the terms may cancel to nearly zero, as for rings at
    // right angles.
    bool agrees = std::fabs(finer - rule) <= kAgreement * kTwoPi * magnitude / points;
    rule = finer;
    if (agrees) break;
  }
  closest = std::sqrt(closest_squared);
  return rule;
}

PlacedSide placed_side(const RingSide& side, const CoilFrame& frame) {
  PlacedSide placed;
  placed.rings.reserve(side.count());
  for (int k = 0; k < side.count(); ++k)
    placed.rings.push_back(frame.ring(side.radius[k], side.height[k]));
  placed.factor = side.factor;
  return placed;
}

std::vector<double> placed_row_sums(const PlacedSide& rows, int begin, int end,
                                    const PlacedSide& against, double contact,
                                    const ChunkRunner& runner, double& closest) {
  std::vector<double> sums(end - begin, 0.0);
  std::vector<double> row_closest(end - begin, INFINITY);
  // Each row writes only its own slots, so rows can run in parallel; the minimum is taken
  // afterwards.
  run_fixed_chunks(runner, end - begin, 1, [&](int first, int last) {
    for (int r = first; r < last; ++r) {
      const int i = begin + r;
      double sum = 0.0;
      for (int j = 0; j < against.count(); ++j) {
        double pair_closest;
        double m = placed_ring_mutual(rows.rings[i], against.rings[j], contact, pair_closest);
        row_closest[r] = std::min(row_closest[r], pair_closest);
        sum += against.factor[j] * m;
      }
      sums[r] = rows.factor[i] * sum;
    }
  });
  closest = INFINITY;
  for (double distance : row_closest) closest = std::min(closest, distance);
  return sums;
}

double placed_mutual_sum(const PlacedSide& first, const PlacedSide& second, double contact,
                         const ChunkRunner& runner, double& closest) {
  return add_in_order(
      placed_row_sums(first, 0, first.count(), second, contact, runner, closest));
}

}  // namespace ulvo
