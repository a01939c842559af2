/*
 * Checks the in-place column transforms DCT1D and IDCT1D and the in-place TransposeArray on grids
 * whose data starts at index 1, with row 0 and column 0 as a border. Helpers build the inputs, and
 * expectations come from hand-worked values, direct cosine sums or a copy taken before the call.
 * The last test covers shapes that must come back unchanged.
 */
#include "numerics/dct.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using KernelDensityEstimation::DCT1D;
using KernelDensityEstimation::IDCT1D;
using KernelDensityEstimation::TransposeArray;

namespace dct_test {

constexpr double kPi = 3.141592653589793;

// A column grid: column c holds columns[c − 1] from row 1.
Grid<double> ColumnGrid(const std::vector<std::vector<double>>& columns) {
  // The side is the number of columns, so each inner vector needs at least that many entries; the
  // indexing below is unchecked.
  const Integer n = static_cast<Integer>(columns.size());
  Grid<double> grid(n, n, 0.0);
  for (Integer c = 1; c <= n; ++c) {
    for (Integer r = 1; r <= n; ++r) grid(r, c) = columns[c - 1][r - 1];
  }
  return grid;
}

// The values are not symmetric in r and c, so a transpose that leaves cells in place shows up.
Grid<double> Pattern(Integer n) {
  Grid<double> grid(n, n, 0.0);
  for (Integer r = 1; r <= n; ++r) {
    for (Integer c = 1; c <= n; ++c) grid(r, c) = std::sin(0.7 * r + 1.3 * c * c) + 0.1 * r - 0.05 * c;
  }
  return grid;
}

TEST(DCT1D, SmallColumnsByHand) {
  // n = 4: a constant column, an impulse, a ramp; n = 2: (a, b).
  Grid<double> grid = ColumnGrid({{5, 5, 5, 5}, {1, 0, 0, 0}, {1, 2, 3, 4}, {0, 0, 0, 0}});
  DCT1D(grid);
  // Coefficient k sits in row k + 1. Row 1 is the plain sum and later rows are twice the cosine
  // sum: the impulse gives 2 cos(πk/8), which is 1.847759 for k = 1.
  const std::vector<std::vector<double>> expected{
      {20, 0, 0, 0}, {1, 1.847759, 1.414214, 0.765367}, {10, -6.308644, 0, -0.448342}, {0, 0, 0, 0}};
  for (Integer c = 1; c <= 4; ++c) {
    for (Integer r = 1; r <= 4; ++r) EXPECT_NEAR(grid(r, c), expected[c - 1][r - 1], 1e-6) << r << ", " << c;
  }
  Grid<double> two = ColumnGrid({{3, 1}, {-2, 0.5}});
  DCT1D(two);
  // A pair (a, b) becomes a + b and 2 cos(π/4)(a − b) = √2 (a − b).
  EXPECT_NEAR(two(1, 1), 4, 1e-14);
  EXPECT_NEAR(two(2, 1), std::sqrt(2.0) * 2, 1e-14);
  EXPECT_NEAR(two(1, 2), -1.5, 1e-14);
  EXPECT_NEAR(two(2, 2), std::sqrt(2.0) * -2.5, 1e-14);
}

// Both transforms against their defining O(n²) sums on every column of a
// 16 × 16 grid, and the inverse undoing the forward transform.
TEST(DCT1D, MatchesTheDefiningSumsAndInverts) {
  const Integer n = 16;
  const Grid<double> input = Pattern(n);
  Grid<double> forward = input;
  DCT1D(forward);
  for (Integer c = 1; c <= n; ++c) {
    for (Integer k = 0; k < n; ++k) {
      double sum = 0;
      for (Integer p = 0; p < n; ++p) sum += input(p + 1, c) * std::cos(kPi * k * (2 * p + 1) / (2.0 * n));
      EXPECT_NEAR(forward(k + 1, c), (k == 0 ? 1 : 2) * sum, 1e-12) << "k " << k << ", column " << c;
    }
  }

  Grid<double> inverse = input;  // read as coefficients
  IDCT1D(inverse);
  for (Integer c = 1; c <= n; ++c) {
    for (Integer p = 0; p < n; ++p) {
      // Row 1 enters once without a factor, as the forward transform already doubles the other
      // rows; dividing by n then restores the input, as 20 / 4 = 5 for the constant column above.
      double sum = input(1, c);
      for (Integer k = 1; k < n; ++k) sum += input(k + 1, c) * std::cos(kPi * k * (2 * p + 1) / (2.0 * n));
      EXPECT_NEAR(inverse(p + 1, c), sum / n, 1e-13) << "p " << p << ", column " << c;
    }
  }

  IDCT1D(forward);
  for (Integer c = 1; c <= n; ++c) {
    for (Integer r = 1; r <= n; ++r) EXPECT_NEAR(forward(r, c), input(r, c), 1e-13) << r << ", " << c;
  }
}

TEST(TransposeArray, SwapsAcrossTheDiagonalOnly) {
  Grid<double> grid = Pattern(8);
  // The mirror cells (3, 0) and (0, 5) hold 0, so swapping the border too would lose these values.
  grid(0, 3) = 42;
  grid(5, 0) = -7;
  const Grid<double> before = grid;
  TransposeArray(grid);
  for (Integer r = 1; r <= 8; ++r) {
    for (Integer c = 1; c <= 8; ++c) EXPECT_EQ(grid(r, c), before(c, r));
  }
  EXPECT_EQ(grid(0, 3), 42);
  EXPECT_EQ(grid(5, 0), -7);
}

TEST(DCT1D, LeavesGridsItCannotTransformAlone) {
  Grid<double> notPower = Pattern(6);
  Grid<double> notSquare(4, 8, 1.0);
  Grid<double> single(1, 1, 3.0);
  for (Grid<double>* grid : {&notPower, &notSquare, &single}) {
    const Grid<double> before = *grid;
    DCT1D(*grid);
    IDCT1D(*grid);
    // A transpose would really change the 6 × 6 grid, so only the non-square one is passed.
    if (grid == &notSquare) TransposeArray(*grid);
    for (Integer r = 0; r <= grid->Rows(); ++r) {
      for (Integer c = 0; c <= grid->Columns(); ++c) EXPECT_EQ((*grid)(r, c), before(r, c));
    }
  }
}

}  // namespace
