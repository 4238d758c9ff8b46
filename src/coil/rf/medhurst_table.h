// The table behind medhurst_factor, kept apart from the interpolation.
#pragma once

namespace ulvo {

constexpr int kMedhurstRows = 12;     // l/D 0 ... 10, then the endless solenoid
constexpr int kMedhurstColumns = 11;  // d/p 1, 0.9, ... 0.1, 0

// l/D of the first eleven rows; the last row is l/D = infinity.
extern const double kMedhurstLengthOverDiameter[kMedhurstRows - 1];
// d/p of the columns, falling from close winding to wide spacing.
extern const double kMedhurstWireOverPitch[kMedhurstColumns];
extern const double kMedhurstFactor[kMedhurstRows][kMedhurstColumns];

}  // namespace ulvo
