/*
 * Computes cosine transforms of a square grid, column by column and in place, through a complex
 * Fourier transform of the same length. Each column is reordered, transformed and weighted by
 * cosines and sines; the inverse weights first and reorders last. Rows are reached by transposing
 * the grid and transforming again. A grid of unsuitable size is left unchanged, without any signal
 * to the caller.
 */
#include "numerics/dct.h"

#include <cmath>
#include <utility>
#include <vector>

#include "numerics/fft.h"

namespace KernelDensityEstimation {

namespace {

constexpr double kPi = 3.141592653589793;

// The size n of a grid both transforms can work on, or 0.
Integer TransformSize(const Grid<double>& grid) {
  const Integer n = grid.Rows();
  // A power of two shares no bit with the number below it: 8 & 7 is 0, but 6 & 5 is 4.
  if (n < 2 || grid.Columns() != n || (n & (n - 1)) != 0) return 0;
  return n;
}

}  // namespace

void DCT1D(Grid<double>& grid) {
  const Integer n = TransformSize(grid);
  if (n == 0) return;
  // Holds n complex points as pairs from index 1, element 0 unused.
  const std::size_t size = static_cast<std::size_t>(2 * n + 1);
  std::vector<double> w(size, 0.0);
  std::vector<double> data(size, 0.0);
  w[1] = 1.0;
  w[2] = 0.0;
  for (Integer k = 2; k <= n; ++k) {
    const double angle = static_cast<double>(k - 1) * kPi / static_cast<double>(2 * n);
    w[static_cast<std::size_t>(2 * k - 1)] = 2.0 * std::cos(angle);
    w[static_cast<std::size_t>(2 * k)] = 2.0 * std::sin(angle);
  }
  const Integer half = n / 2;
  for (Integer c = 1; c <= n; ++c) {
    // Odd rows ascending, then even rows descending, as real points.
    for (Integer m = 1; m <= half; ++m) {
      data[static_cast<std::size_t>(2 * m - 1)] = grid(2 * m - 1, c);
      data[static_cast<std::size_t>(2 * m)] = 0.0;
    }
    for (Integer m = half + 1; m <= n; ++m) {
      // For n = 4 the points take rows 1, 3, 4, 2.
      data[static_cast<std::size_t>(2 * m - 1)] = grid(2 * (n - m + 1), c);
      data[static_cast<std::size_t>(2 * m)] = 0.0;
    }
    Numerics::Fourier1(data, n, 1);
    for (Integer k = 1; k <= n; ++k) {
      const std::size_t re = static_cast<std::size_t>(2 * k - 1);
      // The real part of weight times point; the imaginary part is dropped.
      grid(k, c) = w[re] * data[re] - w[re + 1] * data[re + 1];
    }
  }
}

void IDCT1D(Grid<double>& grid) {
  const Integer n = TransformSize(grid);
  if (n == 0) return;
  const std::size_t size = static_cast<std::size_t>(2 * n + 1);
  std::vector<double> w(size, 0.0);
  std::vector<double> data(size, 0.0);
  for (Integer k = 1; k <= n; ++k) {
    const double angle = static_cast<double>(k - 1) * kPi / static_cast<double>(2 * n);
    w[static_cast<std::size_t>(2 * k - 1)] = std::cos(angle);
    w[static_cast<std::size_t>(2 * k)] = std::sin(angle);
  }
  const double scale = static_cast<double>(n);
  for (Integer c = 1; c <= n; ++c) {
    for (Integer k = 1; k <= n; ++k) {
      const std::size_t re = static_cast<std::size_t>(2 * k - 1);
      data[re] = grid(k, c) * w[re];
      data[re + 1] = grid(k, c) * w[re + 1];
    }
    Numerics::Fourier1(data, n, -1);
    for (std::size_t i = 1; i < size; ++i) data[i] /= scale;
    // y(m), the real part of point m, sits in data(2m − 1).
    auto y = [&data](Integer m) { return data[static_cast<std::size_t>(2 * m - 1)]; };
    grid(1, c) = y(1);
    // Undoes the forward reordering: for n = 4 rows 1, 2, 3, 4 come from points 1, 2, 4, 3.
    for (Integer r = 2; r <= n; r += 2) grid(r, c) = y(r / 2 + 1);
    for (Integer r = 3; r <= n - 1; r += 2) grid(r, c) = y(n - (r - 3) / 2);
  }
}

void TransposeArray(Grid<double>& grid) {
  const Integer n = grid.Rows();
  if (grid.Columns() != n) return;
  for (Integer r = 1; r < n; ++r) {
    // Starting above the diagonal visits each pair once; a second visit would swap it back.
    for (Integer c = r + 1; c <= n; ++c) std::swap(grid(r, c), grid(c, r));
  }
}

}  // namespace KernelDensityEstimation
