// R. G. Medhurst, "H.F. Resistance and Self-Capacitance of Single-Layer
// Solenoids", Wireless Engineer, February 1947, pp. 35-43 and March 1947,
// pp. 80-92: the ratio of a solenoid's high-frequency resistance to that of
// the same length of straight isolated wire, measured on coils wound with
// copper wire, as the table is carried by calculators in use today. The
// columns are headed in the paper by the spacing ratio p/d = 1, 1.111, 1.25,
// 1.429, 1.667, 2, 2.5, 3.333, 5, 10, infinity, i.e. d/p = 1, 0.9, ... 0.
// The cell at l/D = 10, d/p = 0.7 (2.27) breaks the trend of its row and
// column (2.37 would follow both; some calculators carry that); it is kept
// as published.
#include "coil/rf/medhurst_table.h"

namespace ulvo {

const double kMedhurstLengthOverDiameter[kMedhurstRows - 1] = {
    0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 2.0, 4.0, 6.0, 8.0, 10.0};

const double kMedhurstWireOverPitch[kMedhurstColumns] = {
    1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0};

const double kMedhurstFactor[kMedhurstRows][kMedhurstColumns] = {
    {5.31, 3.73, 2.74, 2.12, 1.74, 1.44, 1.20, 1.16, 1.07, 1.02, 1.00},    // 0
    {5.45, 3.84, 2.83, 2.20, 1.77, 1.48, 1.29, 1.19, 1.08, 1.02, 1.00},    // 0.2
    {5.65, 3.99, 2.97, 2.28, 1.83, 1.54, 1.33, 1.21, 1.08, 1.03, 1.00},    // 0.4
    {5.80, 4.11, 3.10, 2.38, 1.89, 1.60, 1.38, 1.22, 1.10, 1.03, 1.00},    // 0.6
    {5.80, 4.17, 3.20, 2.44, 1.92, 1.64, 1.42, 1.23, 1.10, 1.03, 1.00},    // 0.8
    {5.55, 4.10, 3.17, 2.47, 1.94, 1.67, 1.45, 1.24, 1.10, 1.03, 1.00},    // 1
    {4.10, 3.36, 2.74, 2.32, 1.98, 1.74, 1.50, 1.28, 1.13, 1.04, 1.00},    // 2
    {3.54, 3.05, 2.60, 2.27, 2.01, 1.78, 1.54, 1.32, 1.15, 1.04, 1.00},    // 4
    {3.31, 2.92, 2.60, 2.29, 2.03, 1.80, 1.56, 1.34, 1.16, 1.04, 1.00},    // 6
    {3.20, 2.90, 2.62, 2.34, 2.08, 1.81, 1.57, 1.34, 1.165, 1.04, 1.00},   // 8
    {3.23, 2.93, 2.65, 2.27, 2.10, 1.83, 1.58, 1.35, 1.17, 1.04, 1.00},    // 10
    {3.41, 3.11, 2.815, 2.51, 2.22, 1.93, 1.65, 1.395, 1.19, 1.05, 1.00},  // infinity
};

}  // namespace ulvo
