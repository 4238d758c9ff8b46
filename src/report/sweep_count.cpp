#include "report/sweep_count.h"

#include <cmath>
#include <vector>

#include "expr/queries.h"
#include "model/error.h"
#include "report/sweep.h"

namespace ulvo {

namespace {

// Counting a range walks its values one by one; beyond this many values the
// count is not worth the wait and the progress line counts as it goes.
constexpr std::uint64_t kMaxValuesCounted = 10000000;
constexpr std::uint64_t kMaxCombinations = std::uint64_t{1} << 62;

std::optional<std::uint64_t> count_values(const Model& model,
                                          Evaluator& evaluator,
                                          const Range& range) {
  if (!is_plain_number(model, range.from) || !is_plain_number(model, range.to) ||
      !is_plain_number(model, range.step))
    return std::nullopt;
  double value = evaluator.evaluate(range.from);
  const double end = evaluator.evaluate(range.to);
  const double increment = evaluator.evaluate(range.step);
  if (!std::isfinite(value) || !std::isfinite(end) || !std::isfinite(increment))
    return std::nullopt;
  std::uint64_t count = 0;
  while (within_range_end(value, end)) {
    if (++count > kMaxValuesCounted || !step_advances(value, increment)) return std::nullopt;
    value += increment;
  }
  return count;
}

}  // namespace

std::optional<std::uint64_t> count_range_values(const Model& model, Evaluator& evaluator,
                                                const Range& range) {
  try {
    return count_values(model, evaluator, range);
  } catch (const UlvoError&) {
    return std::nullopt;
  }
}

bool is_plain_number(const Model& model, const ExprNode* expr) {
  if (!is_constant(expr) || depends_on_s(model, expr)) return false;
  for (const Coil& coil : model.coils)
    if (refers_to_coil(expr, &coil)) return false;
  return true;
}

// A bound that fails to evaluate is the sweep's to report, in its own order;
// here it only means that the count is not known ahead.
std::optional<std::uint64_t> count_combinations(const Model& model,
                                                Evaluator& evaluator,
                                                const Range* held) {
  std::uint64_t total = 1;
  try {
    for (const Range& range : model.ranges) {
      if (&range == held) continue;
      std::optional<std::uint64_t> values = count_values(model, evaluator, range);
      if (!values) return std::nullopt;
      if (*values == 0) return 0;
      if (total > kMaxCombinations / *values) return std::nullopt;
      total *= *values;
    }
  } catch (const UlvoError&) {
    return std::nullopt;
  }
  return total;
}

std::optional<std::uint64_t> walk_combinations(Model& model, Evaluator& evaluator,
                                               const Range* held) {
  for (const Range& range : model.ranges)
    if (&range != held && (depends_on_s(model, range.from) || depends_on_s(model, range.to) ||
                           depends_on_s(model, range.step)))
      return std::nullopt;
  Sweep sweep(model, evaluator);
  sweep.walk_only();
  sweep.hold_range(held);
  std::uint64_t count = 0;
  sweep.sweep_ranges([&] { ++count; });
  return count;
}

// The index read as digits of a mixed radix, the last range fastest; each
// range's value is reached by as many additions of its step as its digit.
Placement place_at_combination(Model& model, Evaluator& evaluator, std::uint64_t index) {
  std::vector<std::uint64_t> counts;
  counts.reserve(model.ranges.size());
  try {
    for (const Range& range : model.ranges) {
      std::optional<std::uint64_t> values = count_values(model, evaluator, range);
      if (!values) return Placement::NOT_PLAIN;
      counts.push_back(*values);
    }
  } catch (const UlvoError&) {
    return Placement::NOT_PLAIN;
  }
  std::vector<std::uint64_t> digits(counts.size());
  std::uint64_t rest = index;
  for (std::size_t i = counts.size(); i-- > 0;) {
    if (counts[i] == 0) return Placement::PAST_END;
    digits[i] = rest % counts[i];
    rest /= counts[i];
  }
  if (rest != 0) return Placement::PAST_END;
  std::size_t i = 0;
  for (Range& range : model.ranges) {
    double value = evaluator.evaluate(range.from);
    const double increment = evaluator.evaluate(range.step);
    for (std::uint64_t step = 0; step < digits[i]; ++step) value += increment;
    model.set_range_value(range, value);
    ++i;
  }
  return Placement::PLACED;
}

}  // namespace ulvo
