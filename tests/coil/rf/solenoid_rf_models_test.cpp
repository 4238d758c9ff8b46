// Medhurst's resistance factor of a uniform solenoid at radio frequency,
// the table the default model of ACRESISTANCE reads.
#include <gtest/gtest.h>

#include <cmath>

#include "coil/rf/medhurst.h"
#include "coil/rf/medhurst_table.h"

namespace ulvo {
namespace {

// The columns' d/p (headed p/d = 1, 1.111, ... 10, infinity in print) and
// the rows' l/D.
constexpr double kWireOverPitch[] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0};
constexpr double kLengthOverDiameter[] = {0, 0.2, 0.4, 0.6, 0.8, 1, 2, 4, 6, 8, 10};
// A few cells as the table prints them (p/d, l/D, factor), typed again from
// the published table rather than read from the code's.
struct Cell {
  double length_over_diameter, wire_over_pitch, factor;
};
constexpr Cell kPublishedCells[] = {
    {0, 1.0, 5.31}, {0.6, 1.0, 5.80}, {1, 0.5, 1.67},  {2, 0.8, 2.74},
    {4, 0.7, 2.27}, {8, 0.2, 1.165}, {10, 0.5, 1.83}, {10, 0.1, 1.04},
};

TEST(Medhurst, GridPointsGiveTheTable) {
  for (const Cell& cell : kPublishedCells)
    EXPECT_EQ(medhurst_factor(cell.length_over_diameter, cell.wire_over_pitch), cell.factor);
  // Every grid point but l/D = 10, p/d = 1.429, whose value is in doubt.
  for (int row = 0; row < 11; ++row) {
    for (int column = 0; column < 11; ++column) {
      if (row == 10 && column == 3) continue;
      EXPECT_EQ(medhurst_factor(kLengthOverDiameter[row], kWireOverPitch[column]),
                kMedhurstFactor[row][column])
          << "l/D " << kLengthOverDiameter[row] << " column " << column;
    }
  }
  // The endless solenoid is the limit of ever longer ones.
  EXPECT_NEAR(medhurst_factor(1e12, 1.0), 3.41, 1e-11);
  EXPECT_EQ(medhurst_factor(INFINITY, 0.5), 1.93);
}

TEST(Medhurst, BilinearBetweenNodes) {
  // Middle of the first cell: the mean of its corners.
  EXPECT_NEAR(medhurst_factor(0.1, 0.95), (5.31 + 3.73 + 5.45 + 3.84) / 4, 1e-14);
  // A quarter of the way along d/p from 0.5 to 0.4 at l/D = 3 (halfway
  // between the rows of 2 and 4).
  double at2 = 1.74 + 0.25 * (1.50 - 1.74), at4 = 1.78 + 0.25 * (1.54 - 1.78);
  EXPECT_NEAR(medhurst_factor(3, 0.475), (at2 + at4) / 2, 1e-14);
  // Beyond l/D = 10 the table is linear in D/l: l/D = 20 is halfway to the
  // endless solenoid, l/D = 40 three quarters.
  EXPECT_NEAR(medhurst_factor(20, 0.5), (1.83 + 1.93) / 2, 1e-14);
  EXPECT_NEAR(medhurst_factor(40, 0.2), 1.17 + 0.75 * (1.19 - 1.17), 1e-14);
}

}  // namespace
}  // namespace ulvo
