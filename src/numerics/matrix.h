#pragma once
// The dense matrix of Doubles behind the normal equations of the regressions,
// covariance and correlation matrices, cross-tabulation sums and the
// generators of the phase-type lifetime models.
//
// A plain object with public fields: users construct it, write and read
// Cell(i, j) directly (1-based, i = 1..Rows, j = 1..Columns; row 0 and
// column 0 exist and hold no values) and call a few methods. Every method that
// gives a Matrix or a DoubleVector gives a new object that belongs to the
// caller. Temp is scratch space that solving, inverting and the exponential
// overwrite.
//
// Singular matrices. Every elimination (GaussSolve, TempUpperTriangular and so
// Solve and Invert) pivots on the largest remaining entry of the column after
// scaling rows and columns to a common size, and refuses a pivot that is at
// rounding level for that scale. It then sets Singular and marks the column in
// Aliased, so that a caller can say the matrix could not be solved or treat
// the term as aliased; Solve gives no vector and Invert fills Cell with NaN,
// never a number that looks like an answer.

#include <optional>
#include <vector>

#include "numerics/vectors.h"
#include "platform/grid.h"
#include "platform/types.h"

class Matrix {
 public:
  // The text a caller shows when Solve gives no vector.
  static constexpr const char* CouldNotSolveMessage = "Could not solve matrix equation.";

  Grid<Double> Cell = Grid<Double>(2, 2);
  Integer Rows = 0;
  Integer Columns = 0;
  Grid<Double> Temp = Grid<Double>(2, 2);
  Grid<Double> Eigen = Grid<Double>(2, 2);
  std::vector<Double> Eigenvalue = std::vector<Double>(1, 0.0);

  // Set by every elimination and by Cholesky: True when the last one found the
  // matrix singular (a column without a usable pivot, or a matrix that is not
  // square or not positive definite), False when it succeeded.
  Boolean Singular = false;
  // 1-based, one flag per column of the last elimination: True for a column
  // that got no pivot (its term is aliased with earlier ones).
  std::vector<Boolean> Aliased = std::vector<Boolean>(1, false);

  // Every cell 0. Negative sizes count as 0; the default is 0 × 0, for a
  // field or an array element that is sized later.
  Matrix(Integer rows, Integer columns);
  Matrix() : Matrix(0, 0) {}
  virtual ~Matrix() = default;
  // A matrix made to be assigned (Counts = Matrix(rows, columns)) is moved,
  // not copied: a table of 10,000 levels by 10,000 has 800 MB of cells.
  Matrix(const Matrix&) = default;
  Matrix& operator=(const Matrix&) = default;
  Matrix(Matrix&&) noexcept = default;
  Matrix& operator=(Matrix&&) noexcept = default;

  // Storage, copies and the work copy.
  virtual Integer Cells() const;
  virtual void Zero();
  // A new matrix with the same cells; Temp, Eigen and Eigenvalue are those of
  // a new object.
  virtual Matrix Copy() const;
  // Temp becomes a copy of Cell (bounds Rows, Columns).
  virtual void TempCopy();

  // Products. Sums run with the summation index ascending. An argument with
  // too few values gives a result of NaN (never a read past its end).
  virtual Matrix MultiplyByTranspose() const;      // Cell · Cellᵀ, Rows × Rows
  virtual Matrix LeftMultiplyByTranspose() const;  // Cellᵀ · Cell, Columns × Columns
  // Cell · v, Rows values; v is a 1-based array with Columns values.
  virtual DoubleVector RightMultiplyVector(const std::vector<Double>& v) const;
  // vᵀ · Cell, Columns values; v holds Rows values.
  virtual DoubleVector LeftMultiplyVector(const DoubleVector& v) const;
  // Cell becomes Cell · b (b read as Columns × Columns); Temp keeps the old
  // Cell. b may be this matrix itself.
  virtual void RightMultiply(const Matrix& b);

  // Text forms: rows 1..Rows, each cell followed by a blank, each row by a
  // carriage return; a cell outside the array it is read from is "*".
  virtual String TempString() const;   // Temp, two decimals
  virtual String EigenString() const;  // Eigen, two decimals
  virtual String ToString() const;     // Cell, two significant figures
  // Cell as a nested list in Wolfram Language syntax, 8 significant figures.
  virtual String ToMathematica() const;

  // Linear equations and inversion.
  // The solution x of Cell · x = b. No vector when b does not hold Columns
  // values or the matrix is not square (Singular False: the caller shows
  // CouldNotSolveMessage), or when the matrix is singular (Singular True).
  // Cell is unchanged; Temp is reduced.
  virtual std::optional<DoubleVector> Solve(const DoubleVector& b);
  // Gauss-Jordan elimination of Temp (which must hold a square matrix) with b
  // carried along. Gives b's count of values; for a singular matrix the
  // aliased components are 0 (a basic solution) and Singular is set; for a
  // non-square Temp or a b of another length every value is NaN.
  virtual DoubleVector GaussSolve(const DoubleVector& b);
  // Reduces Temp in place to reduced row echelon form: each pivot column holds
  // 1 in its pivot row and 0 elsewhere; pivot rows are rows 1..rank in column
  // order. A column without a usable pivot is skipped and marked in Aliased.
  virtual void TempUpperTriangular();
  // Cell becomes its inverse; a singular or non-square matrix leaves NaN in
  // every cell and sets Singular. Temp keeps the reduced block matrix.
  virtual void Invert();
  // Cell becomes the upper triangular factor U with Cell = Uᵀ·U. A matrix that
  // is not positive definite sets Singular and leaves NaN from the failing row on.
  virtual void Cholesky();

  // Symmetric eigen decomposition (of the upper triangle of Cell).
  // eigenvalues is resized to Rows + 1 and gets the eigenvalues in
  // descending order in elements 1..Rows; element 0 keeps its value.
  virtual void Jacobi(std::vector<Double>& eigenvalues);
  // v (resized to Rows + 1) gets the unit eigenvector for lambda, an
  // eigenvalue that Jacobi gave; its last component that is not negligible is
  // positive. Calls with the same value of a repeated eigenvalue give the
  // orthonormal vectors of that eigenvalue in turn. A lambda that is no
  // eigenvalue of Cell gives NaN.
  virtual void Eigenvector(Double lambda, std::vector<Double>& v);
  // Rows × m, column i the eigenvector of eigenvalues[i] (m its upper bound).
  virtual Matrix Eigenmatrix(const std::vector<Double>& eigenvalues);

  // Matrix exponential. EigenvectorsUpperTriangular prepares the object once
  // from the square matrix A in Cell: Eigenvalue gets A's diagonal, Eigen the
  // unit eigenvectors of the triangular A, and Cell the inverse of Eigen
  // (NaN, with Singular set, when two diagonal values are equal). A itself is
  // kept, and Exponential(t) gives exp(t·A), for any t and any square A,
  // without changing the prepared state. An object that was never prepared
  // takes its Cell as A.
  virtual void EigenvectorsUpperTriangular();
  virtual Matrix Exponential(Double t);

 private:
  struct Decomposition {
    Grid<Double> source;          // Cell when it was decomposed
    std::vector<Double> values;   // reported eigenvalues, descending
    Grid<Double> vectors;         // column k belongs to values[k]
    std::vector<char> handedOut;  // vectors already given by Eigenvector
    Double scale = 0;             // largest eigenvalue magnitude
    Boolean valid = false;
  };
  // Decomposes Cell into decomposition_ unless it already holds Cell.
  void Decompose();
  Boolean DecompositionIsCurrent() const;

  // The reduction behind GaussSolve, TempUpperTriangular and Invert: reduces
  // Temp's columns 1..matrixColumns to reduced row echelon form, carrying the
  // remaining columns of Temp and rhs (when given) along.
  void Reduce(Integer matrixColumns, std::vector<Double>* rhs, std::vector<Integer>& pivotRow);

  Decomposition decomposition_;
  Grid<Double> generator_;  // A of the exponential
  Boolean prepared_ = false;
};
