// Length units: the exact factors of the language and the suffixes a length
// may carry, in the order they are tested.
#pragma once

namespace ulvo {

// Metres per inch and per foot, as the language has always defined them
// (not the international 0.0254 and 0.3048).
constexpr double kInchToMetre = 0.0254000508001016;
constexpr double kFootToMetre = 0.3048006096012192;
constexpr double kMillimetreToMetre = 0.001;

constexpr const char* kMetreLabel = "m";
constexpr const char* kInchLabel = "\"";
constexpr const char* kMillimetreLabel = "mm";
constexpr const char* kFootLabel = "'";
constexpr const char* kGaugeLabel = "awg";

}  // namespace ulvo
