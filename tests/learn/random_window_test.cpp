// The Random Numbers window as a user drives it (a tab, the fields, Sum,
// Integer and Observations set, Generate pressed), the samples read back
// from the new front data window and tested against their distributions.

#include "learn/randomwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "learn/randomnumbers.h"
#include "learn_support.h"
#include "numerics/distributions.h"
#include "support/textshapes.h"

namespace random_window_test {

using LearnSupport::Column;
using LearnSupport::Numbers;

// The largest distance between the sample's distribution function and cdf.
template <typename Cdf>
double KolmogorovD(std::vector<double> x, Cdf cdf) {
  // The sample is taken by value, so sorting leaves the caller's vector in its order. Once sorted,
  // i values stand before x[i], which is what the fractions below rely on.
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  double d = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double f = cdf(x[i]);
    // The sample's function jumps from i / n to (i + 1) / n at x[i], so the gap is measured on
    // both sides of the jump. With n = 4, i = 1 and f = 0.6 the gaps are 0.5 - 0.6 = -0.1 and 0.6
    // - 0.25 = 0.35, and 0.35 counts. Equal values, common after rounding, do no harm: the first
    // and last of a tied group give its widest gaps.
    d = std::max({d, static_cast<double>(i + 1) / n - f, f - static_cast<double>(i) / n});
  }
  return d;
}
// ks.test of 1000 values rejects at the 0.001 level above 1.94947 / sqrt(1000).
constexpr double kCriticalD = 0.061648;

// Works the Random Numbers window through its tabs, fields and menus, then reads the sample from
// column 0 of the data window that Generate puts in front. The seed set by LearnTest fixes the
// draws, so a comparison with a critical value gives the same answer in every run.
class RandomTest : public LearnTest {
 protected:
  RandomWindow& Open() { return TestDriver::OpenWindow<RandomWindow>("LearnRandomNumbers"); }
  DataWindow& Generate(RandomWindow& w) {
    // The window in front beforehand is remembered so that an older sample can't pass for the new
    // one when nothing was made.
    DataWindow* before = App().FrontDataWindow;
    TestDriver::PressButton(w, "GenerateButton");
    EXPECT_NE(App().FrontDataWindow, before);
    EXPECT_NE(App().FrontDataWindow, nullptr);
    return *App().FrontDataWindow;
  }
};

TEST_F(RandomTest, AFreshWindowMakesFiveZerosUnderAnEmptyHeading) {
  RandomWindow& w = Open();
  EXPECT_EQ(w.Title(), "Random Numbers");
  EXPECT_EQ(w.DistributionPanel->ShownCaption(), "Normal");
  EXPECT_EQ(TestDriver::LabelText(w, "StaticText5"), "Standard Deviation:");
  DataWindow& made = Generate(w);
  EXPECT_EQ(made.Title, "Normal");
  EXPECT_EQ(made.DataBox().ColumnCount(), 1);
  EXPECT_EQ(made.DataBox().Heading(0), "");
  EXPECT_EQ(made.DataBox().ColumnWidths(), "100");
  EXPECT_EQ(made.OriginalVariables, 1);
  // Mean and standard deviation are both left empty and count as 0, so each of the five values,
  // the sample size a fresh window starts with, is 0.
  EXPECT_EQ(Column(made, 0), std::vector<String>(5, "0"));
  EXPECT_FALSE(w.IsClosed());
  // An empty exponential mean: every value 0 as well.
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Exponential"));
  DataWindow& exponential = Generate(w);
  EXPECT_EQ(exponential.Title, "Exponential");
  EXPECT_EQ(Column(exponential, 0), std::vector<String>(5, "0"));
}

// ks.test(x, "pnorm", 10, 2): the values written with two decimals (the sd is near 2).
TEST_F(RandomTest, AFieldOfTheShownTabThatIsNoNumberDrawsNothingAndSaysSo) {
  RandomWindow& w = Open();
  // Reading the alerts also empties the list, so this call drops earlier ones and each pass below
  // can expect exactly one message.
  TestDriver::AlertsShown();
  struct Case {
    const char* tab;
    const char* field;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {{"Normal", "NormalMean", "abc", "Mean: \"abc\" is not a number."},
                        {"Normal", "NormalStandardDeviation", "2x", "Standard Deviation: \"2x\" is not a number."},
                        {"Uniform", "UpperField", "1,5,0", "Upper: \"1,5,0\" is not a number."},
                        {"Exponential", "ExponentialMeanField", "-", "Mean: \"-\" is not a number."}};
  for (const Case& c : cases) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", c.tab));
    TestDriver::Control<Platform::EntryField>(w, c.field).SetText(c.typed);
    DataWindow* before = App().FrontDataWindow;
    // The button is pressed directly because the fixture's Generate expects a new front window,
    // and here there must be none.
    TestDriver::PressButton(w, "GenerateButton");
    EXPECT_EQ(App().FrontDataWindow, before) << c.field;
    EXPECT_EQ(TestDriver::AlertsShown(), std::vector<String>{c.message});
    // Emptied again so that the next case has only its own bad field; the two Normal cases share a
    // tab. It also leaves the normal fields empty for the five zeros expected after the loop.
    TestDriver::Control<Platform::EntryField>(w, c.field).SetText("");
  }
  // A field of another tab is not read: the normal sample is drawn.
  TestDriver::Control<Platform::EntryField>(w, "LowerField").SetText("abc");
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Normal"));
  EXPECT_EQ(Column(Generate(w), 0), std::vector<String>(5, "0"));
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

// Values far inside what the fields say (ten standard deviations for the
// normal ones), and none where the fields' whole parts alone would put them.
TEST_F(RandomTest, ItsFieldsTakeADecimalComma) {
  RandomWindow& w = Open();
  TestDriver::TypeInto(w, "NormalMean", "10,5");
  TestDriver::TypeInto(w, "NormalStandardDeviation", "0,05");
  // The margin of 0.5 is ten times the standard deviation of 0.05. A mean cut to 10 would centre
  // the values on the very edge of it, and about half of them would fall outside.
  for (double x : Numbers(Column(Generate(w), 0))) EXPECT_NEAR(x, 10.5, 0.5);
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Uniform"));
  TestDriver::TypeInto(w, "LowerField", "0,25");
  TestDriver::TypeInto(w, "UpperField", "0,75");
  for (double x : Numbers(Column(Generate(w), 0))) {
    EXPECT_GE(x, 0.25);
    EXPECT_LE(x, 0.75);
  }
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

TEST_F(RandomTest, NormalSamplesFollowTheNormalDistribution) {
  RandomWindow& w = Open();
  TestDriver::TypeInto(w, "VariableField", "height");
  TestDriver::TypeInto(w, "NormalMean", "10");
  TestDriver::TypeInto(w, "NormalStandardDeviation", "2");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SampleMenu", "1000"));
  DataWindow& made = Generate(w);
  EXPECT_EQ(made.DataBox().Heading(0), "height");
  const std::vector<String> cells = Column(made, 0);
  ASSERT_EQ(cells.size(), 1000u);
  for (const String& c : cells) ASSERT_TRUE(TextShapes::IsFixedDecimal(c, 2)) << c;
  // NormalCumulative gives the upper tail, so 1 minus it is the share below x. Writing two
  // decimals moves a value by at most 0.005, which shifts this share by about 0.001, little beside
  // the critical 0.0616.
  EXPECT_LT(KolmogorovD(Numbers(cells), [](double x) { return 1 - Numerics::NormalCumulative((x - 10) / 2); }),
            kCriticalD);
}

// ks.test(x, "pexp", 1/3).
TEST_F(RandomTest, ExponentialSamplesFollowTheExponentialDistribution) {
  RandomWindow& w = Open();
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Exponential"));
  TestDriver::TypeInto(w, "ExponentialMeanField", "3");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SampleMenu", "1000"));
  DataWindow& made = Generate(w);
  EXPECT_EQ(made.Title, "Exponential");
  const std::vector<double> x = Numbers(Column(made, 0));
  for (double v : x) ASSERT_GE(v, 0);
  // The field holds the mean, not the rate, so a mean of 3 gives 1 - exp(-v / 3).
  EXPECT_LT(KolmogorovD(x, [](double v) { return 1 - std::exp(-v / 3); }), kCriticalD);
}

// Sums of two whole dice against c(1:6, 5:1)/36 by Pearson's statistic:
// below qchisq(.999, 10) = 29.5883.
TEST_F(RandomTest, SumsOfTwoWholeDiceFollowTheTriangle) {
  RandomWindow& w = Open();
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Uniform"));
  TestDriver::TypeInto(w, "LowerField", "1");
  TestDriver::TypeInto(w, "UpperField", "6");
  TestDriver::PressButton(w, "IntegerBox");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SumMenu", "2"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SampleMenu", "1000"));
  DataWindow& made = Generate(w);
  EXPECT_EQ(made.Title, "Uniform");
  // Eleven slots for the totals 2 to 12, each found as the total less 2.
  std::vector<double> counts(11);
  for (const String& c : Column(made, 0)) {
    const double v = Platform::TextToNumber(c);
    ASSERT_EQ(Platform::NumberText(v), c);
    // The range is checked before the total is used as an index, because a total below 2 would
    // wrap round to a huge unsigned number.
    ASSERT_TRUE(v >= 2 && v <= 12) << c;
    counts[static_cast<std::size_t>(v) - 2] += 1;
  }
  std::vector<double> shares;
  // The number of ways to throw s with two dice is 6 - |s - 7|: 1 for a total of 2, 6 for 7 and 1
  // for 12, together 36. The rarest totals are still expected about 28 times in 1000.
  for (int s = 2; s <= 12; ++s) shares.push_back((6 - std::abs(s - 7)) / 36.0);
  EXPECT_LT(LearnSupport::ChiSquare(counts, shares), 29.5883);
}

// The texts to type and pick, with the smallest and largest value the sample must then contain.
struct WholeCase {
  const char* Lower;
  const char* Upper;
  const char* Sum;
  double Low, High;
};

// Whole numbers floor their bounds first; a reversed pair of whole bounds
// has width 0, so every draw is the lower bound.
TEST_F(RandomTest, WholeNumbersFloorTheirBounds) {
  // 1.7 and 6.2 become 1 and 6. The pair 5 and 4 draws 5 each time, so a sum of three is 15 in
  // every row.
  for (const WholeCase& c : {WholeCase{"1.7", "6.2", "1", 1, 6}, WholeCase{"5", "4", "3", 15, 15},
                             WholeCase{"1", "6", "1", 1, 6}}) {
    RandomWindow& w = Open();
    ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Uniform"));
    TestDriver::TypeInto(w, "LowerField", c.Lower);
    TestDriver::TypeInto(w, "UpperField", c.Upper);
    TestDriver::PressButton(w, "IntegerBox");
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SumMenu", c.Sum));
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SampleMenu", "200"));
    const std::vector<double> x = Numbers(Column(Generate(w), 0));
    // Both ends must really occur, not merely bound the sample. Among 200 fair draws from six
    // numbers the chance of missing a given one is (5/6)^200, about 1 in 10^16.
    EXPECT_EQ(*std::min_element(x.begin(), x.end()), c.Low) << c.Lower;
    EXPECT_EQ(*std::max_element(x.begin(), x.end()), c.High) << c.Lower;
  }
}

TEST_F(RandomTest, ATickedIntegerBoxWritesNormalValuesAsWholeNumbers) {
  RandomWindow& w = Open();
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Uniform"));
  // The box is ticked under the Uniform tab, yet it still holds when the Normal tab is shown and
  // Generate pressed.
  TestDriver::PressButton(w, "IntegerBox");
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Normal"));
  // 0.4 lies a hundred standard deviations below 0.5, so every draw becomes 0 as a whole number;
  // unticked, so small a spread would be written with five decimals.
  TestDriver::TypeInto(w, "NormalMean", "0.4");
  TestDriver::TypeInto(w, "NormalStandardDeviation", "0.001");
  EXPECT_EQ(Column(Generate(w), 0), std::vector<String>(5, "0"));
}

// Decimals from three figures of the sample's standard deviation.
TEST(RandomPattern, DecimalsFollowTheStandardDeviationsDecade) {
  // From 100 up there are no decimals, and each decade below adds one, up to five. A bound belongs
  // to the decade above it: 10 gets one decimal, as 25 does, and 1 gets two. A deviation of 0 is a
  // case of its own and gets none, although 1e-9 gets five.
  const std::pair<double, const char*> cases[] = {
      {0, "-0"},        {250, "-0"},           {100, "-0"},           {99.9, "-0.0"},      {25, "-0.0"},
      {10, "-0.0"},     {2.5, "-0.00"},        {1, "-0.00"},          {0.5, "-0.000"},     {0.05, "-0.0000"},
      {0.005, "-0.00000"}, {1e-9, "-0.00000"},
  };
  for (const auto& [sd, pattern] : cases) EXPECT_EQ(Learn::SamplePattern(sd), pattern) << sd;
}

// The digits of std::mt19937 seeded 19260601, g() % 10.
TEST(RandomDigitTable, IsThirtyFiveFixedLinesEndingInCarriageReturns) {
  const String table = Learn::RandomDigitTable();
  // A line is twelve groups of five digits, each followed by a space, then two backslashes and the
  // carriage return: 60 + 12 + 2 + 1 = 75 characters.
  ASSERT_EQ(table.size(), 35u * 75u);
  EXPECT_EQ(table.substr(0, 75),
            "50594 44493 13828 72857 71044 82142 35973 05907 73835 09769 51553 64206 \\\\\r");
  EXPECT_EQ(table.substr(34 * 75),
            "79407 40921 10215 19254 21302 19401 27575 34611 51015 20812 02325 93925 \\\\\r");
  for (std::size_t line = 0; line < 35; ++line) EXPECT_EQ(table[line * 75 + 74], '\r');
  // A second call starts the digits afresh instead of carrying on from where the first one
  // stopped.
  EXPECT_EQ(Learn::RandomDigitTable(), table);
}

TEST_F(RandomTest, MakeTablePutsTheDigitTableOnTheClipboard) {
  // MakeTable is called on the class, so no Random Numbers window has to be open.
  RandomWindow::MakeTable();
  EXPECT_EQ(TestDriver::ClipboardText(), Learn::RandomDigitTable());
}

}  // namespace
