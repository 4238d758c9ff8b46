// The banded ring fields of linear windings against the sum over every
// ordered pair of their rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "coil/rf/banded_ring_fields.h"
#include "coil/rf/ring_fields.h"
#include "coil/rings.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::ParsedInput;

TEST(BandedRingFields, BandedFieldsStayCloseToThePairSums) {
  // A cone, a flat spiral with a part turn, a long solenoid and a short
  // thick one, and the hard shapes of the banded sums: every ring's field within 1e-8 of the pair sums, the closest
  // spacing the same, and the same fields on any number of threads.
  const char* coils[] = {
      "C { radius1 0.08 radius2 0.15 height1 0 height2 0.5 turns 2500 conductor 0.00002 }",
      "C { radius1 0.001 radius2 0.3 height 0 turns 2100.5 conductor 0.00002 }",
      "C { radius 0.055 height1 0.02 height2 0.62 turns 3000 conductor 0.00002 }",
      "C { radius1 0.02 radius2 0.021 height1 0 height2 0.001 turns 2200.25 conductor 1e-7 }",
      // A long cone of almost one radius, a thick dense cone, a flat spiral
      // from near the axis.
      "C { radius1 0.05 radius2 0.0501 height1 0 height2 10 turns 2600 conductor 0.00002 }",
      "C { radius1 0.08 radius2 0.15 height1 0 height2 0.1 turns 2300.5 conductor 0.0002 }",
      "C { radius1 0.001 radius2 0.05 height 0 turns 2400 conductor 0.00002 }",
  };
  ChunkRunner runner(4);
  for (const char* text : coils) {
    ParsedInput input(std::string(text) + "\n");
    std::vector<CoilRing> rings = coil_rings(input.evaluator, input.coil("C"));
    std::optional<RingFields> banded = banded_ring_fields(rings, runner);
    ASSERT_TRUE(banded.has_value()) << text;
    RingFields plain = paired_ring_fields(rings, runner);
    EXPECT_EQ(banded->closest_spacing, plain.closest_spacing) << text;
    // Against the strongest field of the winding: where a flat spiral's
    // field passes through zero a ring's own can be a millionth of it.
    double strongest = *std::max_element(plain.field_squared.begin(), plain.field_squared.end());
    for (std::size_t i = 0; i < rings.size(); ++i)
      EXPECT_NEAR(banded->field_squared[i], plain.field_squared[i], 1e-8 * strongest)
          << text << " ring " << i;
    EXPECT_EQ(banded->field_squared, banded_ring_fields(rings, ChunkRunner(1))->field_squared);
  }
}

TEST(BandedRingFields, WindingsThatAreNotLinearArePairSums) {
  ParsedInput input(
      "C { radius 0.1 + 0.01*S*S height1 0 height2 0.1 turns 2500 conductor 0.00002 }\n"
      "D { radius1 0.05 radius2 0.15 height1 0 height2 0.1 turns 900 conductor 0.00002 }\n");
  EXPECT_FALSE(banded_ring_fields(coil_rings(input.evaluator, input.coil("C")), ChunkRunner(1)));
  EXPECT_FALSE(banded_ring_fields(coil_rings(input.evaluator, input.coil("D")), ChunkRunner(1)));
}

}  // namespace
}  // namespace ulvo
