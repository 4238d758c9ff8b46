#include "coil/loop_mutual_lanes.h"

#include <cmath>

#include "coil/loop_mutual_inline.h"
#include "coil/vector_lanes.h"

namespace ulvo {

namespace {

#if ULVO_VECTOR_LANES
// Loops are taken this many at a time, each stage over all of them.
constexpr int kBlock = 64;

// What is left of a loop's value after its logarithm: a table's
// interpolation (in the far table on log10 F, whose power of ten comes
// last), or nothing, the value being known.
enum class Rest : unsigned char { kDone, kTable, kFarTable };

// The interpolation of each loop of a block in one table: its abscissa x,
// the row's abscissa row_at / per_unit, the step between rows, and the two
// rows' values.
struct TableLookups {
  double x[kBlock], row_at[kBlock], per_unit[kBlock], step[kBlock], lo[kBlock], hi[kBlock];
  Rest rest[kBlock];
};

double interpolated(const TableLookups& at, int j) {
  const double t = (at.x[j] - at.row_at[j] / at.per_unit[j]) / at.step[j];
  return at.lo[j] + t * (at.hi[j] - at.lo[j]);
}

// Loop j's regime, from its q: the table rows and abscissae, as
// separated_loops chooses and reads them; every other case (coincident
// loops, NaN, no radius, the asymptotes, p <= 0) is worked out here as
// loop_mutual_inline does. Where `mirrored` is asked for, it takes the value
// the other way round, as loop_mutual_both_ways_inline gives it.
void look_up(double a, double b, double d, double w, double q, int j, TableLookups& at,
             double* out, double* mirrored) {
  using namespace kernel_detail;
  auto table = [&](Rest rest, double x, int row_at, double per_unit, double step, double lo,
                   double hi) {
    at.rest[j] = rest;
    at.x[j] = x;
    at.row_at[j] = row_at;
    at.per_unit[j] = per_unit;
    at.step[j] = step;
    at.lo[j] = lo;
    at.hi[j] = hi;
  };
  table(Rest::kDone, 0.0, 0, 1.0, 1.0, 0.0, 0.0);
  if (std::isnan(a) || std::isnan(b) || std::isnan(d) || std::isnan(w) || a == 0.0 ||
      b == 0.0) {
    if (mirrored != nullptr)
      loop_mutual_both_ways_inline(a, b, d, w, out[j], mirrored[j]);
    else
      out[j] = loop_mutual_inline(a, b, d, w);
    return;
  }
  ULVO_COUNT_KERNEL_CALL();
  if (q < kCoincidenceThreshold) {
    out[j] = coincident_loop(a, w);
    if (mirrored != nullptr) mirrored[j] = coincident_loop(b, w);
    return;
  }
  if (q < kNearMidBoundary) {
    const double log10_q = std::log10(q);
    const int e = static_cast<int>(kTenthsPerDecade * log10_q);
    if (e > kNearFirstTenths) {
      const int row = e - kNearFirstTenths;
      table(Rest::kTable, log10_q, e, kTenthsPerDecade, -kLogStep, near_table[row],
            near_table[row - 1]);
      return;
    }
  } else if (q < kMidFarBoundary) {
    const int g = static_cast<int>(kHundredthsPerUnit * q);
    const int row = g - kMidFirstHundredths;
    table(Rest::kTable, q, g, kHundredthsPerUnit, kMidStep, mid_table[row], mid_table[row + 1]);
    return;
  } else if (const double p = 1.0 - q; p > 0.0) {
    const double log10_p = std::log10(p);
    const int h = static_cast<int>(kTenthsPerDecade * log10_p);
    if (h > kFarFirstTenths) {
      const int row = h - kFarFirstTenths;
      table(Rest::kFarTable, log10_p, h, kTenthsPerDecade, -kLogStep, far_table[row],
            far_table[row - 1]);
      return;
    }
  }
  // The asymptotes, p <= 0 and a NaN q.
  out[j] = separated_loops(a, b, d, q);
  if (mirrored != nullptr) mirrored[j] = out[j];
}

// Each width's functions are compiled for its instruction set (ULVO_LANES).
namespace avx2 {
#define ULVO_LANES __attribute__((target("avx2")))
using V = vector_lanes::Avx2;
#include "coil/loop_mutual_lanes_kernel.inc"
#undef ULVO_LANES
}  // namespace avx2

namespace avx512 {
#define ULVO_LANES __attribute__((target("avx512f")))
using V = vector_lanes::Avx512;
#include "coil/loop_mutual_lanes_kernel.inc"
#undef ULVO_LANES
}  // namespace avx512

// One block of at most kBlock loops: q and the scales in lanes, the
// regimes and logarithms one loop at a time, the interpolations in lanes,
// the far table's powers of ten and the products one loop at a time.
template <typename Separations, typename Interpolations>
void block(double a, const double* b, const double* d, double w, int count, double* out,
           double* mirrored, Separations separations, Interpolations interpolations) {
  double q[kBlock], scale[kBlock], factor[kBlock];
  TableLookups at;
  separations(a, b, d, count, q, scale);
  for (int j = 0; j < count; ++j) look_up(a, b[j], d[j], w, q[j], j, at, out, mirrored);
  interpolations(at, count, factor);
  for (int j = 0; j < count; ++j) {
    if (at.rest[j] == Rest::kTable)
      out[j] = scale[j] * factor[j];
    else if (at.rest[j] == Rest::kFarTable)
      out[j] = scale[j] * std::pow(10.0, factor[j]);
    else
      continue;
    if (mirrored != nullptr) mirrored[j] = out[j];
  }
}

// The part of the second values from `first` on, if they are asked for.
double* part_from(double* values, int first) {
  return values != nullptr ? values + first : nullptr;
}
#endif

// loop_mutual_lanes and, with `mirrored`, loop_mutual_lanes_both_ways.
void run_lanes(double a, const double* b, const double* d, double w, int count, double* out,
               double* mirrored, RingLanes lanes) {
#if ULVO_VECTOR_LANES
  if (lanes != RingLanes::kScalar) {
    const bool wide = lanes == RingLanes::kAvx512 && __builtin_cpu_supports("avx512f");
    if (wide || __builtin_cpu_supports("avx2")) {
      for (int first = 0; first < count; first += kBlock) {
        const int size = count - first < kBlock ? count - first : kBlock;
        if (wide)
          block(a, b + first, d + first, w, size, out + first, part_from(mirrored, first),
                avx512::separations, avx512::interpolations);
        else
          block(a, b + first, d + first, w, size, out + first, part_from(mirrored, first),
                avx2::separations, avx2::interpolations);
      }
      return;
    }
  }
#else
  (void)lanes;
#endif
  for (int j = 0; j < count; ++j) {
    if (mirrored != nullptr)
      loop_mutual_both_ways_inline(a, b[j], d[j], w, out[j], mirrored[j]);
    else
      out[j] = loop_mutual_inline(a, b[j], d[j], w);
  }
}

RingLanes best_lanes() {
  static const RingLanes best = available_ring_lanes().back();
  return best;
}

}  // namespace

void loop_mutual_lanes(double a, const double* b, const double* d, double w, int count,
                       double* out, RingLanes lanes) {
  run_lanes(a, b, d, w, count, out, nullptr, lanes);
}

void loop_mutual_lanes(double a, const double* b, const double* d, double w, int count,
                       double* out) {
  run_lanes(a, b, d, w, count, out, nullptr, best_lanes());
}

void loop_mutual_lanes_both_ways(double a, const double* b, const double* d, double w,
                                 int count, double* a_to_b, double* b_to_a, RingLanes lanes) {
  run_lanes(a, b, d, w, count, a_to_b, b_to_a, lanes);
}

void loop_mutual_lanes_both_ways(double a, const double* b, const double* d, double w,
                                 int count, double* a_to_b, double* b_to_a) {
  run_lanes(a, b, d, w, count, a_to_b, b_to_a, best_lanes());
}

}  // namespace ulvo
