#include "coil/rf/medhurst.h"

#include "coil/rf/medhurst_table.h"

namespace ulvo {

namespace {

// a + w (b - a): exactly a at w = 0, so grid points give table values.
double lerp(double a, double b, double w) { return a + w * (b - a); }

struct Bracket {
  int index;      // the node at or before the value
  double weight;  // towards the next node, in [0, 1); 0 on a node
};

// The column bracket of d/p, whose nodes fall from 1 to 0. Values outside
// [0, 1] are taken at the nearer end.
Bracket column_bracket(double wire_over_pitch) {
  const double* nodes = kMedhurstWireOverPitch;
  const int last = kMedhurstColumns - 1;
  int k = 0;
  while (k < last && wire_over_pitch <= nodes[k + 1]) ++k;
  if (k == last || !(wire_over_pitch < nodes[k])) return {k, 0.0};
  return {k, (nodes[k] - wire_over_pitch) / (nodes[k] - nodes[k + 1])};
}

// The row bracket of l/D: rising nodes up to 10, then D/l from 0.1 down to
// 0 between the last tabulated length and the endless solenoid.
Bracket row_bracket(double length_over_diameter) {
  const double* nodes = kMedhurstLengthOverDiameter;
  const int last = kMedhurstRows - 2;  // the row of l/D = 10
  if (length_over_diameter >= nodes[last]) {
    double diameter_over_length = 1.0 / length_over_diameter;
    double at_last = 1.0 / nodes[last];
    return {last, (at_last - diameter_over_length) / at_last};
  }
  int k = 0;
  while (k < last - 1 && length_over_diameter >= nodes[k + 1]) ++k;
  return {k, (length_over_diameter - nodes[k]) / (nodes[k + 1] - nodes[k])};
}

double along_row(int row, const Bracket& column) {
  const double* values = kMedhurstFactor[row];
  if (column.weight == 0.0) return values[column.index];
  return lerp(values[column.index], values[column.index + 1], column.weight);
}

}  // namespace

double medhurst_factor(double length_over_diameter, double wire_over_pitch) {
  Bracket row = row_bracket(length_over_diameter);
  Bracket column = column_bracket(wire_over_pitch);
  double lower = along_row(row.index, column);
  if (row.weight == 0.0) return lower;
  return lerp(lower, along_row(row.index + 1, column), row.weight);
}

}  // namespace ulvo
