// The field of a field run as one JSON document:
//   {"note": "...", "r": [...], "z": [...], "Br": [[...], ...], "Bz": [[...], ...]}
// r and z in metres, Br and Bz in tesla per ampere; Br[i][j] and Bz[i][j]
// are the field at (r[i], z[j]). Non-finite values are null.
#pragma once

#include <cstdio>
#include <span>

namespace ulvo {

struct JsonFieldGrid {
  const char* note;                 // how the grid was computed
  std::span<const double> r;        // metres
  std::span<const double> z;        // metres
  std::span<const double> b_r;      // r.size() * z.size(), r index major
  std::span<const double> b_z;
};

void write_json_field(std::FILE* out, const JsonFieldGrid& grid);

}  // namespace ulvo
