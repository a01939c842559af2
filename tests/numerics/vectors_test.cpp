/*
 * Checks vectors whose values lie at indexes 1 to N of Element, with index 0 a slot that is
 * neither counted nor sorted. Number follows from the size of Element, so the tests fill Element
 * directly.
 */
#include "numerics/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vectors_test {

TEST(Vectors, NewVectorsHoldNoValues) {
  DoubleVector d;
  IntegerVector i;
  BooleanVector b;
  EXPECT_EQ(d.Number(), 0);
  EXPECT_EQ(i.Number(), 0);
  ASSERT_EQ(d.Element.size(), 1u);
  EXPECT_EQ(d.Element[0], 0);
  EXPECT_EQ(i.Element[0], 0);
  ASSERT_EQ(b.Element.size(), 1u);
  EXPECT_FALSE(b.Element[0]);
  d.Sort();
  EXPECT_EQ(d.Element.size(), 1u);

  // An Element emptied by its owner counts as no values, not as -1.
  d.Element.clear();
  i.Element.clear();
  EXPECT_EQ(d.Number(), 0);
  EXPECT_EQ(i.Number(), 0);
  // With even element 0 gone, Sort has no slot to step over and must still cope.
  d.Sort();
}

TEST(Vectors, NumberIsTheUpperBound) {
  IntegerVector i;
  i.Element.push_back(7);
  i.Element.push_back(9);
  // Three entries less slot 0 give 2.
  EXPECT_EQ(i.Number(), 2);
}

TEST(Vectors, SortOrdersElementsOneToNAndLeavesElementZero) {
  DoubleVector d;
  d.Element = {-5, 3, 1, 2};
  EXPECT_EQ(d.Number(), 3);
  d.Sort();
  EXPECT_EQ(d.Element, (std::vector<double>{-5, 1, 2, 3}));

  d.Element = {99, 2.5, -1e300, 0, 2.5, -0.5};
  d.Sort();
  EXPECT_EQ(d.Element, (std::vector<double>{99, -1e300, -0.5, 0, 2.5, 2.5}));
}

TEST(Vectors, SortWithNaNStaysAnOrderingOfTheNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  DoubleVector d;
  d.Element = {0, 3, nan, 1, nan, 2};
  // NaN compares false with every number, which breaks the ordering std::sort needs; here the NaNs
  // must end up after 1, 2 and 3.
  d.Sort();
  EXPECT_EQ(d.Element[1], 1);
  EXPECT_EQ(d.Element[2], 2);
  EXPECT_EQ(d.Element[3], 3);
  EXPECT_TRUE(std::isnan(d.Element[4]));
  EXPECT_TRUE(std::isnan(d.Element[5]));
}

}  // namespace
