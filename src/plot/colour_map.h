// The colour scale of the field map: viridis, from dark (0) to bright (1).
#pragma once

namespace ulvo {

constexpr int kColourMapSize = 256;
extern const double kViridis[kColourMapSize][3];  // colour_map_table.cpp

struct Rgb {
  int red, green, blue;  // 0 to 255
};

// The colour of table entry `index` (clamped to the table).
Rgb colour_of_entry(int index);
// The table entry nearest to t from 0 to 1 (clamped; NaN is 0).
int colour_entry(double t);

constexpr int kHexColourCapacity = 8;
// "#rrggbb".
void hex_colour(const Rgb& colour, char (&text)[kHexColourCapacity]);

}  // namespace ulvo
