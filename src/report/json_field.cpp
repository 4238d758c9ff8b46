/*
 * Writes the grid's axes and the two field matrices straight to the stream, in a fixed member
 * order. write_matrix begins with a comma, so it must follow another member.
 */
#include "report/json_field.h"

#include "report/json_text.h"

namespace ulvo {

namespace {

// One row of the matrix (one radius) a line.
void write_matrix(std::FILE* out, const char* name, std::span<const double> cells,
                  std::size_t columns) {
  std::fprintf(out, ",\n \"%s\": [", name);
  // With 6 cells and 3 columns, rows start at 0 and 3. The cell count must be a multiple of
  // columns; no cells give [].
  for (std::size_t first = 0; first < cells.size(); first += columns) {
    std::fputs(first == 0 ? "\n  " : ",\n  ", out);
    write_json_numbers(out, cells.subspan(first, columns));
  }
  std::fputc(']', out);
}

}  // namespace

void write_json_field(std::FILE* out, const JsonFieldGrid& grid) {
  std::fputs("{\"note\": ", out);
  write_json_string(out, grid.note);
  std::fputs(",\n \"r\": ", out);
  write_json_numbers(out, grid.r);
  std::fputs(",\n \"z\": ", out);
  write_json_numbers(out, grid.z);
  write_matrix(out, "Br", grid.b_r, grid.z.size());
  write_matrix(out, "Bz", grid.b_z, grid.z.size());
  std::fputs("}\n", out);
}

}  // namespace ulvo
