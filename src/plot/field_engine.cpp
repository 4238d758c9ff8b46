#include "plot/field_engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

// ULVO_SCALAR_FIELD leaves the SSE2 lanes out, as on a machine without
// them, so that such a build can be compiled and tested anywhere.
#if defined(__SSE2__) && !defined(ULVO_SCALAR_FIELD)
#define ULVO_FIELD_SSE2 1
#include <emmintrin.h>
#else
#define ULVO_FIELD_SSE2 0
#endif
// The AVX2 lanes are compiled for x86 processors whatever the build's
// target, in one function of their own, and used only where the processor
// has them.
#if ULVO_FIELD_SSE2 && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define ULVO_FIELD_AVX2 1
#include <immintrin.h>
#else
#define ULVO_FIELD_AVX2 0
#endif

namespace ulvo {

namespace {

// Segments are worked out (on this thread: evaluation and S stay here) a
// block at a time, so memory stays bounded however many turns a coil has.
constexpr int64_t kSegmentsPerBlock = 16384;

struct SegmentTerms {
  double z;
  double radial_y_squared;  // (r sin phi)^2, the R_y^2 of every grid point
  double source_x;          // r cos phi
  double r;
  double cos_phi;
  double cutoff;
  double scaled_current;    // mu0 I
};

SegmentTerms terms_of(const WindingSegment& segment) {
  SegmentTerms terms;
  terms.z = segment.z;
  const double offset_y = -(segment.r * segment.sin_phi);
  terms.radial_y_squared = offset_y * offset_y;
  terms.source_x = segment.r * segment.cos_phi;
  terms.r = segment.r;
  terms.cos_phi = segment.cos_phi;
  terms.cutoff = kNearWireRatio * std::fabs(segment.r);
  terms.scaled_current = kMu0 * segment.current;
  return terms;
}

// Each radial row of cells is summed over every segment of the block in
// winding order, with the arithmetic of add_segment_field, term for term.
// RowSums holds one row while that runs.
struct RowSums {
  static constexpr int n = FieldGrid::kSize;
  double heights[n], br[n], bz[n];
  double r_a;

  RowSums(const FieldGrid& grid, int a) : r_a(grid.radius(a)) {
    for (int b = 0; b < n; ++b) {
      heights[b] = grid.height(b);
      br[b] = grid.cell(a, b).br;
      bz[b] = grid.cell(a, b).bz;
    }
  }
  void store(FieldGrid& grid, int a) const {
    for (int b = 0; b < n; ++b) {
      grid.cell(a, b).br = br[b];
      grid.cell(a, b).bz = bz[b];
    }
  }
};

// One cell at a time.
void add_block_to_row_scalar(const std::vector<SegmentTerms>& block, RowSums& row) {
  for (const SegmentTerms& s : block) {
    const double offset_x = row.r_a - s.source_x;
    const double in_plane = offset_x * offset_x + s.radial_y_squared;
    const double axial_lever = s.r - row.r_a * s.cos_phi;
    for (int b = 0; b < RowSums::n; ++b) {
      const double offset_z = row.heights[b] - s.z;
      const double distance = std::sqrt(in_plane + offset_z * offset_z);
      if (distance == 0.0 || distance <= s.cutoff) continue;
      const double k = s.scaled_current / (kFourPi * distance * distance * distance);
      row.br[b] += k * s.cos_phi * offset_z;
      row.bz[b] += k * axial_lever;
    }
  }
}

#if ULVO_FIELD_SSE2
// Cells b and b + 1 of the row, two through each instruction: the same IEEE
// operations, lane by lane. A skipped contribution becomes an added zero,
// which leaves a cell's sum unchanged (a sum that starts at +0 never
// becomes -0).
inline void add_pair_sse2(const SegmentTerms& s, double in_plane, double axial_lever,
                          RowSums& row, int b) {
  const __m128d offset_z = _mm_sub_pd(_mm_loadu_pd(row.heights + b), _mm_set1_pd(s.z));
  const __m128d distance =
      _mm_sqrt_pd(_mm_add_pd(_mm_set1_pd(in_plane), _mm_mul_pd(offset_z, offset_z)));
  const __m128d k = _mm_div_pd(
      _mm_set1_pd(s.scaled_current),
      _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(kFourPi), distance), distance), distance));
  const __m128d skipped = _mm_or_pd(_mm_cmpeq_pd(distance, _mm_setzero_pd()),
                                    _mm_cmple_pd(distance, _mm_set1_pd(s.cutoff)));
  const __m128d radial = _mm_mul_pd(_mm_mul_pd(k, _mm_set1_pd(s.cos_phi)), offset_z);
  const __m128d axial = _mm_mul_pd(k, _mm_set1_pd(axial_lever));
  _mm_storeu_pd(row.br + b, _mm_add_pd(_mm_loadu_pd(row.br + b), _mm_andnot_pd(skipped, radial)));
  _mm_storeu_pd(row.bz + b, _mm_add_pd(_mm_loadu_pd(row.bz + b), _mm_andnot_pd(skipped, axial)));
}

void add_block_to_row_sse2(const std::vector<SegmentTerms>& block, RowSums& row) {
  static_assert(RowSums::n % 2 == 0, "cells are taken in pairs");
  for (const SegmentTerms& s : block) {
    const double offset_x = row.r_a - s.source_x;
    const double in_plane = offset_x * offset_x + s.radial_y_squared;
    const double axial_lever = s.r - row.r_a * s.cos_phi;
    for (int b = 0; b < RowSums::n; b += 2) add_pair_sse2(s, in_plane, axial_lever, row, b);
  }
}
#endif

#if ULVO_FIELD_AVX2
// Four cells through each instruction, the same operations as the SSE2
// lanes, and the last two cells of the row (50 is not a multiple of four)
// through those. No multiply-add is fused: the target adds AVX2 alone.
__attribute__((target("avx2"))) void add_block_to_row_avx2(
    const std::vector<SegmentTerms>& block, RowSums& row) {
  constexpr int quads = RowSums::n / 4 * 4;
  static_assert(RowSums::n - quads == 2, "the row ends with one pair of cells");
  for (const SegmentTerms& s : block) {
    const double offset_x = row.r_a - s.source_x;
    const double in_plane = offset_x * offset_x + s.radial_y_squared;
    const double axial_lever = s.r - row.r_a * s.cos_phi;
    const __m256d z = _mm256_set1_pd(s.z), plane = _mm256_set1_pd(in_plane);
    const __m256d cutoff = _mm256_set1_pd(s.cutoff), zero = _mm256_setzero_pd();
    const __m256d current = _mm256_set1_pd(s.scaled_current);
    const __m256d four_pi = _mm256_set1_pd(kFourPi), cos_phi = _mm256_set1_pd(s.cos_phi);
    const __m256d lever = _mm256_set1_pd(axial_lever);
    for (int b = 0; b < quads; b += 4) {
      const __m256d offset_z = _mm256_sub_pd(_mm256_loadu_pd(row.heights + b), z);
      const __m256d distance =
          _mm256_sqrt_pd(_mm256_add_pd(plane, _mm256_mul_pd(offset_z, offset_z)));
      const __m256d k = _mm256_div_pd(
          current, _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(four_pi, distance), distance),
                                 distance));
      const __m256d skipped = _mm256_or_pd(_mm256_cmp_pd(distance, zero, _CMP_EQ_OQ),
                                           _mm256_cmp_pd(distance, cutoff, _CMP_LE_OQ));
      const __m256d radial = _mm256_mul_pd(_mm256_mul_pd(k, cos_phi), offset_z);
      const __m256d axial = _mm256_mul_pd(k, lever);
      _mm256_storeu_pd(row.br + b, _mm256_add_pd(_mm256_loadu_pd(row.br + b),
                                                 _mm256_andnot_pd(skipped, radial)));
      _mm256_storeu_pd(row.bz + b, _mm256_add_pd(_mm256_loadu_pd(row.bz + b),
                                                 _mm256_andnot_pd(skipped, axial)));
    }
    add_pair_sse2(s, in_plane, axial_lever, row, quads);
  }
}

bool processor_has_avx2() { return __builtin_cpu_supports("avx2"); }
#endif

void add_block_to_row(const std::vector<SegmentTerms>& block, int a,
                      FieldGrid& grid, FieldLanes lanes) {
  RowSums row(grid, a);
  switch (lanes) {
#if ULVO_FIELD_SSE2
    case FieldLanes::kSse2: add_block_to_row_sse2(block, row); break;
#endif
#if ULVO_FIELD_AVX2
    case FieldLanes::kAvx2:
      if (processor_has_avx2()) {
        add_block_to_row_avx2(block, row);
        break;
      }
      add_block_to_row_scalar(block, row);
      break;
#endif
    default: add_block_to_row_scalar(block, row); break;
  }
  row.store(grid, a);
}

}  // namespace

std::vector<FieldLanes> available_field_lanes() {
  std::vector<FieldLanes> lanes{FieldLanes::kScalar};
  if (ULVO_FIELD_SSE2) lanes.push_back(FieldLanes::kSse2);
#if ULVO_FIELD_AVX2
  if (processor_has_avx2()) lanes.push_back(FieldLanes::kAvx2);
#endif
  return lanes;
}

FieldLanes best_field_lanes() { return available_field_lanes().back(); }

void accumulate_winding_field_fast(Winding& winding, FieldGrid& grid,
                                   const ChunkRunner& runner, FieldLanes lanes,
                                   StepWatch* watch) {
  const int64_t count = winding.segment_count();
  if (watch != nullptr && watch->wants_total())
    watch->expect_steps(static_cast<std::uint64_t>(count));
  std::vector<SegmentTerms> block;
  block.reserve(static_cast<std::size_t>(std::min(count, kSegmentsPerBlock)));
  for (int64_t first = 0; first < count; first += kSegmentsPerBlock) {
    block.clear();
    const int64_t end = std::min(count, first + kSegmentsPerBlock);
    for (int64_t j = first; j < end; ++j) block.push_back(terms_of(winding.segment(j)));
    runner.run(FieldGrid::kSize, [&](int a) { add_block_to_row(block, a, grid, lanes); });
    if (watch != nullptr) watch->steps_done(static_cast<std::uint64_t>(end - first));
  }
}

}  // namespace ulvo
