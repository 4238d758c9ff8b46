// Constants of the coil quantities.
#pragma once

#include "model/constants.h"

namespace ulvo {

// Copper resistivity, linear in the temperature in degrees Celsius:
// (T / 25 * 0.17 + 1.58) * 1e-8 ohm metres.
constexpr double kDefaultAmbient = 25.0;
constexpr double kResistivityReferenceTemperature = 25.0;
constexpr double kResistivitySlope = 0.17;
constexpr double kResistivityOffset = 1.58;
constexpr double kResistivityScale = 1e-08;

// Absolute zero in degrees Celsius.
constexpr double kAbsoluteZero = -273.15;

}  // namespace ulvo
