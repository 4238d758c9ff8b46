// Vectors of doubles for the lane paths of the field and kernel sums: the
// IEEE operations on four doubles at once (AVX2) or eight (AVX-512), each
// type's functions compiled for its own instruction set whatever the build's
// target. They are compiled for x86 processors with GCC or Clang and are
// used only where the processor has them (__builtin_cpu_supports); a build
// with ULVO_SCALAR_FIELD leaves them out, as on a machine without them, and
// ULVO_VECTOR_LANES is then 0. No multiply-add is fused (-ffp-contract=off):
// the targets add the vector instructions alone.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && \
    !defined(ULVO_SCALAR_FIELD)
#define ULVO_VECTOR_LANES 1
#include <immintrin.h>

#include <cstddef>

namespace ulvo {
namespace vector_lanes {

#define ULVO_AVX2_LANES __attribute__((target("avx2")))
#define ULVO_AVX512_LANES __attribute__((target("avx512f")))

// Four lanes; a mask is a vector whose lanes are all ones or all zeros.
struct Avx2 {
  using T = __m256d;
  using M = __m256d;
  static constexpr std::size_t kWidth = 4;
  ULVO_AVX2_LANES static T set(double x) { return _mm256_set1_pd(x); }
  ULVO_AVX2_LANES static T load(const double* p) { return _mm256_load_pd(p); }
  ULVO_AVX2_LANES static T loadu(const double* p) { return _mm256_loadu_pd(p); }
  ULVO_AVX2_LANES static void store(double* p, T x) { _mm256_store_pd(p, x); }
  ULVO_AVX2_LANES static void storeu(double* p, T x) { _mm256_storeu_pd(p, x); }
  ULVO_AVX2_LANES static T add(T x, T y) { return _mm256_add_pd(x, y); }
  ULVO_AVX2_LANES static T sub(T x, T y) { return _mm256_sub_pd(x, y); }
  ULVO_AVX2_LANES static T mul(T x, T y) { return _mm256_mul_pd(x, y); }
  ULVO_AVX2_LANES static T div(T x, T y) { return _mm256_div_pd(x, y); }
  ULVO_AVX2_LANES static T sqrt(T x) { return _mm256_sqrt_pd(x); }
  ULVO_AVX2_LANES static M equal(T x, T y) { return _mm256_cmp_pd(x, y, _CMP_EQ_OQ); }
  ULVO_AVX2_LANES static M less(T x, T y) { return _mm256_cmp_pd(x, y, _CMP_LT_OQ); }
  ULVO_AVX2_LANES static M at_most(T x, T y) { return _mm256_cmp_pd(x, y, _CMP_LE_OQ); }
  ULVO_AVX2_LANES static M all() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
  ULVO_AVX2_LANES static M but_not(M keep, M drop) { return _mm256_andnot_pd(drop, keep); }
  ULVO_AVX2_LANES static bool none(M m) { return _mm256_movemask_pd(m) == 0; }
  ULVO_AVX2_LANES static bool every(M m) { return _mm256_movemask_pd(m) == 0xF; }
  ULVO_AVX2_LANES static T select(M m, T if_set, T otherwise) {
    return _mm256_blendv_pd(otherwise, if_set, m);
  }
};

// Eight lanes; a mask is a bit a lane.
struct Avx512 {
  using T = __m512d;
  using M = __mmask8;
  static constexpr std::size_t kWidth = 8;
  ULVO_AVX512_LANES static T set(double x) { return _mm512_set1_pd(x); }
  ULVO_AVX512_LANES static T load(const double* p) { return _mm512_load_pd(p); }
  ULVO_AVX512_LANES static T loadu(const double* p) { return _mm512_loadu_pd(p); }
  ULVO_AVX512_LANES static void store(double* p, T x) { _mm512_store_pd(p, x); }
  ULVO_AVX512_LANES static void storeu(double* p, T x) { _mm512_storeu_pd(p, x); }
  ULVO_AVX512_LANES static T add(T x, T y) { return _mm512_add_pd(x, y); }
  ULVO_AVX512_LANES static T sub(T x, T y) { return _mm512_sub_pd(x, y); }
  ULVO_AVX512_LANES static T mul(T x, T y) { return _mm512_mul_pd(x, y); }
  ULVO_AVX512_LANES static T div(T x, T y) { return _mm512_div_pd(x, y); }
  // Every lane through the zero-masked form, whose unmasked twin GCC 12
  // warns of for its undefined start value; the square roots are the same.
  ULVO_AVX512_LANES static T sqrt(T x) { return _mm512_maskz_sqrt_pd(M(0xFF), x); }
  ULVO_AVX512_LANES static M equal(T x, T y) { return _mm512_cmp_pd_mask(x, y, _CMP_EQ_OQ); }
  ULVO_AVX512_LANES static M less(T x, T y) { return _mm512_cmp_pd_mask(x, y, _CMP_LT_OQ); }
  ULVO_AVX512_LANES static M at_most(T x, T y) { return _mm512_cmp_pd_mask(x, y, _CMP_LE_OQ); }
  ULVO_AVX512_LANES static M all() { return M(0xFF); }
  ULVO_AVX512_LANES static M but_not(M keep, M drop) { return M(keep & ~drop); }
  ULVO_AVX512_LANES static bool none(M m) { return m == 0; }
  ULVO_AVX512_LANES static bool every(M m) { return m == 0xFF; }
  ULVO_AVX512_LANES static T select(M m, T if_set, T otherwise) {
    return _mm512_mask_blend_pd(m, otherwise, if_set);
  }
};

#undef ULVO_AVX2_LANES
#undef ULVO_AVX512_LANES

}  // namespace vector_lanes
}  // namespace ulvo
#else
#define ULVO_VECTOR_LANES 0
#endif
