#include "report/solve.h"

#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace ulvo {

namespace {

// Far more than the tolerance ever needs (bisection alone halves a bracket
// of doubles to nothing in about 2100 steps, Brent's steps are never slower
// than bisection by more than a small factor); only a pathological f gets
// here, and then the best point so far is the answer.
constexpr int kMaxRootSteps = 5000;

}  // namespace

double brent_root(const std::function<double(double)>& f, double a, double b,
                  double fa, double fb) {
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  double c = a;
  double fc = fa;
  double d = b - a;
  double e = d;
  for (int steps = 0; steps < kMaxRootSteps; ++steps) {
    // b is the best point so far, c the other end of the bracket, a the
    // previous b.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol = 2.0 * kEpsilon * std::fabs(b) +
                       0.5 * kSolveRelativeTolerance * std::fabs(b) +
                       std::numeric_limits<double>::min();
    const double m = 0.5 * (c - b);
    if (std::fabs(m) <= tol || fb == 0.0) return b;
    if (std::fabs(e) < tol || std::fabs(fa) <= std::fabs(fb)) {
      d = m;
      e = m;
    } else {
      const double s = fb / fa;
      double p;
      double q;
      if (a == c) {
        // Secant step.
        p = 2.0 * m * s;
        q = 1.0 - s;
      } else {
        // Inverse quadratic interpolation.
        const double qa = fa / fc;
        const double r = fb / fc;
        p = s * (2.0 * m * qa * (qa - r) - (b - a) * (r - 1.0));
        q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0)
        q = -q;
      else
        p = -p;
      if (2.0 * p < 3.0 * m * q - std::fabs(tol * q) && p < std::fabs(0.5 * e * q)) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = m;
      }
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol ? d : (m > 0.0 ? tol : -tol);
    fb = f(b);
    if (std::isnan(fb)) return a;
    if ((fb > 0.0) == (fc > 0.0)) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
  }
  return b;
}

namespace {

// The lists of a coil's parameters (absent ones are skipped).
std::vector<const ExprNode*> coil_parameters(const Coil& coil) {
  return {coil.radius1, coil.radius2, coil.height1, coil.height2,
          coil.conductor, coil.turns, coil.current, coil.start};
}

// Walks from the given lists through definitions, coils' parameters and
// ranges' bounds, with its own stack, so that its depth does not depend on
// the input, visiting each record once.
bool lists_reach_range(std::vector<const ExprNode*> pending, const Range* range) {
  std::unordered_set<const void*> seen;
  auto follow = [&](const void* record, const std::vector<const ExprNode*>& lists) {
    if (!seen.insert(record).second) return;
    pending.insert(pending.end(), lists.begin(), lists.end());
  };
  while (!pending.empty()) {
    const ExprNode* node = pending.back();
    pending.pop_back();
    for (; node != nullptr; node = node->next) {
      if (node->kind == NODE_RANGE) {
        const Range* other = node->payload.range;
        if (other == range) return true;
        follow(other, {other->from, other->to, other->step});
      } else if (node->kind == NODE_SYMBOL) {
        follow(node->payload.symbol, {node->payload.symbol->expr});
      } else if (node->kind == NODE_COIL) {
        follow(node->payload.coil, coil_parameters(*node->payload.coil));
      }
    }
  }
  return false;
}

}  // namespace

bool reaches_range(const ExprNode* list, const Range* range) {
  return lists_reach_range({list}, range);
}

bool coil_reaches_range(const Coil& coil, const Range* range) {
  return lists_reach_range(coil_parameters(coil), range);
}

}  // namespace ulvo
