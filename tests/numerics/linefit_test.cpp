/*
 * Checks plain and weighted straight-line fits against worked and certified numbers. The arrays
 * hold their data from element 1 on, so the leading value of x, y and w is a placeholder that
 * stays out of the sums. A fit writes the intercept to c[0] and the slope to c[1]; the residual
 * standard deviation is then taken from the same x and y with that c, so the fit has to come
 * first.
 */
#include "numerics/linefit.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace linefit_test {

using Numerics::LeastSquaresLine;
using Numerics::ResidualStandardDeviation;
using Numerics::WeightedLeastSquares;

TEST(LeastSquaresLine, FitsTheLineAndResizesTheCoefficients) {
  // Four stale values show that the fit sets the length to two itself, whatever the vector held
  // before.
  std::vector<double> c = {9, 9, 9, 9};
  LeastSquaresLine({0, 1, 2, 3}, {0, 2, 4, 6}, c);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(c[0], 0, 1e-15);
  EXPECT_NEAR(c[1], 2, 1e-15);

  // Both means are 2.5, the cross products of the deviations sum to 4 and the squares of x to 5:
  // slope 0.8, intercept 2.5 - 0.8 · 2.5 = 0.5. The squared residuals sum to 1.8, and 1.8 / (4 -
  // 2) = 0.9.
  std::vector<double> x = {0, 1, 2, 3, 4}, y = {0, 1, 3, 2, 4};
  LeastSquaresLine(x, y, c);
  EXPECT_NEAR(c[0], 0.5, 1e-15);
  EXPECT_NEAR(c[1], 0.8, 1e-15);
  EXPECT_NEAR(ResidualStandardDeviation(x, y, c), std::sqrt(0.9), 1e-15);
}

// Far from the origin the one-pass form (raw sums less the product of the
// sums over n) loses every digit of the slope; the line must not depend on
// where x and y sit.
TEST(LeastSquaresLine, DoesNotDependOnTheOrigin) {
  const double shift = 1e9;
  std::vector<double> x = {0, shift + 1, shift + 2, shift + 3, shift + 4}, y = {0, 1, 3, 2, 4};
  std::vector<double> c;
  LeastSquaresLine(x, y, c);
  EXPECT_NEAR(c[1], 0.8, 1e-9);
  // Near 8e8 neighbouring doubles are about 1.2e-7 apart, so 1e-6 leaves room for only a few
  // roundings.
  EXPECT_NEAR(c[0], 0.5 - 0.8 * shift, 1e-6);
  EXPECT_NEAR(ResidualStandardDeviation(x, y, c), std::sqrt(0.9), 1e-6);

  // The weighted means are 2.25 for x and 2 for y; the slope is 6 / 6.75 = 8/9.
  std::vector<double> w = {0, 2, 0, 1, 1};
  WeightedLeastSquares(x, y, w, c);
  EXPECT_NEAR(c[1], 8.0 / 9.0, 1e-9);
}

// NIST StRD Norris, certified to 15 digits.
TEST(LeastSquaresLine, MatchesTheCertifiedNorrisLine) {
  std::vector<double> y = {0,     0.1,   338.8, 118.1, 888.0, 9.2,   228.1, 668.5, 998.5, 449.1, 778.9, 559.2, 0.3,
                           0.1,   778.1, 668.8, 339.3, 448.9, 10.8,  557.7, 228.3, 998.0, 888.8, 119.6, 0.3,   0.6,
                           557.6, 339.3, 888.0, 998.5, 778.9, 10.2,  117.6, 228.9, 668.4, 449.2, 0.2};
  std::vector<double> x = {0,     0.2,   337.4, 118.2, 884.6, 10.1,  226.5, 666.3, 996.3, 448.6, 777.0, 558.2, 0.4,
                           0.6,   775.5, 666.9, 338.0, 447.5, 11.6,  556.0, 228.1, 995.8, 887.6, 120.2, 0.3,   0.3,
                           556.8, 339.1, 887.2, 999.0, 779.0, 11.1,  118.3, 229.2, 669.1, 448.9, 0.5};
  std::vector<double> c;
  LeastSquaresLine(x, y, c);
  EXPECT_NEAR(c[0], -0.262323073774029, 0.262323073774029 * 1e-12);
  EXPECT_NEAR(c[1], 1.00211681802045, 1e-12);
  // The line's divisor is n - 2, as the certified residual standard deviation.
  EXPECT_NEAR(ResidualStandardDeviation(x, y, c), 0.884796396144373, 1e-12);
}

TEST(WeightedLeastSquares, WeightsCountPoints) {
  std::vector<double> x = {0, 1, 2, 3, 4}, y = {0, 1, 3, 2, 4};
  std::vector<double> plain, ones, weighted, expanded;
  LeastSquaresLine(x, y, plain);
  WeightedLeastSquares(x, y, {0, 1, 1, 1, 1}, ones);
  EXPECT_NEAR(ones[0], plain[0], 1e-15);
  EXPECT_NEAR(ones[1], plain[1], 1e-15);
  // Weight 2 counts a point twice, weight 0 leaves it out.
  WeightedLeastSquares(x, y, {0, 2, 0, 1, 1}, weighted);
  LeastSquaresLine({0, 1, 1, 3, 4}, {0, 1, 1, 2, 4}, expanded);
  EXPECT_NEAR(weighted[0], 0, 1e-15);
  EXPECT_NEAR(weighted[1], 8.0 / 9.0, 1e-15);
  EXPECT_NEAR(weighted[1], expanded[1], 1e-15);
}

TEST(WeightedSums, RunOverTheFirstArray) {
  // Counting element 0 would add 10,000 or more to each sum, so the 100s expose a loop that starts
  // too early.
  std::vector<double> v = {100, 1, 2, 3}, w = {100, 2, 0.5, 1}, u = {100, 4, 5, 6};
  EXPECT_DOUBLE_EQ(Numerics::WeightedSum(v, w), 2 + 1 + 3);
  EXPECT_DOUBLE_EQ(Numerics::WeightedSumSquares(v, w), 2 + 2 + 9);
  EXPECT_DOUBLE_EQ(Numerics::WeightedSumCross(v, u, w), 8 + 5 + 18);
}

TEST(LineFits, DegenerateInputGivesNoNumberAndNoCrash) {
  std::vector<double> c;
  LeastSquaresLine({0, 2, 2, 2}, {0, 1, 2, 3}, c);  // equal x
  EXPECT_FALSE(std::isfinite(c[1]));
  LeastSquaresLine({0}, {0}, c);  // no points
  EXPECT_FALSE(std::isfinite(c[0]));
  LeastSquaresLine({}, {}, c);
  EXPECT_FALSE(std::isfinite(c[1]));
  WeightedLeastSquares({0, 1, 2}, {0, 1, 2}, {0, 0, 0}, c);  // no weight
  EXPECT_FALSE(std::isfinite(c[1]));
  // Two points leave a divisor of n - 2 = 0, even though the line passes through both.
  EXPECT_FALSE(std::isfinite(ResidualStandardDeviation({0, 1, 2}, {0, 1, 2}, {0, 1})));
  EXPECT_TRUE(std::isnan(ResidualStandardDeviation({0, 1, 2, 3}, {0, 1, 2, 3}, {})));
}

}  // namespace
