/*
 * Checks the steps that turn scattered points into a smoothed density on an n by n grid, and the
 * averaging of levels per cell. KDEHistogram rescales x and y in place and bins them as grid(x
 * cell, y cell), KDETransform replaces that grid by its cosine coefficients, and KDE2D damps these
 * and writes the density as (y cell, x cell), so the indices swap on the way. KDEAverage bins in
 * the same cells but stores a mean level in each. Point arrays and grids count from 1. Expected
 * values come from hand-worked cells, constants computed in R, and the formula summed directly.
 */
#include "numerics/kde2d.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using KernelDensityEstimation::KDE2D;
using KernelDensityEstimation::KDEAverage;
using KernelDensityEstimation::KDEHistogram;
using KernelDensityEstimation::KDETransform;

namespace kde2d_test {

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Element 0 is an unused filler, so point i sits at index i; an empty list gives a vector of size
// 1, which means no points.
std::vector<double> OneBased(const std::vector<double>& values) {
  std::vector<double> a{0.0};
  a.insert(a.end(), values.begin(), values.end());
  return a;
}

double Total(const Grid<double>& grid) {
  double sum = 0;
  for (Integer r = 1; r <= grid.Rows(); ++r) {
    for (Integer c = 1; c <= grid.Columns(); ++c) sum += grid(r, c);
  }
  return sum;
}

// A failed ASSERT here leaves only this helper, which keeps the loop from reading outside a grid
// of the wrong size; the calling test carries on.
void ExpectAll(const Grid<double>& grid, Integer n, double value) {
  ASSERT_EQ(grid.Rows(), n);
  ASSERT_EQ(grid.Columns(), n);
  for (Integer r = 1; r <= n; ++r) {
    for (Integer c = 1; c <= n; ++c) EXPECT_EQ(grid(r, c), value) << r << ", " << c;
  }
}

// Tests copy these two arrays first, because binning overwrites its x and y arguments.
const std::vector<double> kX = OneBased({1.2, 3.4, 2.2, 5.0, 4.1, 2.9, 3.3, 0.5, 4.4, 3.8, 2.0, 3.0});
const std::vector<double> kY = OneBased({10, 14, 11.5, 19, 16, 12, 13.5, 9, 18, 15, 10.5, 17});

TEST(KDEHistogram, RescalesIntoTheMiddleOfTheSquareAndCounts) {
  std::vector<double> x = OneBased({0, 1});
  std::vector<double> y = OneBased({0, 1});
  Grid<double> grid;
  KDEHistogram(x, y, 64, grid);
  // The smallest value goes to 1/6 and the largest to 5/6, which leaves a margin of a sixth of the
  // square on each side.
  EXPECT_NEAR(x[1], 1.0 / 6, 1e-15);
  EXPECT_NEAR(y[2], 5.0 / 6, 1e-15);
  for (Integer cx = 1; cx <= 64; ++cx) {
    for (Integer cy = 1; cy <= 64; ++cy) {
      // A coordinate u falls in the cell given by 64u rounded up: 64/6 = 10.67 gives 11 and 64 *
      // 5/6 = 53.33 gives 54. Each of the two points adds 1/2.
      const bool occupied = (cx == 11 && cy == 11) || (cx == 54 && cy == 54);
      EXPECT_EQ(grid(cx, cy), occupied ? 0.5 : 0.0) << cx << ", " << cy;
    }
  }

  // Rescaling again changes the values only by rounding and keeps the cells.
  std::vector<double> x2 = kX;
  std::vector<double> y2 = kY;
  Grid<double> first;
  KDEHistogram(x2, y2, 64, first);
  // The copy must be taken before the second call, which rescales x2 again.
  const std::vector<double> once = x2;
  Grid<double> second;
  KDEHistogram(x2, y2, 64, second);
  for (std::size_t i = 1; i < once.size(); ++i) EXPECT_NEAR(x2[i], once[i], 1e-15);
  for (Integer cx = 1; cx <= 64; ++cx) {
    for (Integer cy = 1; cy <= 64; ++cy) EXPECT_EQ(second(cx, cy), first(cx, cy));
  }
  // x runs from 0.5 to 5, so 1.2 becomes 1/6 + (0.7/4.5)(2/3) = 0.2704, and times 64 that is 17.3,
  // cell 18. y runs from 9 to 19, so 10 becomes 0.2333, and times 64 that is 14.9, cell 15.
  EXPECT_NEAR(first(18, 15), 1.0 / 12, 1e-15);  // the point (1.2, 10)
}

// No spread on an axis (all equal, or a single point) puts the points in no
// cell; a coordinate that is not a finite number drops only its own point.
TEST(KDEHistogram, PointsWithoutACellAreLeftOut) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
  };
  for (const Case& c : {Case{"AllXEqual", {2, 2, 2}, {1, 5, 3}}, Case{"AllYEqual", {1, 5, 3}, {4, 4, 4}},
                        Case{"SinglePoint", {3}, {7}}, Case{"NoPoints", {}, {}}}) {
    SCOPED_TRACE(c.name);
    std::vector<double> x = OneBased(c.x);
    std::vector<double> y = OneBased(c.y);
    Grid<double> grid;
    KDEHistogram(x, y, 64, grid);
    ExpectAll(grid, 64, 0.0);
    KDETransform(grid);
    Grid<double> density;
    KDE2D(density, 64, 0.001, grid);
    ExpectAll(density, 64, 0.0);
    Grid<double> average;
    // Start again from the raw values, since x and y were handed to KDEHistogram for rescaling.
    x = OneBased(c.x);
    y = OneBased(c.y);
    // All points are counted at level 0.9, yet each cell must show 0.5, the value of a cell that
    // received no counted point. The flags need one more element than there are points because
    // index 0 is unused.
    KDEAverage(OneBased(std::vector<double>(c.x.size(), 0.9)), std::vector<char>(c.x.size() + 1, 1), x, y, 64,
               average);
    ExpectAll(average, 64, 0.5);
  }

  std::vector<double> x = OneBased({0, kNaN, 1, std::numeric_limits<double>::infinity()});
  std::vector<double> y = OneBased({0, 0.5, 1, 0.5});
  Grid<double> grid;
  KDEHistogram(x, y, 64, grid);
  // The divisor is all four points, including the two dropped ones, so each remaining point weighs
  // 1/4 and the grid sums to 0.5. The dropped values do not affect the scale either: 0 and 1 still
  // land in cells 11 and 54.
  EXPECT_EQ(grid(11, 11), 0.25);
  EXPECT_EQ(grid(54, 54), 0.25);
  EXPECT_NEAR(Total(grid), 0.5, 1e-15);
}

TEST(KDEAverage, MeanLevelOfTheCountedPointsPerCell) {
  // Points 1 and 2 share a cell (levels 0.2, 0.6); point 3 is alone in its
  // cell but not counted; point 4 is counted in a cell of its own, lying on
  // the boundary u = 32/64, which belongs to cell 32.
  std::vector<double> x = OneBased({0, 0.001, 1, 0.5});
  std::vector<double> y = OneBased({0, 0.001, 1, 0.5});
  const std::vector<double> levels = OneBased({0.2, 0.6, 1.0, 0.9});
  // Point 3 is not counted but still sets the scale. Without it the largest value would be 0.5,
  // and point 4 would move from cell 32 to cell 54.
  const std::vector<char> counted{0, 1, 1, 0, 1};
  Grid<double> grid;
  KDEAverage(levels, counted, x, y, 64, grid);
  for (Integer cx = 1; cx <= 64; ++cx) {
    for (Integer cy = 1; cy <= 64; ++cy) {
      const double expected = (cx == 11 && cy == 11) ? 0.4 : (cx == 32 && cy == 32) ? 0.9 : 0.5;
      EXPECT_NEAR(grid(cx, cy), expected, 1e-15) << cx << ", " << cy;
    }
  }
}

struct ObservationRecord {
  double Level = 0;
};
// Has the members that the data set form of KDEAverage works with. Present is indexed (variable,
// observation), and Observation starts with a filler so that observations count from 1. A negative
// number turns into a huge index in the cast and so yields 0.0.
struct DataSet {
  Grid<char> Present;
  std::vector<ObservationRecord> Observation{{}};
  double ObservationLevel(Integer i) const {
    return static_cast<std::size_t>(i) < Observation.size() ? Observation[static_cast<std::size_t>(i)].Level : 0.0;
  }
};

TEST(KDEAverage, ReadsTheLevelsOfTheExtractedObservations) {
  DataSet data;
  data.Present.Resize(1, 4, 1);
  data.Present(1, 2) = 0;
  data.Observation = {{}, {0.2}, {1.0}, {0.6}, {0.9}};
  // Point i takes its level from observation map[i]: points 1 and 2 read observations 3 and 1,
  // with mean (0.6 + 0.2)/2 = 0.4. Point 3 reads observation 2, marked absent above, so its level
  // 1.0 must not show.
  const std::vector<Integer> map = {0, 3, 1, 2, 4};  // points 1 and 2 share a cell; point 3 has no value
  std::vector<double> x = OneBased({0, 0.001, 1, 0.5});
  std::vector<double> y = OneBased({0, 0.001, 1, 0.5});
  Grid<double> grid;
  KDEAverage(data, map, 1, x, y, 64, grid);
  EXPECT_NEAR(grid(11, 11), 0.4, 1e-15);
  EXPECT_EQ(grid(54, 54), 0.5);
  EXPECT_EQ(grid(32, 32), 0.9);
}

// The whole chain against the explicit cosine-transform formula, computed in
// R for twelve points with n = 64 and t = 0.001: entries (y cell, x cell).
TEST(KDE2D, MatchesTheExplicitCosineFormula) {
  std::vector<double> x = kX;
  std::vector<double> y = kY;
  Grid<double> coefficients;
  KDEHistogram(x, y, 64, coefficients);
  KDETransform(coefficients);
  const Grid<double> kept = coefficients;
  Grid<double> density;
  KDE2D(density, 64, 0.001, coefficients);
  struct Cell {
    Integer row, column;
    double value;
  };
  for (const Cell& c : {Cell{15, 18, 0.00324190116438566}, Cell{32, 39, 0.00504786524116003},
                        Cell{22, 27, 0.00352486540283239}, Cell{31, 38, 0.00540934015850965},
                        Cell{24, 34, 0.00324876663421471}, Cell{37, 42, 0.00344328370117334},
                        Cell{20, 22, 0.000778008402853047}, Cell{45, 35, 0.00323802120884537},
                        Cell{54, 54, 0.00324368487178493}, Cell{40, 45, 0.00322570982986488}}) {
    EXPECT_NEAR(density(c.row, c.column), c.value, 1e-14) << c.row << ", " << c.column;
  }
  // Smoothing keeps the total: the coefficient of frequency (0, 0) is not damped, and the other
  // cosines sum to zero over the grid.
  EXPECT_NEAR(Total(density), 1.0, 1e-13);

  // The coefficients are only read: a second smoothing gives the same grid.
  Grid<double> again;
  KDE2D(again, 64, 0.001, coefficients);
  for (Integer r = 1; r <= 64; ++r) {
    for (Integer c = 1; c <= 64; ++c) {
      EXPECT_EQ(coefficients(r, c), kept(r, c));
      EXPECT_EQ(again(r, c), density(r, c));
    }
  }
}

// The same formula written out in the test over a whole 16 × 16 grid, and
// t = 0 giving back the binned grid, transposed.
TEST(KDE2D, WholeGridAgainstTheFormulaAndUnsmoothedAtZeroTime) {
  const Integer n = 16;
  Grid<double> binned(n, n, 0.0);
  for (Integer p = 1; p <= n; ++p) {
    // The pattern differs between p and q, so a missing or doubled transposition would show up.
    for (Integer q = 1; q <= n; ++q) binned(p, q) = std::fabs(std::sin(0.9 * p + 0.4 * q * q));
  }
  Grid<double> coefficients = binned;
  KDETransform(coefficients);
  const double t = 0.004;
  Grid<double> density;
  KDE2D(density, n, t, coefficients);
  // Frequencies and cells count from 0 here, and the cosine is taken at the cell centre (2p +
  // 1)/(2n); hence the + 1 wherever a grid is indexed.
  auto basis = [](Integer k, Integer p) { return std::cos(kPi * k * (2 * p + 1) / (2.0 * n)); };
  // Gaussian damping with variance t on the unit square: with t = 0.004, frequency 1 keeps about
  // 0.98 of its size and frequency 15 about 0.012.
  auto damp = [t](Integer k) { return std::exp(-(kPi * k) * (kPi * k) * t / 2); };
  // The coefficients from their own defining sum.
  Grid<double> a(n, n, 0.0);
  for (Integer kx = 0; kx < n; ++kx) {
    for (Integer ky = 0; ky < n; ++ky) {
      double sum = 0;
      for (Integer i = 0; i < n; ++i) {
        for (Integer j = 0; j < n; ++j) sum += binned(i + 1, j + 1) * basis(kx, i) * basis(ky, j);
      }
      // Each nonzero frequency carries a factor 2, so the weights are 1, 2 or 4. The sum back over
      // frequencies then needs only the division by n * n.
      a(kx + 1, ky + 1) = (kx == 0 ? 1 : 2) * (ky == 0 ? 1 : 2) * sum;
      EXPECT_NEAR(coefficients(kx + 1, ky + 1), a(kx + 1, ky + 1), 1e-12) << kx << ", " << ky;
    }
  }
  for (Integer p = 0; p < n; ++p) {
    for (Integer q = 0; q < n; ++q) {
      double sum = 0;
      for (Integer kx = 0; kx < n; ++kx) {
        for (Integer ky = 0; ky < n; ++ky) {
          sum += a(kx + 1, ky + 1) * damp(kx) * damp(ky) * basis(kx, p) * basis(ky, q);
        }
      }
      EXPECT_NEAR(density(q + 1, p + 1), sum / (n * n), 1e-13) << "x cell " << p << ", y cell " << q;
    }
  }

  Grid<double> unsmoothed;
  // With t = 0 each damping factor is 1, so this is the plain inverse transform. It relies on the
  // earlier KDE2D call having left the coefficients unchanged.
  KDE2D(unsmoothed, n, 0.0, coefficients);
  for (Integer p = 1; p <= n; ++p) {
    for (Integer q = 1; q <= n; ++q) EXPECT_NEAR(unsmoothed(q, p), binned(p, q), 1e-13);
  }
}

TEST(KDE2D, CoefficientsTooSmallGiveZeros) {
  Grid<double> coefficients(8, 8, 1.0);
  Grid<double> density;
  // An 8 by 8 grid cannot supply 16 frequencies per axis; the result still takes the requested
  // size, filled with zeros.
  KDE2D(density, 16, 0.001, coefficients);
  ExpectAll(density, 16, 0.0);
}

}  // namespace
