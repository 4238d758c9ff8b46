// Modified Bessel functions of order 0 and 1, exponentially scaled so that
// they neither overflow nor underflow for any positive argument:
//   i0e(x) = e^-x I0(x), i1e(x) = e^-x I1(x),
//   k0e(x) = e^x K0(x),  k1e(x) = e^x K1(x).
// Ratios such as I1 K1 / (I0 K0) come out right from the scaled values,
// the scale factors cancelling. x must be > 0 (i0e and i1e also take 0);
// accurate to a few units of 1e-15 relative.
#pragma once

namespace ulvo {

double i0e(double x);
double i1e(double x);
double k0e(double x);
double k1e(double x);

}  // namespace ulvo
