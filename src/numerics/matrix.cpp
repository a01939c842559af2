/*
 * Dense matrix arithmetic and text output over cells counted from 1. Products are plain triple
 * loops that return a new matrix or vector, except the in-place right multiplication, which
 * replaces Cell and leaves the former cells in Temp. Operands that are too small give NaN results
 * instead of reads past their end. Rows and Columns set the extent of the loops, while the grids
 * carry bounds of their own, so the two must agree wherever Cell is read directly.
 */
#include "numerics/matrix.h"

#include <cmath>
#include <limits>

#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/text.h"

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

// A cell of a grid, or NaN where the grid does not reach.
Double CellOrNaN(const Grid<Double>& g, Integer i, Integer j) {
  if (i < 0 || j < 0 || i > g.Rows() || j > g.Columns()) return kNaN;
  return g(i, j);
}

// Takes its extent from the caller, not from the grid, so a grid that was never filled or is
// smaller still gives rows by columns entries, the unreached ones formatted from NaN. Each row
// ends in a bare carriage return.
String CellRows(const Grid<Double>& g, Integer rows, Integer columns) {
  String text;
  for (Integer i = 1; i <= rows; ++i) {
    for (Integer j = 1; j <= columns; ++j) {
      text += Platform::FormatNumber(CellOrNaN(g, i, j), "-0.00");
      text += ' ';
    }
    text += '\r';
  }
  return text;
}

}  // namespace

// Negative sizes become 0, so the loops over such a matrix do nothing.
Matrix::Matrix(Integer rows, Integer columns) {
  Rows = rows < 0 ? 0 : rows;
  Columns = columns < 0 ? 0 : columns;
  Cell.Resize(Rows, Columns);
}

Integer Matrix::Cells() const { return Cell.Rows(); }

void Matrix::Zero() {
  for (Integer i = 1; i <= Rows; ++i)
    for (Integer j = 1; j <= Columns; ++j) Cell(i, j) = 0;
}

Matrix Matrix::Copy() const {
  Matrix result(Rows, Columns);
  for (Integer i = 1; i <= Rows; ++i)
    for (Integer j = 1; j <= Columns; ++j) result.Cell(i, j) = Cell(i, j);
  return result;
}

void Matrix::TempCopy() {
  Temp.Resize(Rows, Columns);
  for (Integer i = 1; i <= Rows; ++i)
    for (Integer j = 1; j <= Columns; ++j) Temp(i, j) = Cell(i, j);
}

// Cell(i, j) is the product of rows i and j: a 2 by 5 matrix gives a 2 by 2 result.
Matrix Matrix::MultiplyByTranspose() const {
  Matrix p(Rows, Rows);
  // Both triangles are summed the same way, so the result is exactly symmetric.
  for (Integer i = 1; i <= Rows; ++i)
    for (Integer j = 1; j <= Rows; ++j) {
      Double sum = 0;
      for (Integer k = 1; k <= Columns; ++k) sum += Cell(i, k) * Cell(j, k);
      p.Cell(i, j) = sum;
    }
  return p;
}

// Here columns are paired instead, so a 2 by 5 matrix gives 5 by 5.
Matrix Matrix::LeftMultiplyByTranspose() const {
  Matrix p(Columns, Columns);
  for (Integer i = 1; i <= Columns; ++i)
    for (Integer j = 1; j <= Columns; ++j) {
      Double sum = 0;
      for (Integer k = 1; k <= Rows; ++k) sum += Cell(k, i) * Cell(k, j);
      p.Cell(i, j) = sum;
    }
  return p;
}

DoubleVector Matrix::RightMultiplyVector(const std::vector<Double>& v) const {
  DoubleVector r;
  r.Element.assign(static_cast<std::size_t>(Rows + 1), 0.0);
  // Element 0 is unused, so 3 columns need a vector of size 4 or more.
  const bool enough = static_cast<Integer>(v.size()) > Columns;
  for (Integer i = 1; i <= Rows; ++i) {
    if (!enough) {
      r.Element[i] = kNaN;
      continue;
    }
    Double sum = 0;
    for (Integer j = 1; j <= Columns; ++j) sum += Cell(i, j) * v[j];
    r.Element[i] = sum;
  }
  return r;
}

DoubleVector Matrix::LeftMultiplyVector(const DoubleVector& v) const {
  DoubleVector r;
  r.Element.assign(static_cast<std::size_t>(Columns + 1), 0.0);
  const bool enough = v.Number() >= Rows;
  for (Integer i = 1; i <= Columns; ++i) {
    if (!enough) {
      r.Element[i] = kNaN;
      continue;
    }
    Double sum = 0;
    for (Integer j = 1; j <= Rows; ++j) sum += v.Element[j] * Cell(j, i);
    r.Element[i] = sum;
  }
  return r;
}

void Matrix::RightMultiply(const Matrix& b) {
  // The product goes to a separate grid, so b may be this matrix.
  Grid<Double> product(Rows, Columns);
  // The result keeps this matrix's shape, so b must reach Columns both ways; of a larger b only
  // the leading Columns by Columns block is used.
  const bool enough = b.Cell.Rows() >= Columns && b.Cell.Columns() >= Columns &&
                      b.Rows >= Columns && b.Columns >= Columns;
  for (Integer i = 1; i <= Rows; ++i)
    for (Integer j = 1; j <= Columns; ++j) {
      if (!enough) {
        product(i, j) = kNaN;
        continue;
      }
      Double sum = 0;
      for (Integer k = 1; k <= Columns; ++k) sum += Cell(i, k) * b.Cell(k, j);
      product(i, j) = sum;
    }
  // Must run before Cell is replaced, or Temp would hold the product instead of the left operand.
  TempCopy();
  Cell = std::move(product);
}

String Matrix::TempString() const { return CellRows(Temp, Rows, Columns); }

String Matrix::EigenString() const { return CellRows(Eigen, Rows, Columns); }

String Matrix::ToString() const {
  String text;
  for (Integer i = 1; i <= Rows; ++i) {
    for (Integer j = 1; j <= Columns; ++j) {
      text += StringRoutines::SigFigs(Cell(i, j), 2);
      text += ' ';
    }
    text += '\r';
  }
  return text;
}

String Matrix::ToMathematica() const {
  const String& eol = Platform::LineEnd();
  String text = "{" + eol;
  for (Integer i = 1; i <= Rows; ++i) {
    text += '{';
    for (Integer j = 1; j <= Columns; ++j) {
      if (j > 1) text += ',';
      text += StringRoutines::SigFigs(Cell(i, j), 8);
    }
    text += '}';
    // Commas go between rows but not after the last, as a nested Mathematica list requires.
    if (i < Rows) text += ',';
    text += eol;
  }
  text += "}" + eol;
  return text;
}
