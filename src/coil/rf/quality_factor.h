// The quality factor of an inductor, its reactance over its resistance.
#pragma once

namespace ulvo {

// 2 pi f L / R for f in hertz, L in henries, R in ohms, at every finite f
// where the quotient itself is finite.
double quality_factor(double frequency, double inductance, double resistance);

}  // namespace ulvo
