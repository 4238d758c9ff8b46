// How many combinations a sweep will visit, worked out before it starts, for
// the progress line of a long run. Only ranges whose bounds are plain numbers
// (no other range, no coil, no S) can be counted ahead; a sweep with any
// other range is counted as it goes.
#pragma once

#include <cstdint>
#include <optional>

#include "expr/evaluator.h"
#include "model/model.h"

namespace ulvo {

// An expression that evaluates the same whatever the run has done so far,
// and without touching S or the coils' sums: no range, no S, no coil.
bool is_plain_number(const Model& model, const ExprNode* expr);

// The product of every range's number of values, by the sweep's own
// arithmetic (repeated addition, the same end tolerance); none when a bound
// is not a plain number, a range would not advance, or the count is too
// large to be worth working out.
// `held`, when given, is a range left out of the count (see
// Sweep::hold_range).
std::optional<std::uint64_t> count_combinations(const Model& model,
                                                Evaluator& evaluator,
                                                const Range* held = nullptr);

// The same number found by walking the ranges' loops as the sweep runs
// them, without checking a coil or computing anything else: for ranges whose
// bounds follow other ranges (or coils), at the cost of a loop step per
// combination. None when a bound reads S, which only the sweep's own
// calculations set; a bound the sweep could not take (not finite, a step
// that does not advance) ends the walk with the sweep's error.
std::optional<std::uint64_t> walk_combinations(Model& model, Evaluator& evaluator,
                                               const Range* held = nullptr);

// The number of values of one range, by the same arithmetic; none as for
// count_combinations.
std::optional<std::uint64_t> count_range_values(const Model& model, Evaluator& evaluator,
                                                const Range& range);

// Sets every range to its value at the combination of that index (0 for the
// first in sweep order), the same values the sweep's loops reach by repeated
// addition; NOT_PLAIN (nothing changed) when a bound is not a plain number,
// PAST_END when the sweep has fewer combinations.
enum class Placement { PLACED, PAST_END, NOT_PLAIN };
Placement place_at_combination(Model& model, Evaluator& evaluator, std::uint64_t index);

}  // namespace ulvo
