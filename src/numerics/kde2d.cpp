/*
 * Bins points into a square grid, by share or by mean level, and smooths such a grid by damping
 * its cosine coefficients. Both binning functions overwrite x and y with rescaled coordinates
 * before looking up cells. KDETransform then works in place, while KDE2D writes to a separate grid
 * and leaves the coefficients reusable. Vectors and grids are indexed from 1.
 */
#include "numerics/kde2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numerics/dct.h"
#include "platform/checked.h"

namespace KernelDensityEstimation {

namespace {

constexpr double kPi = 3.141592653589793;

// Element 0 is not a point, so vectors of sizes 5 and 4 hold three pairs; the surplus of the
// longer one is ignored.
Integer PointCount(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t size = std::min(x.size(), y.size());
  return size == 0 ? 0 : static_cast<Integer>(size) - 1;
}

// Maps values(1..count) onto the unit square of the grid: the finite values
// span [1/6, 5/6]. With no spread (or no finite value) every result is NaN.
void Rescale(std::vector<double>& values, Integer count) {
  // NaN means no finite value seen yet; comparisons with it are false, hence the isnan tests
  // below.
  double smallest = NAN;
  double largest = NAN;
  for (Integer i = 1; i <= count; ++i) {
    const double v = values[static_cast<std::size_t>(i)];
    if (!std::isfinite(v)) continue;
    if (std::isnan(smallest) || v < smallest) smallest = v;
    if (std::isnan(largest) || v > largest) largest = v;
  }
  // Values 2, 5, 8 give bounds 0.5 and 9.5, hence 1/6, 1/2, 5/6. Rescaling those again changes
  // them only by rounding.
  const double lower = smallest - (largest - smallest) / 4.0;
  const double upper = largest + (largest - smallest) / 4.0;
  for (Integer i = 1; i <= count; ++i) {
    double& v = values[static_cast<std::size_t>(i)];
    v = (v - lower) / (upper - lower);
  }
}

// The cell of a rescaled coordinate, or 0 when it lies in none.
Integer CellOf(double u, Integer n) {
  // A cell includes its upper edge: with n = 4, 0.5 gives cell 2 and 0.51 gives cell 3.
  const Integer cell = Platform::CeilToInteger(u / (1.0 / static_cast<double>(n)), 0);
  return cell >= 1 && cell <= n ? cell : 0;
}

Integer GridSize(Integer n) { return n < 0 ? 0 : n; }

}  // namespace

void KDEHistogram(std::vector<double>& x, std::vector<double>& y, Integer n, Grid<double>& grid) {
  const Integer count = PointCount(x, y);
  Rescale(x, count);
  Rescale(y, count);
  grid.Resize(GridSize(n), GridSize(n), 0.0);
  if (count == 0) return;
  // Points that fall in no cell still count here, so the grid may sum to less than 1.
  const double share = 1.0 / static_cast<double>(count);
  for (Integer k = 1; k <= count; ++k) {
    const Integer cx = CellOf(x[static_cast<std::size_t>(k)], n);
    const Integer cy = CellOf(y[static_cast<std::size_t>(k)], n);
    if (cx == 0 || cy == 0) continue;
    grid(cx, cy) += share;
  }
}

void KDEAverage(const std::vector<double>& levels, const std::vector<char>& counted, std::vector<double>& x,
                std::vector<double>& y, Integer n, Grid<double>& grid) {
  const Integer count = PointCount(x, y);
  // Uncounted points also set the range, so cells agree with KDEHistogram's for the same points.
  Rescale(x, count);
  Rescale(y, count);
  const Integer size = GridSize(n);
  grid.Resize(size, size, 0.0);
  Grid<Integer> points(size, size, 0);
  for (Integer k = 1; k <= count; ++k) {
    const std::size_t at = static_cast<std::size_t>(k);
    if (at >= counted.size() || at >= levels.size() || counted[at] == 0) continue;
    const Integer cx = CellOf(x[at], n);
    const Integer cy = CellOf(y[at], n);
    if (cx == 0 || cy == 0) continue;
    grid(cx, cy) += levels[at];
    points(cx, cy) += 1;
  }
  for (Integer i = 1; i <= size; ++i) {
    for (Integer j = 1; j <= size; ++j) {
      if (points(i, j) != 0) {
        grid(i, j) /= static_cast<double>(points(i, j));
      } else {
        grid(i, j) = 0.5;
      }
    }
  }
}

void KDETransform(Grid<double>& grid) {
  DCT1D(grid);
  TransposeArray(grid);
  DCT1D(grid);
  // Restores the x-first index order.
  TransposeArray(grid);
}

void KDE2D(Grid<double>& density, Integer n, double t, const Grid<double>& coefficients) {
  const Integer size = GridSize(n);
  density.Resize(size, size, 0.0);
  // A power of two shares no bit with its predecessor: 8 & 7 is 0, but 6 & 5 is 4.
  if (size == 0 || (size & (size - 1)) != 0 || coefficients.Rows() < size || coefficients.Columns() < size) {
    return;
  }
  std::vector<double> damping(static_cast<std::size_t>(size) + 1, 0.0);
  for (Integer i = 1; i <= size; ++i) {
    const double wave = kPi * static_cast<double>(i - 1);
    // Frequency 0 gets no damping, which preserves the total.
    damping[static_cast<std::size_t>(i)] = wave * wave * t / 2.0;
  }
  for (Integer i = 1; i <= size; ++i) {
    for (Integer j = 1; j <= size; ++j) {
      density(i, j) = coefficients(i, j) *
                      std::exp(-damping[static_cast<std::size_t>(i)] - damping[static_cast<std::size_t>(j)]);
    }
  }
  IDCT1D(density);
  TransposeArray(density);
  IDCT1D(density);
}

}  // namespace KernelDensityEstimation
