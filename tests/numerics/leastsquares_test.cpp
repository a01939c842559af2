#include "numerics/leastsquares.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace leastsquares_test {

using Numerics::CaseDesign;
using Numerics::FitLeastSquares;
using Numerics::LeastSquaresFit;
using Outcome = LeastSquaresFit::Outcome;
using Column = std::vector<double>;

// |actual - expected| within a relative tolerance (absolute near zero).
void ExpectClose(double actual, double expected, double relative, const char* what) {
  EXPECT_LE(std::fabs(actual - expected), relative * std::max(std::fabs(expected), 1e-300))
      << what << ": " << actual << " vs " << expected;
}

// A design of the given columns (0-based, a value per case); packed keeps
// only the values that are not 0.
CaseDesign Design(const std::vector<Column>& columns, const Column& y, bool packed = false) {
  CaseDesign d;
  d.Terms = static_cast<Integer>(columns.size());
  d.Cases = static_cast<Integer>(y.size());
  d.Y.insert(d.Y.end(), y.begin(), y.end());
  d.Packed = packed;
  for (std::size_t k = 0; k < y.size(); ++k) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
      if (packed && columns[j][k] == 0) continue;
      if (packed) d.Column.push_back(static_cast<std::uint32_t>(j));
      d.Value.push_back(columns[j][k]);
    }
    if (packed) d.Start.push_back(d.Value.size());
  }
  return d;
}

Column Ones(std::size_t n) { return Column(n, 1.0); }
Column Plus(Column x, double shift) {
  for (double& v : x) v += shift;
  return x;
}

const Column x1 = {1, 2, 3, 4, 5, 6, 7, 8};
const Column x2 = {2.5, 1.0, 4.0, 3.5, 6.0, 5.0, 8.5, 7.0};
// Eighths, so that y + 1e12 holds them exactly.
const Column y = {3.125, 3.875, 6.25, 6.75, 9.875, 9.75, 13.75, 13.125};

struct Reference {
  std::vector<double> estimate, se, t, p;
  double sse, r2, adjusted, f, fp;
};

void ExpectFit(const LeastSquaresFit& fit, const Reference& r, double tolerance) {
  ASSERT_EQ(fit.Result, Outcome::Fitted);
  for (std::size_t j = 0; j < r.estimate.size(); ++j) {
    ExpectClose(fit.Estimate[j + 1], r.estimate[j], tolerance, "estimate");
    ExpectClose(fit.StandardError[j + 1], r.se[j], tolerance, "SE");
    ExpectClose(fit.T[j + 1], r.t[j], tolerance, "t");
    ExpectClose(fit.P[j + 1], r.p[j], 1e-9, "P");
  }
  ExpectClose(fit.SSE, r.sse, tolerance, "SSE");
  ExpectClose(fit.RSquared, r.r2, tolerance, "R-squared");
  ExpectClose(fit.AdjustedRSquared, r.adjusted, tolerance, "adjusted R-squared");
  ExpectClose(fit.F, r.f, tolerance, "F");
  ExpectClose(fit.FP, r.fp, 1e-9, "P of F");
}

// R: f <- lm(y ~ x1 + x2); coef(summary(f)), sum(resid(f)^2),
// summary(f)$r.squared, $adj.r.squared, $fstatistic and its pf(..., lower.tail = FALSE).
const Reference kWithConstant = {{0.691227924025327, 0.951328723758747, 0.712595801399533},
                                 {0.305219814715394, 0.125527962453849, 0.125574687920739},
                                 {2.26468889206905, 7.57861997567681, 5.67467706429271},
                                 {0.072922133082527082, 0.000634700144540648, 0.002365733132827227},
                                 0.704207972342553,
                                 0.993628878960995,
                                 0.991080430545392,
                                 389.895621538893,
                                 3.23995993495025e-06};

TEST(LeastSquares, MatchesLmWithAndWithoutTheConstant) {
  // R: lm(y ~ 0 + x1 + x2): sums and R-squared about 0, not the mean.
  const Reference origin = {{0.991026448362721, 0.794080604534005},
                            {0.161498318094629, 0.156316206018183},
                            {6.13645058385089, 5.07996339446492},
                            {0.000856908744056582, 0.002265623866771618},
                            1.42655856423174,
                            0.997849341653848,
                            0.997132455538464,
                            1391.92170170502,
                            9.94750741110059e-09};
  const LeastSquaresFit with = FitLeastSquares(Design({Ones(8), x1, x2}, y), 1);
  ExpectFit(with, kWithConstant, 1e-12);
  EXPECT_TRUE(with.WithConstant);
  EXPECT_EQ(with.ModelDf, 2);
  EXPECT_EQ(with.Dfe, 5);
  EXPECT_EQ(with.TotalDf, 7);
  const LeastSquaresFit without = FitLeastSquares(Design({x1, x2}, y), 0);
  ExpectFit(without, origin, 1e-12);
  EXPECT_FALSE(without.WithConstant);
  EXPECT_EQ(without.ModelDf, 2);
  EXPECT_EQ(without.TotalDf, 8);
}

// A design of 300,000 cases is worked in parts whose triangles are merged:
// the estimates and SSE are the exact least-squares ones (normal equations
// solved in rationals), and a runner that runs the parts on threads gives
// the same digits as running them one after another. x1 = k mod 7,
// x2 = k^2 mod 11, y = 3 + 2 x1 - x2 + ((k mod 13) - 6)/8.
TEST(LeastSquares, ALargeDesignInPartsGivesTheExactFitOnAnyThreads) {
  const std::size_t n = 300000;
  Column c1(n), c2(n), yk(n);
  for (std::size_t k = 1; k <= n; ++k) {
    c1[k - 1] = static_cast<double>(k % 7);
    c2[k - 1] = static_cast<double>((k * k) % 11);
    yk[k - 1] = 3 + 2 * c1[k - 1] - c2[k - 1] + (static_cast<double>(k % 13) - 6) / 8;
  }
  const CaseDesign d = Design({Ones(n), c1, c2}, yk);
  const LeastSquaresFit serial = FitLeastSquares(d, 1);
  ASSERT_EQ(serial.Result, Outcome::Fitted);
  const double exact[] = {3.000031771081209, 1.99999447914171, -1.0000031771172528};
  for (std::size_t j = 0; j < 3; ++j) ExpectClose(serial.Estimate[j + 1], exact[j], 1e-13, "estimate");
  ExpectClose(serial.SSE, 65624.65618732377, 1e-13, "SSE");
  int calls = 0;
  const LeastSquaresFit threaded = FitLeastSquares(d, 1, [&](Integer parts, const std::function<void(Integer)>& task) {
    ++calls;
    std::vector<std::thread> threads;
    for (Integer t = 0; t < parts; ++t) threads.emplace_back(task, parts - 1 - t);
    for (std::thread& t : threads) t.join();
  });
  EXPECT_GT(calls, 0);
  ASSERT_EQ(threaded.Result, Outcome::Fitted);
  for (std::size_t j = 1; j <= 3; ++j) {
    EXPECT_EQ(threaded.Estimate[j], serial.Estimate[j]) << j;
    EXPECT_EQ(threaded.StandardError[j], serial.StandardError[j]) << j;
  }
  EXPECT_EQ(threaded.SSE, serial.SSE);
  EXPECT_EQ(threaded.Fits, serial.Fits);
  EXPECT_EQ(threaded.Leverages, serial.Leverages);
}

TEST(LeastSquares, LeveragesResidualsAndCovarianceMatchLm) {
  // R: hatvalues(f), resid(f), vcov(f) / summary(f)$sigma^2.
  const std::vector<double> leverage = {0.510746417860713, 0.515828057314228, 0.224841719426858,
                                        0.192935688103965, 0.215511496167944, 0.294568477174275,
                                        0.558730423192269, 0.486837720759747};
  const std::vector<double> residual = {-0.299046151282906, 0.568518827057648,  -0.145597300899700,
                                        -0.240628123958680, 0.151553648783739,  -0.212179273575475,
                                        0.342406697767411,  -0.165028323892036};
  const double covariance[3][3] = {{0.6614461846051312, -0.0379873375541486, -0.0779740086637787},
                                   {-0.0379873375541486, 0.1118793735421526, -0.0993002332555815},
                                   {-0.0779740086637787, -0.0993002332555815, 0.1119626791069643}};
  const LeastSquaresFit fit = FitLeastSquares(Design({Ones(8), x1, x2}, y), 1);
  ASSERT_EQ(fit.Result, Outcome::Fitted);
  for (std::size_t k = 0; k < 8; ++k) {
    ExpectClose(fit.Leverages[k + 1], leverage[k], 1e-12, "leverage");
    ExpectClose(fit.Residuals[k + 1], residual[k], 1e-11, "residual");
    ExpectClose(fit.Fits[k + 1], y[k] - residual[k], 1e-13, "fit");
  }
  for (Integer i = 1; i <= 3; ++i)
    for (Integer j = 1; j <= 3; ++j) ExpectClose(fit.Covariance(i, j), covariance[i - 1][j - 1], 1e-12, "(X X')^-1");
}

// Indicators of a factor, mostly zeros, fitted from their packed form.
TEST(LeastSquares, PackedIndicatorsFitAsTheirDenseDesign) {
  // R: grp <- factor(c("a","a","b","b","b","c","c","c")); lm(y ~ grp).
  const Column b = {0, 0, 1, 1, 1, 0, 0, 0}, c = {0, 0, 0, 0, 0, 1, 1, 1};
  const std::vector<double> estimate = {3.5, 4.125, 8.70833333333333};
  const std::vector<double> se = {1.31378904953066, 1.69609436975397, 1.69609436975397};
  for (bool packed : {false, true}) {
    const LeastSquaresFit fit = FitLeastSquares(Design({Ones(8), b, c}, y, packed), 1);
    ASSERT_EQ(fit.Result, Outcome::Fitted) << packed;
    for (std::size_t j = 0; j < 3; ++j) {
      ExpectClose(fit.Estimate[j + 1], estimate[j], 1e-13, "estimate");
      ExpectClose(fit.StandardError[j + 1], se[j], 1e-13, "SE");
    }
    ExpectClose(fit.SSE, 17.2604166666667, 1e-13, "SSE");
    ExpectClose(fit.RSquared, 0.843841296767505, 1e-13, "R-squared");
  }
}

// Shifting x by 1e9 and y by 1e12 changes only the constant: the slopes,
// their errors, the sums and the tests keep the digits of the fit near 0.
TEST(LeastSquares, DataFarFromZeroKeepTheirDigits) {
  const LeastSquaresFit fit = FitLeastSquares(Design({Ones(8), Plus(x1, 1e9), Plus(x2, 1e9)}, Plus(y, 1e12)), 1);
  ASSERT_EQ(fit.Result, Outcome::Fitted);
  for (std::size_t j = 2; j <= 3; ++j) {
    ExpectClose(fit.Estimate[j], kWithConstant.estimate[j - 1], 1e-10, "slope");
    ExpectClose(fit.StandardError[j], kWithConstant.se[j - 1], 1e-10, "SE");
  }
  ExpectClose(fit.SSE, kWithConstant.sse, 1e-10, "SSE");
  ExpectClose(fit.RSquared, kWithConstant.r2, 1e-9, "R-squared");
  ExpectClose(fit.F, kWithConstant.f, 1e-10, "F");
  const LeastSquaresFit near = FitLeastSquares(Design({Ones(8), x1, x2}, y), 1);
  for (std::size_t k = 1; k <= 8; ++k) EXPECT_NEAR(fit.Residuals[k], near.Residuals[k], 1e-10);
}

// Columns and responses near the ends of the double range fit as their
// copies near 1 do, dense or packed: their products are taken in units of
// a power of two near each column's size, so none overflows or vanishes.
TEST(LeastSquares, ValuesNearTheEndsOfTheRangeFitAsTheirCopiesNearOne) {
  struct Case {
    double x, y;  // the scales of the x columns and of y
  };
  const Case cases[] = {{1e300, 1}, {1e-300, 1}, {1, 1e150}, {1, 1e-150}, {1e150, 1e150}};
  const Column ind = {0, 0, 1, 1, 1, 0, 0, 0};
  const LeastSquaresFit near = FitLeastSquares(Design({Ones(8), x1, x2, ind}, y), 1);
  ASSERT_EQ(near.Result, Outcome::Fitted);
  auto times = [](Column v, double s) {
    for (double& e : v) e *= s;
    return v;
  };
  for (const Case& c : cases)
    for (bool packed : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << packed);
      const LeastSquaresFit fit =
          FitLeastSquares(Design({Ones(8), times(x1, c.x), times(x2, c.x), times(ind, c.x)}, times(y, c.y), packed), 1);
      ASSERT_EQ(fit.Result, Outcome::Fitted);
      ExpectClose(fit.Estimate[1], near.Estimate[1] * c.y, 1e-12, "constant");
      for (std::size_t j = 2; j <= 4; ++j) {
        ExpectClose(fit.Estimate[j], near.Estimate[j] * (c.y / c.x), 1e-12, "slope");
        ExpectClose(fit.StandardError[j], near.StandardError[j] * (c.y / c.x), 1e-12, "SE");
        ExpectClose(fit.T[j], near.T[j], 1e-12, "t");
      }
      ExpectClose(fit.SSE, near.SSE * c.y * c.y, 1e-12, "SSE");
      ExpectClose(fit.RSquared, near.RSquared, 1e-12, "R-squared");
      ExpectClose(fit.Leverages[3], near.Leverages[3], 1e-12, "leverage");
    }
}

// y = 2 + 3x exactly: no error to test against, so no t, P or F.
TEST(LeastSquares, AnExactFitHasNoTests) {
  const LeastSquaresFit fit = FitLeastSquares(Design({Ones(5), {1, 2, 3, 4, 5}}, {5, 8, 11, 14, 17}), 1);
  ASSERT_EQ(fit.Result, Outcome::Fitted);
  EXPECT_TRUE(fit.ExactFit);
  EXPECT_NEAR(fit.Estimate[1], 2, 1e-14);
  EXPECT_NEAR(fit.Estimate[2], 3, 1e-14);
  EXPECT_EQ(fit.SSE, 0);
  EXPECT_EQ(fit.ResidualVariance, 0);
  EXPECT_EQ(fit.StandardError[2], 0);
  EXPECT_TRUE(std::isnan(fit.T[2]) && std::isnan(fit.P[2]));
  EXPECT_TRUE(std::isnan(fit.F) && std::isnan(fit.FP));
  EXPECT_EQ(fit.RSquared, 1);
}

// As many terms as cases: estimates, but no error variance and nothing
// that needs it.
TEST(LeastSquares, NoErrorDegreesOfFreedomLeaveNoErrors) {
  const LeastSquaresFit fit = FitLeastSquares(Design({Ones(2), {1, 3}}, {4, 10}), 1);
  ASSERT_EQ(fit.Result, Outcome::Fitted);
  EXPECT_EQ(fit.Dfe, 0);
  EXPECT_NEAR(fit.Estimate[1], 1, 1e-14);
  EXPECT_NEAR(fit.Estimate[2], 3, 1e-14);
  EXPECT_TRUE(std::isnan(fit.ResidualVariance));
  EXPECT_TRUE(std::isnan(fit.StandardError[1]) && std::isnan(fit.T[1]) && std::isnan(fit.F));
  EXPECT_TRUE(std::isnan(fit.AdjustedRSquared));
}

TEST(LeastSquares, DesignsThatCannotBeFittedNameTheTermAtFault) {
  struct Case {
    const char* what;
    std::vector<Column> columns;
    Integer constant;
    Outcome outcome;
    Integer term;
  };
  const Column five(8, 5.0), zero(8, 0.0);
  const Case cases[] = {
      {"a multiple of a term before it", {Ones(8), x1, {2, 4, 6, 8, 10, 12, 14, 16}, x2}, 1, Outcome::Collinear, 3},
      {"a constant beside the constant", {Ones(8), x1, five}, 1, Outcome::ConstantColumn, 3},
      {"a column of zeros without the constant", {x1, zero}, 0, Outcome::ZeroColumn, 2},
      {"an infinite value", {Ones(8), x1, {1, 2, 3, HUGE_VAL, 5, 6, 7, 8}}, 1, Outcome::ColumnTooLarge, 3},
      {"more terms than cases", {Ones(2), {1, 2}, {3, 5}}, 1, Outcome::TooFewCases, 0},
  };
  for (const Case& c : cases) {
    const Column& response = c.columns[0].size() == 2 ? Column{1, 2} : y;
    const LeastSquaresFit fit = FitLeastSquares(Design(c.columns, response), c.constant);
    EXPECT_EQ(fit.Result, c.outcome) << c.what;
    EXPECT_EQ(fit.Term, c.term) << c.what;
  }
}

TEST(LeastSquares, NoTermsGiveOnlyTheSumOfSquares) {
  const LeastSquaresFit fit = FitLeastSquares(Design({}, {1, 2, 3}), 0);
  EXPECT_EQ(fit.Result, Outcome::NoTerms);
  EXPECT_EQ(fit.SumOfSquares, 14);
}

}  // namespace
