#pragma once
// Two-dimensional kernel density on an n × n grid (n a power of two), smoothed
// by running the heat equation in the cosine-transform domain.
//
// Points (x(k), y(k)), k = 1..N, are rescaled in place per axis into the unit
// square: with m, M the smallest and largest finite value and r = M − m, a
// value v becomes (v − (m − r/4)) / (1.5·r), so the data lie in [1/6, 5/6].
// Point k falls in cell (ceiling(n·x(k)), ceiling(n·y(k))). A point whose
// rescaled coordinate is not a number (all values of an axis equal, a single
// point, a value that was not finite) or lies outside the square falls in no
// cell.
//
// Calling order: KDEHistogram or KDEAverage on a grid, KDETransform on that
// grid, then KDE2D with it as coefficients, for as many t as needed.

#include <vector>

#include "numerics/kde.h"
#include "platform/grid.h"
#include "platform/onebased.h"
#include "platform/types.h"

namespace KernelDensityEstimation {

// Rescales x and y and fills grid (n × n, first index the x cell) with the
// share of the points in each cell.
void KDEHistogram(std::vector<double>& x, std::vector<double>& y, Integer n, Grid<double>& grid);

// Rescales x and y as KDEHistogram does and fills grid with the mean colour
// level levels(k) of the points in each cell that count (counted(k) nonzero);
// a cell without such points gets 0.5. levels and counted are read for
// k = 1..N.
void KDEAverage(const std::vector<double>& levels, const std::vector<char>& counted, std::vector<double>& x,
                std::vector<double>& y, Integer n, Grid<double>& grid);

// KDEAverage of the pairs of an extraction from a data window (point k
// being observation observations(k)), counting the observations that have a
// value of continuous variable `variable`.
template <typename DataSet>
void KDEAverage(const DataSet& data, const std::vector<Integer>& observations, Integer variable, std::vector<double>& x,
                std::vector<double>& y, Integer n, Grid<double>& grid) {
  std::vector<double> levels;
  std::vector<char> counted;
  CountedLevels(data, observations, variable, Platform::UpperBound(x), levels, counted);
  KDEAverage(levels, counted, x, y, n, grid);
}

// Replaces a binned grid by its two-dimensional cosine transform,
// coefficients(kx + 1, ky + 1) for the x frequency kx and y frequency ky.
void KDETransform(Grid<double>& grid);

// Damps each coefficient by exp(−(π·kx)²·t/2 − (π·ky)²·t/2) and transforms
// back into density (n × n), transposed: density(y cell, x cell). The cells
// sum to coefficients(1, 1). coefficients is only read; one smaller than
// n × n, or an n that is not a power of two, gives zeros.
void KDE2D(Grid<double>& density, Integer n, double t, const Grid<double>& coefficients);

}  // namespace KernelDensityEstimation
