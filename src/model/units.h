// Length units: the exact factors of the language and the labels of the
// suffixes a length may carry. Which suffix is tried first is up to the
// length reader (parse_length, lang/parser.cpp).
#pragma once

namespace ulvo {

// Metres per inch and per foot of the US survey units, in which a metre is
// exactly 39.37 inches: 100/3937 and 1200/3937 m, each rounded once to a
// double (not the international 0.0254 and 0.3048).
constexpr double kInchToMetre = 0.0254000508001016;
constexpr double kFootToMetre = 0.3048006096012192;
constexpr double kMillimetreToMetre = 0.001;

constexpr const char* kMetreLabel = "m";
constexpr const char* kInchLabel = "\"";
constexpr const char* kMillimetreLabel = "mm";
constexpr const char* kFootLabel = "'";
constexpr const char* kGaugeLabel = "awg";

}  // namespace ulvo
