#include "coil/ring_field_lanes.h"

#include <algorithm>
#include <cmath>

#include "model/constants.h"

// The vector lanes are compiled for x86 processors whatever the build's
// target, each width in functions of its own, and used only where the
// processor has them. ULVO_SCALAR_FIELD leaves them out, as on a machine
// without them.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && \
    !defined(ULVO_SCALAR_FIELD)
#define ULVO_RING_VECTORS 1
#include <immintrin.h>
#else
#define ULVO_RING_VECTORS 0
#endif

namespace ulvo {

namespace {

#if ULVO_RING_VECTORS
// The constants of loop_field and agm_series, as they are written there.
constexpr double kDirectFormFrom = 0.7;
constexpr double kSmallDifference = 1e-9;
constexpr int kMaxSteps = 64;

// Each width's functions are compiled for its instruction set (ULVO_LANES);
// no multiply-add is fused (-ffp-contract=off): the targets add the vector
// instructions alone.
namespace avx2 {
#define ULVO_LANES __attribute__((target("avx2")))
// Four lanes; a mask is a vector whose lanes are all ones or all zeros.
struct V {
  using T = __m256d;
  using M = __m256d;
  static constexpr std::size_t kWidth = 4;
  ULVO_LANES static T set(double x) { return _mm256_set1_pd(x); }
  ULVO_LANES static T load(const double* p) { return _mm256_load_pd(p); }
  ULVO_LANES static void store(double* p, T x) { _mm256_store_pd(p, x); }
  ULVO_LANES static T add(T x, T y) { return _mm256_add_pd(x, y); }
  ULVO_LANES static T sub(T x, T y) { return _mm256_sub_pd(x, y); }
  ULVO_LANES static T mul(T x, T y) { return _mm256_mul_pd(x, y); }
  ULVO_LANES static T div(T x, T y) { return _mm256_div_pd(x, y); }
  ULVO_LANES static T sqrt(T x) { return _mm256_sqrt_pd(x); }
  ULVO_LANES static M equal(T x, T y) { return _mm256_cmp_pd(x, y, _CMP_EQ_OQ); }
  ULVO_LANES static M less(T x, T y) { return _mm256_cmp_pd(x, y, _CMP_LT_OQ); }
  ULVO_LANES static M at_most(T x, T y) { return _mm256_cmp_pd(x, y, _CMP_LE_OQ); }
  ULVO_LANES static M all() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
  ULVO_LANES static M but_not(M keep, M drop) { return _mm256_andnot_pd(drop, keep); }
  ULVO_LANES static bool none(M m) { return _mm256_movemask_pd(m) == 0; }
  ULVO_LANES static bool every(M m) { return _mm256_movemask_pd(m) == 0xF; }
  ULVO_LANES static T select(M m, T if_set, T otherwise) {
    return _mm256_blendv_pd(otherwise, if_set, m);
  }
};
#include "coil/ring_field_lanes_kernel.inc"
#undef ULVO_LANES
}  // namespace avx2

namespace avx512 {
#define ULVO_LANES __attribute__((target("avx512f")))
// Eight lanes; a mask is a bit a lane.
struct V {
  using T = __m512d;
  using M = __mmask8;
  static constexpr std::size_t kWidth = kRingFieldLanesWidth;
  ULVO_LANES static T set(double x) { return _mm512_set1_pd(x); }
  ULVO_LANES static T load(const double* p) { return _mm512_load_pd(p); }
  ULVO_LANES static void store(double* p, T x) { _mm512_store_pd(p, x); }
  ULVO_LANES static T add(T x, T y) { return _mm512_add_pd(x, y); }
  ULVO_LANES static T sub(T x, T y) { return _mm512_sub_pd(x, y); }
  ULVO_LANES static T mul(T x, T y) { return _mm512_mul_pd(x, y); }
  ULVO_LANES static T div(T x, T y) { return _mm512_div_pd(x, y); }
  // Every lane through the zero-masked form, whose unmasked twin GCC 12
  // warns of for its undefined start value; the square roots are the same.
  ULVO_LANES static T sqrt(T x) { return _mm512_maskz_sqrt_pd(M(0xFF), x); }
  ULVO_LANES static M equal(T x, T y) { return _mm512_cmp_pd_mask(x, y, _CMP_EQ_OQ); }
  ULVO_LANES static M less(T x, T y) { return _mm512_cmp_pd_mask(x, y, _CMP_LT_OQ); }
  ULVO_LANES static M at_most(T x, T y) { return _mm512_cmp_pd_mask(x, y, _CMP_LE_OQ); }
  ULVO_LANES static M all() { return M(0xFF); }
  ULVO_LANES static M but_not(M keep, M drop) { return M(keep & ~drop); }
  ULVO_LANES static bool none(M m) { return m == 0; }
  ULVO_LANES static bool every(M m) { return m == 0xFF; }
  ULVO_LANES static T select(M m, T if_set, T otherwise) {
    return _mm512_mask_blend_pd(m, otherwise, if_set);
  }
};
#include "coil/ring_field_lanes_kernel.inc"
#undef ULVO_LANES
}  // namespace avx512

bool processor_has(RingLanes lanes) {
  switch (lanes) {
    case RingLanes::kAvx2: return __builtin_cpu_supports("avx2");
    case RingLanes::kAvx512: return __builtin_cpu_supports("avx512f");
    default: return true;
  }
}
#endif

}  // namespace

std::vector<RingLanes> available_ring_lanes() {
  std::vector<RingLanes> lanes{RingLanes::kScalar};
#if ULVO_RING_VECTORS
  for (RingLanes vector : {RingLanes::kAvx2, RingLanes::kAvx512})
    if (processor_has(vector)) lanes.push_back(vector);
#endif
  return lanes;
}

RingFieldLanes::RingFieldLanes(const std::vector<CoilRing>& rings, RingLanes lanes)
    : rings_(rings), lanes_(lanes) {}

void RingFieldLanes::sample(const double* r, const double* z, std::size_t count,
                            RingFieldSample* out) const {
#if ULVO_RING_VECTORS
  if (lanes_ != RingLanes::kScalar && processor_has(lanes_)) {
    if (lanes_ == RingLanes::kAvx512)
      avx512::sample_points(rings_, r, z, count, out);
    else
      avx2::sample_points(rings_, r, z, count, out);
    return;
  }
#endif
  for (std::size_t i = 0; i < count; ++i) out[i] = ring_field_at(rings_, r[i], z[i]);
}

std::vector<RingFieldSample> RingFieldLanes::sample_grid(const std::vector<double>& r,
                                                         const std::vector<double>& z,
                                                         int begin, int end) const {
  std::vector<double> point_r, point_z;
  for (int p = begin; p < end; ++p) {
    point_r.push_back(r[std::size_t(p) / z.size()]);
    point_z.push_back(z[std::size_t(p) % z.size()]);
  }
  std::vector<RingFieldSample> samples(point_r.size());
  sample(point_r.data(), point_z.data(), samples.size(), samples.data());
  return samples;
}

}  // namespace ulvo
