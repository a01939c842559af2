/*
 * Checks tied ranking and Spearman correlation on arrays whose element 0 is a placeholder, so data
 * starts at 1. Ranking sorts the values in place, fills ranks and index through its arguments and
 * returns a tie correction. Correlation takes two paired arrays, must leave them as they were, and
 * gives NaN where the ranks have no spread.
 */
#include "numerics/ranks.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using namespace Numerics;

namespace ranks_test {

std::vector<double> D(std::initializer_list<double> v) {
  std::vector<double> a{0};
  a.insert(a.end(), v);
  return a;
}
std::vector<Integer> I(std::initializer_list<Integer> v) {
  std::vector<Integer> a{0};
  a.insert(a.end(), v);
  return a;
}

struct RankCase {
  std::vector<double> values, sorted, ranks;
  double correction;
};

class RanksAverageTest : public ::testing::TestWithParam<RankCase> {};

// Tied values share the mean of the places they fill: the three 2s in 2, 1, 2, 2 take places 2, 3
// and 4, so each ranks 3. A run of t ties adds (t^3 - t) / 12 to the correction: 2 for that run,
// 0.5 for a pair.
TEST_P(RanksAverageTest, SharesTiedPlaces) {
  RankCase c = GetParam();
  std::vector<double> values = c.values;
  // Stale contents and wrong sizes go in, so the call must resize and overwrite both arrays.
  std::vector<double> ranks{7, 7, 7, 7, 7, 7, 7, 7, 7};
  std::vector<Integer> index{9, 9};
  EXPECT_EQ(RanksAverage(values, ranks, index), c.correction);
  EXPECT_EQ(values, c.sorted);
  EXPECT_EQ(std::vector<double>(ranks.begin() + 1, ranks.end()),
            std::vector<double>(c.ranks.begin() + 1, c.ranks.end()));
  EXPECT_EQ(index.size(), values.size() < 1 ? 1 : values.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RanksAverageTest,
    ::testing::Values(RankCase{D({3, 1, 2}), D({1, 2, 3}), D({1, 2, 3}), 0},
                      RankCase{D({2, 1, 2, 2}), D({1, 2, 2, 2}), D({1, 3, 3, 3}), 2},
                      RankCase{D({5, 5}), D({5, 5}), D({1.5, 1.5}), 0.5},
                      RankCase{D({1, 1, 2, 2, 2}), D({1, 1, 2, 2, 2}), D({1.5, 1.5, 4, 4, 4}), 2.5},
                      RankCase{D({4}), D({4}), D({1}), 0}, RankCase{D({}), D({}), D({}), 0}));

TEST(RanksAverageTest, IndexIsTheSortPermutation) {
  std::vector<double> values = D({3, 1, 2}), ranks;
  std::vector<Integer> index;
  RanksAverage(values, ranks, index);
  // Sorted place 1 holds the value that stood at position 2 before sorting, place 2 the one from
  // position 3.
  EXPECT_EQ(index, I({2, 3, 1}));
}

TEST(SpearmanTest, AgreesWithTheRankCorrelation) {
  struct Case {
    std::vector<double> x, y;
    double rho;
  };
  // References from R: cor(x, y, method = "spearman").
  const Case cases[] = {
      {D({1, 2, 3}), D({3, 2, 1}), -1},
      {D({10, 20, 30}), D({1, 5, 2}), 0.5},
      {D({1, 1, 2}), D({1, 2, 3}), 0.8660254037844387},
      {D({1, 2, 2, 3, 4, 4, 4}), D({2, 1, 3, 3, 5, 4, 6}), 0.87798383525738233},
      {D({5, 1, 4, 2, 3}), D({50, 10, 30, 20, 40}), 0.9},
  };
  for (const Case& c : cases) {
    std::vector<double> x = c.x, y = c.y;
    EXPECT_NEAR(CorrelationSpearman(x, y), c.rho, 1e-15);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  EXPECT_EQ(CorrelationSpearman(D({1, 2, 3}), D({3, 2, 1})), -1);
  EXPECT_EQ(CorrelationSpearman(D({10, 20, 30}), D({1, 5, 2})), 0.5);
}

// One pair, no pairs or a constant side leave zero rank spread to divide by.
TEST(SpearmanTest, UndefinedCasesAreNotANumber) {
  EXPECT_TRUE(std::isnan(CorrelationSpearman(D({1}), D({2}))));
  EXPECT_TRUE(std::isnan(CorrelationSpearman(D({}), D({}))));
  EXPECT_TRUE(std::isnan(CorrelationSpearman(D({4, 4, 4}), D({1, 2, 3}))));
  EXPECT_TRUE(std::isnan(CorrelationSpearman(D({1, 2, 3}), D({0, 0, 0}))));
}

}  // namespace
