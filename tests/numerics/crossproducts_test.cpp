#include "numerics/crossproducts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace crossproducts_test {

using Numerics::CholeskyFactor;
using Numerics::CrossProducts;
using Numerics::DoubleDouble;

// Rows of four columns: a = 1 + 2^-33, b = 1 - 2^-33, w (1 in the first
// row, 2^-70 in the others) and 1. a^2 = 1 + 2^-32 + 2^-66 and
// a b = 1 - 2^-66 hold digits that a double and a long double both round
// away, and so does the sum of w, whose small parts each vanish against
// the first. Over 1024 rows the sums are exact in two doubles, whether the
// rows come dense (several at a time, four columns a step) or one by one.
TEST(CrossProducts, SumsKeepEveryDigitOfTheProducts) {
  const double a = 1 + std::ldexp(1.0, -33), b = 1 - std::ldexp(1.0, -33), tiny = std::ldexp(1.0, -70);
  const std::size_t rows = 1024;
  CrossProducts dense(4), sparse(4);
  ASSERT_EQ(dense.Stride(), 4u);
  std::vector<double> hi(rows * 4, 0.0), lo(rows * 4, 0.0);
  for (std::size_t r = 0; r < rows; ++r) {
    const double row[] = {a, b, r == 0 ? 1 : tiny, 1};
    std::copy(row, row + 4, hi.begin() + static_cast<std::ptrdiff_t>(r * 4));
  }
  dense.AddRows(hi.data(), lo.data(), rows);
  const std::size_t at[] = {0, 1, 2, 3};
  for (std::size_t r = 0; r < rows; ++r) sparse.AddSparseRow(at, hi.data() + r * 4, lo.data() + r * 4, 4);
  const double n = rows;
  struct Cell {
    std::size_t i, j;
    double hi, lo;
  };
  const Cell cells[] = {
      {0, 1, n, -n * std::ldexp(1.0, -66)},
      {1, 0, n, -n * std::ldexp(1.0, -66)},
      {0, 0, n * (1 + std::ldexp(1.0, -32)), n * std::ldexp(1.0, -66)},
      {1, 1, n * (1 - std::ldexp(1.0, -32)), n * std::ldexp(1.0, -66)},
      {2, 3, 1, (n - 1) * tiny},
  };
  for (const CrossProducts* sums : {&dense, &sparse})
    for (const Cell& c : cells) {
      const DoubleDouble v = sums->At(c.i, c.j);
      EXPECT_EQ(v.hi, c.hi) << c.i << c.j;
      EXPECT_EQ(v.lo, c.lo) << c.i << c.j;
    }
  // Two halves merged are the whole.
  CrossProducts first(4), second(4);
  first.AddRows(hi.data(), lo.data(), rows / 2);
  second.AddRows(hi.data() + rows / 2 * 4, lo.data() + rows / 2 * 4, rows / 2);
  first.Merge(second);
  for (const Cell& c : cells) {
    EXPECT_EQ(first.At(c.i, c.j).hi, c.hi) << c.i << c.j;
    EXPECT_EQ(first.At(c.i, c.j).lo, c.lo) << c.i << c.j;
  }
}

// The factor of A = [[4, 2, 2], [2, 10, 7], [2, 7, 21]] is
// [[2, 1, 1], [0, 3, 2], [0, 0, 4]]; a matrix whose third column is the sum
// of the first two has rank 2 and the factor stops there.
TEST(CrossProducts, CholeskyFactorAndItsRank) {
  auto matrix = [](const double (&a)[3][3]) {
    CrossProducts m(3);
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = i; j < 3; ++j) m.Set(i, j, {a[i][j], 0});
    return m;
  };
  const CholeskyFactor full(matrix({{4, 2, 2}, {2, 10, 7}, {2, 7, 21}}));
  EXPECT_EQ(full.Rank, 3u);
  const double r[3][3] = {{2, 1, 1}, {0, 3, 2}, {0, 0, 4}};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = i; j < 3; ++j) {
      EXPECT_EQ(full.At(i, j).hi, r[i][j]) << i << j;
      EXPECT_EQ(full.At(i, j).lo, 0) << i << j;
    }
  // The sums of the columns (1, 0), (0, 1) and their sum (1, 1).
  const CholeskyFactor singular(matrix({{1, 0, 1}, {0, 1, 1}, {1, 1, 2}}));
  EXPECT_EQ(singular.Rank, 2u);
}

}  // namespace
