// The numbers every part of ulvo agrees on, written once.
#pragma once

namespace ulvo {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kFourPi = 4.0 * kPi;

// The magnetic constant in henries per metre, to the digits the coil
// quantities and the field plot have always used: their printed values
// depend on these exact digits.
constexpr double kMu0 = 1.25663706e-06;

// The magnetic constant to the digits of the 2018 CODATA recommended value
// (1.25663706212e-6 H/m), for calculations that aim at more than the
// kernel tables' accuracy.
constexpr double kMu0Exact = 1.25663706212e-6;

// Each winding is cut into this many equal steps, each replaced by one
// circular filament at the middle of its step.
constexpr int FILAMENTS = 300;

// A sum over every pair of filaments of two windings is divided by this.
constexpr double kFilamentsSquared = 90000.0;
static_assert(kFilamentsSquared == double(FILAMENTS) * FILAMENTS);

// The electric constant in farads per metre (2018 CODATA recommended
// value) and the speed of light in metres per second (exact by the
// definition of the metre), for the radio-frequency quantities.
constexpr double kEpsilon0 = 8.8541878128e-12;
constexpr double kSpeedOfLight = 299792458.0;

}  // namespace ulvo
