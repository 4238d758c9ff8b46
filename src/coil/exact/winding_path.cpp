#include "coil/exact/winding_path.h"

#include <algorithm>
#include <cmath>

#include "coil/placement.h"
#include "expr/queries.h"
#include "model/constants.h"

namespace ulvo {

namespace {

// Chebyshev points per interpolant: from 2^4 + 1 up to 2^10 + 1, where a
// function that has not settled (a kink, a jump) keeps its last series.
constexpr int kFirstSamples = 16;
constexpr int kLastSamples = 1024;
// The last kTailCoefficients coefficients below kSettled of the largest.
constexpr int kTailCoefficients = 3;
constexpr double kSettled = 1e-15;

ChebyshevSeries straight_line(double start, double end) {
  return ChebyshevSeries{{(start + end) / 2.0, (end - start) / 2.0}};
}

// The series through f at the n + 1 points S_j = (1 + cos(pi j / n)) / 2
// (a discrete cosine transform of the first kind, written out).
ChebyshevSeries series_through(const std::vector<double>& samples) {
  int n = static_cast<int>(samples.size()) - 1;
  ChebyshevSeries series;
  series.coefficients.assign(n + 1, 0.0);
  for (int k = 0; k <= n; ++k) {
    double sum = 0.0;
    for (int j = 0; j <= n; ++j) {
      double term = samples[j] * std::cos(kPi * k * j / n);
      sum += (j == 0 || j == n) ? term / 2.0 : term;
    }
    double scale = (k == 0 || k == n) ? 1.0 / n : 2.0 / n;
    series.coefficients[k] = sum * scale;
  }
  return series;
}

bool settled(const ChebyshevSeries& series) {
  double largest = 0.0;
  for (double c : series.coefficients) largest = std::max(largest, std::fabs(c));
  const std::vector<double>& c = series.coefficients;
  for (int k = 0; k < kTailCoefficients; ++k)
    if (std::fabs(c[c.size() - 1 - k]) > kSettled * largest) return false;
  return true;
}

// Drops trailing coefficients that are zero to the last bit of the
// largest, so a polynomial of S keeps only its own degree.
void trim(ChebyshevSeries& series) {
  double largest = 0.0;
  for (double c : series.coefficients) largest = std::max(largest, std::fabs(c));
  std::vector<double>& c = series.coefficients;
  while (c.size() > 2 && std::fabs(c.back()) <= 1e-16 * largest) c.pop_back();
}

template <typename Sample>
ChebyshevSeries interpolant(Sample sample) {
  ChebyshevSeries series;
  for (int n = kFirstSamples; n <= kLastSamples; n *= 2) {
    std::vector<double> samples(n + 1);
    for (int j = 0; j <= n; ++j) samples[j] = sample((1.0 + std::cos(kPi * j / n)) / 2.0);
    series = series_through(samples);
    if (settled(series)) break;
  }
  trim(series);
  return series;
}

ChebyshevSeries coordinate_series(Evaluator& evaluator, const WindingCoordinate& coordinate,
                                  const ExprNode* expr) {
  if (!coordinate.follows_s()) return straight_line(coordinate.start(), coordinate.end());
  return interpolant([&](double s) { return length_at(evaluator, expr, s); });
}

}  // namespace

double ChebyshevSeries::clenshaw(double s) const {
  // Clenshaw's recurrence (Abramowitz and Stegun 22.7.4 for the T_k).
  double t = 2.0 * s - 1.0;
  double b1 = 0.0, b2 = 0.0;
  for (std::size_t k = coefficients.size(); k-- > 1;) {
    double b0 = 2.0 * t * b1 - b2 + coefficients[k];
    b2 = b1;
    b1 = b0;
  }
  return t * b1 - b2 + coefficients[0];
}

ChebyshevSeries ChebyshevSeries::slope() const {
  // d/dt: c'_{k-1} = c'_{k+1} + 2 k c_k, with c'_0 halved; d/dS = 2 d/dt.
  int n = static_cast<int>(coefficients.size()) - 1;
  ChebyshevSeries derivative;
  derivative.coefficients.assign(std::max(n, 1), 0.0);
  std::vector<double> d(n + 2, 0.0);
  for (int k = n; k >= 1; --k) d[k - 1] = d[k + 1] + 2.0 * k * coefficients[k];
  for (int k = 0; k < n; ++k) derivative.coefficients[k] = 2.0 * (k == 0 ? d[0] / 2.0 : d[k]);
  return derivative;
}

std::vector<double> WindingPath::key() const {
  std::vector<double> words = {sweep, sense, start, conductor};
  for (const ChebyshevSeries* series : {&radius, &height, &current}) {
    words.push_back(static_cast<double>(series->coefficients.size()));
    words.insert(words.end(), series->coefficients.begin(), series->coefficients.end());
  }
  return words;
}

bool WindingPath::finite() const {
  if (!std::isfinite(start)) return false;
  for (const ChebyshevSeries* series : {&radius, &height, &current})
    for (double c : series->coefficients)
      if (!std::isfinite(c)) return false;
  return true;
}

double WindingPath::smallest_radius() const {
  double smallest = std::min(radius.value(0.0), radius.value(1.0));
  int samples = radius.coefficients.size() > 2 ? 8 * static_cast<int>(radius.coefficients.size()) : 0;
  for (int k = 1; k < samples; ++k) smallest = std::min(smallest, radius.value(double(k) / samples));
  return smallest;
}

bool states_winding(const Coil& coil) { return coil.sense != 0 || coil.start != nullptr; }

WindingPath winding_path(Evaluator& evaluator, const Coil& coil) {
  WindingPath path;
  double turns = evaluator.evaluate(coil.turns);
  path.sweep = 2.0 * kPi * turns;
  const WindingPlacement placement = place_winding(evaluator, coil, 1.0);
  path.radius = coordinate_series(evaluator, placement.radius, coil.radius1);
  path.height = coordinate_series(evaluator, placement.height, coil.height1);
  if (depends_on_s(evaluator.model(), coil.current)) {
    double reference = larger_end_current(evaluator, coil.current);
    path.current =
        interpolant([&](double s) { return value_at(evaluator, coil.current, s) / reference; });
  } else {
    path.current = ChebyshevSeries{{1.0}};
  }
  path.radius_slope = path.radius.slope();
  path.height_slope = path.height.slope();
  path.degree = static_cast<int>(std::max({path.radius.coefficients.size(),
                                           path.height.coefficients.size(),
                                           path.current.coefficients.size()})) - 1;
  path.conductor = evaluator.evaluate_length(coil.conductor);

  double rise = path.height.value(1.0) - path.height.value(0.0);
  double right_handed = rise < 0 ? -1.0 : 1.0;
  path.sense = coil.sense < 0 ? -right_handed : right_handed;
  // A whole number of turns changes nothing, so the angle is kept within
  // one turn.
  if (coil.start != nullptr) path.start = std::fmod(evaluator.evaluate(coil.start), 360.0) * kPi / 180.0;
  return path;
}

}  // namespace ulvo
