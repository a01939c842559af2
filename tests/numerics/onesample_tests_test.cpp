// The one-sample tests on plain values, against R: t.test, binom.test,
// wilcox.test and complete enumeration of the sign patterns. The reference
// numbers were computed independently (closed forms in 30-digit arithmetic,
// exact enumeration in rationals) and are the values the named R calls give.

#include "numerics/onesampletests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace onesample_tests_test {

using OneSample::Alternative;
using Outcome = OneSample::RandomisationTest::Outcome;

std::vector<double> Values(std::initializer_list<double> v) {
  std::vector<double> out(1, 0.0);
  out.insert(out.end(), v);
  return out;
}

// ---- t ----------------------------------------------------------------------------

struct TCase {
  std::vector<double> x;
  double x0;
  Alternative side;
  double alpha;
  double t, p, lower, upper;
};

TEST(OneSampleT, MatchesTTestForEveryAlternativeAndLevel) {
  const auto a = Values({1, 2, 3, 4, 5});
  const auto b = Values({4.2, 7.9, 5.6, 6.3, 8.8, 5.1, 7.4, 6.7, 9.5});
  const TCase cases[] = {
      // t.test(1:5, mu = 0, alternative = ..., conf.level = ...)
      {a, 0, Alternative::NotEqual, 0.05, 4.24264068712, 0.0132355995637, 1.03675683852, 4.96324316148},
      {a, 0, Alternative::Greater, 0.05, 4.24264068712, 0.00661779978184, 1.03675683852, 4.96324316148},
      {a, 0, Alternative::Less, 0.10, 4.24264068712, 0.993382200218, 1.49255668094, 4.50744331906},
      {a, 0, Alternative::NotEqual, 0.01, 4.24264068712, 0.0132355995637, -0.255586704758, 6.25558670476},
      // t.test(b, mu = 6, ...): the interval is the two-sided one at every alternative
      {b, 6, Alternative::NotEqual, 0.05, 1.43739893644, 0.188542476135, 5.49642535048, 8.17024131619},
      {b, 6, Alternative::Greater, 0.10, 1.43739893644, 0.0942712380675, 5.75525867687, 7.9114079898},
      {b, 6, Alternative::Less, 0.01, 1.43739893644, 0.905728761933, 4.8880444935, 8.77862217317},
  };
  for (const TCase& c : cases) {
    const OneSample::TTest t = OneSample::OneSampleT(c.x, c.x0, c.side, c.alpha);
    EXPECT_NEAR(t.T, c.t, 1e-9);
    EXPECT_NEAR(t.P, c.p, 1e-9);
    EXPECT_NEAR(t.Lower, c.lower, 1e-6);
    EXPECT_NEAR(t.Upper, c.upper, 1e-6);
  }
}

TEST(OneSampleT, OneValueHasNoStandardError) {
  const OneSample::TTest t = OneSample::OneSampleT(Values({3.5}), 0, Alternative::NotEqual, 0.05);
  EXPECT_EQ(t.N, 1);
  EXPECT_DOUBLE_EQ(t.Mean, 3.5);
  EXPECT_TRUE(std::isnan(t.StandardError));
  EXPECT_TRUE(std::isnan(t.P));
}

// ---- Sign and binomial -----------------------------------------------------------------

TEST(SignTest, CountsAndExactPAsBinomTest) {
  // 4.1, 5.3, 6.0, 6.2, 7.9, 5.0 about 5: n = 5 (the 5.0 drops), X = 4;
  // binom.test(4, 5) gives 0.375, greater 0.1875, less 0.96875.
  const auto x = Values({4.1, 5.3, 6.0, 6.2, 7.9, 5.0});
  const OneSample::SignTest two = OneSample::SignTestOf(x, 5, Alternative::NotEqual);
  EXPECT_EQ(two.N, 5);
  EXPECT_EQ(two.X, 4);
  EXPECT_DOUBLE_EQ(two.P, 0.375);
  EXPECT_DOUBLE_EQ(OneSample::SignTestOf(x, 5, Alternative::Greater).P, 0.1875);
  EXPECT_DOUBLE_EQ(OneSample::SignTestOf(x, 5, Alternative::Less).P, 0.96875);
}

TEST(SignTest, EveryValueAtTheHypothesisLeavesNoTrials) {
  const OneSample::SignTest t = OneSample::SignTestOf(Values({2, 2, 2}), 2, Alternative::Greater);
  EXPECT_EQ(t.N, 0);
  EXPECT_EQ(t.X, 0);
}

TEST(BinomialTest, TwoSidedRuleOfBinomTest) {
  struct Case {
    Integer x, n;
    double p, two, less, greater;
  };
  // binom.test(x, n, p, alternative = ...)$p.value
  const Case cases[] = {
      {3, 10, 0.2, 0.429574656, 0.8791261184, 0.3222004736},
      {7, 20, 0.6, 0.0369900902678, 0.0210289274778, 0.993534124648},
      {1, 12, 0.3, 0.123625893007, 0.085025049949, 0.986158712799},
      {15, 20, 0.45, 0.0113669604501, 0.998469255849, 0.00643355246407},
      {0, 8, 0.1, 1.0, 0.43046721, 1.0},
      {9, 9, 0.7, 0.065648449, 1.0, 0.040353607},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(OneSample::BinomialTestP(c.x, c.n, c.p, Alternative::NotEqual), c.two, 1e-9) << c.x << "/" << c.n;
    EXPECT_NEAR(OneSample::BinomialTestP(c.x, c.n, c.p, Alternative::Less), c.less, 1e-9);
    EXPECT_NEAR(OneSample::BinomialTestP(c.x, c.n, c.p, Alternative::Greater), c.greater, 1e-9);
  }
  EXPECT_TRUE(std::isnan(OneSample::BinomialTestP(3, 2, 0.5, Alternative::NotEqual)));
}

// ---- Signed rank -----------------------------------------------------------------------

struct RankCase {
  std::vector<double> x;
  double x0;
  Alternative side;
  double s, sd, z, p, exact;
};

TEST(SignedRankTest, MatchesWilcoxTestWithAndWithoutTies) {
  // S, the normal P: wilcox.test(x, mu = x0, exact = FALSE, correct = FALSE);
  // the exact P untied: wilcox.test(..., exact = TRUE); tied: the exact
  // distribution of the midrank sum by complete enumeration.
  const RankCase cases[] = {
      {Values({4.1, 5.3, 6.0, 6.2, 7.9, 5.0}), 5, Alternative::NotEqual, 13, 3.708099244, 1.483239697,
       0.1380107376, 0.1875},
      {Values({4.1, 5.3, 6.0, 6.2, 7.9, 5.0}), 5, Alternative::Greater, 13, 3.708099244, 1.483239697,
       0.06900536878, 0.09375},
      {Values({1, -1, 2, 3}), 0, Alternative::NotEqual, 8.5, 2.715695123, 1.288804465, 0.1974660734, 0.375},
      {Values({1, -1, 2, 3}), 0, Alternative::Greater, 8.5, 2.715695123, 1.288804465, 0.09873303668, 0.1875},
      {Values({1, 2, 3}), 5, Alternative::Less, 0, 1.870828693, -1.603567451, 0.05440471502, 0.125},
      {Values({1.5, 2.5, 2.5, -1.5, 3.5, -2.5, 4, 4, 0.5, -4}), 0, Alternative::NotEqual, 38.5, 9.753204602,
       1.127834435, 0.2593898477, 0.287109375},
      {Values({1.5, 2.5, 2.5, -1.5, 3.5, -2.5, 4, 4, 0.5, -4}), 0, Alternative::Less, 38.5, 9.753204602,
       1.127834435, 0.8703050761, 0.8740234375},
      {Values({2, 2, 2, -2}), 0, Alternative::NotEqual, 7.5, 2.5, 1.0, 0.3173105079, 0.625},
  };
  for (const RankCase& c : cases) {
    const OneSample::SignedRankTest t = OneSample::SignedRankTestOf(c.x, c.x0, c.side);
    EXPECT_DOUBLE_EQ(t.S, c.s);
    EXPECT_NEAR(t.Sd, c.sd, 1e-8);
    EXPECT_NEAR(t.Z, c.z, 1e-8);
    // The normal tail is Hill's approximation, good to about 1e-8.
    EXPECT_NEAR(t.P, c.p, 1e-7);
    ASSERT_TRUE(t.HasExact);
    EXPECT_NEAR(t.ExactP, c.exact, 1e-12) << c.s;
  }
}

TEST(SignedRankTest, ExactOnlyUpToTenDeviations) {
  auto x = Values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_TRUE(OneSample::SignedRankTestOf(x, 0, Alternative::NotEqual).HasExact);
  x.push_back(11);
  x.push_back(0);  // at the hypothesis: no rank
  const OneSample::SignedRankTest t = OneSample::SignedRankTestOf(x, 0, Alternative::NotEqual);
  EXPECT_EQ(t.N, 11);
  EXPECT_FALSE(t.HasExact);
}

TEST(SignedRankTest, DoubledRankDistributionWithoutTiesIsTheSignedRankOne) {
  // Ranks 1..4 doubled: P(T = t) from 16 patterns, at even indices.
  const std::vector<double> dist = OneSample::DoubledRankDistribution({0, 2, 4, 6, 8});
  const int counts[] = {1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1};
  ASSERT_EQ(dist.size(), 21u);
  for (int t = 0; t <= 10; ++t) {
    EXPECT_DOUBLE_EQ(dist[static_cast<std::size_t>(2 * t)], counts[t] / 16.0);
    if (t < 10) {
      EXPECT_EQ(dist[static_cast<std::size_t>(2 * t + 1)], 0.0);
    }
  }
}

// ---- Exact randomisation test ----------------------------------------------------------

// P(sum of positive |d| >= S) and P(<= S) over every sign pattern, sums
// compared to within a tolerance far below the data's digits.
void Enumerate(const std::vector<double>& x, double mu, double& upper, double& lower) {
  std::vector<double> a;
  double s = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    a.push_back(std::fabs(x[i] - mu));
    if (x[i] > mu) s += x[i] - mu;
  }
  const std::uint64_t patterns = std::uint64_t{1} << a.size();
  std::uint64_t up = 0, low = 0;
  for (std::uint64_t m = 0; m < patterns; ++m) {
    double t = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (m >> i & 1u) t += a[i];
    if (t >= s - 1e-9) ++up;
    if (t <= s + 1e-9) ++low;
  }
  upper = static_cast<double>(up) / static_cast<double>(patterns);
  lower = static_cast<double>(low) / static_cast<double>(patterns);
}

struct FisherCase {
  std::vector<double> x;
  double mu;
  double upper, lower;
};

TEST(RandomisationTest, EqualsCompleteEnumeration) {
  const FisherCase cases[] = {
      // Scored on the smallest gap (0.5) the 2.6 would round to 5 units and
      // the upper tail become 5/8; measured exactly it is 4/8.
      {Values({-1.0, -1.5, 2.6}), 0, 0.5, 0.625},
      {Values({5.1, 6.3, 4.2, 7.7, 5.9}), 5, 3.0 / 32, 15.0 / 16},
      {Values({1, 2, 3, 4, 6}), 0, 1.0 / 32, 1.0},
      {Values({4, -4, 4, 4}), 0, 5.0 / 16, 15.0 / 16},
      {Values({0, 2, 6}), 0, 0.25, 1.0},
      // Ten values whose equal sizes differ by floating-point noise.
      {Values({0.3, -0.1, 0.7, 1.2, -0.4, 0.9, 1.5, 0.2, -0.6, 1.1}), 0.1, 69.0 / 1024, 483.0 / 512},
      // The two sizes are both 0.1; their floating-point gap is no unit.
      {Values({0.1, 0.3}), 0.2, 0.75, 0.75},
      {Values({2.31, 1.07, 3.52, 0.48, 2.96, 1.73, 4.05, 2.2}), 2, 65.0 / 256, 193.0 / 256},
      {Values({-3, -1, -2}), 0, 1.0, 0.125},
  };
  for (const FisherCase& c : cases) {
    double up = 0, low = 0;
    Enumerate(c.x, c.mu, up, low);
    ASSERT_DOUBLE_EQ(up, c.upper);  // the committed numbers are the enumeration's
    ASSERT_DOUBLE_EQ(low, c.lower);
    const auto t = OneSample::RandomisationTestOf(c.x, c.mu, Alternative::Greater);
    ASSERT_EQ(t.Result, Outcome::Computed) << c.x[1];
    EXPECT_DOUBLE_EQ(t.Upper, c.upper) << c.x[1];
    EXPECT_DOUBLE_EQ(t.Lower, c.lower) << c.x[1];
    EXPECT_DOUBLE_EQ(t.P, c.upper);
    EXPECT_DOUBLE_EQ(OneSample::RandomisationTestOf(c.x, c.mu, Alternative::Less).P, c.lower);
    EXPECT_DOUBLE_EQ(OneSample::RandomisationTestOf(c.x, c.mu, Alternative::NotEqual).P,
                     std::min(1.0, 2 * std::min(c.upper, c.lower)));
  }
}

TEST(RandomisationTest, RandomDecimalDataEqualEnumeration) {
  std::mt19937 random(20261217);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 1 + static_cast<int>(random() % 12);
    const int decimals = static_cast<int>(random() % 3);
    const double step = std::pow(10.0, -decimals);
    std::vector<double> x(1, 0.0);
    for (int i = 0; i < n; ++i) x.push_back((static_cast<int>(random() % 41) - 20) * step + 7.0);
    const double mu = 7.0 + (static_cast<int>(random() % 11) - 5) * step;
    double up = 0, low = 0;
    Enumerate(x, mu, up, low);
    const auto t = OneSample::RandomisationTestOf(x, mu, Alternative::Greater);
    if (t.Result == Outcome::AllAtHypothesis) continue;
    ASSERT_EQ(t.Result, Outcome::Computed) << trial;
    EXPECT_DOUBLE_EQ(t.Upper, up) << trial;
    EXPECT_DOUBLE_EQ(t.Lower, low) << trial;
  }
}

TEST(RandomisationTest, TotalsAboveTheLimitAreRefused) {
  // Unit 1: totals 2047 and 2048.
  const auto at = OneSample::RandomisationTestOf(Values({1, 2046}), 0, Alternative::Greater);
  EXPECT_EQ(at.Result, Outcome::Computed);
  EXPECT_EQ(at.Total, 2047);
  EXPECT_EQ(at.Size, 4096);
  EXPECT_DOUBLE_EQ(at.Upper, 0.25);
  const auto over = OneSample::RandomisationTestOf(Values({1, 2047}), 0, Alternative::Greater);
  EXPECT_EQ(over.Result, Outcome::TooLarge);
  EXPECT_EQ(over.Size, 8192);
  // Four decimals over a range of units: a unit of 0.0001.
  EXPECT_EQ(OneSample::RandomisationTestOf(Values({1.2345, 2.0001, -3.1}), 0, Alternative::Greater).Result,
            Outcome::TooLarge);
}

TEST(RandomisationTest, OneValueAndValuesAtTheHypothesis) {
  const auto one = OneSample::RandomisationTestOf(Values({3}), 0, Alternative::Greater);
  EXPECT_EQ(one.Result, Outcome::Computed);
  EXPECT_DOUBLE_EQ(one.S, 3);
  EXPECT_DOUBLE_EQ(one.P, 0.5);
  EXPECT_DOUBLE_EQ(OneSample::RandomisationTestOf(Values({3}), 0, Alternative::NotEqual).P, 1.0);
  // A value at the hypothesis scores 0 and changes no probability.
  const auto withZero = OneSample::RandomisationTestOf(Values({3, 5, 5}), 5, Alternative::Greater);
  EXPECT_EQ(withZero.N, 3);
  EXPECT_DOUBLE_EQ(withZero.P, 1.0);
  EXPECT_EQ(OneSample::RandomisationTestOf(Values({5, 5}), 5, Alternative::Greater).Result,
            Outcome::AllAtHypothesis);
  EXPECT_EQ(OneSample::RandomisationTestOf(Values({}), 5, Alternative::Greater).Result, Outcome::NoValues);
}

TEST(RandomisationTest, CommonUnitOfTypedDecimals) {
  const double tol = std::ldexp(10.0, -38);
  EXPECT_NEAR(OneSample::CommonUnit(Values({1.0, 1.5, 2.6}), tol, 0), 0.1, 1e-12);
  EXPECT_NEAR(OneSample::CommonUnit(Values({0.4, 1.0}), tol, 0), 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(OneSample::CommonUnit(Values({0, 0}), tol, 0), 0.0);
  // Below the least usable unit the search stops with a negative answer.
  EXPECT_LT(OneSample::CommonUnit(Values({1, 1.0001}), tol, 0.01), 0.0);
}

}  // namespace
