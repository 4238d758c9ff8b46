// Adaptive Gauss-Kronrod quadrature in long double, for the tests that
// check the accurate mode's fixed rules against an independent integral,
// and with it the uniform solenoid's helix integral.
#pragma once

#include <cmath>
#include <functional>

#include "model/constants.h"

namespace ulvo::test_support {

using Function = std::function<long double(long double)>;

// Gauss-Kronrod 7-15 (Kronrod, 1965; nodes and weights as in QUADPACK's
// qk15), halving each interval until the two estimates agree.
inline long double kronrod15(const Function& f, long double lo, long double hi, long double& error) {
  static const long double xgk[8] = {
      0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
      0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
      0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
      0.207784955007898467600689403773245L, 0.000000000000000000000000000000000L};
  static const long double wgk[8] = {
      0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
      0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
      0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
      0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L};
  static const long double wg[4] = {
      0.129484966168869693270611432679082L, 0.279705391489276667901467771423780L,
      0.381830050505118944950369775488975L, 0.417959183673469387755102040816327L};
  long double centre = (lo + hi) / 2, half = (hi - lo) / 2;
  long double fc = f(centre);
  long double kronrod = fc * wgk[7], gauss = fc * wg[3];
  for (int j = 0; j < 7; ++j) {
    long double fsum = f(centre - half * xgk[j]) + f(centre + half * xgk[j]);
    kronrod += wgk[j] * fsum;
    if (j % 2 == 1) gauss += wg[j / 2] * fsum;
  }
  error = std::fabs((kronrod - gauss) * half);
  return kronrod * half;
}

inline long double adaptive(const Function& f, long double lo, long double hi, long double tolerance,
                     int depth = 0) {
  long double error;
  long double value = kronrod15(f, lo, hi, error);
  // |K15 - G7| overstates the error of K15 by orders of magnitude, so the
  // halves keep the whole tolerance.
  if (error <= tolerance || depth == 30) return value;
  long double mid = (lo + hi) / 2;
  return adaptive(f, lo, mid, tolerance, depth + 1) + adaptive(f, mid, hi, tolerance, depth + 1);
}

// About the integral of |f| over a piece: what its tolerance is relative to
// (the integral of f itself may nearly cancel).
inline long double magnitude(const Function& f, long double lo, long double hi) {
  long double error;
  return kronrod15([&](long double x) { return std::fabs(f(x)); }, lo, hi, error);
}

// The self inductance of a helix of radius a, pitch p, N turns and wire
// radius rho (coil/exact/helix_self.h: Neumann's integral in the angle psi
// between two points, after Dengler, 2012), adaptively, in long double,
// broken at every pi so the peaks at 2 pi m lie on interval ends; every
// piece to 1e-14 of the integral of |f| over it.
inline double adaptive_helix(double a, double pitch, double turns, double rho) {
  const long double pi = 3.141592653589793238462643383279502884L;
  long double c = pitch / (2 * pi), total = 2 * pi * turns;
  long double scale = std::sqrt(a * a + c * c);
  long double delta = rho / (2 * scale);
  Function f = [&](long double psi) {
    long double half_sine = std::sin(psi / 2);
    return (total - psi) * (a * a * std::cos(psi) + c * c) /
           std::sqrt(4 * a * a * half_sine * half_sine + c * c * psi * psi);
  };
  long double integral = 0, lo = delta;
  for (int m = 1; lo < total; ++m) {
    long double hi = std::fmin(m * pi, total);
    if (hi <= lo) continue;
    integral += adaptive(f, lo, hi, 1e-14L * magnitude(f, lo, hi));
    lo = hi;
  }
  return static_cast<double>(kMu0Exact / (4 * pi) * (2 * integral + total * scale / 2));
}

}  // namespace ulvo::test_support
