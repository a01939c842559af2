// Linear equations, inversion and the Cholesky factor.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "numerics/matrix.h"

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
constexpr Double kEpsilon = std::numeric_limits<Double>::epsilon();

// The power of two that brings the magnitude m into [0.5, 1); 1 for a zero or
// non-finite m. Scaling by a power of two is exact, so the scaled problem has
// the same solution bit for bit apart from the scaling itself.
Double ScaleFor(Double m) {
  if (!(m > 0) || !std::isfinite(m)) return 1;
  int exponent = 0;
  std::frexp(m, &exponent);
  return std::ldexp(1.0, -exponent);
}

void FillNaN(Grid<Double>& g, Integer fromRow, Integer rows, Integer columns) {
  for (Integer i = fromRow; i <= rows; ++i)
    for (Integer j = 1; j <= columns; ++j) g(i, j) = kNaN;
}

}  // namespace

// Gauss-Jordan reduction with partial pivoting on an equilibrated copy.
//
// A tolerance has to be relative to the size of the entries: an absolute one
// refuses the pivots of a regression on x of order 1e-4 (whose normal matrix
// has entries of order 1e-7) and accepts rounding noise in a matrix of large
// entries. The rows and then the columns of the matrix part are scaled by
// powers of two so that each has its largest entry in [0.5, 1); in that form
// a pivot is usable when it exceeds a small multiple of the rounding error of
// the elimination. The pivot of a column is the largest remaining entry.
// Afterwards the scaling is undone, so Temp holds the reduced row echelon form
// of the matrix as given and the carried columns and rhs the same row
// operations applied to them.
void Matrix::Reduce(Integer matrixColumns, std::vector<Double>* rhs,
                    std::vector<Integer>& pivotRow) {
  const Integer rows = Temp.Rows();
  const Integer width = Temp.Columns();
  const Integer k = std::min(matrixColumns, width);
  pivotRow.assign(static_cast<std::size_t>(k + 1), 0);
  Aliased.assign(static_cast<std::size_t>(k + 1), false);

  std::vector<Double> rowScale(static_cast<std::size_t>(rows + 1), 1.0);
  for (Integer i = 1; i <= rows; ++i) {
    Double m = 0;
    for (Integer j = 1; j <= k; ++j) m = std::max(m, std::fabs(Temp(i, j)));
    rowScale[i] = ScaleFor(m);
    for (Integer j = 1; j <= width; ++j) Temp(i, j) *= rowScale[i];
    if (rhs) (*rhs)[i] *= rowScale[i];
  }
  std::vector<Double> columnScale(static_cast<std::size_t>(k + 1), 1.0);
  for (Integer j = 1; j <= k; ++j) {
    Double m = 0;
    for (Integer i = 1; i <= rows; ++i) m = std::max(m, std::fabs(Temp(i, j)));
    columnScale[j] = ScaleFor(m);
    for (Integer i = 1; i <= rows; ++i) Temp(i, j) *= columnScale[j];
  }

  const Double tolerance = 64 * kEpsilon * static_cast<Double>(std::max<Integer>({rows, k, 1}));
  Integer rank = 0;
  for (Integer j = 1; j <= k; ++j) {
    Integer p = 0;
    Double largest = 0;
    for (Integer i = rank + 1; i <= rows; ++i) {
      const Double a = std::fabs(Temp(i, j));
      if (a > largest) {
        largest = a;
        p = i;
      }
    }
    if (p == 0 || !(largest > tolerance)) {
      Aliased[j] = true;
      continue;
    }
    const Integer r = ++rank;
    if (p != r) {
      for (Integer c = 1; c <= width; ++c) std::swap(Temp(p, c), Temp(r, c));
      if (rhs) std::swap((*rhs)[p], (*rhs)[r]);
    }
    const Double d = Temp(r, j);
    for (Integer c = 1; c <= width; ++c) Temp(r, c) /= d;
    if (rhs) (*rhs)[r] /= d;
    Temp(r, j) = 1;
    for (Integer l = 1; l <= rows; ++l) {
      if (l == r) continue;
      const Double g = Temp(l, j);
      if (g == 0) continue;
      for (Integer c = 1; c <= width; ++c) Temp(l, c) -= Temp(r, c) * g;
      if (rhs) (*rhs)[l] -= (*rhs)[r] * g;
      Temp(l, j) = 0;
    }
    pivotRow[j] = r;
  }

  // Undo the column scaling: the pivot row of column j is multiplied by that
  // column's scale, and every matrix column divided by its own.
  for (Integer j = 1; j <= k; ++j) {
    const Integer r = pivotRow[j];
    if (r == 0) continue;
    for (Integer c = 1; c <= width; ++c) Temp(r, c) *= columnScale[j];
    if (rhs) (*rhs)[r] *= columnScale[j];
  }
  for (Integer j = 1; j <= k; ++j)
    for (Integer i = 1; i <= rows; ++i) Temp(i, j) /= columnScale[j];
  for (Integer j = 1; j <= k; ++j)
    if (pivotRow[j] != 0) Temp(pivotRow[j], j) = 1;
}

DoubleVector Matrix::GaussSolve(const DoubleVector& b) {
  const Integer n = b.Number();
  DoubleVector result;
  result.Element.assign(static_cast<std::size_t>(n + 1), 0.0);
  if (Temp.Rows() != Temp.Columns() || n != Temp.Rows()) {
    Singular = true;
    Aliased.assign(static_cast<std::size_t>(Temp.Columns() + 1), false);
    for (Integer i = 1; i <= n; ++i) result.Element[i] = kNaN;
    return result;
  }
  std::vector<Double> x(b.Element.begin(), b.Element.begin() + (n + 1));
  std::vector<Integer> pivotRow;
  Reduce(n, &x, pivotRow);
  Singular = false;
  for (Integer j = 1; j <= n; ++j) {
    if (pivotRow[j] == 0) {
      Singular = true;  // aliased: this component stays 0
      continue;
    }
    result.Element[j] = x[pivotRow[j]];
  }
  return result;
}

void Matrix::TempUpperTriangular() {
  std::vector<Integer> pivotRow;
  Reduce(Temp.Columns(), nullptr, pivotRow);
  Integer rank = 0;
  for (std::size_t j = 1; j < pivotRow.size(); ++j)
    if (pivotRow[j] != 0) ++rank;
  Singular = rank < std::min(Temp.Rows(), Temp.Columns());
}

std::optional<DoubleVector> Matrix::Solve(const DoubleVector& b) {
  if (b.Number() != Columns || Rows != Columns) {
    Singular = false;
    return std::nullopt;
  }
  TempCopy();
  DoubleVector x = GaussSolve(b);
  if (Singular) return std::nullopt;
  return x;
}

void Matrix::Invert() {
  if (Rows != Columns) {
    Singular = true;
    FillNaN(Cell, 1, Rows, Columns);
    return;
  }
  const Integer n = Rows;
  Temp.Resize(n, 2 * n);
  for (Integer i = 1; i <= n; ++i) {
    for (Integer j = 1; j <= n; ++j) Temp(i, j) = Cell(i, j);
    Temp(i, n + i) = 1;
  }
  std::vector<Integer> pivotRow;
  Reduce(n, nullptr, pivotRow);
  Singular = false;
  for (Integer j = 1; j <= n; ++j)
    if (pivotRow[j] == 0) Singular = true;
  if (Singular) {
    FillNaN(Cell, 1, n, n);
    return;
  }
  for (Integer i = 1; i <= n; ++i)
    for (Integer j = 1; j <= n; ++j) Cell(i, j) = Temp(i, n + j);
}

void Matrix::Cholesky() {
  Singular = false;
  if (Rows != Columns) {
    Singular = true;
    FillNaN(Cell, 1, Rows, Columns);
    return;
  }
  for (Integer i = 1; i <= Rows; ++i) {
    for (Integer j = 1; j < i; ++j) {
      const Double g = Cell(j, i);
      for (Integer k = 1; k <= Columns; ++k) Cell(i, k) -= Cell(j, k) * g;
    }
    const Double square = Cell(i, i);
    if (!(square > 0) || !std::isfinite(square)) {
      // Not positive definite: a square root of it would be NaN or a division
      // by zero, and every later row depends on this one.
      Singular = true;
      FillNaN(Cell, i, Rows, Columns);
      return;
    }
    const Double d = std::sqrt(square);
    for (Integer k = i; k <= Columns; ++k) Cell(i, k) /= d;
  }
}
