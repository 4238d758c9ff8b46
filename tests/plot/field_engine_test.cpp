// The threaded, lane-wise field sum writes the very page the segment by
// segment sum writes, for any number of threads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plot/field_engine.h"
#include "plot/field_plot.h"
#include "plot_test_support.h"

namespace ulvo {
namespace {

std::string page(const std::string& input, unsigned threads, bool reference) {
  plot_test::ParsedInput parsed(input);
  return plot_test::capture_output([&](std::FILE* out) {
    run_field_plot(parsed.evaluator, *parsed.model.field_coil, out, threads, reference);
  });
}

// The grid of one sum or the other, for the field coil of an input.
FieldGrid grid_of(const std::string& input, unsigned threads, bool reference) {
  plot_test::ParsedInput parsed(input);
  Winding winding(parsed.evaluator, *parsed.model.field_coil);
  FieldGrid grid(compute_plot_extent(parsed.evaluator));
  if (reference)
    accumulate_winding_field(winding, grid);
  else
    accumulate_winding_field_fast(winding, grid, ChunkRunner(threads));
  return grid;
}

bool same_bits(const FieldGrid& a, const FieldGrid& b) {
  return std::memcmp(a.cells().data(), b.cells().data(),
                     a.cells().size() * sizeof(FieldCell)) == 0;
}

const char* const kInputs[] = {
    // a solenoid with the grid crossing its winding (near-wire cut-offs)
    "C { radius 0.1 height1 0 height2 0.2 turns 3 conductor 1 mm }\n"
    "FIELD C OVER 0.2, -0.1, 0.3\n",
    // radius, height and current following S; grid points on the axis
    "C { radius 0.05 + 0.05*S height 0.1*S*S turns 2 conductor 1 mm current 2 - S }\n"
    "FIELD C\n",
    // a winding on the axis itself: distances of zero are skipped
    "C { radius 0 height1 -0.1 height2 0.1 turns 1 conductor 1 mm }\n"
    "D { radius 0.1 height 0 turns 1 conductor 1 mm }\n"
    "FIELD C\n",
};

TEST(FieldEngineTest, SameGridAndPageAsSegmentBySegmentForAnyThreads) {
  for (const char* input : kInputs) {
    FieldGrid expected_grid = grid_of(input, 1, true);
    EXPECT_TRUE(same_bits(grid_of(input, 1, false), expected_grid)) << input;
    EXPECT_TRUE(same_bits(grid_of(input, 4, false), expected_grid)) << input;
    std::string expected = page(input, 1, true);
    EXPECT_EQ(page(input, 1, false), expected) << input;
    EXPECT_EQ(page(input, 3, false), expected) << input;
  }
}

// Every path through a row of cells, the scalar one included, gives the grid
// of the segment by segment sum to the last bit. A build made with
// ULVO_SCALAR_FIELD has the scalar path alone.
TEST(FieldEngineTest, EveryLanePathGivesTheSameGrid) {
  const std::vector<FieldLanes> lanes = available_field_lanes();
  ASSERT_FALSE(lanes.empty());
  EXPECT_EQ(lanes.front(), FieldLanes::kScalar);
  EXPECT_EQ(best_field_lanes(), lanes.back());
#if defined(ULVO_SCALAR_FIELD)
  EXPECT_EQ(lanes.size(), 1u);
#elif defined(__SSE2__)
  EXPECT_EQ(lanes[1], FieldLanes::kSse2);
  // AVX2 where the processor has it, and then it is the best.
  EXPECT_EQ(lanes.size(), __builtin_cpu_supports("avx2") ? 3u : 2u);
#endif
  for (const char* input : kInputs) {
    SCOPED_TRACE(input);
    const FieldGrid expected = grid_of(input, 1, true);
    for (FieldLanes lane : lanes) {
      SCOPED_TRACE(static_cast<int>(lane));
      plot_test::ParsedInput parsed(input);
      Winding winding(parsed.evaluator, *parsed.model.field_coil);
      FieldGrid grid(compute_plot_extent(parsed.evaluator));
      accumulate_winding_field_fast(winding, grid, ChunkRunner(2), lane);
      EXPECT_TRUE(same_bits(grid, expected));
    }
  }
}

}  // namespace
}  // namespace ulvo
