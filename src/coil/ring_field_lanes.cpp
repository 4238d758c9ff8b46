#include "coil/ring_field_lanes.h"

#include <algorithm>
#include <cmath>

#include "model/constants.h"

// The AVX2 lanes are compiled for x86 processors whatever the build's
// target, in functions of their own, and used only where the processor has
// them. ULVO_SCALAR_FIELD leaves them out, as on a machine without them.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && \
    !defined(ULVO_SCALAR_FIELD)
#define ULVO_RING_AVX2 1
#include <immintrin.h>
#else
#define ULVO_RING_AVX2 0
#endif

namespace ulvo {

namespace {

#if ULVO_RING_AVX2
bool processor_has_avx2() { return __builtin_cpu_supports("avx2"); }

// The constants of loop_field and agm_series, as they are written there.
constexpr double kDirectFormFrom = 0.7;
constexpr double kSmallDifference = 1e-9;
constexpr int kMaxSteps = 64;

struct Lanes4 {
  __m256d b_r, b_z, flux;
};

// Four points (r, z) against every ring: lane by lane the operations of
// loop_field (with agm_series inlined) and of ring_field_at's sums, in
// their order. A lane whose AGM has stopped keeps its values while the
// others run on; a point on a ring's wire stops at once and takes the
// wire's values, as loop_field returns them before any of its arithmetic.
__attribute__((target("avx2"))) Lanes4 four_points(
    const double* radius, const double* height, const double* current,
    const double* four_radius, const double* two_radius, const double* mu0_radius,
    const double* vector_scale, std::size_t rings, __m256d r, __m256d z) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
  const __m256d two = _mm256_set1_pd(2.0), half = _mm256_set1_pd(0.5);
  const __m256d four = _mm256_set1_pd(4.0), pi = _mm256_set1_pd(kPi);
  const __m256d small = _mm256_set1_pd(kSmallDifference);
  const __m256d direct_from = _mm256_set1_pd(kDirectFormFrom);
  const __m256d infinite = _mm256_set1_pd(HUGE_VAL);
  __m256d sum_r = zero, sum_z = zero, sum_flux = zero;
  for (std::size_t k = 0; k < rings; ++k) {
    const __m256d a = _mm256_broadcast_sd(radius + k);
    const __m256d dz = _mm256_sub_pd(z, _mm256_broadcast_sd(height + k));
    const __m256d a_minus_r = _mm256_sub_pd(a, r);
    const __m256d a_plus_r = _mm256_add_pd(a, r);
    const __m256d dz2 = _mm256_mul_pd(dz, dz);
    const __m256d alpha2 = _mm256_add_pd(_mm256_mul_pd(a_minus_r, a_minus_r), dz2);
    const __m256d beta2 = _mm256_add_pd(_mm256_mul_pd(a_plus_r, a_plus_r), dz2);
    const __m256d on_wire = _mm256_cmp_pd(alpha2, zero, _CMP_EQ_OQ);
    const __m256d beta = _mm256_sqrt_pd(beta2);
    const __m256d m = _mm256_div_pd(_mm256_mul_pd(_mm256_broadcast_sd(four_radius + k), r), beta2);
    const __m256d mc = _mm256_div_pd(alpha2, beta2);
    const __m256d k_prime = _mm256_sqrt_pd(mc);

    // agm_series(k_prime, 1 / (2 (1 + k_prime)), m).
    const __m256d one_plus_k = _mm256_add_pd(one, k_prime);
    __m256d c = _mm256_div_pd(one, _mm256_mul_pd(two, one_plus_k));
    __m256d mean = _mm256_mul_pd(half, one_plus_k);
    __m256d b = _mm256_sqrt_pd(k_prime);
    __m256d weight = one;
    __m256d series = _mm256_mul_pd(c, c);
    __m256d running = _mm256_andnot_pd(on_wire, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)));
    for (int step = 0; step < kMaxSteps; ++step) {
      const __m256d done =
          _mm256_cmp_pd(_mm256_mul_pd(m, c), _mm256_mul_pd(small, mean), _CMP_LE_OQ);
      running = _mm256_andnot_pd(done, running);
      if (_mm256_movemask_pd(running) == 0) break;
      const __m256d mean_next = _mm256_mul_pd(half, _mm256_add_pd(mean, b));
      const __m256d b_next = _mm256_sqrt_pd(_mm256_mul_pd(mean, b));
      const __m256d c_next =
          _mm256_div_pd(_mm256_mul_pd(_mm256_mul_pd(m, c), c), _mm256_mul_pd(four, mean_next));
      const __m256d weight_next = _mm256_mul_pd(weight, two);
      const __m256d series_next =
          _mm256_add_pd(series, _mm256_mul_pd(_mm256_mul_pd(weight_next, c_next), c_next));
      mean = _mm256_blendv_pd(mean, mean_next, running);
      b = _mm256_blendv_pd(b, b_next, running);
      c = _mm256_blendv_pd(c, c_next, running);
      weight = _mm256_blendv_pd(weight, weight_next, running);
      series = _mm256_blendv_pd(series, series_next, running);
    }

    const __m256d K = _mm256_div_pd(pi, _mm256_mul_pd(two, mean));
    const __m256d tau = series;
    const __m256d D = _mm256_mul_pd(K, _mm256_add_pd(half, _mm256_mul_pd(m, tau)));
    const __m256d one_plus_mc = _mm256_add_pd(one, mc);
    const __m256d f_series = _mm256_mul_pd(_mm256_mul_pd(K, m),
                                           _mm256_sub_pd(half, _mm256_mul_pd(one_plus_mc, tau)));
    const __m256d E = _mm256_sub_pd(K, _mm256_mul_pd(m, D));
    const __m256d f_direct = _mm256_div_pd(
        _mm256_sub_pd(_mm256_mul_pd(one_plus_mc, E), _mm256_mul_pd(_mm256_mul_pd(two, mc), K)), m);
    const __m256d F =
        _mm256_blendv_pd(f_direct, f_series, _mm256_cmp_pd(m, direct_from, _CMP_LT_OQ));
    const __m256d scale =
        _mm256_div_pd(_mm256_broadcast_sd(mu0_radius + k), _mm256_mul_pd(pi, beta));
    __m256d a_phi = _mm256_div_pd(
        _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_broadcast_sd(vector_scale + k), r), K),
                      tau),
        _mm256_mul_pd(_mm256_mul_pd(pi, beta2), beta));
    __m256d b_z = _mm256_mul_pd(
        scale, _mm256_add_pd(
                   _mm256_div_pd(_mm256_mul_pd(_mm256_broadcast_sd(two_radius + k), D), beta2),
                   _mm256_div_pd(_mm256_mul_pd(a_minus_r, F), alpha2)));
    __m256d b_r = _mm256_div_pd(_mm256_mul_pd(_mm256_mul_pd(scale, dz), F), alpha2);
    b_r = _mm256_blendv_pd(b_r, zero, on_wire);
    b_z = _mm256_blendv_pd(b_z, infinite, on_wire);
    a_phi = _mm256_blendv_pd(a_phi, infinite, on_wire);

    const __m256d I = _mm256_broadcast_sd(current + k);
    sum_r = _mm256_add_pd(sum_r, _mm256_mul_pd(I, b_r));
    sum_z = _mm256_add_pd(sum_z, _mm256_mul_pd(I, b_z));
    sum_flux = _mm256_add_pd(sum_flux, _mm256_mul_pd(_mm256_mul_pd(I, r), a_phi));
  }
  return {sum_r, sum_z, sum_flux};
}

// The points four at a time; a last group of fewer repeats its last point
// in the empty lanes, whose sums are dropped.
__attribute__((target("avx2"))) void sample_avx2(
    const std::vector<double>& radius, const std::vector<double>& height,
    const std::vector<double>& current, const std::vector<double>& four_radius,
    const std::vector<double>& two_radius, const std::vector<double>& mu0_radius,
    const std::vector<double>& vector_scale, const double* r, const double* z, std::size_t count,
    RingFieldSample* out) {
  for (std::size_t first = 0; first < count; first += 4) {
    const std::size_t lanes = std::min<std::size_t>(4, count - first);
    alignas(32) double lane_r[4], lane_z[4];
    for (std::size_t l = 0; l < 4; ++l) {
      lane_r[l] = r[first + std::min(l, lanes - 1)];
      lane_z[l] = z[first + std::min(l, lanes - 1)];
    }
    const Lanes4 sums = four_points(radius.data(), height.data(), current.data(),
                                    four_radius.data(), two_radius.data(), mu0_radius.data(),
                                    vector_scale.data(), radius.size(), _mm256_load_pd(lane_r),
                                    _mm256_load_pd(lane_z));
    alignas(32) double b_r[4], b_z[4], flux[4];
    _mm256_store_pd(b_r, sums.b_r);
    _mm256_store_pd(b_z, sums.b_z);
    _mm256_store_pd(flux, sums.flux);
    for (std::size_t l = 0; l < lanes; ++l) out[first + l] = {b_r[l], b_z[l], flux[l]};
  }
}
#endif

}  // namespace

std::vector<RingLanes> available_ring_lanes() {
  std::vector<RingLanes> lanes{RingLanes::kScalar};
#if ULVO_RING_AVX2
  if (processor_has_avx2()) lanes.push_back(RingLanes::kAvx2);
#endif
  return lanes;
}

RingFieldLanes::RingFieldLanes(const std::vector<CoilRing>& rings, RingLanes lanes)
    : rings_(rings), lanes_(lanes) {
  for (const CoilRing& ring : rings) {
    // As ring_field_at forms the current and skips a ring.
    const double current = ring.weight * ring.current * (ring.radius < 0.0 ? -1.0 : 1.0);
    if (ring.radius == 0.0 || current == 0.0) continue;
    const double a = std::fabs(ring.radius);
    radius_.push_back(a);
    height_.push_back(ring.height);
    current_.push_back(current);
    // loop_field's leading products, each formed left to right as there.
    four_radius_.push_back(4.0 * a);
    two_radius_.push_back(2.0 * a);
    mu0_radius_.push_back(kMu0Exact * a);
    vector_scale_.push_back(8.0 * kMu0Exact * a * a);
  }
}

void RingFieldLanes::sample(const double* r, const double* z, std::size_t count,
                            RingFieldSample* out) const {
#if ULVO_RING_AVX2
  if (lanes_ == RingLanes::kAvx2 && processor_has_avx2()) {
    sample_avx2(radius_, height_, current_, four_radius_, two_radius_, mu0_radius_, vector_scale_,
                r, z, count, out);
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
