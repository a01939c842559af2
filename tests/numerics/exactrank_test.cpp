/*
 * Tests the exact null distributions of the signed-rank and rank-sum statistics and the critical
 * values taken from them. A distribution is a vector indexed by the value of the statistic, and
 * the inverse functions search such a vector, so the tests fill it first and then pass it on. Rank
 * sums are computed in two ways, by the function Wilcoxon and by WilcoxonClass, whose Constructor
 * has to run before Distribution. Sizes that cannot be handled give NaN, and -1 stands for a
 * critical value that does not exist.
 */
#include "numerics/exactrank.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

// Reference values from R 4.2 (psignrank, dwilcox, pwilcox); the large
// Mann-Whitney count was checked with exact integer arithmetic, and the
// signed-rank tail for 1100 ranks (beyond R's psignrank, whose counts
// overflow there) by counting in extended precision.

namespace exactrank_test {

using namespace Numerics;

// Element t is the probability that the ranks with a positive sign add up to t. For n = 3 there
// are 8 sign patterns, and the sum 3 arises from {3} and from {1, 2}, hence the count of 2 in the
// middle. Multiplying by 8 is exact in binary, so the counts can be compared with EXPECT_EQ.
TEST(SignedRankDistribution, SmallCases) {
  std::vector<Double> dist;
  SignedRankDistribution(1, dist);
  EXPECT_EQ(dist, (std::vector<Double>{0.5, 0.5}));
  SignedRankDistribution(2, dist);
  EXPECT_EQ(dist, (std::vector<Double>{0.25, 0.25, 0.25, 0.25}));
  SignedRankDistribution(3, dist);
  const std::vector<Double> counts{1, 1, 1, 2, 1, 1, 1};
  ASSERT_EQ(dist.size(), counts.size());
  for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(dist[i] * 8, counts[i]) << i;
  SignedRankDistribution(0, dist);
  EXPECT_EQ(dist, (std::vector<Double>{1.0}));
}

TEST(SignedRankDistribution, SymmetricAndSumsToOne) {
  std::vector<Double> dist;
  SignedRankDistribution(40, dist);
  // Sums run from 0 to 40 · 41 / 2 = 820. Ranks that add up to t leave ranks that add up to 820 -
  // t, so the two ends must mirror each other exactly.
  ASSERT_EQ(dist.size(), 821u);
  double total = 0;
  for (size_t t = 0; t < dist.size(); ++t) {
    EXPECT_EQ(dist[t], dist[dist.size() - 1 - t]);
    total += dist[t];
  }
  EXPECT_NEAR(total, 1.0, 1e-14);
}

// Counts overflow a Double from n = 1030 on; probabilities do not.
TEST(SignedRank, UpperTailsIncludingLargeSamples) {
  // want is the probability of a sum of t or more. For {5, 12} the ranks left out may add up to at
  // most 3, which the sets {}, {1}, {2}, {3} and {1, 2} do: 5 of 32 patterns, or 0.15625.
  const struct {
    Integer n, t;
    double want;
  } cases[] = {
      {1, 1, 0.5},
      {5, 12, 0.15625},
      {10, 45, 0.0419921875},
      {10, 44, 0.052734375},
      {20, 150, 0.04865360260009766},
      {30, 330, 0.02245360426604748},
      {50, 900, 0.005283324192498106},
      {100, 3200, 0.00996547318681055},
      {200, 12000, 0.008573729968843572},
      {1100, 326000, 0.013753157545444765},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(SignedRank(c.n, c.t), c.want, 1e-12 * c.want) << c.n << ", " << c.t;
  }
  // At or below 0 the tail is the whole distribution, and above the largest sum, 55 for ten ranks,
  // it is empty. Sizes outside the supported range give NaN, so they cannot be mistaken for a
  // probability.
  EXPECT_EQ(SignedRank(10, 0), 1.0);
  EXPECT_EQ(SignedRank(10, -3), 1.0);
  EXPECT_EQ(SignedRank(10, 56), 0.0);
  EXPECT_TRUE(std::isnan(SignedRank(kSignedRankLimit + 1, 5)));
  EXPECT_TRUE(std::isnan(SignedRank(-1, 5)));
}

// The result is the smallest t whose upper tail is at most p. For n = 5 the tail at 15 is 1/32 =
// 0.03125 and at 14 it is 2/32 = 0.0625, so p = 0.05 gives 15. For p = 0.025 even the largest sum
// is too likely, and the result is -1.
TEST(SignedRankInverse, SmallestCriticalValue) {
  const struct {
    Integer n;
    double p;
    Integer want;
  } cases[] = {
      {5, 0.1, 13},     {5, 0.05, 15},     {5, 0.025, -1},   {5, 0.0001, -1},
      {10, 0.1, 41},    {10, 0.05, 45},    {10, 0.025, 47},  {10, 0.01, 50},
      {10, 0.001, 55},  {10, 0.0001, -1},  {20, 0.05, 150},  {20, 0.001, 184},
      {20, 0.0001, 197}, {50, 0.05, 809},  {50, 0.01, 878},  {50, 0.0001, 1011},
  };
  std::vector<Double> dist;
  for (const auto& c : cases) {
    SignedRankDistribution(c.n, dist);
    EXPECT_EQ(SignedRankInverse(c.p, dist), c.want) << c.n << ", " << c.p;
  }
  SignedRankDistribution(10, dist);
  EXPECT_EQ(SignedRankInverse(1.0, dist), 0);
  EXPECT_EQ(SignedRankInverse(2.0, dist), 0);
}

TEST(Wilcoxon, TwoAndTwo) {
  std::vector<Double> dist;
  Wilcoxon(2, 2, dist);
  // The index is the rank sum of the first sample itself, so indices 0 to 2 are impossible: the
  // smallest sum is 1 + 2 = 3. Of the six ways to choose two ranks from four, {1, 4} and {2, 3}
  // both give 5.
  const std::vector<Double> sixths{0, 0, 0, 1, 1, 2, 1, 1};
  ASSERT_EQ(dist.size(), sixths.size());
  for (size_t i = 0; i < sixths.size(); ++i) EXPECT_NEAR(dist[i], sixths[i] / 6, 1e-16) << i;
}

TEST(Wilcoxon, EnumerationAndCountingAgree) {
  // Both (5, 7) and (7, 5) are included because the first size sets where the possible sums begin,
  // at 15 and at 28.
  for (const auto& [m, n] : {std::pair<Integer, Integer>{1, 1}, {1, 6}, {4, 1}, {5, 7}, {7, 5}, {6, 9}}) {
    std::vector<Double> enumerated;
    Wilcoxon(m, n, enumerated);
    WilcoxonClass counter;
    counter.Constructor(m, n);
    std::vector<Double> counted;
    counter.Distribution(counted);
    ASSERT_EQ(enumerated.size(), static_cast<size_t>(m * n + m * (m + 1) / 2 + 1));
    ASSERT_EQ(counted.size(), enumerated.size());
    for (size_t i = 0; i < counted.size(); ++i) EXPECT_NEAR(counted[i], enumerated[i], 1e-15) << m << ", " << n;
  }
}

TEST(WilcoxonClass, PointProbabilitiesExactAndBeyondTheIntegerRange) {
  // Many of the rows look just above the smallest rank sum. For 10 and 12 that sum is 55, and 58
  // is reached in 3 of the 646646 possible selections, which gives 4.639e-06. With 40 and 50 the
  // number of selections is about 6e25, more than a 64-bit integer can hold.
  const struct {
    Integer m, n, w;
    double want;
  } cases[] = {
      {10, 12, 115, 0.02576370997423629},  {10, 12, 58, 4.639323524772442e-06},
      {20, 25, 460, 0.009018712676334398}, {20, 25, 250, 1.096038351777854e-08},
      {33, 33, 1105, 0.005080943196565155}, {33, 33, 571, 5.817635064031666e-18},
      {40, 50, 1820, 0.003222834360787128}, {40, 50, 823, 5.010780807903608e-26},
      {60, 80, 4230, 0.001674278414862989}, {60, 80, 2330, 4.613672657597653e-20},
  };
  for (const auto& c : cases) {
    WilcoxonClass counter;
    counter.Constructor(c.m, c.n);
    std::vector<Double> dist;
    counter.Distribution(dist);
    ASSERT_EQ(dist.size(), static_cast<size_t>(c.m * c.n + c.m * (c.m + 1) / 2 + 1));
    EXPECT_NEAR(dist[c.w], c.want, 1e-11 * c.want) << c.m << ", " << c.n << " at " << c.w;
    // The index just below the smallest possible rank sum, 54 for m = 10, must hold an exact 0.
    EXPECT_EQ(dist[c.m * (c.m + 1) / 2 - 1], 0.0);
  }
}

TEST(WilcoxonClass, TarnholtCountsAndSymmetries) {
  WilcoxonClass counter;
  counter.Constructor(30, 36);
  // The first argument counts from 0, without the offset of the rank sum. This count has no exact
  // representation as a double, so the comparison needs integer arithmetic throughout.
  EXPECT_EQ(counter.Tarnholt(540, 30, 36), 28144964151503206LL);
  EXPECT_EQ(counter.Tarnholt(540, 36, 30), 28144964151503206LL);
  EXPECT_EQ(counter.Tarnholt(30 * 36 - 540, 30, 36), 28144964151503206LL);
  EXPECT_EQ(counter.Tarnholt(100, 12, 15), 297535);
  EXPECT_EQ(counter.Tarnholt(7, 3, 4), 4);
  // Swapping the sizes and replacing 7 by 3 · 4 - 7 = 5 must both leave the count unchanged.
  EXPECT_EQ(counter.Tarnholt(5, 4, 3), counter.Tarnholt(7, 3, 4));
  EXPECT_EQ(counter.Tarnholt(0, 5, 5), 1);
  EXPECT_EQ(counter.Tarnholt(26, 5, 5), 0);
  // Sizes beyond those of the constructor remake the memo table.
  EXPECT_EQ(counter.Tarnholt(7, 3, 40), counter.Tarnholt(7, 40, 3));
}

// For 5 and 7 there are 792 selections. A sum of 47 or more occurs in 7 of them (0.0088) and 46 or
// more in 12 (0.0152), so p = 0.01 gives 47. For 3 and 3 the largest sum has probability 1/20, and
// p = 0.05 accepts it, so a tail equal to p counts.
TEST(WilcoxonInverse, SmallestCriticalValue) {
  const struct {
    Integer m, n;
    double p;
    Integer want;
  } cases[] = {
      {5, 7, 0.1, 42},    {5, 7, 0.05, 44},    {5, 7, 0.01, 47},    {5, 7, 0.001, -1},
      {3, 3, 0.05, 15},   {3, 3, 0.01, -1},    {10, 12, 0.05, 141}, {10, 12, 0.001, 161},
      {20, 25, 0.05, 533}, {20, 25, 0.001, 593}, {1, 8, 0.1, -1},
  };
  for (const auto& c : cases) {
    WilcoxonClass counter;
    counter.Constructor(c.m, c.n);
    std::vector<Double> dist;
    counter.Distribution(dist);
    EXPECT_EQ(WilcoxonInverse(c.p, dist), c.want) << c.m << ", " << c.n << ", " << c.p;
  }
  std::vector<Double> dist;
  Wilcoxon(5, 7, dist);
  // The answer is index 0 and not the smallest possible sum of 15, because the tail from 0 already
  // satisfies p = 1.
  EXPECT_EQ(WilcoxonInverse(1.0, dist), 0);
}

TEST(ExactRank, BadSizesGiveAClearResult) {
  std::vector<Double> dist;
  Wilcoxon(-1, 3, dist);
  ASSERT_EQ(dist.size(), 1u);
  EXPECT_TRUE(std::isnan(dist[0]));
  // An empty sample is a valid size with one certain outcome. With m = 0 that is the sum 0; with m
  // = 3 and n = 0 it is 1 + 2 + 3 = 6, the last of seven elements.
  Wilcoxon(0, 3, dist);
  EXPECT_EQ(dist, (std::vector<Double>{1.0}));
  Wilcoxon(3, 0, dist);
  ASSERT_EQ(dist.size(), 7u);
  EXPECT_EQ(dist[6], 1.0);
  SignedRankDistribution(-2, dist);
  ASSERT_EQ(dist.size(), 1u);
  EXPECT_TRUE(std::isnan(dist[0]));
  WilcoxonClass huge;
  // The product of the sizes is 1e10, past the range of a 32-bit integer. The constructor accepts
  // it, and Distribution answers with a single NaN.
  huge.Constructor(100000, 100000);
  huge.Distribution(dist);
  ASSERT_EQ(dist.size(), 1u);
  EXPECT_TRUE(std::isnan(dist[0]));
  EXPECT_EQ(SignedRankInverse(0.05, {}), -1);
  EXPECT_EQ(WilcoxonInverse(0.05, {}), -1);
}

}  // namespace
