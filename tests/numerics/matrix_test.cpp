/*
 * Tests the dense Matrix class: storage, products, text forms, linear solving, inversion and the
 * Cholesky factor. Cells and vector elements count from 1, with row, column and element 0 unused.
 * Elimination runs in the work grid Temp, while Cell keeps the matrix through Solve but is
 * overwritten by Invert, Cholesky, Zero and RightMultiply. Code that calls GaussSolve or
 * TempUpperTriangular directly must therefore fill Temp first, usually with TempCopy. Outcomes are
 * read from Singular and Aliased, and from NaN cells or an empty optional where no result exists.
 */
#include "numerics/matrix.h"
#include "matrix_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace matrix_test {


// A 1-based array from values.
std::vector<double> OneBased(std::initializer_list<double> values) {
  // Element 0 is a filler, so that the first listed value lands at index 1.
  std::vector<double> v{0.0};
  v.insert(v.end(), values);
  return v;
}

DoubleVector Vector(std::initializer_list<double> values) {
  DoubleVector v;
  v.Element = OneBased(values);
  return v;
}

// A wanted value of 0 has no relative error, so the absolute one stands in. A NaN result stays NaN
// and fails the EXPECT_LE comparisons that use this.
double RelativeError(double got, double want) {
  if (want == 0) return std::fabs(got);
  return std::fabs(got - want) / std::fabs(want);
}

// Compares just the cells listed and knows nothing of the grid's size, so tests that care about
// the shape assert it separately, before reading cells.
void ExpectCells(const Grid<double>& g, std::initializer_list<std::initializer_list<double>> rows,
                 double tolerance) {
  Integer i = 0;
  for (const auto& row : rows) {
    ++i;
    Integer j = 0;
    for (double want : row) {
      ++j;
      EXPECT_NEAR(g(i, j), want, tolerance) << "cell " << i << ", " << j;
    }
  }
}

// ---------------------------------------------------------------------------
// Storage and products

TEST(MatrixStorage, NewMatrixIsZeroWithItsShape) {
  Matrix m(3, 2);
  EXPECT_EQ(m.Rows, 3);
  EXPECT_EQ(m.Columns, 2);
  // Cells() is 3 for this 3 × 2 matrix, not the product 6, so it can't serve as a count of stored
  // values.
  EXPECT_EQ(m.Cells(), 3);
  // The loops start at 0 because the unused row and column exist in storage and must be zero too.
  for (Integer i = 0; i <= 3; ++i)
    for (Integer j = 0; j <= 2; ++j) EXPECT_EQ(m.Cell(i, j), 0);
  // A negative row count is taken as zero rows and must not reach the allocation as a size.
  Matrix empty(-1, 4);
  EXPECT_EQ(empty.Rows, 0);
  EXPECT_EQ(empty.ToString(), "");
}

TEST(MatrixStorage, CopyIsIndependentAndZeroClears) {
  Matrix m = FromRows({{1, 2}, {3, 4}});
  // Filling Temp before the copy is what lets the later checks tell a fresh work grid (zeros) from
  // a copied one (1, 2, 3, 4).
  m.TempCopy();
  Matrix c = m.Copy();
  c.Cell(1, 1) = 99;
  EXPECT_EQ(m.Cell(1, 1), 1);
  EXPECT_EQ(c.Cell(2, 2), 4);
  EXPECT_EQ(c.Temp.Rows(), 2);  // a new object's work copy, not the original's
  EXPECT_EQ(c.Temp(1, 1), 0);
  m.Zero();
  ExpectCells(m.Cell, {{0, 0}, {0, 0}}, 0);
  EXPECT_EQ(m.Temp(2, 1), 3);  // Zero leaves Temp alone
}

TEST(MatrixProducts, DesignMatrixProducts) {
  // Terms by observations: an intercept row and an x row.
  Matrix x = FromRows({{1, 1, 1}, {1, 2, 3}});
  // Entry (1, 2) is the sum of x, 1 + 2 + 3 = 6, and (2, 2) the sum of its squares, 1 + 4 + 9 =
  // 14: the normal matrix of a line fit.
  Matrix xxt = x.MultiplyByTranspose();
  ASSERT_EQ(xxt.Rows, 2);
  ASSERT_EQ(xxt.Columns, 2);
  ExpectCells(xxt.Cell, {{3, 6}, {6, 14}}, 0);

  // The right-hand side of the same fit: the sum of y, 1 + 2 + 2 = 5, and of x times y, 1 + 4 + 6
  // = 11.
  DoubleVector xy = x.RightMultiplyVector(OneBased({1, 2, 2}));
  ASSERT_EQ(xy.Number(), 2);
  EXPECT_EQ(xy.Element[0], 0);
  EXPECT_EQ(xy.Element[1], 5);
  EXPECT_EQ(xy.Element[2], 11);

  // Here the columns are paired, so the result is observations by observations: entry (2, 3) is 1
  // · 1 + 2 · 3 = 7.
  Matrix xtx = x.LeftMultiplyByTranspose();
  ASSERT_EQ(xtx.Rows, 3);
  ExpectCells(xtx.Cell, {{2, 3, 4}, {3, 5, 7}, {4, 7, 10}}, 0);

  DoubleVector left = x.LeftMultiplyVector(Vector({1, 1}));
  ASSERT_EQ(left.Number(), 3);
  EXPECT_EQ(left.Element[1], 2);
  EXPECT_EQ(left.Element[2], 3);
  EXPECT_EQ(left.Element[3], 4);
}

// Compares with EXPECT_EQ on purpose: the two triangles must agree to the last bit, which holds
// only if both cells of a pair come from the same value or the same order of operations.
TEST(MatrixProducts, MultiplyByTransposeIsExactlySymmetric) {
  Matrix x = FromRows({{0.1, 0.7, 1.3, 2.9}, {3.3, -0.01, 5.5, 1e-3}, {7.1, 8.2, -9.3, 0.4}});
  Matrix p = x.MultiplyByTranspose();
  for (Integer i = 1; i <= 3; ++i)
    for (Integer j = 1; j <= 3; ++j) EXPECT_EQ(p.Cell(i, j), p.Cell(j, i));
}

TEST(MatrixProducts, RightMultiplyKeepsTheLeftFactorInTemp) {
  Matrix m = FromRows({{1, 2}, {3, 4}});
  // Multiplying by this from the right swaps the two columns, so the product is easy to tell from
  // the left factor kept in Temp.
  Matrix b = FromRows({{0, 1}, {1, 0}});
  m.RightMultiply(b);
  ExpectCells(m.Cell, {{2, 1}, {4, 3}}, 0);
  ExpectCells(m.Temp, {{1, 2}, {3, 4}}, 0);

  // By itself: the square, not a product of half-overwritten cells.
  Matrix s = FromRows({{1, 2}, {3, 4}});
  // Argument and target are one object here. The first cell is 1 · 1 + 2 · 3 = 7; had it been
  // stored before the rest of the row was formed, the second would start from 7 instead of 1.
  s.RightMultiply(s);
  ExpectCells(s.Cell, {{7, 10}, {15, 22}}, 0);
}

TEST(MatrixProducts, TooShortArgumentGivesNaNNotAReadPastTheEnd) {
  Matrix x = FromRows({{1, 1, 1}, {1, 2, 3}});
  // Three columns need three values and get two. The result still has one element per row, so a
  // caller can index it and finds NaN.
  DoubleVector r = x.RightMultiplyVector(OneBased({1, 2}));
  ASSERT_EQ(r.Number(), 2);
  EXPECT_TRUE(std::isnan(r.Element[1]));
  DoubleVector l = x.LeftMultiplyVector(Vector({1}));
  ASSERT_EQ(l.Number(), 3);
  EXPECT_TRUE(std::isnan(l.Element[3]));
  Matrix small(1, 1);
  x.RightMultiply(small);
  // Cell (2, 3) is read after the refused product, so the matrix must keep at least its old
  // extent.
  EXPECT_TRUE(std::isnan(x.Cell(2, 3)));
}

// ---------------------------------------------------------------------------
// Text forms

TEST(MatrixText, CellTexts) {
  // ToString keeps two significant digits, so 98765 becomes 99000 further down, and a zero is a
  // bare 0. A row ends in a space and a carriage return, with no line feed.
  Matrix m = FromRows({{1.234, -5.678}});
  EXPECT_EQ(m.ToString(), "1.2 -5.7 \r");

  Matrix t = FromRows({{1, -2.5}});
  t.TempCopy();
  EXPECT_EQ(t.TempString(), "1.00 -2.50 \r");

  Matrix two = FromRows({{0.000123456, 98765}, {0, -0.5}});
  EXPECT_EQ(two.ToString(), "0.00012 99000 \r0 -0.50 \r");
}

TEST(MatrixText, WorkArraysSmallerThanTheMatrixShowStars) {
  // Temp and Eigen start 2 × 2; a 3 × 1 matrix must not read past them.
  Matrix m(3, 1);
  EXPECT_EQ(m.TempString(), "0.00 \r0.00 \r* \r");
  EXPECT_EQ(m.EigenString(), "0.00 \r0.00 \r* \r");
}

TEST(MatrixText, MathematicaList) {
  Matrix m = FromRows({{1, 2}, {3, 4}});
  EXPECT_EQ(m.ToMathematica(), "{\n{1.0000000,2.0000000},\n{3.0000000,4.0000000}\n}\n");
  // Eight significant digits are written: -0.123456789 rounds to -0.12345679. Zero again has no
  // decimals.
  Matrix n = FromRows({{-0.123456789, 0}});
  EXPECT_EQ(n.ToMathematica(), "{\n{-0.12345679,0}\n}\n");
}

// ---------------------------------------------------------------------------
// Solving

struct SolveCase {
  // Also becomes the test's name through the generator at the end of the suite, so it must be
  // unique and hold only letters, digits or underscores.
  const char* name;
  std::vector<std::vector<double>> rows;
  // The right-hand side and the expected solution are plain lists from index 0; the test shifts
  // them by one.
  std::vector<double> b;
  std::vector<double> x;
  double relative;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SolveCase. Failures then show the name instead of raw bytes.
void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }

class MatrixSolve : public ::testing::TestWithParam<SolveCase> {};

// The first row sets the width, so the other rows must be at least as long; shorter ones would be
// read past their end.
Matrix FromVectors(const std::vector<std::vector<double>>& rows) {
  const Integer n = static_cast<Integer>(rows.size());
  Matrix m(n, n == 0 ? 0 : static_cast<Integer>(rows[0].size()));
  for (Integer i = 1; i <= m.Rows; ++i)
    for (Integer j = 1; j <= m.Columns; ++j) m.Cell(i, j) = rows[i - 1][j - 1];
  return m;
}

// Checks three things for each case: the solution, that Cell is unchanged bit for bit, and that
// Temp ends as the identity, which shows that elimination also clears above the pivots.
TEST_P(MatrixSolve, SolvesAndLeavesCellAlone) {
  const SolveCase& c = GetParam();
  Matrix m = FromVectors(c.rows);
  Matrix before = m.Copy();
  DoubleVector b;
  b.Element.assign(1, 0.0);
  b.Element.insert(b.Element.end(), c.b.begin(), c.b.end());
  std::optional<DoubleVector> x = m.Solve(b);
  ASSERT_TRUE(x.has_value());
  EXPECT_FALSE(m.Singular);
  ASSERT_EQ(x->Number(), static_cast<Integer>(c.x.size()));
  for (std::size_t k = 0; k < c.x.size(); ++k)
    EXPECT_LE(RelativeError(x->Element[k + 1], c.x[k]), c.relative) << "x" << k + 1;
  for (Integer i = 1; i <= m.Rows; ++i)
    for (Integer j = 1; j <= m.Columns; ++j) {
      EXPECT_EQ(m.Cell(i, j), before.Cell(i, j));
      EXPECT_NEAR(m.Temp(i, j), i == j ? 1 : 0, 1e-12);  // reduced to the identity
    }
}

// The case "two" checks as 2 · 0.8 + 1.4 = 3 and 0.8 + 3 · 1.4 = 5. The last two cases are the
// same system scaled by 1e-12 and 1e12, so a pivot test must be relative to the entries to pass
// all three. "exchange" has a zero first pivot and can't be solved without swapping rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixSolve,
    ::testing::Values(
        SolveCase{"two", {{2, 1}, {1, 3}}, {3, 5}, {0.8, 1.4}, 1e-15},
        SolveCase{"exchange", {{0, 1}, {1, 0}}, {2, 3}, {3, 2}, 0},
        // R: solve(A, b)
        SolveCase{
            "fourByFour",
            {{4, -2, 1, 3}, {2, 5, -1, 0}, {-3, 1, 6, 2}, {1, 0, 2, 7}},
            {1, 2, 3, 4},
            {0.036231884057970981, 0.44202898550724634, 0.28260869565217395, 0.48550724637681159},
            1e-14},
        // A tiny first pivot: eliminating with it would lose every digit.
        SolveCase{"smallFirstPivot", {{1e-17, 1}, {1, 1}}, {1, 2}, {1, 1}, 1e-15},
        // Entries far below any absolute tolerance: still regular.
        SolveCase{"tinyEntry", {{1e-8, 0}, {0, 1}}, {1, 1}, {1e8, 1}, 1e-15},
        SolveCase{
            "tinyMatrix", {{2e-12, 1e-12}, {1e-12, 3e-12}}, {3e-12, 5e-12}, {0.8, 1.4}, 1e-14},
        // Entries of order 1e12, where rounding noise exceeds 1e-7.
        SolveCase{"largeMatrix", {{2e12, 1e12}, {1e12, 3e12}}, {3e12, 5e12}, {0.8, 1.4}, 1e-14}),
    [](const ::testing::TestParamInfo<SolveCase>& info) { return info.param.name; });

TEST(MatrixSolveRegression, SmallXKeepsTheSlope) {
  // y on x = (1..5)·1e-4: the normal matrix has a second pivot of 1e-7.
  Matrix x(2, 5);
  std::vector<double> y = OneBased({2.1, 3.9, 6.2, 7.8, 10.1});
  for (Integer k = 1; k <= 5; ++k) {
    x.Cell(1, k) = 1;
    x.Cell(2, k) = static_cast<double>(k) * 1e-4;
  }
  // The entries are 5, 1.5e-3 and 5.5e-7, so the second pivot is 5.5e-7 - (1.5e-3)² / 5 = 1e-7. It
  // is small only because x is, and must not be taken for zero.
  Matrix normal = x.MultiplyByTranspose();
  std::optional<DoubleVector> beta = normal.Solve(x.RightMultiplyVector(y));
  ASSERT_TRUE(beta.has_value());
  // R: coef(lm(y ~ x)) = 0.050000000000002619, 19899.999999999996
  EXPECT_NEAR(beta->Element[1], 0.05, 1e-10);
  EXPECT_LE(RelativeError(beta->Element[2], 19900), 1e-12);

  // Works on the same object because Solve left Cell as it was. The determinant is 5e-7, which
  // gives 5.5e-7 / 5e-7 = 1.1 for the first cell.
  normal.Invert();
  EXPECT_FALSE(normal.Singular);
  // (XᵀX)⁻¹ of this design: [[1.1, -3000], [-3000, 1e7]].
  EXPECT_LE(RelativeError(normal.Cell(1, 1), 1.1), 1e-12);
  EXPECT_LE(RelativeError(normal.Cell(1, 2), -3000), 1e-12);
  EXPECT_LE(RelativeError(normal.Cell(2, 2), 1e7), 1e-12);
}

TEST(MatrixSolveRegression, LongleySizedNormalMatrixToTenDigits) {
  // XᵀX and Xᵀy of the Longley data (16 years) with an intercept and the six
  // predictors centred, as R computes them; condition number 5.4e5.
  // x = solve(M, v) in R (which agrees with exact rational arithmetic on these
  // doubles to 1e-12).
  const double m[7][7] = {
      {16, -8.5265128291212022e-14, -1.7053025658242404e-13, -1.7053025658242404e-13,
       8.5265128291212022e-14, 9.9475983006414026e-14, 0},
      {-8.5265128291212022e-14, 1746.8643749999999, 15954.061731250004, 9387.9993750000031,
       5235.3806249999998, 1102.5449999999998, 763.85000000000014},
      {-1.7053025658242404e-13, 15954.061731250004, 148190.30488993751, 84186.554781250001,
       46320.642518750014, 10278.614168999997, 7064.6685000000007},
      {-1.7053025658242404e-13, 9387.9993750000031, 84186.554781250001, 130983.51437500001,
       -17306.814374999998, 6694.1122999999998, 4459.5500000000002},
      {8.5265128291212022e-14, 5235.3806249999998, 46320.642518750014, -17306.814374999998,
       72645.614375000005, 2646.1471999999972, 2073.6500000000001},
      {9.9475983006414026e-14, 1102.5449999999998, 10278.614168999997, 6694.1122999999998,
       2646.1471999999972, 725.81023399999958, 493.76099999999985},
      {0, 763.85000000000014, 7064.6685000000007, 4459.5500000000002, 2073.6500000000001,
       493.76099999999985, 340}};
  const double v[7] = {1045.0719999999999, 551.94989999999268, 5149.9530949999971,
                       2473.6539999999932, 1676.5216000000098, 351.92948600000693,
                       243.61399999999986};
  const double want[7] = {65.316999999999993,    0.015061872271148569,  -0.035819179292483572,
                          -0.020202298038153314, -0.010332268671731499, -0.051104105654093235,
                          1.8291514646123452};
  Matrix normal(7, 7);
  DoubleVector b;
  b.Element.assign(8, 0.0);
  for (int i = 0; i < 7; ++i) {
    b.Element[i + 1] = v[i];
    for (int j = 0; j < 7; ++j) normal.Cell(i + 1, j + 1) = m[i][j];
  }
  std::optional<DoubleVector> x = normal.Solve(b);
  ASSERT_TRUE(x.has_value());
  // The error is relative to each coefficient, so the small ones must hold ten digits as well. The
  // first is nearly 1045.072 / 16 = 65.317, as its off-diagonal entries are only rounding left by
  // the centring.
  for (int i = 0; i < 7; ++i) EXPECT_LE(RelativeError(x->Element[i + 1], want[i]), 1e-10) << i + 1;
}

TEST(MatrixSolveFailure, WrongLengthGivesNoVectorAndTouchesNothing) {
  Matrix m = FromRows({{2, 1}, {1, 3}});
  // A marker that copying Cell into Temp would replace with 2; finding 42 afterwards shows that
  // the length is checked before any work starts.
  m.Temp(1, 1) = 42;
  EXPECT_FALSE(m.Solve(Vector({1, 2, 3})).has_value());
  EXPECT_FALSE(m.Singular);  // the caller shows CouldNotSolveMessage
  EXPECT_EQ(m.Temp(1, 1), 42);
  EXPECT_EQ(m.Cell(1, 1), 2);
  EXPECT_STREQ(Matrix::CouldNotSolveMessage, "Could not solve matrix equation.");

  // The vector matches the three columns, so it is the non-square shape that is refused here.
  Matrix wide(2, 3);
  EXPECT_FALSE(wide.Solve(Vector({1, 2, 3})).has_value());
}

TEST(MatrixSolveFailure, SingularMatrixIsReportedNotSolved) {
  Matrix m = FromRows({{1, 1}, {1, 1}});
  // This system has infinitely many solutions and the one with (2, 3) has none; Solve refuses both
  // alike, since it looks at the matrix and not at the right-hand side.
  EXPECT_FALSE(m.Solve(Vector({2, 2})).has_value());
  EXPECT_TRUE(m.Singular);
  EXPECT_FALSE(m.Solve(Vector({2, 3})).has_value());
  EXPECT_TRUE(m.Singular);

  // The elimination itself gives the basic solution, the aliased term at 0.
  m.TempCopy();
  DoubleVector x = m.GaussSolve(Vector({2, 2}));
  EXPECT_TRUE(m.Singular);
  // One flag per column plus the unused element 0, hence 3 for two columns.
  ASSERT_EQ(m.Aliased.size(), 3u);
  EXPECT_FALSE(m.Aliased[1]);
  EXPECT_TRUE(m.Aliased[2]);
  // With the second unknown held at 0, the equation x1 + x2 = 2 leaves x1 = 2.
  EXPECT_DOUBLE_EQ(x.Element[1], 2);
  EXPECT_EQ(x.Element[2], 0);

  // A regular solve afterwards clears the flag.
  Matrix r = FromRows({{2, 1}, {1, 3}});
  // Set by hand so that the test fails if Solve merely leaves the flag alone on success.
  r.Singular = true;
  EXPECT_TRUE(r.Solve(Vector({3, 5})).has_value());
  EXPECT_FALSE(r.Singular);
}

TEST(MatrixSolveFailure, CollinearTermsUpToRoundingAreAliased) {
  // z = 0.3 + 0.7·x is computed in floating point, so XXᵀ is singular only up
  // to rounding; an absolute tolerance would take the noise as a pivot.
  const double xs[] = {0.1, 0.2, 0.3, 0.7, 1.9, 2.3};
  Matrix x(3, 6);
  std::vector<double> y(7, 0.0);
  for (Integer k = 1; k <= 6; ++k) {
    x.Cell(1, k) = 1;
    x.Cell(2, k) = xs[k - 1] * 1e5;
    // The largest diagonal entries are of the order of 1e10 to 1e11, where one rounding is about
    // 1e-5, far more than a small fixed tolerance would allow for.
    x.Cell(3, k) = 0.3 + 0.7 * xs[k - 1] * 1e5;
    y[k] = static_cast<double>(k * k);
  }
  Matrix normal = x.MultiplyByTranspose();
  EXPECT_FALSE(normal.Solve(x.RightMultiplyVector(y)).has_value());
  EXPECT_TRUE(normal.Singular);
  normal.TempCopy();
  // Only the flags matter, so the vector is dropped. Columns are taken from left to right: the
  // constant and x get their pivots first, and the third term is the one found to depend on them.
  normal.GaussSolve(x.RightMultiplyVector(y));
  EXPECT_FALSE(normal.Aliased[1]);
  EXPECT_FALSE(normal.Aliased[2]);
  EXPECT_TRUE(normal.Aliased[3]);
}

TEST(MatrixSolveFailure, NotANumberNeverComesOutAsANumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Takes each matrix by value because Solve and Invert change it, while the elements of an
  // initializer list are const. The bad value sits in the first pivot in one case and beside it in
  // the others.
  for (Matrix m : {FromRows({{nan, 1}, {1, 1}}), FromRows({{1, nan}, {0, 1}}),
                   FromRows({{1, std::numeric_limits<double>::infinity()}, {1, 1}})}) {
    std::optional<DoubleVector> x = m.Solve(Vector({1, 2}));
    // Either outcome will do: no vector at all, or one with a NaN in it. What may not happen is a
    // pair of ordinary numbers.
    if (x) {
      EXPECT_TRUE(std::isnan(x->Element[1]) || std::isnan(x->Element[2]));
    }
    m.Invert();
    EXPECT_TRUE(std::isnan(m.Cell(1, 1)) || std::isnan(m.Cell(1, 2)));
  }
}

TEST(MatrixSolveFailure, GaussSolveWithMismatchedSizesGivesNaN) {
  Matrix m = FromRows({{2, 1}, {1, 3}});
  m.TempCopy();
  DoubleVector x = m.GaussSolve(Vector({1, 2, 3}));
  // The length follows the right-hand side, not the 2 × 2 matrix. Unlike Solve, this returns a
  // vector even on failure, so callers have to look at Singular.
  ASSERT_EQ(x.Number(), 3);
  EXPECT_TRUE(std::isnan(x.Element[1]));
  EXPECT_TRUE(m.Singular);
}

// ---------------------------------------------------------------------------
// Reduction and inversion

TEST(MatrixReduce, SkippedColumnLeavesThePivotInTheFirstFreeRow) {
  // Column 1 is all zeros and yields no pivot. Column 2 must then put its pivot in row 1, still
  // free, and clear row 2 (1 - 1 = 0); moving down a row with every column would leave row 1
  // unused.
  Matrix m(2, 2);
  m.Temp = Grid<double>(2, 2);
  m.Temp(1, 2) = 1;
  m.Temp(2, 2) = 1;
  m.TempUpperTriangular();
  ExpectCells(m.Temp, {{0, 1}, {0, 0}}, 0);
  EXPECT_TRUE(m.Singular);
  EXPECT_TRUE(m.Aliased[1]);
  EXPECT_FALSE(m.Aliased[2]);
}

TEST(MatrixReduce, ReducedRowEchelonFormOfABadlyScaledMatrix) {
  // Rank 2: the third column is column 1 + 1e6 · column 2.
  Matrix m(3, 3);
  // Swaps in the cells alone; the shape already matches. Row 1 shows the dependence: 1 + 1e6 ·
  // 2e-6 = 3.
  m.Cell = FromRows({{1, 2e-6, 3}, {4, 5e-6, 9}, {7, 8e-6, 15}}).Cell;
  m.TempCopy();
  m.TempUpperTriangular();
  // The multipliers 1 and 1e6 appear in the third column. Column 2 has to count as independent
  // although its entries are a million times smaller than those beside it.
  ExpectCells(m.Temp, {{1, 0, 1}, {0, 1, 1e6}, {0, 0, 0}}, 1e-6);
  EXPECT_TRUE(m.Singular);
  EXPECT_TRUE(m.Aliased[3]);
}

TEST(MatrixInvert, Inverses) {
  Matrix m = FromRows({{4, 7}, {2, 6}});
  // The determinant is 4 · 6 - 7 · 2 = 10, so the inverse is {6, -7; -2, 4} over 10.
  m.Invert();
  EXPECT_FALSE(m.Singular);
  ExpectCells(m.Cell, {{0.6, -0.7}, {-0.2, 0.4}}, 1e-15);
  ASSERT_EQ(m.Temp.Columns(), 4);  // the reduced block matrix [I | inverse]
  ExpectCells(m.Temp, {{1, 0, 0.6, -0.7}, {0, 1, -0.2, 0.4}}, 1e-15);

  // R: t(solve(A))
  Matrix a = FromRows({{4, -2, 1, 3}, {2, 5, -1, 0}, {-3, 1, 6, 2}, {1, 0, 2, 7}});
  a.Invert();
  const double want[16] = {
      0.23792270531400964,   0.092995169082125601,  0.010869565217391308, -0.10507246376811598,
      -0.064009661835748785, 0.1678743961352657,    0.032608695652173912, 0.018115942028985515,
      0.15579710144927536,   0.025362318840579708,  0.18478260869565216,  -0.11956521739130435,
      -0.0785024154589372,   -0.020531400966183572, -0.05434782608695652, 0.1920289855072464};
  for (Integer i = 1; i <= 4; ++i)
    for (Integer j = 1; j <= 4; ++j)
      EXPECT_LE(RelativeError(a.Cell(i, j), want[(i - 1) * 4 + j - 1]), 1e-14) << i << "," << j;

  // The determinant is only 1e-16, yet the matrix is a scaled identity and perfectly regular:
  // smallness alone is no sign of singularity.
  Matrix tiny = FromRows({{1e-8, 0}, {0, 1e-8}});
  tiny.Invert();
  EXPECT_FALSE(tiny.Singular);
  ExpectCells(tiny.Cell, {{1e8, 0}, {0, 1e8}}, 1e-6);
}

TEST(MatrixInvert, SingularMatricesAreReportedNeverInverted) {
  // In the last matrix column 3 is twice column 2 less column 1, but elimination in floating point
  // may leave a tiny remainder instead of 0, which must not pass as a pivot.
  for (Matrix m : {FromRows({{0, 0}, {0, 0}}), FromRows({{1, 2}, {2, 4}}),
                   FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})}) {
    m.Invert();
    EXPECT_TRUE(m.Singular);
    for (Integer i = 1; i <= m.Rows; ++i)
      for (Integer j = 1; j <= m.Columns; ++j) EXPECT_TRUE(std::isnan(m.Cell(i, j)));
  }
  Matrix wide(2, 3);
  // A matrix that isn't square has no inverse, and the same flag reports it.
  wide.Invert();
  EXPECT_TRUE(wide.Singular);
}

// ---------------------------------------------------------------------------
// Cholesky

TEST(MatrixCholesky, UpperFactor) {
  // The factor U with UᵀU equal to the matrix replaces Cell, with zeros below the diagonal: 4
  // gives 2, then 2 / 2 = 1, then the root of 3 - 1² = 2.
  Matrix two = FromRows({{4, 2}, {2, 3}});
  two.Cholesky();
  EXPECT_FALSE(two.Singular);
  ExpectCells(two.Cell, {{2, 1}, {0, std::sqrt(2.0)}}, 1e-15);

  Matrix three = FromRows({{4, 2, 2}, {2, 5, 3}, {2, 3, 6}});
  three.Cholesky();
  ExpectCells(three.Cell, {{2, 1, 1}, {0, 2, 1}, {0, 0, 2}}, 1e-15);

  // R: t(chol(S))
  Matrix s = FromRows({{6, 2, 1, 0.5}, {2, 5, 2, 1}, {1, 2, 4, 1.5}, {0.5, 1, 1.5, 3}});
  s.Cholesky();
  ExpectCells(s.Cell,
              {{2.4494897427831779, 0.81649658092772615, 0.40824829046386307, 0.20412414523193154},
               {0, 2.0816659994661326, 0.80064076902543568, 0.40032038451271784},
               {0, 0, 1.7867030229749128, 0.61350645969620499},
               {0, 0, 0, 1.5561769651899979}},
              1e-15);
}

TEST(MatrixCholesky, NotPositiveDefiniteIsReported) {
  // Symmetric and invertible, but after the first step the second pivot is 1 - 2² = -3, which has
  // no real root. The first row is already written by then, so Cell is left part factor, part NaN.
  Matrix m = FromRows({{1, 2}, {2, 1}});
  m.Cholesky();
  EXPECT_TRUE(m.Singular);
  EXPECT_EQ(m.Cell(1, 1), 1);
  EXPECT_TRUE(std::isnan(m.Cell(2, 2)));
  // A pivot of exactly 0 is refused too: the factor needs strictly positive ones, as later cells
  // are divided by their roots.
  Matrix zero(2, 2);
  zero.Cholesky();
  EXPECT_TRUE(zero.Singular);
}

}  // namespace
