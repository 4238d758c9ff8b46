#include "coil/engine/separation_groups.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ulvo {

namespace {

// How far, in units of the largest height's ulp, a height may lie from the
// straight line through its set's ends, and the separations of one group
// from one another: a height placed on a line by a product and a sum is off
// it by an ulp or two.
constexpr double kUlps = 4.0;

// The step of the straight line through the first and last heights, if
// every height lies within `tolerance` of it.
std::optional<double> even_step(const double* z, int count, double tolerance) {
  const double step = (z[count - 1] - z[0]) / (count - 1);
  for (int k = 1; k < count - 1; ++k)
    if (!(std::fabs(z[k] - (z[0] + k * step)) <= tolerance)) return std::nullopt;
  return step;
}

}  // namespace

std::optional<SeparationGroups> SeparationGroups::find(const double* za, const double* zb,
                                                      int count, int max_p_plus_q) {
  if (count < 2) return std::nullopt;
  const double scale = std::fmax(std::fmax(std::fabs(za[0]), std::fabs(za[count - 1])),
                                 std::fmax(std::fabs(zb[0]), std::fabs(zb[count - 1])));
  if (!std::isfinite(scale)) return std::nullopt;
  const double tolerance = kUlps * DBL_EPSILON * scale;
  const std::optional<double> signed_a = even_step(za, count, tolerance);
  if (!signed_a) return std::nullopt;
  const std::optional<double> signed_b = even_step(zb, count, tolerance);
  if (!signed_b) return std::nullopt;
  const double step_a = std::fabs(*signed_a), step_b = std::fabs(*signed_b);
  if (!(step_a > 0.0 && step_b > 0.0)) return std::nullopt;

  // The convergents p / q of the continued fraction of step_a / step_b, the
  // first whose line keeps every separation within the tolerance:
  // za[i] - zb[j] = A - B + (i p - j q) g is off by at most
  // (n - 1) |step_a q - step_b p| / max(p, q), g taken from the side whose
  // multiple, p or q, is the larger.
  double p_before = 0.0, p_now = 1.0, q_before = 1.0, q_now = 0.0;
  double rest = step_a / step_b;
  for (;;) {
    const double whole = std::floor(rest);
    if (!(whole <= max_p_plus_q)) return std::nullopt;
    const double p_next = whole * p_now + p_before, q_next = whole * q_now + q_before;
    p_before = p_now, p_now = p_next, q_before = q_now, q_now = q_next;
    if (p_now + q_now > max_p_plus_q) return std::nullopt;
    if (p_now >= 1.0 && (count - 1) * std::fabs(step_a * q_now - step_b * p_now) <=
                            tolerance * std::fmax(p_now, q_now))
      break;
    if (rest == whole) return std::nullopt;
    rest = 1.0 / (rest - whole);
  }

  SeparationGroups groups;
  groups.count_ = count;
  groups.p_ = static_cast<int>(p_now);
  groups.q_ = static_cast<int>(q_now);
  if (groups.p_ > count || groups.q_ > count) return std::nullopt;
  groups.reverse_a_ = *signed_a < 0.0;
  groups.reverse_b_ = *signed_b < 0.0;
  // A - B from the first heights of the rising orders, g from the side whose
  // multiple is the larger, as above.
  const double offset = (groups.reverse_a_ ? za[count - 1] : za[0]) -
                        (groups.reverse_b_ ? zb[count - 1] : zb[0]);
  const double grid = groups.q_ >= groups.p_ ? step_b / groups.q_ : step_a / groups.p_;
  const double halves = std::nearbyint(2.0 * offset / grid);
  if (std::fabs(halves) < 1e9 && std::fabs(offset - halves / 2.0 * grid) <= tolerance) {
    const long whole_halves = static_cast<long>(halves);
    groups.on_grid_ = true;
    groups.grid_step_ = grid;
    groups.grid_phase_ = whole_halves % 2 == 0 ? 0.0 : 0.5;
    groups.grid_shift_ = (whole_halves - (whole_halves % 2 == 0 ? 0 : 1)) / 2;
    const long lowest = groups.grid_shift_ - static_cast<long>(count - 1) * groups.q_;
    const long highest = groups.grid_shift_ + static_cast<long>(count - 1) * groups.p_;
    groups.largest_point_ = std::max(lowest < 0 ? -lowest : lowest, highest < 0 ? -highest : highest);
  }
  groups.segment_start_.reserve(groups.p_ * groups.q_ + 1);
  int start = 0;
  for (int alpha = 0; alpha < groups.q_; ++alpha) {
    for (int beta = 0; beta < groups.p_; ++beta) {
      groups.segment_start_.push_back(start);
      start += groups.box(alpha, groups.q_) + groups.box(beta, groups.p_) - 1;
    }
  }
  groups.segment_start_.push_back(start);
  groups.size_ = start;
  return groups;
}

}  // namespace ulvo
