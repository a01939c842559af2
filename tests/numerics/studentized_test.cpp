#include "numerics/studentized.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "numerics/distributions.h"

// Reference values from R 4.2's ptukey where it is reliable (5 to 20,000 error
// degrees of freedom), with quantiles found by a tight root search on it; for
// one to three and a million degrees of freedom, where ptukey fails or treats
// the df as infinite, from an independent double integration with R's
// adaptive quadrature (integrate) to 1e-12.

namespace studentized_test {

using namespace Numerics;

struct RangeCase {
  double x;  // q, or an upper-tail probability
  Integer df;
  Integer groups;
  double want;
};

::testing::AssertionResult Near(double got, double want, double relative) {
  if (std::fabs(got - want) <= relative * std::fabs(want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

TEST(StudentizedRange, TailsAgainstR) {
  const RangeCase cases[] = {
      {5, 10, 3, 0.01361568091671495},
      {5, 20000, 3, 0.001186578510725789},
      {3.5, 1000, 3, 0.03594703977942482},
      {5, 150, 20, 0.06214962822173875},
      {3.5, 120, 20, 0.6050301186880116},
      {2.5, 10, 4, 0.3419567002669324},
      {8, 10, 50, 0.03363515920010385},
      {3.5, 120, 50, 0.9396443543337157},
      {8, 150, 10, 3.343087478069329e-06},
      {2.5, 30, 3, 0.1975917753842664},
      {8, 30, 20, 0.0005105727722070075},
      {3.5, 1000, 6, 0.1325510492297934},
      {3.5, 120, 3, 0.03883337494777284},
      {5, 10, 4, 0.02344599638132494},
      {8, 10, 6, 0.002100037725204396},
      {8, 20000, 50, 1.850908295086828e-05},
      {2.5, 1000, 50, 0.9999547480996527},
      {3.5, 1000, 10, 0.2833474416119036},
      {2.5, 10, 10, 0.7410579710298988},
      {2.5, 20000, 10, 0.7556853140335393},
      {1, 5, 4, 0.8902780309245715},
      {2.5, 30, 4, 0.3082205815395285},
      {2.5, 120, 10, 0.7537699365293679},
      {2.5, 5, 6, 0.5499817321246263},
      {3.5, 20000, 10, 0.2820832537376103},
      {1, 150, 6, 0.9808483206838581},
      {3.5, 150, 10, 0.2906750808410266},
      {8, 30, 50, 0.002431810994545369},
      {1, 5, 6, 0.9727884979140268},
      {3.5, 120, 4, 0.06908014111059113},
      {3.5, 30, 6, 0.1638266047895481},
      {5, 20000, 20, 0.05144448975169913},
      {8, 10, 4, 0.001005508404315791},
      {1, 30, 6, 0.9796254073916997},
      {1, 150, 10, 0.9994376750617677},
      {8, 120, 50, 0.0001162163697289165},
  };
  // ptukey itself is good to about 1e-5 relative in the far tails of many
  // means (the independent integration below settles those cases), so the
  // check here is the figures a window shows: four significant figures from
  // 1e-4 up, 1e-7 absolute below.
  for (const auto& c : cases) {
    const double got = StudentizedRangeCumulative(c.x, c.df, c.groups);
    if (c.want >= 1e-4) {
      EXPECT_TRUE(Near(got, c.want, 5e-5)) << "q " << c.x << ", df " << c.df << ", " << c.groups;
    } else {
      EXPECT_NEAR(got, c.want, 1e-7) << "q " << c.x << ", df " << c.df << ", " << c.groups;
    }
  }
}

// Few and very many degrees of freedom, far tails and many means.
TEST(StudentizedRange, TailsAgainstAnIndependentIntegration) {
  const RangeCase cases[] = {
      {100, 1, 100, 0.0399978910655621},
      {3, 1, 3, 0.410332955477618},
      {40, 2, 10, 0.00629123165036594},
      {4, 10, 5, 0.101954905274136},
      {3.348, 150, 3, 0.0499773958995425},
      {3.877, 10, 3, 0.0499870887532544},
      {10, 3, 20, 0.0687681957660232},
      {10, 1, 100, 0.383340412802505},
      {100, 1, 3, 0.0135035069787368},
      {20, 5, 50, 0.00188296023370761},
      {3.633, 200, 4, 0.0528911561939886},
      {3, 1000000, 10, 0.512184602530323},
      {5, 20000, 3, 0.00118659480790085},
      {8, 10, 50, 0.033635266082631},
      {3.5, 120, 50, 0.939644545561157},
      {8, 30, 20, 0.000510572839067826},
      {8, 20000, 50, 1.85253828261764e-05},
      {8, 30, 50, 0.00243181022610718},
      {5, 20000, 20, 0.0514445059519108},
      {8, 10, 4, 0.00100550830203082},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(StudentizedRangeCumulative(c.x, c.df, c.groups), c.want, 1e-10))
        << "q " << c.x << ", df " << c.df << ", " << c.groups << " means";
  }
}

// Each quantile found, the tail at it gives back the probability.
::testing::AssertionResult GivesBack(double q, const RangeCase& c) {
  const double p = StudentizedRangeCumulative(q, c.df, c.groups);
  if (std::fabs(p - c.x) <= 1e-11) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the tail at " << q << " is " << p;
}

// Treating more than 120 df as infinite put these 1-2% low, and the
// published secant search stopped short of the fourth figure. The search
// costs some twenty tails a quantile, so each quantile found here is also
// the one its tail is checked at.
TEST(StudentizedRange, QuantilesToFullPrecision) {
  const RangeCase cases[] = {
      {0.05, 10, 3, 3.876776750017823},
      {0.01, 10, 3, 5.270161537076749},
      {0.05, 20, 5, 4.231856749056757},
      {0.05, 200, 4, 3.663889657735021},
      {0.1, 30, 10, 4.380606527527191},
      {0.001, 60, 3, 5.365187052082855},
      {0.05, 150, 3, 3.347739771156164},
      {0.01, 500, 20, 5.688359897143451},
      {0.05, 20000, 50, 5.646965730478851},
      {0.05, 5, 6, 6.032902708841431},
  };
  for (const auto& c : cases) {
    const double q = StudentizedRangeInverse(c.x, c.df, c.groups);
    EXPECT_TRUE(Near(q, c.want, 1e-7)) << "p " << c.x << ", df " << c.df << ", " << c.groups << " means";
    EXPECT_TRUE(GivesBack(q, c)) << "p " << c.x << ", df " << c.df << ", " << c.groups << " means";
  }
  const RangeCase integrated[] = {
      {0.05, 1, 3, 26.9755298694985},
      {0.01, 2, 4, 22.29374566034645},
      {0.05, 1000000, 3, 3.314498100962896},
  };
  for (const auto& c : integrated) {
    const double q = StudentizedRangeInverse(c.x, c.df, c.groups);
    EXPECT_TRUE(Near(q, c.want, 1e-10)) << "p " << c.x << ", df " << c.df << ", " << c.groups << " means";
    EXPECT_TRUE(GivesBack(q, c)) << "p " << c.x << ", df " << c.df << ", " << c.groups << " means";
  }
}

TEST(StudentizedRange, TwoMeansAreRootTwoTimesT) {
  for (Integer df : {1, 2, 10, 150, 1000000}) {
    for (double p : {0.1, 0.05, 0.01, 0.001}) {
      EXPECT_EQ(StudentizedRangeInverse(p, df, 2), std::sqrt(2.0) * StudentsInverse(p / 2, df));
    }
    EXPECT_EQ(StudentizedRangeCumulative(3.1, df, 2), 2 * StudentsCumulative(3.1 / std::sqrt(2.0), df));
  }
  EXPECT_TRUE(Near(StudentizedRangeInverse(0.05, 1, 2), 17.96928706418753, 1e-10));
  EXPECT_TRUE(Near(StudentizedRangeInverse(0.01, 2, 2), 14.03584785916505, 1e-10));
}

// The quantiles above, from 3 to 50 means and 1 to a million df, are
// checked against their tails as they are found; here the same for 3 and 8
// means across the df, on both sides of 120.
TEST(StudentizedRange, QuantileAndTailAreInverse) {
  for (Integer df : {1, 3, 17, 121, 5000}) {
    for (Integer groups : {3, 8}) {
      const double q = StudentizedRangeInverse(0.05, df, groups);
      EXPECT_NEAR(StudentizedRangeCumulative(q, df, groups), 0.05, 1e-11) << df << ", " << groups;
    }
  }
}

// No df is treated as infinite, and the largest one still gives the limit.
TEST(StudentizedRange, AstronomicalDegreesOfFreedom) {
  const Integer huge = std::numeric_limits<Integer>::max();
  EXPECT_TRUE(Near(StudentizedRangeInverse(0.05, huge, 3), 3.314493155406447, 1e-9));
  EXPECT_TRUE(Near(StudentizedRangeCumulative(3.314493155406447, 1000000000000LL, 3), 0.05, 1e-9));
}

TEST(StudentizedRange, BoundsAndBadArguments) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(StudentizedRangeCumulative(0, 10, 3), 1.0);
  EXPECT_EQ(StudentizedRangeCumulative(-2, 10, 3), 1.0);
  EXPECT_EQ(StudentizedRangeCumulative(kInf, 10, 3), 0.0);
  EXPECT_EQ(StudentizedRangeInverse(0, 10, 3), kInf);
  EXPECT_EQ(StudentizedRangeInverse(1, 10, 3), 0.0);
  EXPECT_TRUE(std::isnan(StudentizedRangeCumulative(std::nan(""), 10, 3)));
  EXPECT_TRUE(std::isnan(StudentizedRangeCumulative(3, 0, 3)));
  EXPECT_TRUE(std::isnan(StudentizedRangeCumulative(3, 10, 1)));
  EXPECT_TRUE(std::isnan(StudentizedRangeInverse(std::nan(""), 10, 3)));
  EXPECT_TRUE(std::isnan(StudentizedRangeInverse(0.05, 10, 1)));
}

TEST(QTRNG, PublishedStartingValue) {
  // t = 1.959964 (the normal 0.975 point), then the small-df corrections.
  const double t = InverseNormal(0.975);
  const double t10 = t + (t * t * t + t) / 10 / 4;
  const double a10 = 0.8843 - 0.2368 * t10 - 1.214 / 10 + 1.208 * t10 / 10;
  EXPECT_DOUBLE_EQ(QTRNG(0.95, 10, 3), t10 * (a10 * std::log(2.0) + 1.4142));
  const double a = 0.8843 - 0.2368 * t;
  EXPECT_DOUBLE_EQ(QTRNG(0.95, 120, 5), t * (a * std::log(4.0) + 1.4142));
}

}  // namespace
