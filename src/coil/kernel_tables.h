// The tabulated factor F(q) of the mutual inductance of two coaxial circles,
// read by loop_mutual. F is the mutual inductance in microhenries divided by
// sqrt(a*b) in centimetres, rounded to four to six significant digits; these
// values define the calculator's results, F itself is never computed.
#pragma once

#include <cstddef>

namespace ulvo {

inline constexpr std::size_t kNearTableRows = 51;
inline constexpr std::size_t kMidTableRows = 81;
inline constexpr std::size_t kFarTableRows = 31;

// Row i holds F at log10 q = -6.0 + 0.1*i: q from 1e-6 to 1e-1, loops that
// nearly coincide.
extern const double near_table[kNearTableRows];

// Row i holds F at q = 0.10 + 0.01*i: q from 0.10 to 0.90.
extern const double mid_table[kMidTableRows];

// Row i holds log10 F (not F) at log10 p = -4.0 + 0.1*i, where p = 1 - q:
// p from 1e-4 to 1e-1, loops far apart or of very unequal radii.
extern const double far_table[kFarTableRows];

}  // namespace ulvo
