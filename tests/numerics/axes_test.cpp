/*
 * Checks the choice of axis ticks with their labels, and the colours given to numbered groups. The
 * table of ranges runs through one parameterised test, while zero, very narrow and extreme ranges
 * have tests of their own. Axes hands back its result by replacing the contents of two parallel
 * vectors. The hue offset is state shared by the colour tests, so a test that changes it must put
 * 0.77 back before it ends.
 */
#include "numerics/axes.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using Numerics::Axes;

namespace axes_test {

// One range with the ticks and labels expected for it. limit thins the ticks but is no strict cap
// on their number: -3 to 7 with a limit of 2 expects five.
struct AxisCase {
  double min, max;
  Integer limit;
  std::vector<double> ticks;
  std::vector<const char*> labels;
};

class AxesTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxesTest, ChoosesRoundTicks) {
  const AxisCase& c = GetParam();
  // Both vectors start with old contents, so a call that appended instead of replacing would fail
  // the size checks.
  std::vector<double> ticks{42};
  std::vector<String> labels{"old"};
  Axes(c.min, c.max, ticks, labels, c.limit);
  ASSERT_EQ(ticks.size(), c.ticks.size()) << c.min << " to " << c.max;
  ASSERT_EQ(labels.size(), c.labels.size());
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    // The added 1e-300 keeps the tolerance above 0 for an expected tick of 0, while still
    // demanding practically an exact 0.
    EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12 * std::fabs(c.ticks[i]) + 1e-300) << i;
    EXPECT_EQ(labels[i], c.labels[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AxesTest,
    ::testing::Values(
        AxisCase{0, 10, 100, {0, 2, 4, 6, 8, 10}, {"0", "2", "4", "6", "8", "10"}},
        AxisCase{0, 1, 100, {0, 0.2, 0.4, 0.6, 0.8, 1}, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        AxisCase{0, 1, 4, {0, 0.5, 1}, {"0.0", "0.5", "1.0"}},
        AxisCase{0, 1000, 100, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
                 {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
        AxisCase{0, 999, 100, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900},
                 {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900"}},
        AxisCase{0, 7, 3, {0, 4}, {"0", "4"}},
        AxisCase{-3, 7, 2, {-2, 0, 2, 4, 6}, {"-2", "0", "2", "4", "6"}},
        AxisCase{1, 1.1, 100, {1, 1.02, 1.04, 1.06, 1.08, 1.1},
                 {"1.00", "1.02", "1.04", "1.06", "1.08", "1.10"}},
        AxisCase{0.5, 1.5, 100, {0.6, 0.8, 1.0, 1.2, 1.4}, {"0.6", "0.8", "1.0", "1.2", "1.4"}},
        // A limit below 1 counts as 1 instead of halving for ever.
        AxisCase{0, 7, 0, {0}, {"0"}}, AxisCase{0, 7, -5, {0}, {"0"}},
        // No multiple of the thinned step inside the range: no tick at all.
        AxisCase{1, 6, 1, {}, {}},
        // Nothing to divide: the one tick is min.
        AxisCase{0, 0, 10, {0}, {"0"}}, AxisCase{-1.1, -1.1, 10, {-1.1}, {"-1.1"}},
        AxisCase{5, 2, 10, {5}, {"5"}}));

TEST(AxesTest, TickAtZeroIsExactlyZero) {
  std::vector<double> ticks;
  std::vector<String> labels;
  Axes(-0.7, 0.9, ticks, labels, 100);
  bool zero = false;
  // Steps of 0.2 from a negative start can land a rounding error away from 0, or on -0.0. The
  // latter equals 0, so the sign bit is tested as well.
  for (double t : ticks) zero = zero || (t == 0 && !std::signbit(t));
  EXPECT_TRUE(zero);
}

TEST(AxesTest, NarrowRangesGetDistinctLabels) {
  // At these widths labels with a few digits would all read "1", so the number of digits has to
  // grow as the range shrinks.
  for (double width : {5e-5, 1e-6, 3e-9, 1e-12}) {
    std::vector<double> ticks;
    std::vector<String> labels;
    Axes(1, 1 + width, ticks, labels, 100);
    ASSERT_GE(ticks.size(), 2u) << width;
    std::set<String> distinct(labels.begin(), labels.end());
    EXPECT_EQ(distinct.size(), labels.size()) << width << ": " << labels[0] << " " << labels[1];
    for (double t : ticks) {
      EXPECT_GE(t, 1 - 1e-15);
      EXPECT_LE(t, 1 + width + 1e-15);
    }
  }
  std::vector<double> ticks;
  std::vector<String> labels;
  Axes(0, 2e-6, ticks, labels, 100);
  // The step is 5e-07, which gives 0, 5e-07, 1e-06, 1.5e-06 and 2e-06.
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_EQ(labels[1], "5e-07");
}

TEST(AxesTest, NonFiniteAndExtremeLimitsEndWithOneTick) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> ticks;
  std::vector<String> labels;
  Axes(nan, 1, ticks, labels, 10);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0], "*");
  Axes(0, inf, ticks, labels, 10);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0], "0");
  Axes(-inf, 0, ticks, labels, 10);
  EXPECT_EQ(labels[0], "-Inf");
  // This is the smallest positive double; no smaller step exists to divide it.
  Axes(0, 5e-324, ticks, labels, 10);
  EXPECT_EQ(ticks.size(), 1u);
  // The width 3.4e308 overflows to infinity, although both ends are finite. The width 2e307 of the
  // next call does not.
  Axes(-1.7e308, 1.7e308, ticks, labels, 10);
  EXPECT_EQ(ticks.size(), 1u);
  Axes(-1e307, 1e307, ticks, labels, 10);
  EXPECT_EQ(ticks.size(), 5u);
}

// Group 1 adds 0 to the offset, group 2 adds 1/2, groups 3 and 4 the quarters between, groups 5 to
// 8 the eighths, and so on. Sums above 1 wrap: group 3 gives 0.77 + 0.25 = 1.02, hence 0.02.
TEST(GroupColourTest, HuesHalveTheGaps) {
  EXPECT_EQ(Numerics::HueOffset(), 0.77);
  EXPECT_EQ(Numerics::GroupColour(0), Platform::Rgb(0, 0, 0));
  EXPECT_EQ(Numerics::GroupColour(-3), Platform::Rgb(0, 0, 0));
  // Hues of groups 1 to 6 with the starting offset.
  const double hues[] = {0.77, 0.27, 0.02, 0.52, 0.895, 0.145};
  for (Integer g = 1; g <= 6; ++g)
    EXPECT_EQ(Numerics::GroupColour(g), Platform::Rgb::FromHsv(hues[g - 1], 1, 1)) << g;
  // Steps for groups 7 to 10: 0.625, 0.875, 0.0625, 0.1875.
  EXPECT_EQ(Numerics::GroupColour(7, 0), Platform::Rgb::FromHsv(0.625, 1, 1));
  EXPECT_EQ(Numerics::GroupColour(8, 0), Platform::Rgb::FromHsv(0.875, 1, 1));
  EXPECT_EQ(Numerics::GroupColour(9, 0), Platform::Rgb::FromHsv(0.0625, 1, 1));
  EXPECT_EQ(Numerics::GroupColour(10, 0), Platform::Rgb::FromHsv(0.1875, 1, 1));
  // A sum of exactly 1 stays 1, which is red again.
  EXPECT_EQ(Numerics::GroupColour(2, 0.5), Platform::Rgb(255, 0, 0));
}

TEST(GroupColourTest, FollowsTheOffsetAtEveryCall) {
  Numerics::SetHueOffset(0.1);
  EXPECT_EQ(Numerics::GroupColour(1), Platform::Rgb::FromHsv(0.1, 1, 1));
  EXPECT_EQ(Numerics::GroupColour(2), Platform::Rgb::FromHsv(0.6, 1, 1));
  EXPECT_EQ(Numerics::GroupColour(0), Platform::Rgb(0, 0, 0));
  // Restores the starting offset, which HuesHalveTheGaps expects whichever test runs first.
  Numerics::SetHueOffset(0.77);
  // Very large group numbers still get a hue inside the circle.
  Platform::Rgb far = Numerics::GroupColour(std::numeric_limits<Integer>::max());
  EXPECT_EQ(far.Alpha, 255);
}

}  // namespace
