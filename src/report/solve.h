// SOLVE: within each combination of the other ranges, the value of one
// range at which an expression reaches zero (the difference of the
// statement's two sides). The range's own values are a grid: the first pair
// of neighbouring values between which the difference changes sign (or the
// first value where it is zero) brackets the crossing, and Brent's method
// finds it within the bracket.
#pragma once

#include <functional>

#include "model/model.h"

namespace ulvo {

// How close the crossing is found: a part in 1e12 of its value.
constexpr double kSolveRelativeTolerance = 1e-12;

// Brent's bracketing root finder (R. P. Brent, "Algorithms for Minimization
// without Derivatives", 1973, chapter 4, procedure zero): a root of f
// between a and b, where f(a) = fa and f(b) = fb have opposite signs, to
// within kSolveRelativeTolerance of its value. Bisection, the secant and
// inverse quadratic interpolation, always keeping the root bracketed. A NaN
// value of f ends the search at the best point found so far.
double brent_root(const std::function<double(double)>& f, double a, double b,
                  double fa, double fb);

// Whether the expression's value can change with the range: it names the
// range, or reaches it through definitions, the parameters of the coils it
// names or the bounds of other ranges.
bool reaches_range(const ExprNode* list, const Range* range);
// Whether any of the coil's parameters does.
bool coil_reaches_range(const Coil& coil, const Range* range);

}  // namespace ulvo
