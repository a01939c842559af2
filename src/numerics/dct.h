#pragma once
// Cosine transforms of the columns of a square 1-based grid, for the
// two-dimensional density estimate. With p, k counted from 0 and one column
// x(p) = grid(p + 1, c):
//   DCT1D:  X(k) = s(k)·Σ x(p)·cos(π·k·(2p + 1)/(2n)),  s(0) = 1, s(k) = 2
//   IDCT1D: x(p) = (1/n)·[X(0) + Σ_{k≥1} X(k)·cos(π·k·(2p + 1)/(2n))]
// so IDCT1D undoes DCT1D. Columns never mix; transpose to act on rows.
// The grid must be square with n a power of two; any other grid is left as it
// is (a 1 × 1 grid is its own transform).

#include "platform/grid.h"

namespace KernelDensityEstimation {

void DCT1D(Grid<double>& grid);
void IDCT1D(Grid<double>& grid);

// Transposes a square grid in place (row 0 and column 0 untouched). A grid
// that is not square is left as it is.
void TransposeArray(Grid<double>& grid);

}  // namespace KernelDensityEstimation
