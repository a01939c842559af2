#include "numerics/descriptive.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Numerics;

namespace descriptive_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<double> D(std::initializer_list<double> v) {
  std::vector<double> a{-999};  // element 0 must never be read
  a.insert(a.end(), v);
  return a;
}

// Digits of agreement: the log relative error of x against a reference.
double Lre(double x, double reference) {
  if (x == reference) return 17;
  return -std::log10(std::fabs(x - reference) / std::fabs(reference));
}

TEST(DescriptiveTest, SumsAndMoments) {
  EXPECT_EQ(Sum(D({})), 0);
  EXPECT_EQ(Sum(std::vector<double>{}), 0);
  EXPECT_TRUE(std::isnan(Mean(D({}))));
  EXPECT_EQ(Sum(D({1, 2, 3.5})), 6.5);
  EXPECT_EQ(Mean(D({1, 2, 3.5})), 6.5 / 3);
  EXPECT_EQ(SumSquares(D({1, 2, 3})), 14);
  EXPECT_EQ(SumCross(D({1, 2, 3}), D({4, 5, 6})), 32);
  EXPECT_EQ(SquaredDeviations(D({1, 2, 3})), 2);
  EXPECT_DOUBLE_EQ(StandardDeviation(D({2, 4, 4, 4, 5, 5, 7, 9})), 2.138089935299395);
  EXPECT_EQ(Kurtosis(D({1, 2, 3})), -1.5);
  EXPECT_EQ(Skewness(D({1, 2, 3})), 0);
  // R: x <- c(1, 2, 2, 3, 9); m <- mean(x); mean((x-m)^3)/mean((x-m)^2)^1.5
  EXPECT_NEAR(Skewness(D({1, 2, 2, 3, 9})), 1.321086967875271, 1e-14);
  // mean((x-m)^4)/mean((x-m)^2)^2 - 3
  EXPECT_NEAR(Kurtosis(D({1, 2, 2, 3, 9})), 0.017296634932605137, 1e-14);
  EXPECT_EQ(Covariance(D({1, 2, 3}), D({2, 4, 6})), 2);
  EXPECT_EQ(Correlation(D({1, 2, 3}), D({2, 4, 6})), 1);
  EXPECT_EQ(Correlation(D({1, 2, 3}), D({6, 4, 2})), -1);
  // R: cor(c(1, 2, 3, 4), c(1, 3, 2, 5))
  EXPECT_NEAR(Correlation(D({1, 2, 3, 4}), D({1, 3, 2, 5})), 0.8315218406202999, 1e-15);
}

TEST(DescriptiveTest, TooFewOrEqualValuesGiveNotANumber) {
  struct Case {
    const char* what;
    double value;
  };
  const Case cases[] = {
      {"sd of one value", StandardDeviation(D({4}))},
      {"covariance of one pair", Covariance(D({4}), D({5}))},
      {"correlation of one pair", Correlation(D({4}), D({5}))},
      {"correlation with a constant", Correlation(D({0.1, 0.1, 0.1}), D({1, 2, 3}))},
      {"correlation of a constant", Correlation(D({1, 2, 3}), D({0.7, 0.7, 0.7}))},
      {"skewness of equal values", Skewness(D({0.1, 0.1, 0.1}))},
      {"kurtosis of equal values", Kurtosis(D({0.3, 0.3, 0.3, 0.3}))},
      {"skewness of none", Skewness(D({}))},
      {"kurtosis of one", Kurtosis(D({2}))},
      {"geometric mean of none", GeometricMean(D({}))},
      {"repeatability of none", Repeatability(D({}), D({}))},
      {"minimum of none", Minimum(D({}))},
      {"maximum of none", Maximum(std::vector<double>{})},
      {"sd with a NaN", StandardDeviation(D({1, kNaN, 3}))},
      {"mean with a NaN", Mean(D({1, kNaN, 3}))},
      {"sd of infinities", StandardDeviation(D({kInf, kInf}))},
  };
  for (const Case& c : cases) EXPECT_TRUE(std::isnan(c.value)) << c.what << ": " << c.value;
  EXPECT_EQ(StandardDeviation(D({0.1, 0.1, 0.1})), 0);
  EXPECT_EQ(Mean(D({1, kInf})), kInf);
}

TEST(DescriptiveTest, Extremes) {
  EXPECT_EQ(Minimum(D({3, -1, 2})), -1);
  EXPECT_EQ(Maximum(D({3, -1, 2})), 3);
  std::vector<bool> flags{false, true, false};
  EXPECT_EQ(CensoredMinimum(D({5, 3}), flags), 3);
  EXPECT_EQ(CensoredMaximum(D({5, 3}), std::vector<bool>{false, false, true}), 5);
  EXPECT_EQ(CensoredMinimum(D({5, 3}), std::vector<bool>{false, true, true}), 0);
  EXPECT_EQ(CensoredMaximum(D({-5, -3}), std::vector<bool>{false, true, false}), -3);
  EXPECT_EQ(CensoredMaximum(D({}), std::vector<bool>{false}), 0);
}

TEST(DescriptiveTest, Percentiles) {
  const std::vector<double> v = D({1, 2, 3, 4});
  struct Case {
    double p, expected;
  };
  for (Case c : {Case{10, 1}, Case{25, 1.25}, Case{50, 2.5}, Case{75, 3.75}, Case{90, 4},
                 Case{99.9, 4}, Case{0, 1}, Case{100, 4}, Case{250, 4}, Case{-10, 1}})
    EXPECT_EQ(Percentile(v, c.p), c.expected) << c.p;
  for (double p : {0.0, 2.5, 50.0, 97.5, 99.99, 100.0}) EXPECT_EQ(Percentile(D({10}), p), 10);
  EXPECT_EQ(Median(D({10, 20})), 15);
  EXPECT_EQ(Median(D({1, 2, 7})), 2);
  EXPECT_TRUE(std::isnan(Percentile(v, kNaN)));
  EXPECT_TRUE(std::isnan(Percentile(std::vector<double>{}, 50)));
}

TEST(DescriptiveTest, AnInfiniteValueOnlyMovesThePercentilesThatReachIt) {
  // R: median(c(2, 4, Inf)) is 4; quantile(c(2, 4, Inf), 0.75, type = 6) is Inf.
  const std::vector<double> v = D({2, 4, kInf});
  EXPECT_EQ(Median(v), 4);
  EXPECT_EQ(Percentile(v, 25), 2);
  EXPECT_EQ(Percentile(v, 75), kInf);
  EXPECT_EQ(Percentile(v, 60), kInf);
  EXPECT_EQ(Median(D({-kInf, 1, 3})), 1);
}

TEST(DescriptiveTest, ValuesWhoseTotalOverflowsHaveAFiniteMeanAndSpread) {
  // R (long-double sums): mean(c(-1e308, -1e308, 1e308, 1e308)) is 0 and
  // sd(...) is 1.154701e+308 (sqrt(4/3) * 1e308).
  const std::vector<double> v = D({-1e308, -1e308, 1e308, 1e308});
  EXPECT_EQ(Sum(v), -kInf) << "the total itself is beyond the largest double";
  EXPECT_EQ(Mean(v), 0);
  EXPECT_NEAR(StandardDeviation(v) / 1.1547005383792515e308, 1, 1e-15);
  EXPECT_EQ(Mean(D({1.7e308, 1.7e308, -1.7e308, -1.7e308})), 0);
  EXPECT_NEAR(Mean(D({1.7e308, 1.7e308, 1.7e308})) / 1.7e308, 1, 1e-15);
  // A sum that overflows because a value is infinite stays infinite.
  EXPECT_EQ(Mean(D({1e308, 1e308, kInf})), kInf);
  EXPECT_TRUE(std::isnan(Mean(D({kInf, -kInf}))));
}

TEST(DescriptiveTest, ValuesWhoseSquaresUnderflowKeepTheirSpread) {
  // sd(c(1, 2, 3) * 1e-160) is 1e-160, though the squared deviations lie
  // below the smallest normal double; the values 1e-320 .. 8e-320 are 2024
  // to 16192 units of 2^-1074, of sd 2024 sd(1:8) = 4957.77 units, which a
  // double holds as 4958 units.
  EXPECT_NEAR(StandardDeviation(D({1e-160, 2e-160, 3e-160})) / 1e-160, 1, 1e-15);
  std::vector<double> tiny{0};
  for (int i = 1; i <= 8; ++i) tiny.push_back(i * 1e-320);
  EXPECT_EQ(StandardDeviation(tiny), 4958 * 4.9406564584124654e-324);
  EXPECT_EQ(StandardDeviation(D({3e-320, 3e-320})), 0);
}

TEST(DescriptiveTest, GeometricMeanKeepsTheDigitsOfLargeValues) {
  // R: exp(mean(log(99999991:99999999))) is 99999994.99999997 (the exact
  // value is 99999994.9999999667, below the largest value).
  std::vector<double> big{0};
  for (int i = 99999991; i <= 99999999; ++i) big.push_back(i);
  EXPECT_NEAR(GeometricMean(big), 99999994.9999999667, 2e-8);
  // R: exp(mean(log((1:9) * 1e-12))) is 4.147166e-12.
  std::vector<double> tiny{0};
  for (int i = 1; i <= 9; ++i) tiny.push_back(i * 1e-12);
  EXPECT_NEAR(GeometricMean(tiny) / 4.1471662743969128e-12, 1, 4e-16);
  // Values spread over more than a double's range: 10^-300 and 10^300 twice.
  EXPECT_NEAR(GeometricMean(D({1e-300, 1e300, 1e300})) / 1e100, 1, 1e-13);
  EXPECT_EQ(GeometricMean(D({2, kInf})), kInf);
  EXPECT_TRUE(std::isnan(GeometricMean(D({kNaN, 2}))));
}

TEST(DescriptiveTest, GeometricMeanRepeatabilityAndSmallFunctions) {
  EXPECT_DOUBLE_EQ(GeometricMean(D({1, 4, 16})), 4);
  EXPECT_EQ(GeometricMean(D({4, 0, -1})), 0);
  EXPECT_EQ(GeometricMean(D({4, -1, 0})), -1);
  EXPECT_EQ(Repeatability(D({1, 2}), D({3, 2})), 2.7718585822512662);
  EXPECT_EQ(OddsToProb(3), 0.75);
  EXPECT_EQ(OddsToProb(kInf), 1);
  EXPECT_EQ(Log10(1000), 2.9999999999999996);
  EXPECT_EQ(Log10(100), 2);
  for (double x : {0.0, -0.0, 1.5, -1e300, 5e-324, kInf, -kInf}) EXPECT_FALSE(NotANumber(x)) << x;
  EXPECT_TRUE(NotANumber(kNaN));
  EXPECT_TRUE(NotANumber(-kNaN));
  EXPECT_TRUE(NotANumber(kInf - kInf));
}

// Sets whose values share many leading digits, built by their published rule:
// a first value, then two values alternating, 1001 values in all. Their
// certified mean is the first value and their certified standard deviation
// 0.1. Inputs are the nearest doubles to the decimals, which by themselves
// limit the agreement to about 9.5 and 8.3 digits on the two hardest sets.
struct AccuracyCase {
  const char* name;
  double first, low, high;
  double mean;
  double meanDigits, sdDigits;
};

class AccuracySetTest : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(AccuracySetTest, MeanAndStandardDeviationKeepTheirDigits) {
  const AccuracyCase& c = GetParam();
  std::vector<double> v{0, c.first};
  for (int i = 0; i < 500; ++i) {
    v.push_back(c.low);
    v.push_back(c.high);
  }
  ASSERT_EQ(v.size(), 1002u);
  EXPECT_GE(Lre(Mean(v), c.mean), c.meanDigits) << c.name << " mean " << Mean(v);
  EXPECT_GE(Lre(StandardDeviation(v), 0.1), c.sdDigits) << c.name << " sd " << StandardDeviation(v);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, AccuracySetTest,
    ::testing::Values(AccuracyCase{"1.2", 1.2, 1.1, 1.3, 1.2, 14, 13},
                      AccuracyCase{"1000000.2", 1000000.2, 1000000.1, 1000000.3, 1000000.2, 14, 9},
                      AccuracyCase{"10000000.2", 10000000.2, 10000000.1, 10000000.3, 10000000.2,
                                   14, 8}));

TEST(AccuracyTest, ThreeLargeWholeNumbers) {
  const std::vector<double> v = D({10000001, 10000003, 10000002});
  EXPECT_EQ(Mean(v), 10000002);
  EXPECT_EQ(StandardDeviation(v), 1);
  // Far from zero the same: an uncentred formula loses every digit here.
  const std::vector<double> far = D({1e9 + 1, 1e9 + 3, 1e9 + 2});
  EXPECT_EQ(StandardDeviation(far), 1);
  EXPECT_EQ(Covariance(far, D({1, 3, 2})), 1);
}

TEST(AccuracyTest, FiveThousandDigitsOfPi) {
  std::ifstream in(PARVEX_TEST_DATA "/nist/pi-digits-5000.txt");
  ASSERT_TRUE(in) << "fixture missing";
  std::string digits;
  in >> digits;
  ASSERT_EQ(digits.size(), 5000u);
  std::vector<double> v{0};
  for (char c : digits) v.push_back(c - '0');
  // Exact values of these digits, by rational arithmetic: the sum is 22679
  // and the sum of squared deviations 41109.3838 ... over 4999.
  EXPECT_GE(Lre(Mean(v), 4.5358), 14);
  EXPECT_GE(Lre(StandardDeviation(v), 2.8676755521876116), 13);
}

TEST(AccuracyTest, MichelsonSpeedOfLight) {
  // Michelson's 100 measurements of the speed of light (in 1000 km/s), the
  // lower-difficulty set with certified mean 299.8524 and standard deviation
  // 0.0790105478190518 (both confirmed here by rational arithmetic).
  std::ifstream in(PARVEX_TEST_DATA "/nist/michelson-speed-of-light.txt");
  ASSERT_TRUE(in) << "fixture missing";
  std::vector<double> v{0};
  double x = 0;
  while (in >> x) v.push_back(x);
  ASSERT_EQ(v.size(), 101u);
  EXPECT_GE(Lre(Mean(v), 299.8524), 14);
  EXPECT_GE(Lre(StandardDeviation(v), 0.0790105478190518), 13);
}

TEST(AccuracyTest, LongSumsStayExact) {
  // 10^6 copies of 0.1 and one large value: a running sum drifts in the
  // sixth digit of the small part.
  std::vector<double> v(1000002, 0.1);
  v[1] = 1e8;
  EXPECT_NEAR(Sum(v), 1e8 + 100000, 1e-7);
  EXPECT_GE(Lre(Mean(v), (1e8 + 100000) / 1000001), 15);
}

}  // namespace
