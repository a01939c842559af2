/*
 * Tests the eigenvalue side of Matrix against reference values and against the algebra itself.
 * Jacobi fills a vector of eigenvalues in descending order, Eigenvector looks up one vector by its
 * eigenvalue, and Eigenmatrix returns the vectors as columns. ExpectEigenpairs checks properties
 * that need no reference numbers, so the random and repeated-eigenvalue tests can share it with
 * the table-driven cases. Matrix cells, eigenvalues and vector components count from 1, while the
 * expected data in EigenCase counts from 0, which is why the loops shift indices by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "numerics/matrix.h"
#include "matrix_support.h"

namespace eigen_test {

// v with the sign rule applied: its last component above 1e-8 positive.
std::vector<double> SignRuled(std::vector<double> v) {
  // Walks from the last component down to index 1 and lets the first one above the threshold
  // decide. {0, 0.7, -0.7} is negated as a whole, while in {0, 1, 1e-9} the last component is
  // skipped as noise and the 1 decides. Negating element 0 turns 0 into -0, which still compares
  // equal.
  for (std::size_t i = v.size(); i-- > 1;)
    if (std::fabs(v[i]) > 1e-8) {
      if (v[i] < 0)
        for (double& x : v) x = -x;
      break;
    }
  return v;
}

// |A·v − λ·v|, |v| − 1, and v's sign rule, for every eigenpair.
void ExpectEigenpairs(Matrix& m, double tolerance) {
  std::vector<double> values;
  m.Jacobi(values);
  const Integer n = m.Rows;
  Matrix vectors = m.Eigenmatrix(values);
  for (Integer k = 1; k <= n; ++k) {
    // Neighbours may be equal, since a repeated eigenvalue is listed once per multiplicity.
    if (k > 1) {
      EXPECT_GE(values[k - 1], values[k]) << "descending";
    }
    for (Integer i = 1; i <= n; ++i) {
      double av = 0;
      // Column k of the eigenmatrix must belong to values[k]. A correct set of vectors in a
      // different order would fail here.
      for (Integer j = 1; j <= n; ++j) av += m.Cell(i, j) * vectors.Cell(j, k);
      EXPECT_NEAR(av, values[k] * vectors.Cell(i, k), tolerance) << "pair " << k << " row " << i;
    }
    // The dot product of a column with itself must be 1 and with another column 0, so this covers
    // unit length as well as orthogonality. Its bound is fixed at 1e-13 and does not follow the
    // tolerance argument, so a caller passing 0 demands exactness of the products above only.
    for (Integer l = 1; l <= n; ++l) {
      double dot = 0;
      for (Integer i = 1; i <= n; ++i) dot += vectors.Cell(i, k) * vectors.Cell(i, l);
      EXPECT_NEAR(dot, k == l ? 1 : 0, 1e-13) << "columns " << k << ", " << l;
    }
  }
}

// One symmetric matrix with its expected eigenvalues, largest first. The vectors list may be
// shorter than values: "correlation" gives two vectors for three eigenvalues, and the third is
// then covered by ExpectEigenpairs alone.
struct EigenCase {
  const char* name;
  std::vector<std::vector<double>> rows;
  std::vector<double> values;
  std::vector<std::vector<double>> vectors;  // one per value, empty to skip
  double tolerance;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// EigenCase. Failures then show the case name instead of a dump of the object's bytes.
void PrintTo(const EigenCase& c, std::ostream* os) { *os << c.name; }

class JacobiCases : public ::testing::TestWithParam<EigenCase> {};

TEST_P(JacobiCases, ValuesAndVectors) {
  const EigenCase& c = GetParam();
  const Integer n = static_cast<Integer>(c.rows.size());
  Matrix m(n, n);
  for (Integer i = 1; i <= n; ++i)
    for (Integer j = 1; j <= n; ++j) m.Cell(i, j) = c.rows[i - 1][j - 1];
  // Kept for the exact cell comparison at the end, which shows that neither the decomposition nor
  // the lookups alter the matrix.
  const Matrix before = m.Copy();

  std::vector<double> values{-7.0};  // element 0 keeps its value
  m.Jacobi(values);
  ASSERT_EQ(values.size(), c.values.size() + 1);
  EXPECT_EQ(values[0], -7.0);
  // The eigenvalues of a matrix add up to its trace, for example 3 + 1 = 2 + 2 for "twoByTwo". The
  // bound is relative to the trace but never drops below 1e-12, because a trace of 0, as in
  // "negativeTwo", would otherwise allow no rounding at all.
  double trace = 0, sum = 0;
  for (Integer i = 1; i <= n; ++i) {
    EXPECT_NEAR(values[i], c.values[i - 1], c.tolerance) << "eigenvalue " << i;
    trace += m.Cell(i, i);
    sum += values[i];
  }
  EXPECT_NEAR(sum, trace, 1e-12 * std::max(1.0, std::fabs(trace)));

  for (std::size_t k = 0; k < c.vectors.size(); ++k) {
    std::vector<double> v;
    // The lookup is given the very number that Jacobi returned, not the rounded reference value.
    m.Eigenvector(values[k + 1], v);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(v, SignRuled(v)) << "sign rule, vector " << k + 1;
    // An empty entry skips only the comparison by component; the size and the sign rule have been
    // checked by then.
    if (c.vectors[k].empty()) continue;
    for (Integer i = 1; i <= n; ++i)
      EXPECT_NEAR(v[i], c.vectors[k][i - 1], std::max(c.tolerance, 1e-15))
          << "vector " << k + 1 << " component " << i;
  }
  ExpectEigenpairs(m, 1e-12);
  for (Integer i = 1; i <= n; ++i)
    for (Integer j = 1; j <= n; ++j) EXPECT_EQ(m.Cell(i, j), before.Cell(i, j));
}

// 1/√2, the size of both components in a unit vector along (1, 1) or (-1, 1).
constexpr double r2 = 0.70710678118654752;

// Vectors are written with the sign rule already applied. For {{2, 1}, {1, 2}} the direction (1,
// 1) is stretched by 3 and (-1, 1) by 1, and the second is listed as {-r2, r2} so that its last
// component is positive. In {-r2, r2, 0} the trailing 0 is passed over and the middle component
// decides. Tolerances follow the scale of the entries: "tinyScale" has eigenvalues near 1e-8 and
// so needs 1e-22.
INSTANTIATE_TEST_SUITE_P(
    Cases, JacobiCases,
    ::testing::Values(
        EigenCase{"diagonal",
                  {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}},
                  {3, 2, 1},
                  {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
                  1e-15},
        EigenCase{"twoByTwo", {{2, 1}, {1, 2}}, {3, 1}, {{r2, r2}, {-r2, r2}}, 1e-15},
        // A negative eigenvalue is kept, also for a 2 × 2 matrix.
        EigenCase{"negativeTwo", {{0, 1}, {1, 0}}, {1, -1}, {{r2, r2}, {-r2, r2}}, 1e-15},
        EigenCase{"negativeThree",
                  {{1, 2, 0}, {2, 1, 0}, {0, 0, 1}},
                  {3, 1, -1},
                  {{r2, r2, 0}, {0, 0, 1}, {-r2, r2, 0}},
                  1e-15},
        // R: eigen(symmetric = TRUE) for the vector of 1.843070.
        EigenCase{"correlation",
                  {{1, 0.5, 0.25}, {0.5, 1, 0.5}, {0.25, 0.5, 1}},
                  {1.8430703308172535, 0.75, 0.40692966918274643},
                  {{0.54177432016377902, 0.6426205505756496, 0.54177432016377824}, {-r2, 0, r2}},
                  1e-14},
        EigenCase{"oneByOne", {{-4.5}}, {-4.5}, {{1}}, 0},
        // Small, but the whole matrix is: not rounding noise.
        EigenCase{"tinyOneByOne", {{5e-7}}, {5e-7}, {{1}}, 0},
        // Entries of order 1e-8: nothing is rounding noise here.
        EigenCase{
            "tinyScale", {{2e-8, 1e-8}, {1e-8, 2e-8}}, {3e-8, 1e-8}, {{r2, r2}, {-r2, r2}}, 1e-22},
        // R: eigen(R4, symmetric = TRUE), vectors with the sign rule applied.
        EigenCase{
            "rFourByFour",
            {{1, 0.6, 0.3, -0.2}, {0.6, 1, 0.5, 0.1}, {0.3, 0.5, 1, 0.4}, {-0.2, 0.1, 0.4, 1}},
            {1.9736397277876749, 1.2825618012451916, 0.41166962760101478, 0.33212884336611481},
            {{0.51724157510669833, 0.62340631507676703, 0.55601505926013706, 0.18620680218374031},
             {-0.48780693144016962, -0.14106497419631342, 0.3480404235656423, 0.78804373879764278},
             {0.17878262881467638, 0.37202896430829208, -0.75437820152385193, 0.51043584358413896},
             {0.68010464066508258, -0.6730970874198603, 0.025072824049813702, 0.2894293387804463}},
            1e-14},
        // Nearly collinear variables, r = 0.999998 (R: eigen).
        EigenCase{"collinearTwo",
                  {{1, 0.999998}, {0.999998, 1}},
                  {1.9999980000000002, 2.0000000000020002e-06},
                  {{r2, r2}, {-r2, r2}},
                  1e-15},
        EigenCase{"collinearThree",
                  {{1, 0.999998, 0.5}, {0.999998, 1, 0.5}, {0.5, 0.5, 1}},
                  {2.3660238264345543, 0.6339741735654485, 2.0000000002795559e-06},
                  {{0.62796287696576825, 0.62796287696576791, 0.45970126202323114},
                   {-0.32505787969663902, -0.32505787969664224, 0.88807361727181633},
                   {-0.70710678118654824, 0.70710678118654702, 0}},
                  1e-14}),
    [](const ::testing::TestParamInfo<EigenCase>& info) { return info.param.name; });

// With 0.8 in every off-diagonal cell the eigenvalues are 1 + 2 · 0.8 = 2.6 and 1 - 0.8 = 0.2, the
// latter twice. Any orthonormal pair spanning the plane of 0.2 is a valid answer, so only v1 = (1,
// 1, 1)/√3 is compared by component.
TEST(JacobiRepeated, EquicorrelationGivesAnOrthonormalPair) {
  Matrix m = FromRows({{1, 0.8, 0.8}, {0.8, 1, 0.8}, {0.8, 0.8, 1}});
  std::vector<double> values;
  m.Jacobi(values);
  EXPECT_NEAR(values[1], 2.6, 1e-15);
  EXPECT_NEAR(values[2], 0.2, 1e-15);
  EXPECT_NEAR(values[3], 0.2, 1e-15);

  // The principal components window asks for each eigenvalue in turn.
  std::vector<double> v1, v2, v3;
  // values[2] and values[3] are equal up to rounding, yet the two lookups must return different
  // vectors, or dot23 would come out as 1.
  m.Eigenvector(values[1], v1);
  m.Eigenvector(values[2], v2);
  m.Eigenvector(values[3], v3);
  double dot12 = 0, dot23 = 0, dot13 = 0;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(v1[i], 1 / std::sqrt(3.0), 1e-15);
    dot12 += v1[i] * v2[i];
    dot23 += v2[i] * v3[i];
    dot13 += v1[i] * v3[i];
  }
  EXPECT_NEAR(dot12, 0, 1e-15);
  EXPECT_NEAR(dot13, 0, 1e-15);
  EXPECT_NEAR(dot23, 0, 1e-15);

  // The same value twice, as a caller holding 0.2 would pass it.
  std::vector<double> a, b;
  // The two calls have identical arguments and must still return orthogonal vectors, so the answer
  // of Eigenvector depends on the calls before it. The literal 0.2 may also differ in its last
  // bits from the computed eigenvalue, so a close value has to be accepted.
  m.Eigenvector(0.2, a);
  m.Eigenvector(0.2, b);
  double dot = 0;
  for (int i = 1; i <= 3; ++i) dot += a[i] * b[i];
  EXPECT_NEAR(dot, 0, 1e-15);

  ExpectEigenpairs(m, 1e-14);
}

TEST(JacobiZero, EigenvaluesAtNoiseLevelAreZeroAndKeepTheirVectors) {
  // A singular matrix: what rounding leaves of its zero eigenvalue is
  // reported as 0, and the vector of that 0 is still the eigenvector.
  Matrix m = FromRows({{1, 2}, {2, 4}});
  std::vector<double> values, v;
  m.Jacobi(values);
  EXPECT_NEAR(values[1], 5, 1e-14);
  // Compared exactly, unlike the 5 above it: a remainder such as 1e-16 would fail.
  EXPECT_EQ(values[2], 0);
  // The second row is twice the first, so (-2, 1) is mapped to 0; divided by its length √5 it
  // gives the components expected below.
  m.Eigenvector(0, v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[1], -2 / std::sqrt(5.0), 1e-15);
  EXPECT_NEAR(v[2], 1 / std::sqrt(5.0), 1e-15);
}

TEST(JacobiZero, SmallEigenvaluesThatAreNotNoiseAreKept) {
  // diag(1, 5e-7, 2): 5e-7 is exact, not rounding next to 2.
  Matrix diagonal = FromRows({{1, 0, 0}, {0, 5e-7, 0}, {0, 0, 2}});
  std::vector<double> values, v;
  diagonal.Jacobi(values);
  // values started out empty, so its element 0 is 0. The eigenvalues are sorted although the
  // diagonal is not, and the vector of 5e-7 therefore still points to the second variable.
  EXPECT_EQ(values, (std::vector<double>{0, 2, 1, 5e-7}));
  diagonal.Eigenvector(5e-7, v);
  EXPECT_EQ(v, (std::vector<double>{0, 0, 1, 0}));
  // The Hilbert matrix of order 8, R: eigen(outer(1:8, 1:8, function(i, j) 1 / (i + j - 1)))$values
  const double hilbert[] = {1.6959389969219495,    0.29812521131693071,   0.026212843578119048,
                            0.0014676881177418673, 5.4369433697499424e-5, 1.2943320918728115e-6,
                            1.7988737458175767e-8, 1.1115389663724424e-10};
  // values still holds four elements from the diagonal matrix, so Jacobi has to resize it to nine
  // here.
  Matrix h(8, 8);
  for (Integer i = 1; i <= 8; ++i)
    for (Integer j = 1; j <= 8; ++j) h.Cell(i, j) = 1.0 / static_cast<double>(i + j - 1);
  h.Jacobi(values);
  ASSERT_EQ(values.size(), 9u);
  // Jacobi finds each eigenvalue to a few eps of the largest, absolutely.
  for (int k = 1; k <= 8; ++k) EXPECT_NEAR(values[k], hilbert[k - 1], 1e-15) << k;
  // The smallest eigenvalue is about 1.1e-10, so the absolute error of 1e-15 allowed above amounts
  // to about 1e-5 of it. An eigenvalue set to 0 as noise would give a ratio of 0.
  EXPECT_NEAR(values[8] / hilbert[7], 1, 1e-5);
}

TEST(JacobiRepeated, IdentityAndZeroMatrix) {
  Matrix identity = FromRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  // Tolerance 0: these matrices leave nothing to rotate, so the products must agree to the last
  // bit.
  ExpectEigenpairs(identity, 0);
  Matrix zero(3, 3);
  std::vector<double> values;
  zero.Jacobi(values);
  EXPECT_EQ(values, (std::vector<double>{0, 0, 0, 0}));
  ExpectEigenpairs(zero, 0);
}

TEST(JacobiLarger, RandomCorrelationMatrix) {
  // 30 variables, 40 observations, some nearly collinear.
  std::mt19937 generator(20261216);
  std::normal_distribution<double> normal;
  const int p = 30, n = 40;
  std::vector<std::vector<double>> x(p, std::vector<double>(n));
  // Variables 4, 9, 14 and so on are the preceding variable plus a little noise, so row j - 1 must
  // be filled before row j. The seed is fixed, but normal_distribution may produce different
  // numbers in another standard library, which is why only properties of the result are tested.
  for (int j = 0; j < p; ++j)
    for (int k = 0; k < n; ++k)
      x[j][k] = j % 5 == 4 ? x[j - 1][k] + 1e-2 * normal(generator) : normal(generator);
  Matrix c(p, p);
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b) {
      double sab = 0, saa = 0, sbb = 0, ma = 0, mb = 0;
      for (int k = 0; k < n; ++k) {
        ma += x[a][k] / n;
        mb += x[b][k] / n;
      }
      // A second pass, because the deviations need the finished means.
      for (int k = 0; k < n; ++k) {
        sab += (x[a][k] - ma) * (x[b][k] - mb);
        saa += (x[a][k] - ma) * (x[a][k] - ma);
        sbb += (x[b][k] - mb) * (x[b][k] - mb);
      }
      c.Cell(a + 1, b + 1) = sab / std::sqrt(saa * sbb);
    }
  ExpectEigenpairs(c, 1e-13);
}

TEST(JacobiLookup, NoEigenvalueGivesNaNAndChangedCellIsDecomposedAgain) {
  Matrix m = FromRows({{2, 1}, {1, 2}});
  std::vector<double> values, v;
  m.Jacobi(values);
  // The eigenvalues are 3 and 1, and 2 lies midway between them. The vector still gets its full
  // size, with NaN in the components, so a caller can index it as usual.
  m.Eigenvector(2.0, v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(std::isnan(v[1]));
  EXPECT_TRUE(std::isnan(v[2]));

  // Cell changed after Jacobi: the vector belongs to the matrix as it is now.
  m.Cell(1, 2) = 0;
  m.Cell(2, 1) = 0;
  m.Cell(1, 1) = 3;
  // Jacobi is not called again after the cells changed. The matrix is now diag(3, 2), and 3 was an
  // eigenvalue before as well, with the vector (r2, r2); a stale decomposition would therefore
  // show up as 0.707 instead of 1.
  m.Eigenvector(3.0, v);
  EXPECT_NEAR(v[1], 1, 1e-15);
  EXPECT_NEAR(v[2], 0, 1e-15);
}

// Comparisons with NaN are false, so an iteration that waits for a value to fall below a threshold
// might never end. The NaN has to come out in the results instead.
TEST(JacobiBadInput, NaNGivesNaNWithoutHanging) {
  Matrix m = FromRows({{1, std::numeric_limits<double>::quiet_NaN()}, {0, 1}});
  std::vector<double> values, v;
  m.Jacobi(values);
  EXPECT_TRUE(std::isnan(values[1]));
  m.Eigenvector(1.0, v);
  EXPECT_TRUE(std::isnan(v[1]));

  // The square of 1e300 is beyond the range of a double, so plain sums of squares would overflow
  // here. The eigenvalues are 1e300 ± 5e299, and dividing by the expected value makes the bound
  // relative.
  Matrix huge = FromRows({{1e300, 5e299}, {5e299, 1e300}});
  huge.Jacobi(values);
  EXPECT_NEAR(values[1] / 1.5e300, 1, 1e-15);
  EXPECT_NEAR(values[2] / 5e299, 1, 1e-15);
}

}  // namespace
