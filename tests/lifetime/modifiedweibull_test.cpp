// The Modified Weibull fit: lm(y ~ x + exp(x)) on the Weibull plot, or the
// straight line lm(y ~ x) when the exponential term comes out negative.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lifetime/reliability.h"

namespace modifiedweibull_test {

using Reliability::FitModifiedWeibull;

// The abscissas are log times, so exp(x) is the time itself and the fit regresses on ln t and t
// together. The result holds exp(intercept) in c[1], the two slopes in c[2] and c[3], and the sum
// of squared residuals in c[0].
TEST(ModifiedWeibullFit, ABendingUpPlotKeepsThreeTerms) {
  const double t[] = {2, 3, 5, 7, 8, 10, 12, 13, 15, 18};
  std::vector<double> x(1, 0.0);
  for (const double v : t) x.push_back(std::log(v));
  const std::vector<double> y = {0,
                                 -3.02753810138406,
                                 -2.6015264824650792,
                                 -1.7796182963224896,
                                 -1.349498836039155,
                                 -1.0226143041521805,
                                 -0.7171563977065492,
                                 -0.25660268523319935,
                                 -0.18855570679230932,
                                 0.22885522121243124,
                                 0.569408933685781};
  // Six stale values go in, so the size check shows that the fit sets the length itself, and the
  // later checks that nothing old survives.
  std::vector<double> c = {7, 7, 7, 7, 7, 7};
  FitModifiedWeibull(x, y, c);
  ASSERT_EQ(c.size(), 4u);
  // lm: (Intercept) -3.97741253959514, x 1.0930801368176928, exp(x) 0.0790874655904501.
  EXPECT_NEAR(c[1], std::exp(-3.97741253959514), 1e-12);
  EXPECT_NEAR(c[2], 1.0930801368176928, 1e-11);
  EXPECT_NEAR(c[3], 0.0790874655904501, 1e-12);
  EXPECT_NEAR(c[0], 0.024164671886976352, 1e-13);
}

TEST(ModifiedWeibullFit, ABendingDownPlotFallsBackToTheLine) {
  // D16's failures: lm(y ~ x + exp(x)) has exp(x) -0.00784, so the line stands.
  const double t[] = {12, 19, 27, 33, 41, 58, 64, 95};
  std::vector<double> x(1, 0.0);
  for (const double v : t) x.push_back(std::log(v));
  const std::vector<double> y = {0,
                                 -2.6638430853881676,
                                 -1.7232631502768931,
                                 -1.2020231152465504,
                                 -0.8216665151286872,
                                 -0.5085953937341485,
                                 -0.17706132485910164,
                                 0.13791967049907136,
                                 0.6607999537637814};
  std::vector<double> c;
  FitModifiedWeibull(x, y, c);
  ASSERT_EQ(c.size(), 4u);
  // The third coefficient is exactly 0, not merely small. The other two come from a fresh fit of
  // the line, since dropping a term from the three-term fit would leave the wrong intercept and
  // slope.
  EXPECT_EQ(c[3], 0);
  EXPECT_NEAR(c[2], 1.5661213355509063, 1e-13);
  EXPECT_NEAR(c[1], 0.0016494158488711808, 1e-15);
  EXPECT_NEAR(c[0], 0.06974371756707534, 1e-14);
}

// The points lie exactly on y = -3 + 1.4x, so both fits would reproduce them. The error is a sum
// of squares, which is why its tolerance can be far tighter than those of the coefficients.
TEST(ModifiedWeibullFit, AStraightLineAndTooFewPoints) {
  std::vector<double> x = {0, 0.5, 1, 1.5, 2, 2.5}, y(1, 0.0), c;
  for (std::size_t i = 1; i < x.size(); ++i) y.push_back(-3 + 1.4 * x[i]);
  FitModifiedWeibull(x, y, c);
  EXPECT_NEAR(c[1], std::exp(-3.0), 1e-10);
  EXPECT_NEAR(c[2], 1.4, 1e-10);
  EXPECT_NEAR(c[3], 0, 1e-10);
  EXPECT_NEAR(c[0], 0, 1e-20);
  // Two times: the terms cannot be separated, the line runs through both.
  FitModifiedWeibull({0, 1, 2}, {0, -1, 0.5}, c);
  EXPECT_EQ(c[3], 0);
  // The slope is (0.5 + 1) / (2 - 1) = 1.5 and the intercept -1 - 1.5 = -2.5, which is stored as
  // exp(-2.5).
  EXPECT_NEAR(c[2], 1.5, 1e-14);
  EXPECT_NEAR(c[1], std::exp(-2.5), 1e-15);
  EXPECT_NEAR(c[0], 0, 1e-25);
  // One time, or none: nothing can be fitted.
  for (const auto& xs : {std::vector<double>{0, 1}, std::vector<double>{0}, std::vector<double>{}}) {
    // The vector c still holds the previous good fit on the first pass. All four elements, the
    // error included, must turn into NaN so that a failed fit cannot pass for the earlier one.
    FitModifiedWeibull(xs, {0, 1}, c);
    ASSERT_EQ(c.size(), 4u);
    for (const double v : c) EXPECT_TRUE(std::isnan(v));
  }
}

}  // namespace
