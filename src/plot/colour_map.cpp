/*
 * Takes a fraction to a table entry, an entry to 8-bit channels, and those to hex text.
 */
#include "plot/colour_map.h"

#include <cmath>
#include <cstdio>

namespace ulvo {

Rgb colour_of_entry(int index) {
  if (index < 0) index = 0;
  if (index >= kColourMapSize) index = kColourMapSize - 1;
  const double* entry = kViridis[index];
  return {int(std::lround(entry[0] * 255.0)), int(std::lround(entry[1] * 255.0)),
          int(std::lround(entry[2] * 255.0))};
}

int colour_entry(double t) {
  // The negated test also catches NaN, which must not reach lround.
  if (!(t > 0.0)) return 0;
  if (t >= 1.0) return kColourMapSize - 1;
  return int(std::lround(t * (kColourMapSize - 1)));
}

void hex_colour(const Rgb& colour, char (&text)[kHexColourCapacity]) {
  // The masks hold each channel to two digits, so the text fits.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red & 0xFF, colour.green & 0xFF,
                colour.blue & 0xFF);
}

}  // namespace ulvo
