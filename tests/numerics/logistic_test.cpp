#include "numerics/logistic.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace logistic_test {

using Numerics::LogisticRegression;

// A design of terms by cases from its rows.
Matrix Design(const std::vector<std::vector<double>>& rows) {
  Matrix m(static_cast<Integer>(rows.size()), static_cast<Integer>(rows.empty() ? 0 : rows[0].size()));
  for (std::size_t j = 0; j < rows.size(); ++j)
    for (std::size_t i = 0; i < rows[j].size(); ++i)
      m.Cell(static_cast<Integer>(j + 1), static_cast<Integer>(i + 1)) = rows[j][i];
  return m;
}

std::vector<double> Ones(std::size_t n) { return std::vector<double>(n, 1.0); }
std::vector<double> Count(std::size_t n) {
  std::vector<double> v;
  for (std::size_t i = 1; i <= n; ++i) v.push_back(static_cast<double>(i));
  return v;
}

void ExpectClose(double actual, double expected, double relative) {
  EXPECT_LE(std::fabs(actual - expected), relative * std::fabs(expected)) << actual << " vs " << expected;
}

// Reference values: glm(y ~ ..., family = binomial) with a tight epsilon.
TEST(LogisticRegression, AgreesWithBinomialFits) {
  auto s = LogisticRegression(Design({Ones(10), Count(10)}), {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1});
  EXPECT_FALSE(s->Diverged);
  EXPECT_FALSE(s->Singular);
  ASSERT_TRUE(s->Estimate);
  ExpectClose(s->Estimate->Element[1], -2.441287950637721, 1e-10);
  ExpectClose(s->Estimate->Element[2], 0.44387053647958574, 1e-10);
  ExpectClose(s->Covariance.Cell(1, 1), 3.2391876926953898, 1e-7);
  ExpectClose(s->Covariance.Cell(1, 2), -0.48870449766072638, 1e-7);
  ExpectClose(s->Covariance.Cell(2, 1), -0.48870449766072638, 1e-7);
  ExpectClose(s->Covariance.Cell(2, 2), 0.088855363211041177, 1e-7);
  // Only the least-squares fits set these.
  EXPECT_FALSE(s->StandardError);
  EXPECT_EQ(s->ResidualError, 0);
  EXPECT_EQ(s->DegreesOfFreedom, 0);
  EXPECT_FALSE(s->Origin);

  std::vector<double> x1 = {0.2, 1.5, -0.7, 2.2, 0.9, -1.3, 0.4, 1.8, -0.2, 2.9, 0.0, 1.1, -0.9, 2.5, 0.6, 1.4};
  std::vector<double> x2 = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
  auto t = LogisticRegression(Design({Ones(16), x1, x2}), {0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1});
  EXPECT_FALSE(t->Diverged);
  const double estimate[3] = {0.02365011725291967, 1.2598243982973041, -0.20455084286370975};
  const double covariance[9] = {2.3862619203342201,    -0.41857367055441563, -0.34161453029005673,
                                -0.41857367055441563,  0.49494505060650662,  0.0075376738858984275,
                                -0.34161453029005673,  0.0075376738858984275, 0.069011402117919576};
  for (Integer j = 1; j <= 3; ++j) {
    ExpectClose(t->Estimate->Element[static_cast<std::size_t>(j)], estimate[j - 1], 1e-9);
    for (Integer m = 1; m <= 3; ++m) ExpectClose(t->Covariance.Cell(j, m), covariance[(j - 1) * 3 + m - 1], 1e-6);
  }
}

// Cases far out on both sides have fitted probabilities within 1e-26 of 0
// and 1, but the middle overlaps: the maximum exists and is found.
TEST(LogisticRegression, FitsAStrongEffectWithFarCases) {
  std::vector<double> x = {-400, -370, -340, -310, -280, -250, -220, -190, -160, -130, -100, -70,
                           -40,  -10,  -6,   -4,   -2,   0,    2,    4,    6,    10,   40,   70,
                           100,  130,  160,  190,  220,  250,  280,  310,  340,  370,  400};
  std::vector<double> y = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,
                           0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  auto s = LogisticRegression(Design({Ones(35), x}), y);
  EXPECT_FALSE(s->Diverged);
  ExpectClose(s->Estimate->Element[1], 0.26247885988922481, 1e-8);
  ExpectClose(s->Estimate->Element[2], 0.14978180172092684, 1e-8);
  ExpectClose(s->Covariance.Cell(1, 1), 0.53307948152426687, 1e-6);
  ExpectClose(s->Covariance.Cell(1, 2), 0.0084598845330207083, 1e-6);
  ExpectClose(s->Covariance.Cell(2, 2), 0.016176589258865764, 1e-6);
}

// A rare event over two groups of 50,000: 2 events in the first, 5 in the
// second. The fit is saturated, so its estimates are the groups' log odds and
// its variances the sums of 1/events and 1/non-events, exactly. The fit
// starts far from them; without a constant term the second group alone
// determines the one estimate.
TEST(LogisticRegression, ARareEventHasItsGroupsLogOdds) {
  const std::size_t n = 100000;
  std::vector<double> second(n), y(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) second[i] = i % 2 == 0 ? 0 : 1;
  for (std::size_t i : {10, 20}) y[i + 1] = 1;
  for (std::size_t i : {11, 21, 31, 41, 51}) y[i + 1] = 1;
  const double first = std::log(2.0 / 49998), other = std::log(5.0 / 49995);
  const double firstVariance = 1.0 / 2 + 1.0 / 49998, otherVariance = 1.0 / 5 + 1.0 / 49995;

  auto s = LogisticRegression(Design({Ones(n), second}), y);
  ASSERT_FALSE(s->Diverged);
  ExpectClose(s->Estimate->Element[1], first, 1e-10);
  ExpectClose(s->Estimate->Element[2], other - first, 1e-10);
  ExpectClose(s->Covariance.Cell(1, 1), firstVariance, 1e-8);
  ExpectClose(s->Covariance.Cell(1, 2), -firstVariance, 1e-8);
  ExpectClose(s->Covariance.Cell(2, 2), firstVariance + otherVariance, 1e-8);

  auto t = LogisticRegression(Design({second}), y);
  ASSERT_FALSE(t->Diverged);
  ExpectClose(t->Estimate->Element[1], other, 1e-10);
  ExpectClose(t->Covariance.Cell(1, 1), otherVariance, 1e-8);
}

TEST(LogisticRegression, ConstantOfABalancedResponse) {
  auto s = LogisticRegression(Design({Ones(6)}), {0, 1, 0, 1, 0, 1, 0});
  EXPECT_FALSE(s->Diverged);
  EXPECT_EQ(s->Estimate->Element[1], 0);
  EXPECT_NEAR(s->Covariance.Cell(1, 1), 4.0 / 6.0, 1e-15);
}

// When the likelihood has no maximum the fit must end, and say so: it used
// to end "converged" with estimates that were not numbers, or never end.
TEST(LogisticRegression, ReportsFitsWithoutAMaximum) {
  struct Case {
    const char* what;
    Matrix x;
    std::vector<double> y;
  } cases[] = {
      {"a response that is always 1", Design({Ones(30)}), std::vector<double>(31, 1.0)},
      {"a response that is always 1 on few cases", Design({Ones(5)}), std::vector<double>(6, 1.0)},
      {"complete separation", Design({Ones(10), Count(10)}), {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
      {"quasi-complete separation", Design({Ones(6), {1, 2, 3, 3, 4, 5}}), {0, 0, 0, 0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = LogisticRegression(c.x, c.y);
    EXPECT_TRUE(s->Diverged);
    ASSERT_TRUE(s->Estimate);
    EXPECT_EQ(s->Estimate->Number(), c.x.Rows);
  }
}

// A term that repeats another (or is all zeros) has no estimate of its own:
// the information matrix is singular, and the fit says so instead of
// returning a covariance that is no inverse.
TEST(LogisticRegression, ReportsAliasedTerms) {
  std::vector<double> y = {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1};
  for (const auto& third : {Count(10), std::vector<double>(10, 0.0)}) {
    auto s = LogisticRegression(Design({Ones(10), Count(10), third}), y);
    EXPECT_TRUE(s->Diverged);
    EXPECT_TRUE(s->Singular);
  }
}

TEST(LogisticRegression, UnusableInputGivesARecordAndNoCrash) {
  EXPECT_TRUE(LogisticRegression(Matrix(0, 0), {0})->Diverged);
  EXPECT_TRUE(LogisticRegression(Design({Ones(3)}), {0, 1})->Diverged);  // y too short
  EXPECT_TRUE(LogisticRegression(Design({{1, std::nan(""), 1}}), {0, 1, 0, 1})->Diverged);
  auto none = LogisticRegression(Matrix(2, 0), {0});
  EXPECT_TRUE(none->Diverged);
  EXPECT_EQ(none->Estimate->Number(), 2);
}

// Rows sorted by the outcome put every success after every failure: the sums
// of a pass then run far from zero and back. The estimates must still be the
// log odds, and those of a balanced outcome exactly 0 (logit 1/2), not a
// rounding remainder such as -8.6e-21 shown as an estimate.
TEST(LogisticRegression, SortedRowsGiveTheLogOdds) {
  struct Case {
    const char* what;
    std::size_t failures, successes;
    bool successesFirst;
    double estimate;
  } cases[] = {
      {"balanced, failures first", 1000, 1000, false, 0},
      {"balanced, successes first", 1000, 1000, true, 0},
      {"balanced, large", 150000, 150000, false, 0},
      {"balanced, three each", 3, 3, false, 0},
      {"three in ten", 7, 3, false, -0.8472978603872037},
      {"seven in ten, successes first", 3, 7, true, 0.8472978603872037},
      {"a rare event", 99998, 2, false, -10.81975828421028},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t n = c.failures + c.successes;
    std::vector<double> y(n + 1, c.successesFirst ? 0.0 : 1.0);
    for (std::size_t i = 1; i <= (c.successesFirst ? c.successes : c.failures); ++i) y[i] = c.successesFirst ? 1 : 0;
    auto s = LogisticRegression(Design({Ones(n)}), y);
    ASSERT_FALSE(s->Diverged);
    if (c.estimate == 0)
      EXPECT_EQ(s->Estimate->Element[1], 0);
    else
      ExpectClose(s->Estimate->Element[1], c.estimate, 1e-13);
    ExpectClose(s->Covariance.Cell(1, 1), 1.0 / static_cast<double>(c.failures) + 1.0 / static_cast<double>(c.successes),
                1e-12);
  }
}

// Two groups sorted by group and outcome, one of them balanced, the other
// all but separated (one failure in 10,000): the fit is saturated, so the
// constant is the first group's log odds, 0, and the slope the second's.
TEST(LogisticRegression, SortedGroupsGiveTheirLogOdds) {
  const std::size_t half = 10000;
  std::vector<double> second(2 * half), y(2 * half + 1, 1.0);
  for (std::size_t i = half; i < 2 * half; ++i) second[i] = 1;
  for (std::size_t i = 1; i <= half / 2; ++i) y[i] = 0;
  y[half + 1] = 0;
  auto s = LogisticRegression(Design({Ones(2 * half), second}), y);
  ASSERT_FALSE(s->Diverged);
  EXPECT_NEAR(s->Estimate->Element[1], 0, 1e-15);
  ExpectClose(s->Estimate->Element[2], 9.21024036697585, 1e-12);
  // The covariance is that of the pass before the last step, so it is as
  // close as that step.
  const double firstVariance = 4.0 / half, otherVariance = 1 + 1.0 / (half - 1);
  ExpectClose(s->Covariance.Cell(1, 1), firstVariance, 1e-5);
  ExpectClose(s->Covariance.Cell(1, 2), -firstVariance, 1e-5);
  ExpectClose(s->Covariance.Cell(2, 2), firstVariance + otherVariance, 1e-5);
}

}  // namespace
