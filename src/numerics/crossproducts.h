#pragma once
// Sums of products of the columns of a design over its cases, each held in
// two doubles (hi + lo, about 32 significant digits), and the Cholesky
// factor of such a matrix. Every product is split into its rounded value
// and its rounding error, both exact, and every addition keeps its error,
// so the sums carry far more digits than the products of extended
// precision; yet the work is plain double arithmetic, four columns at a
// time. The order of the additions is fixed by the calls alone (never the
// machine), so the same rows give the same digits everywhere.

#include <cstddef>
#include <vector>

namespace Numerics {

struct DoubleDouble {
  double hi = 0, lo = 0;
};

// hi + lo = v exactly: a long double fits in two doubles.
DoubleDouble Exact(long double v);
long double Rounded(DoubleDouble v);
// a - b without rounding.
inline DoubleDouble Difference(double a, double b) {
  const double s = a - b;
  const double bb = s - a;
  return {s, (a - (s - bb)) - (b + bb)};
}
DoubleDouble Add(DoubleDouble a, DoubleDouble b);
DoubleDouble Multiply(DoubleDouble a, DoubleDouble b);
DoubleDouble Divide(DoubleDouble a, DoubleDouble b);
DoubleDouble SquareRoot(DoubleDouble a);
inline DoubleDouble Negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

// The sums of a_i a_j (i <= j) over rows a of Columns() values.
class CrossProducts {
 public:
  explicit CrossProducts(std::size_t columns);
  std::size_t Columns() const { return columns_; }
  // Values per row in the arrays AddRows reads: Columns() rounded up to a
  // multiple of 4, the values past Columns() 0.
  std::size_t Stride() const { return stride_; }
  // Adds rows of values hi + lo, row r at hi[r * Stride()] (and lo).
  void AddRows(const double* hi, const double* lo, std::size_t rows);
  // Adds one row that is 0 but at the given columns (in increasing order).
  void AddSparseRow(const std::size_t* at, const double* hi, const double* lo, std::size_t count);
  // Adds the sums another (of as many columns) holds.
  void Merge(const CrossProducts& other);
  // The sum for columns i and j, in either order.
  DoubleDouble At(std::size_t i, std::size_t j) const;
  // Replaces the sum for i <= j.
  void Set(std::size_t i, std::size_t j, DoubleDouble v);

 private:
  friend struct CholeskyFactor;
  std::size_t columns_, stride_;
  std::vector<double> hi_, lo_;  // columns_ × stride_, upper triangle used
};

// |W' z|^2 for W upper triangular (n × n, row major) and z of n values;
// `work` holds n values. The sum W' z is taken a row of W at a time.
double TriangularSquare(const double* w, const double* z, std::size_t n, double* work);

// R upper triangular with R'R = A, for A symmetric and positive definite;
// the factoring stops at the first pivot that is not positive, and Rank
// says how many rows of R it made.
struct CholeskyFactor {
  explicit CholeskyFactor(CrossProducts a);
  std::size_t Size = 0, Rank = 0;
  std::vector<DoubleDouble> R;  // Size × Size, row major
  DoubleDouble At(std::size_t i, std::size_t j) const { return R[i * Size + j]; }
};

}  // namespace Numerics
