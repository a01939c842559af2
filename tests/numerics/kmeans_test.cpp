#include "numerics/kmeans.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace kmeans_test {

using Numerics::KMeans;

void ExpectMeans(const Numerics::Clustering& c, const std::vector<double>& expected, double tolerance = 1e-13) {
  ASSERT_EQ(c.Means.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(c.Means[i + 1], expected[i], tolerance) << "mean " << i + 1;
}

TEST(KMeans, FindsTheClustersFromEqualBinCentres) {
  auto c = KMeans({0, 1, 2, 3, 10, 11, 12}, 2);
  ExpectMeans(*c, {2, 11});
  EXPECT_EQ(c->Category(6.5), 1);  // equal distances: the lower number
  EXPECT_EQ(c->Category(6.6), 2);
  EXPECT_EQ(KMeans({0, 4, 7, 1}, 1)->Means[1], 4);
}

// Reference values: kmeans(v, centers = the bin centres, algorithm = "Lloyd").
TEST(KMeans, AgreesWithLloydsAlgorithm) {
  std::vector<double> v = {0,   0.3, 1.2, 1.9, 2.4, 3.3, 4.8, 5.1, 5.9,
                           7.7, 8.4, 9.0, 9.9, 2.2, 6.5, 3.9};
  ExpectMeans(*KMeans(v, 4), {1.6000000000000001, 4.2749999999999995, 6.2000000000000002, 8.75});
  ExpectMeans(*KMeans(v, 3), {1.8833333333333335, 5.2399999999999993, 8.75});
}

// This list needs seven passes to settle; exactly five are made
// (kmeans with iter.max = 5 stops at the same means).
TEST(KMeans, StopsAfterFivePasses) {
  std::vector<double> v = {0,    55.7, 16.2, 77.9, 19.6, 10.1, 51.5, 36.1, 0,    78.6, 0.1, 17.7, 15.9, 3.3,
                           3.6,  8.4,  2.3,  17.6, 0.3,  13.2, 23.4, 11.3, 88.7, 95.4, 0.1, 78.6};
  ExpectMeans(*KMeans(v, 4), {4.7909090909090901, 20.928571428571434, 53.6, 83.84}, 1e-12);
}

// An empty cluster used to get the mean 0/0, and the boundary drawn halfway
// between neighbouring means became NaN. It now shares its lower
// neighbour's mean: every boundary is a number, the real boundary between
// the clusters that hold values is unchanged, and the empty cluster is never
// chosen.
TEST(KMeans, EmptyClustersLeaveNoNaN) {
  auto c = KMeans({0, 0, 0, 0, 10}, 3);
  ExpectMeans(*c, {0, 0, 10});
  EXPECT_EQ(c->Category(4), 1);
  EXPECT_EQ(c->Category(6), 3);
  EXPECT_EQ(c->Category(0), 1);
  for (std::size_t i = 1; i + 1 < c->Means.size(); ++i) EXPECT_TRUE(std::isfinite((c->Means[i] + c->Means[i + 1]) / 2));

  auto same = KMeans({0, 5, 5, 5}, 3);
  ExpectMeans(*same, {5, 5, 5});
  EXPECT_EQ(same->Category(100), 1);
}

TEST(KMeans, NoValuesOrNoClustersReadNothing) {
  auto none = KMeans({0}, 5);
  ASSERT_EQ(none->Means.size(), 6u);
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_TRUE(std::isnan(none->Means[i]));
  EXPECT_EQ(none->Category(3), 1);
  EXPECT_EQ(KMeans({}, 2)->Means.size(), 3u);

  auto zero = KMeans({0, 1, 2}, 0);
  EXPECT_EQ(zero->Means.size(), 1u);
  EXPECT_EQ(zero->Category(1), 0);
  EXPECT_EQ(KMeans({0, 1, 2}, -3)->Means.size(), 1u);
}

TEST(Clustering, CopyMeansAndCategory) {
  Numerics::Clustering c;
  EXPECT_EQ(c.Means.size(), 1u);
  EXPECT_EQ(c.Category(1), 0);
  c.CopyMeans({99, 1, 5, 9});
  ExpectMeans(c, {1, 5, 9});
  EXPECT_EQ(c.Category(2.9), 1);
  EXPECT_EQ(c.Category(3), 1);
  EXPECT_EQ(c.Category(7.5), 3);
  // A mean that is not a number is never the nearest, unless it is the first.
  c.CopyMeans({0, 1, std::nan(""), 9});
  EXPECT_EQ(c.Category(4), 1);
  EXPECT_EQ(c.Category(6), 3);
  c.CopyMeans({});
  EXPECT_EQ(c.Means.size(), 1u);
}

}  // namespace
