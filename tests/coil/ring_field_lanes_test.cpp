// The rings' field several points at a time: every lane path gives, at every
// point, the very doubles of the straightforward sum ring by ring
// (ring_field_at), on windings and points chosen so that the lanes of one
// group of points stop their AGM after different numbers of steps, and on
// the wire itself.
#include "coil/ring_field_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ulvo {
namespace {

CoilRing ring(double radius, double height, double weight = 1.0, double current = 1.0) {
  return {0.0, weight, radius, height, current};
}

// Rings linear in their fraction from (r1, h1) to (r2, h2), with a current
// that falls along the winding and the last ring a part turn.
std::vector<CoilRing> linear_rings(int count, double r1, double r2, double h1, double h2,
                                   double current_fall = 0.0, double part = 1.0) {
  std::vector<CoilRing> rings;
  for (int k = 0; k < count; ++k) {
    const double s = (k + 0.5) / count;
    rings.push_back(ring(r1 + (r2 - r1) * s, h1 + (h2 - h1) * s, k + 1 == count ? part : 1.0,
                         1.0 - current_fall * s));
  }
  return rings;
}

struct Winding {
  std::string name;
  std::vector<CoilRing> rings;
};

std::vector<Winding> windings() {
  std::vector<Winding> list;
  list.push_back({"one ring", {ring(0.05, 0.01)}});
  list.push_back({"uniform solenoid", linear_rings(200, 0.1, 0.1, 0.0, 0.4)});
  list.push_back({"cone, falling current, part turn",
                  linear_rings(37, 0.03, 0.09, 0.0, 0.12, 0.6, 0.5)});
  list.push_back({"flat spiral", linear_rings(12, 0.01, 0.06, 0.002, 0.002)});
  // Heights that are not evenly spaced, as a height following S^2 gives.
  std::vector<CoilRing> uneven;
  for (int k = 0; k < 25; ++k) uneven.push_back(ring(0.04, 0.003 * k * k * 0.1, 1.0, 1.0));
  list.push_back({"uneven pitch", uneven});
  // A winding through the axis (negative radii reverse the current), rings
  // of zero radius and zero current (which add nothing), and two coils'
  // rings in one list with opposite currents.
  std::vector<CoilRing> mixed = linear_rings(9, -0.05, 0.05, 0.0, 0.1);
  mixed.push_back(ring(0.0, 0.05));
  mixed.push_back(ring(0.07, 0.02, 1.0, 0.0));
  for (const CoilRing& r : linear_rings(6, 0.1, 0.1, 0.2, 0.21)) mixed.push_back(r);
  for (CoilRing r : linear_rings(6, 0.1, 0.1, -0.2, -0.19)) {
    r.current = -r.current;
    mixed.push_back(r);
  }
  list.push_back({"mixed", mixed});
  return list;
}

// Points on and next to the axis, inside and outside the windings, within a
// micrometre of a wire, on a wire exactly (the first ring's), and far away;
// 4n + 3 of them, so that the last group of lanes is not full.
void points_for(const std::vector<CoilRing>& rings, std::vector<double>& r,
                std::vector<double>& z) {
  const CoilRing& first = rings.front();
  const double a = std::fabs(first.radius);
  const double points[][2] = {
      {0.0, 0.0},          {0.0, first.height}, {1e-7, 0.05},          {a, first.height},
      {a + 1e-6, first.height}, {a * 0.999, first.height + 1e-5}, {0.02, 0.03},
      {0.12, -0.01},       {0.3, 0.5},          {4.0, -30.0},          {a, first.height + 1e-3},
      {0.05, 0.2},         {0.0, 100.0},        {a * 0.5, first.height}, {0.099, 0.2001},
  };
  for (const auto& p : points) {
    r.push_back(p[0]);
    z.push_back(p[1]);
  }
  // A row of points across every ring's height, as a map's nodes lie.
  for (int i = 0; i < 48; ++i) {
    r.push_back(0.0999);
    z.push_back(-0.25 + 0.7 * i / 47.0);
  }
}

bool same_double(double x, double y) {
  return (std::isnan(x) && std::isnan(y)) ||
         std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

TEST(RingFieldLanes, EveryLaneGivesTheRingByRingSumsBitForBit) {
  for (RingLanes lanes : available_ring_lanes()) {
    for (const Winding& winding : windings()) {
      std::vector<double> r, z;
      points_for(winding.rings, r, z);
      ASSERT_EQ(r.size() % 4, 3u);
      const RingFieldLanes field(winding.rings, lanes);
      // All the points at once, and again starting one point later, so that
      // every point also shares its lanes with other neighbours.
      for (std::size_t from : {std::size_t(0), std::size_t(1)}) {
        std::vector<RingFieldSample> got(r.size() - from);
        field.sample(r.data() + from, z.data() + from, got.size(), got.data());
        for (std::size_t i = 0; i < got.size(); ++i) {
          const RingFieldSample want = ring_field_at(winding.rings, r[from + i], z[from + i]);
          SCOPED_TRACE(testing::Message() << winding.name << ", lanes " << int(lanes)
                                          << ", point (" << r[from + i] << ", " << z[from + i]
                                          << ")");
          EXPECT_TRUE(same_double(got[i].b_r, want.b_r)) << got[i].b_r << " vs " << want.b_r;
          EXPECT_TRUE(same_double(got[i].b_z, want.b_z)) << got[i].b_z << " vs " << want.b_z;
          EXPECT_TRUE(same_double(got[i].flux, want.flux)) << got[i].flux << " vs " << want.flux;
        }
      }
    }
  }
}

// On the wire the sum is infinite, as ring_field_at has it; a point that is
// not a number runs the AGM to its step bound and gives NaN, in every lane
// path alike, without holding up its neighbours' values.
TEST(RingFieldLanes, OnTheWireAndNotANumber) {
  const std::vector<CoilRing> rings = linear_rings(5, 0.05, 0.05, 0.0, 0.01);
  const double r[] = {0.05, NAN, 0.02, 0.0, 0.05};
  const double z[] = {rings[2].height, 0.0, 0.005, 0.005, 1.0};
  for (RingLanes lanes : available_ring_lanes()) {
    RingFieldSample got[5];
    RingFieldLanes(rings, lanes).sample(r, z, 5, got);
    EXPECT_TRUE(std::isinf(got[0].b_z) && got[0].b_z > 0);
    EXPECT_TRUE(std::isinf(got[0].flux));
    EXPECT_TRUE(std::isnan(got[1].b_z));
    for (int i = 2; i < 5; ++i) {
      const RingFieldSample want = ring_field_at(rings, r[i], z[i]);
      EXPECT_TRUE(std::isfinite(got[i].b_z));
      EXPECT_TRUE(same_double(got[i].b_z, want.b_z) && same_double(got[i].b_r, want.b_r) &&
                  same_double(got[i].flux, want.flux))
          << "point " << i << ", lanes " << int(lanes);
    }
  }
}

}  // namespace
}  // namespace ulvo
