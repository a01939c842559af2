/*
 * Takes small matrices A through EigenvectorsUpperTriangular and then Exponential(t), and compares
 * the result with stored values of exp(t·A). A table of cases feeds one parameterised test; the
 * other tests look at the eigen state left by the preparation, at repeated calls and at unusual
 * arguments. The preparation overwrites Cell with the inverse eigenvector matrix, or with NaN
 * where there is none, so expected values come from the case and not from the prepared matrix.
 * Without the preparation, Exponential works from Cell as it was filled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <vector>

#include "numerics/matrix.h"
#include "matrix_support.h"

namespace matrixexp_test {
// A reference of 0 has no relative error, so the absolute one is returned. NaN in got stays NaN,
// and EXPECT_LE then fails.
double RelativeError(double got, double want) {
  if (want == 0) return std::fabs(got);
  return std::fabs(got - want) / std::fabs(want);
}

struct ExpCase {
  const char* name;
  std::vector<std::vector<double>> a;
  double t;
  std::vector<std::vector<double>> exp;  // exp(t·A), row by row
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of ExpCase;
// failures then show the case name instead of raw bytes.
void PrintTo(const ExpCase& c, std::ostream* os) { *os << c.name; }

// Matrix cells count from 1 and the vectors from 0, hence the shift. The size comes from the
// number of rows alone, so each row needs at least that many entries.
Matrix FromVectors(const std::vector<std::vector<double>>& rows) {
  const Integer n = static_cast<Integer>(rows.size());
  Matrix m(n, n);
  for (Integer i = 1; i <= n; ++i)
    for (Integer j = 1; j <= n; ++j) m.Cell(i, j) = rows[i - 1][j - 1];
  return m;
}

class ExponentialCases : public ::testing::TestWithParam<ExpCase> {};

TEST_P(ExponentialCases, MatchesTheReference) {
  const ExpCase& c = GetParam();
  Matrix m = FromVectors(c.a);
  // The symmetric case takes this path too, although it has entries below the diagonal.
  m.EigenvectorsUpperTriangular();
  Matrix e = m.Exponential(c.t);
  // A wrong shape must stop the test here, because the loops below index e with the bounds of m.
  ASSERT_EQ(e.Rows, m.Rows);
  ASSERT_EQ(e.Columns, m.Columns);
  for (Integer i = 1; i <= m.Rows; ++i)
    for (Integer j = 1; j <= m.Columns; ++j) {
      const double want = c.exp[i - 1][j - 1];
      // Every entry to 1e-13 of itself, zeros to 1e-15 of the largest entry.
      if (want == 0)
        EXPECT_LE(std::fabs(e.Cell(i, j)), 1e-15 * std::fabs(c.exp[0][0])) << i << "," << j;
      else
        EXPECT_LE(RelativeError(e.Cell(i, j), want), 1e-13) << i << "," << j;
    }
}

// References: R, closed forms of the exponential of a bidiagonal generator
// (exp(d·t) on the diagonal, divided differences above it), exp(-2t)·[[1, 2t],
// [0, 1]] for a Jordan block, and V·diag(exp(t·λ))·Vᵀ from eigen() for the
// symmetric matrix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExponentialCases,
    ::testing::Values(
        ExpCase{"twoRates",
                {{-1, 1}, {0, -2}},
                1,
                {{0.36787944117144233, 0.23254415793482963}, {0, 0.1353352832366127}}},
        ExpCase{"threeRates",
                {{-2, 2, 0}, {0, -3, 3}, {0, 0, -5}},
                0.7,
                {{0.24659696394160649, 0.24828107137724909, 0.15602202654658567},
                 {0, 0.12245642825298195, 0.13838856724599516},
                 {0, 0, 0.030197383422318501}}},
        // Long times: the entries span 40 orders of magnitude.
        ExpCase{"threeRatesLongTime",
                {{-2, 2, 0}, {0, -3, 3}, {0, 0, -5}},
                30,
                {{8.75651076269652e-27, 1.7513021525391401e-26, 1.7513021525390581e-26},
                 {0, 8.1940126239905147e-40, 1.2291018935985772e-39},
                 {0, 0, 7.1750959731644108e-66}}},
        // Equal rates: diagonalisation cannot give these.
        ExpCase{"equalRates",
                {{-2, 2}, {0, -2}},
                1.5,
                {{0.049787068367863944, 0.14936120510359183}, {0, 0.049787068367863944}}},
        ExpCase{"equalRatesUnitCoupling",
                {{-2, 1}, {0, -2}},
                2,
                {{0.018315638888734179, 0.036631277777468357}, {0, 0.018315638888734179}}},
        ExpCase{"jordanThree",
                {{-1, 1, 0}, {0, -1, 1}, {0, 0, -1}},
                2,
                {{0.1353352832366127, 0.2706705664732254, 0.2706705664732254},
                 {0, 0.1353352832366127, 0.2706705664732254},
                 {0, 0, 0.1353352832366127}}},
        // Rates 1e-9 apart.
        ExpCase{"nearlyEqualRates",
                {{-2, 1}, {0, -2.000000001}},
                1.3,
                {{0.074273578214333877, 0.096555651615872859}, {0, 0.074273578117778211}}},
        ExpCase{"diagonal",
                {{-1, 0}, {0, -3}},
                0.5,
                {{0.60653065971263342, 0}, {0, 0.22313016014842982}}},
        ExpCase{"symmetric",
                {{1, 2, 0.5}, {2, -3, 1}, {0.5, 1, 4}},
                2,
                {{422.78958782712073, 316.88727560688585, 1465.2270057405394},
                 {316.88727560688579, 240.2725393050568, 1125.4240007142455},
                 {1465.2270057405392, 1125.4240007142455, 5346.2301706271446}}}),
    [](const ::testing::TestParamInfo<ExpCase>& info) { return info.param.name; });

// With an exit rate of 2 from the second state, one minus the first row sum is the probability
// that has left both states by t: 1 - (0.04979 + 0.14936) = 0.80085.
TEST(Exponential, FailureProbabilityOfEqualRates) {
  Matrix m = FromRows({{-2, 2}, {0, -2}});
  m.EigenvectorsUpperTriangular();
  Matrix e = m.Exponential(1.5);
  // R: 1 - sum(first row) of the closed form = 0.80085172652854419
  EXPECT_NEAR(1 - (e.Cell(1, 1) + e.Cell(1, 2)), 0.80085172652854419, 1e-14);
}

// Eigenvectors are columns of length 1. For -2, (A + 2I)v = 0 gives v1 = -v2, hence (-0.7071,
// 0.7071).
TEST(Exponential, PreparedStateForDistinctRates) {
  Matrix m = FromRows({{-1, 1}, {0, -2}});
  m.EigenvectorsUpperTriangular();
  EXPECT_FALSE(m.Singular);
  // Two eigenvalues sit in elements 1 and 2; element 0 is unused.
  ASSERT_EQ(m.Eigenvalue.size(), 3u);
  EXPECT_EQ(m.Eigenvalue[1], -1);
  EXPECT_EQ(m.Eigenvalue[2], -2);
  const double r2 = std::sqrt(0.5);
  EXPECT_NEAR(m.Eigen(1, 1), 1, 1e-15);
  EXPECT_NEAR(m.Eigen(2, 1), 0, 1e-15);
  EXPECT_NEAR(m.Eigen(1, 2), -r2, 1e-15);
  EXPECT_NEAR(m.Eigen(2, 2), r2, 1e-15);
  // Cell: the inverse of Eigen.
  EXPECT_NEAR(m.Cell(1, 1), 1, 1e-15);
  // The inverse of [[1, -r2], [0, r2]] is [[1, 1], [0, 1/r2]], and 1/r2 is the square root of 2.
  EXPECT_NEAR(m.Cell(1, 2), 1, 1e-15);
  EXPECT_NEAR(m.Cell(2, 1), 0, 1e-15);
  EXPECT_NEAR(m.Cell(2, 2), std::sqrt(2.0), 1e-15);
  // Two decimals, a space after each number and a carriage return after each row.
  EXPECT_EQ(m.EigenString(), "1.00 -0.71 \r0.00 0.71 \r");
}

// With coupling 2 the double rate -2 has the single eigenvector direction (1, 0), so there is
// nothing to invert and Cell becomes NaN. The equalRates case still expects finite results after
// this preparation, so Exponential cannot depend on Cell there.
TEST(Exponential, EqualRatesHaveNoInverseEigenvectorMatrix) {
  Matrix m = FromRows({{-2, 2}, {0, -2}});
  m.EigenvectorsUpperTriangular();
  EXPECT_TRUE(m.Singular);
  EXPECT_TRUE(std::isnan(m.Cell(1, 1)));
  // Equal rates without coupling do have two eigenvectors.
  Matrix d = FromRows({{-2, 0}, {0, -2}});
  d.EigenvectorsUpperTriangular();
  EXPECT_FALSE(d.Singular);
  EXPECT_EQ(d.Cell(1, 1), 1);
  EXPECT_EQ(d.Cell(2, 2), 1);
}

TEST(Exponential, ZeroTimeRepeatedCallsAndUnchangedState) {
  Matrix m = FromRows({{-2, 2, 0}, {0, -3, 3}, {0, 0, -5}});
  m.EigenvectorsUpperTriangular();
  // Taken after the preparation, since that step itself changes Cell; only the Exponential calls
  // are required to leave it alone.
  const Matrix cell = m.Copy();
  const std::vector<double> values = m.Eigenvalue;
  Matrix zero = m.Exponential(0);
  for (Integer i = 1; i <= 3; ++i)
    for (Integer j = 1; j <= 3; ++j) EXPECT_EQ(zero.Cell(i, j), i == j ? 1 : 0);
  Matrix first = m.Exponential(0.7);
  // The results are dropped on purpose: a later and a negative time between two equal calls would
  // expose anything carried over from one call to the next.
  m.Exponential(5);
  m.Exponential(-1);
  Matrix again = m.Exponential(0.7);
  for (Integer i = 1; i <= 3; ++i)
    for (Integer j = 1; j <= 3; ++j) {
      // Equality is exact, not within a tolerance, and NaN would fail it. The matrix therefore
      // needs distinct rates, which give it a Cell of real numbers.
      EXPECT_EQ(first.Cell(i, j), again.Cell(i, j));
      EXPECT_EQ(m.Cell(i, j), cell.Cell(i, j));
    }
  EXPECT_EQ(m.Eigenvalue, values);
}

// The expected entry is exp(-1) - exp(-2) = 0.36788 - 0.13534 = 0.23254, the same as in the
// twoRates case, so skipping the preparation must not change the answer.
TEST(Exponential, UnpreparedMatrixUsesItsCell) {
  Matrix m = FromRows({{-1, 1}, {0, -2}});
  Matrix e = m.Exponential(1);
  EXPECT_LE(RelativeError(e.Cell(1, 2), 0.23254415793482963), 1e-13);
}

TEST(Exponential, BadInputGivesNaNOrZerosWithoutHanging) {
  Matrix m = FromRows({{-2, 2}, {0, -2}});
  m.EigenvectorsUpperTriangular();
  Matrix nan = m.Exponential(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(nan.Cell(1, 1)));
  Matrix inf = m.Exponential(std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(inf.Cell(1, 2)));
  // exp(-2e6) lies far below the smallest double and underflows to 0, and the factor 2t = 2e6
  // beside it leaves 0 as well. A large finite time thus gives zeros, while an infinite one gives
  // NaN.
  Matrix late = m.Exponential(1e6);
  for (Integer i = 1; i <= 2; ++i)
    for (Integer j = 1; j <= 2; ++j) EXPECT_EQ(late.Cell(i, j), 0);
  // A matrix that is not square has no exponential; the result must still have a cell (1, 1) to
  // read, holding NaN.
  Matrix wide(2, 3);
  EXPECT_TRUE(std::isnan(wide.Exponential(1).Cell(1, 1)));
}

}  // namespace
