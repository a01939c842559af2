// The Compare Groups computations: the two-sample t test under the three
// degrees-of-freedom rules, the rank-sum test with ties, the one-way table,
// the pairwise intervals and the Kruskal-Wallis test, against R; the
// dispatch by the number of levels; levels named by text; the residuals.
// The references were computed independently in extended precision; the R
// call that gives each is named beside it.

#include "analysis/comparegroups.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "analysis/residualvalues.h"
#include "analysis_support.h"
#include "resultlines_support.h"

namespace comparegroups_test {

using CompareGroups::Compute;

using AnalysisTest::OpenData;
using AnalysisTest::Text;

// Two groups with ties within and across them: A has 8 values, B 7, so A is
// level 1.
//   A <- c(12.1, 14.3, 14.3, 9.8, 11.0, 15.2, 13.7, 12.1)
//   B <- c(10.4, 9.8, 11.9, 8.7, 12.1, 10.0, 9.1)
const char* const kTwoGroups =
    "y,g\n12.1,A\n10.4,B\n14.3,A\n9.8,B\n14.3,A\n11.9,B\n9.8,A\n8.7,B\n11.0,A\n12.1,B\n15.2,A\n10.0,B\n"
    "13.7,A\n9.1,B\n12.1,A\n";

// Three groups of 6, 4 and 3 values (so 10 error df), levels c, b, d.
//   y <- c(22.0, 21.5, 23.3, 22.8, 20.9, 22.2, 27.3, 28.1, 26.5, 29.0, 25.5, 24.8, 26.1)
//   g <- factor(rep(c("c", "b", "d"), c(6, 4, 3)), levels = c("c", "b", "d"))
const char* const kThreeGroups =
    "y,g\n22.0,c\n27.3,b\n25.5,d\n21.5,c\n28.1,b\n24.8,d\n23.3,c\n26.5,b\n26.1,d\n22.8,c\n29.0,b\n20.9,c\n22.2,c\n";

CompareGroupsSettings Settings(DfRule df = DfRule::Welch) {
  CompareGroupsSettings s;
  s.Variable = "y";
  s.Group = "g";
  s.Df = df;
  return s;
}

// The "CI" tab's rows, as the window writes them.
RowsOnDemand Intervals(const CompareGroupsResult& r) { return IntervalRows(r.Intervals, r.LevelNames); }

TEST(CompareGroups, TwoSampleTUnderEachDegreesOfFreedomRule) {
  auto data = OpenData(kTwoGroups);
  struct Case {
    DfRule rule;
    Double alpha;
    Alternative alternative;
    const char* text;
  };
  const Case cases[] = {
      // t.test(A, B, var.equal = TRUE)
      {DfRule::Pooled, 0.05, Alternative::NotEqual,
       "Mean (A - B) = 2.527|Pooled St Dev = 1.628|St Error = 0.8424|df = 13|95% CI  = (0.7070, 4.347)||"
       "T = 3.00|P = 0.0102|"},
      // t.test(A, B, var.equal = TRUE, conf.level = 0.99)
      {DfRule::Pooled, 0.01, Alternative::NotEqual,
       "Mean (A - B) = 2.527|Pooled St Dev = 1.628|St Error = 0.8424|df = 13|99% CI  = (-0.01062, 5.064)||"
       "T = 3.00|P = 0.0102|"},
      // Welch's df 12.46 cut to 12: t.test(A, B) with df = 12, i.e.
      // 2 * pt(-3.074685, 12) and qt(0.975, 12)
      {DfRule::Welch, 0.05, Alternative::NotEqual,
       "Mean (A - B) = 2.527|St Error = 0.8218|df = 12|95% CI  = (0.7362, 4.317)||T = 3.07|P = 0.0096|"},
      {DfRule::Welch, 0.05, Alternative::Greater,
       "Mean (A - B) = 2.527|St Error = 0.8218|df = 12|95% CI  = (0.7362, 4.317)||T = 3.07|P = 0.0048|"},
      {DfRule::Welch, 0.05, Alternative::Less,
       "Mean (A - B) = 2.527|St Error = 0.8218|df = 12|95% CI  = (0.7362, 4.317)||T = 3.07|P = 0.9952|"},
      // The Welch standard error on min(n) - 1 = 6 df: 2 * pt(-3.074685, 6)
      {DfRule::Minimum, 0.05, Alternative::NotEqual,
       "Mean (A - B) = 2.527|St Error = 0.8218|df = 6|95% CI  = (0.5159, 4.538)||T = 3.07|P = 0.0218|"},
  };
  for (const Case& c : cases) {
    CompareGroupsSettings s = Settings(c.rule);
    s.Alpha = c.alpha;
    s.TAlternative = c.alternative;
    const CompareGroupsResult r = Compute(*data, s);
    ASSERT_TRUE(r.TwoGroups);
    EXPECT_EQ(Text(TestRows(r.T)), c.text);
  }
  const CompareGroupsResult welch = Compute(*data, Settings());
  EXPECT_NEAR(welch.T.Statistic, 3.074685069, 1e-8);
  EXPECT_NEAR(welch.T.P, 0.009632574576, 1e-10);
  EXPECT_NEAR(welch.T.Lower, 0.7362305812, 1e-8);
}

TEST(CompareGroups, SmallWorkedTwoSampleExample) {
  // 5, 7, 9 against 1, 2, 3, 4: Welch's df 3.2347 gives 3.
  auto data = OpenData("y,g\n5,A\n1,B\n7,A\n2,B\n9,A\n3,B\n4,B\n");
  const CompareGroupsResult pooled = Compute(*data, Settings(DfRule::Pooled));
  // B has four values, so it is level 1: the difference is B - A.
  EXPECT_EQ(TestRows(pooled.T)[0].Label, "Mean (B - A) = ");
  EXPECT_EQ(TestRows(pooled.T)[0].Value, "-4.500");
  EXPECT_EQ(LineValue(TestRows(pooled.T), "Pooled St Dev = "), "1.612");
  EXPECT_EQ(LineValue(TestRows(pooled.T), "df = "), "5");
  EXPECT_EQ(LineValue(TestRows(pooled.T), "T = "), "-3.65");
  EXPECT_EQ(LineValue(TestRows(Compute(*data, Settings(DfRule::Welch)).T), "df = "), "3");
  EXPECT_EQ(LineValue(TestRows(Compute(*data, Settings(DfRule::Minimum)).T), "df = "), "2");
}

TEST(CompareGroups, RankSumWithTiesAgainstTheNormalApproximation) {
  auto data = OpenData(kTwoGroups);
  // wilcox.test(A, B, exact = FALSE, correct = TRUE): W (R's U) = 48.5,
  // p = 0.01996; the rank sum of A is 48.5 + 8 * 9 / 2 = 84.5.
  CompareGroupsSettings s = Settings();
  s.SumLevel = "A";
  CompareGroupsResult r = Compute(*data, s);
  EXPECT_EQ(Text(TestRows(r.W)), "A W = 84.5|E(W) = 64.00|sd(W) = 8.595||P = 0.0200|");
  EXPECT_NEAR(r.W.Sd, 8.59457193039, 1e-9);
  EXPECT_NEAR(r.W.P, 0.01996259563, 1e-10);
  // alternative = "greater" and "less".
  s.WAlternative = Alternative::Greater;
  EXPECT_NEAR(Compute(*data, s).W.P, 0.009981297814, 1e-10);
  s.WAlternative = Alternative::Less;
  EXPECT_NEAR(Compute(*data, s).W.P, 0.9927252532, 1e-9);
  // Summing B, named by its text ("b" in any case).
  s.WAlternative = Alternative::NotEqual;
  s.SumLevel = "b";
  r = Compute(*data, s);
  EXPECT_EQ(Text(TestRows(r.W)), "B W = 35.5|E(W) = 56.00|sd(W) = 8.595||P = 0.0200|");
  EXPECT_EQ(r.SummedLevel, "B");
  // A text that names neither level sums level 1, and the text says so.
  s.SumLevel = "gone";
  EXPECT_EQ(TestRows(Compute(*data, s).W)[0].Label, "A W = ");
}

TEST(CompareGroups, RankScoresAndTheContinuityCorrection) {
  // 1.5, 7 against 1.5, 2: average ranks give W = 5.5, E(W) = 5,
  // sd(W) = sqrt(1.5); integer scores 1, 1, 2, 3 give W = 4, E(W) = 3.5,
  // sd(W) = sqrt(11/12). Both are within 0.5 of E(W): P = 1.
  auto data = OpenData("y,g\n1.5,A\n1.5,B\n7,A\n2,B\n");
  CompareGroupsSettings s = Settings();
  s.SumLevel = "A";
  ASSERT_EQ(data->Group[static_cast<std::size_t>(data->CategoricalID("g"))].Name[1], "A");
  EXPECT_EQ(Text(TestRows(Compute(*data, s).W)), "A W = 5.5|E(W) = 5.000|sd(W) = 1.225||P = 1.0000|");
  s.Ties = TieHandling::IntegerScoring;
  EXPECT_EQ(Text(TestRows(Compute(*data, s).W)), "A W = 4|E(W) = 3.500|sd(W) = 0.9574||P = 1.0000|");
  // W equal to its expectation: P is 1, not 2 * pnorm(-0.5 / sd).
  auto even = OpenData("y,g\n1,A\n2,B\n4,A\n3,B\n");
  s.Ties = TieHandling::RankAveraging;
  const CompareGroupsResult r = Compute(*even, s);
  EXPECT_EQ(r.W.Statistic, r.W.Expected);
  EXPECT_EQ(r.W.P, 1.0);
  // Without ties E(W) = m (N + 1) / 2 and var(W) = m (N - m)(N + 1) / 12.
  EXPECT_DOUBLE_EQ(r.W.Sd, std::sqrt(2.0 * 2 * 5 / 12));
}

TEST(CompareGroups, TooFewValuesInAGroup) {
  auto data = OpenData("y,g\n1,A\n2,B\n3,B\n4,B\n");
  // B, with three values, is level 1 and passes; A has one.
  const CompareGroupsResult r = Compute(*data, Settings());
  ASSERT_EQ(TestRows(r.T).size(), 1u);
  EXPECT_EQ(TestRows(r.T)[0].Label, "Only 1 observation in A");
  // The Wilcoxon tab says the same rather than keeping an earlier analysis.
  EXPECT_EQ(Text(TestRows(r.W)), "Only 1 observation in A|");
  EXPECT_NE(r.T.Method, TestMethod::TwoSampleT);
}

TEST(CompareGroups, WelchWithoutSpreadInEitherGroupShowsAMessage) {
  auto data = OpenData("y,g\n5,A\n3,B\n5,A\n3,B\n5,A\n");
  const CompareGroupsResult r = Compute(*data, Settings(DfRule::Welch));
  EXPECT_EQ(Text(TestRows(r.T)), String("Mean (A - B) = 2.000|St Error = 0|") + kWelchUndefined + "|");
  EXPECT_TRUE(std::isnan(r.T.Df));
}

// Both groups one and the same constant: t is 0 / 0 under the rules that
// define its degrees of freedom, and its P is no number either.
TEST(CompareGroups, NoPBesideATOfZeroOverZero) {
  auto data = OpenData("y,g\n4,A\n4,B\n4,A\n4,B\n");
  for (DfRule rule : {DfRule::Pooled, DfRule::Minimum}) {
    const CompareGroupsResult r = Compute(*data, Settings(rule));
    EXPECT_EQ(LineValue(TestRows(r.T), "T = "), "*");
    EXPECT_EQ(LineValue(TestRows(r.T), "P"), " = *");  // was " = 1.0000"
  }
}

TEST(CompareGroups, WorkedOneWayExample) {
  auto data = OpenData("y,g\n1,Red\n4,Green\n7,Blue\n2,Red\n5,Green\n8,Blue\n3,Red\n6,Green\n9,Blue\n");
  const std::vector<String>& levels = data->Group[static_cast<std::size_t>(data->CategoricalID("g"))].Name;
  CompareGroupsSettings s = Settings();
  CompareGroupsResult r = Compute(*data, s);
  EXPECT_FALSE(r.TwoGroups);
  EXPECT_EQ(Text(TestRows(r.T)), "The t test compares two groups; g has 3.|");
  const ResultTable anova = {{"Source", "df", "SS", "MS", "F", "P"},
                             {"g", "2", "54.00", "27.00", "27.00", "0.0010"},
                             {"Error", "6", "6.000", "1.000", "", ""},
                             {"Total", "8", "60.00", "", "", ""}};
  EXPECT_EQ(AnovaRows(r.Anova, "g"), anova);
  EXPECT_EQ(RSquaredLine(r.Anova), "R-Squared = 0.9000");
  EXPECT_EQ(r.Fitted.ResidualStandardDeviation, 1.0);
  ASSERT_EQ(IntervalRows(r.Intervals, r.LevelNames).size(), 4u);
  // Every pair differs by 3 or 6 with a half-width of 1.998 (two decimals).
  for (std::size_t k = 1; k < 4; ++k) {
    const PairInterval& p = r.Intervals[k - 1];
    EXPECT_EQ(IntervalRows(r.Intervals, r.LevelNames)[k][0], levels[static_cast<std::size_t>(p.First)] + " - " +
                                        levels[static_cast<std::size_t>(p.Second)]);
    EXPECT_NEAR(p.HalfWidth, 1.9979, 1e-4);
    EXPECT_EQ(p.Decimals, 2);
    EXPECT_EQ(IntervalRows(r.Intervals, r.LevelNames)[k][3], "*");
  }
  // kruskal.test: H = 7.2, p = 0.02732
  EXPECT_EQ(Text(TestRows(r.KW)), "H = 7.200||P = 0.0273|");
  s.Multiple = MultipleComparison::Bonferroni;
  r = Compute(*data, s);
  EXPECT_NEAR(r.Intervals[0].HalfWidth, 2.6842, 1e-4);
}

TEST(CompareGroups, UnbalancedOneWayTableAgainstR) {
  auto data = OpenData(kThreeGroups);
  const CompareGroupsResult r = Compute(*data, Settings());
  // anova(lm(y ~ g)): SS 78.3144 and 8.0425 on 2 and 10 df, F = 48.68786, P = 7.006e-6
  ASSERT_TRUE(r.Anova.Analysed);
  EXPECT_NEAR(r.Anova.SSB, 78.3144230769231, 1e-11);
  EXPECT_NEAR(r.Anova.SSE, 8.0425, 1e-12);
  EXPECT_NEAR(r.Anova.F, 48.6878601659453, 1e-10);
  EXPECT_NEAR(r.Anova.P, 7.005990569e-6, 1e-14);
  EXPECT_EQ(AnovaRows(r.Anova, "g")[1], (std::vector<String>{"g", "2", "78.31", "39.16", "48.69", "<0.0001"}));
  EXPECT_EQ(RSquaredLine(r.Anova), "R-Squared = 0.9069");
  // kruskal.test(y ~ g): H = 10.38462, p = 0.005559
  EXPECT_EQ(Text(TestRows(r.KW)), "H = 10.38||P = 0.0056|");
  EXPECT_NEAR(r.KW.Statistic, 10.3846153846, 1e-9);
  EXPECT_NEAR(r.Fitted.ResidualStandardDeviation, std::sqrt(0.80425), 1e-13);
}

// A between-groups sum of squares that lies half-way at its fourth figure:
// 190.55 exactly, which the sum lands a few units of its last binary place
// below. anova(lm(Y ~ G)): SS 190.55 and 2174 on 3 and 16 df, MS 63.51667
// and 135.875, F = 0.4674640, P = 0.7090643.
TEST(CompareGroups, ASumOfSquaresHalfWayAtItsLastFigureShowsRoundedUp) {
  auto data = OpenData(
      "Y,G\n53,A\n44,A\n35,A\n56,A\n31,A\n40,B\n41,B\n49,B\n58,B\n49,B\n40,C\n54,C\n48,C\n58,C\n53,C\n"
      "50,D\n59,D\n58,D\n25,D\n22,D\n");
  CompareGroupsSettings s;
  s.Variable = "Y";
  s.Group = "G";
  const CompareGroupsResult r = Compute(*data, s);
  ASSERT_TRUE(r.Anova.Analysed);
  EXPECT_NEAR(r.Anova.SSB, 190.55, 1e-12);
  EXPECT_NEAR(r.Anova.SSE, 2174, 1e-11);
  const ResultTable anova = {{"Source", "df", "SS", "MS", "F", "P"},
                             {"G", "3", "190.6", "63.52", "0.4675", "0.7091"},
                             {"Error", "16", "2174", "135.9", "", ""},
                             {"Total", "19", "2365", "", "", ""}};
  EXPECT_EQ(AnovaRows(r.Anova, "G"), anova);
  EXPECT_EQ(RSquaredLine(r.Anova), "R-Squared = 0.0806");
}

TEST(CompareGroups, PairwiseIntervalsByEachMethod) {
  auto data = OpenData(kThreeGroups);
  struct Case {
    MultipleComparison method;
    ResultTable rows;
  };
  const Case cases[] = {
      // Mean differences +- qt(0.975, 10) * sqrt(MSE (1/ni + 1/nj))
      {MultipleComparison::Individual,
       {{"Comparison", "Estimate", "CI", "Sig."},
        {"c - b", "-5.61", "(-6.90, -4.32)", "*"},
        {"c - d", "-3.35", "(-4.76, -1.94)", "*"},
        {"b - d", "2.26", "(0.73, 3.78)", "*"}}},
      // qt(1 - 0.05 / 6, 10)
      {MultipleComparison::Bonferroni,
       {{"Comparison", "Estimate", "CI", "Sig."},
        {"c - b", "-5.61", "(-7.27, -3.95)", "*"},
        {"c - d", "-3.35", "(-5.17, -1.53)", "*"},
        {"b - d", "2.26", "(0.29, 4.22)", "*"}}},
      // TukeyHSD(aov(y ~ g)): qtukey(0.95, 3, 10) / sqrt(2)
      {MultipleComparison::Tukey,
       {{"Comparison", "Estimate", "CI", "Sig."},
        {"c - b", "-5.61", "(-7.20, -4.02)", "*"},
        {"c - d", "-3.35", "(-5.09, -1.61)", "*"},
        {"b - d", "2.26", "(0.38, 4.14)", "*"}}},
  };
  for (const Case& c : cases) {
    CompareGroupsSettings s = Settings();
    s.Multiple = c.method;
    EXPECT_EQ(Intervals(Compute(*data, s)), c.rows);
  }
  CompareGroupsSettings s = Settings();
  s.Multiple = MultipleComparison::Tukey;
  const CompareGroupsResult r = Compute(*data, s);
  EXPECT_NEAR(r.Intervals[2].Lower, 0.3807045848, 1e-8);
  EXPECT_NEAR(r.Intervals[0].Upper, -4.021447408, 1e-8);
}

TEST(CompareGroups, DecimalsFollowTheHalfWidth) {
  // h = 0.0123 gives four decimals, 4.56 two, 45.6 one, 456 none, 0.0004 five.
  const struct {
    double h;
    Integer decimals;
  } cases[] = {{0.0123, 4}, {4.56, 2}, {45.6, 1}, {456, 0}, {0.0004, 5}};
  for (const auto& c : cases) {
    OneWayAnova a;
    a.Analysed = true;
    a.Levels = a.Groups = 2;
    a.N = 4;
    a.Count = {0, 2, 2};
    a.Mean = {0, 1, 0};
    a.Offset = a.Mean;  // taken from a shift of 0
    // c * sqrt(MSE) = h with c = qt(0.975, 2) and 1/2 + 1/2 = 1.
    a.MSE = std::pow(c.h / PairwiseCritical(MultipleComparison::Individual, 0.05, 2, 2, 1), 2);
    EXPECT_EQ(PairwiseIntervals(a, MultipleComparison::Individual, 0.05)[0].Decimals, c.decimals) << c.h;
  }
}

TEST(CompareGroups, EmptyLevelsAndTooLittleData) {
  // Three levels, the last one without values.
  auto data = OpenData("y,g\n1,x\n2,x\n3,x\n4,y\n6,y\n,z\n");
  CompareGroupsResult r = Compute(*data, Settings());
  EXPECT_EQ(r.Levels, 3);
  EXPECT_EQ(r.Anova.Groups, 2);
  EXPECT_EQ(AnovaRows(r.Anova, "g")[1][1], "1");
  EXPECT_EQ(IntervalRows(r.Intervals, r.LevelNames).size(), 2u);
  EXPECT_EQ(r.KW.Df, 1);
  // One value per group: no table or intervals, only why; the rank test
  // (kruskal.test: H = 2, df = 2); no residual spread.
  auto single = OpenData("y,g\n1,x\n2,y\n3,z\n");
  r = Compute(*single, Settings());
  EXPECT_TRUE(r.Found);
  EXPECT_FALSE(r.Anova.Analysed);
  EXPECT_EQ(r.Message, "Each group has one value: no error variance.");
  EXPECT_EQ(Text(TestRows(r.KW)), "H = 2.000||P = 0.3679|");
  EXPECT_EQ(r.KW.Df, 2);
  EXPECT_TRUE(std::isnan(r.Fitted.ResidualStandardDeviation));
}

TEST(CompareGroups, LevelsKeepTheirNamesWhenTheLevelOrderChanges) {
  // A has four values and B three, so A is level 1; a slice on k that keeps
  // two A's and every B makes B level 1. The level picked by its text is
  // summed either way, and the difference is always level 1 minus level 2.
  auto data = OpenData("y,g,k\n1,A,out\n2,A,out\n3,A,in\n4,A,in\n10,B,in\n20,B,in\n30,B,in\n");
  CompareGroupsSettings s = Settings();
  s.SumLevel = "A";
  CompareGroupsResult r = Compute(*data, s);
  EXPECT_EQ(TestRows(r.W)[0].Label + TestRows(r.W)[0].Value, "A W = 10");
  EXPECT_EQ(TestRows(r.T)[0].Label, "Mean (A - B) = ");
  AnalysisTest::TickSlice slice("k", {"in"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  ASSERT_EQ(data->Group[static_cast<std::size_t>(data->CategoricalID("g"))].Name[1], "B");
  r = Compute(*data, s);
  EXPECT_EQ(TestRows(r.W)[0].Label + TestRows(r.W)[0].Value, "A W = 3");
  EXPECT_EQ(TestRows(r.T)[0].Label + TestRows(r.T)[0].Value, "Mean (B - A) = 16.50");
  s.SumLevel = "B";
  EXPECT_EQ(TestRows(Compute(*data, s).W)[0].Value, "12");
  data->RemoveSlice(slice.ChildID);
  EXPECT_EQ(TestRows(Compute(*data, s).W)[0].Value, "18");
}

TEST(CompareGroups, AVariableThatIsGoneClearsEveryTab) {
  auto data = OpenData(kTwoGroups);
  CompareGroupsSettings s = Settings();
  s.Group = "nothing";
  const CompareGroupsResult r = Compute(*data, s);
  EXPECT_FALSE(r.Found);
  EXPECT_TRUE(TestRows(r.T).empty() && TestRows(r.W).empty() && !r.Anova.Analysed && r.Intervals.empty() &&
              TestRows(r.KW).empty());
}

TEST(CompareGroups, ResidualsAreGroupMeanFitsOfThisAnalysis) {
  // 1, 2, 3 in one group and 4, 6 in another; an observation without a
  // value and one without a group.
  auto data = OpenData("y,g\n1,p\n2,p\n4,q\n3,p\n,p\n6,q\n7,\n");
  const CompareGroupsResult r = Compute(*data, Settings());
  const ResidualSeries series = SeriesFromFits(data->Observations, r.Fitted);
  const std::vector<String> fits = {"", "2", "2", "5", "2", "", "5", ""};
  const std::vector<String> raw = {"", "-1", "0", "-1", "+1", "", "+1", ""};
  EXPECT_EQ(StoredTexts(series, ResidualType::Fits), fits);
  EXPECT_EQ(StoredTexts(series, ResidualType::Unstandardized), raw);
  // s = sqrt(4 / 3)
  EXPECT_DOUBLE_EQ(r.Fitted.ResidualStandardDeviation, std::sqrt(4.0 / 3));
  EXPECT_NEAR(StoredValues(series, ResidualType::Standardized)[1], -0.8660254037844386, 1e-15);
}

// The confidence level is read whole, once, from the data set: "99.9%" is
// 99.9, not its first two figures; a text that is no percentage between 0
// and 100 is refused. The label shown is made from the number read.
TEST(CompareGroups, TheWholeConfidenceLevelGivesAlpha) {
  const auto data = OpenData(kThreeGroups);
  const struct {
    const char* level;
    double alpha;
    const char* label;
  } levels[] = {{"90%", 0.10, "90%"}, {"95%", 0.05, "95%"}, {"99%", 0.01, "99%"},
                {"99.9%", 0.001, "99.9%"}, {" 80 % ", 0.20, "80%"}};
  for (const auto& c : levels) {
    data->ConfidenceLevel = c.level;
    EXPECT_NEAR(data->ConfidenceAlpha(), c.alpha, 1e-12) << c.level;
    EXPECT_EQ(ConfidenceText(data->ConfidenceAlpha()), c.label) << c.level;
  }
  for (const char* bad : {"", "%", "abc", "95x%", "0%", "100%", "-5%", "50"}) {
    data->ConfidenceLevel = bad;
    EXPECT_THROW(data->ConfidenceAlpha(), std::invalid_argument) << bad;
  }

  // The intervals follow it: at 99.9% they are wider than at 99%.
  CompareGroupsSettings s = Settings();
  s.Alpha = 0.01;
  const CompareGroupsResult r99 = Compute(*data, s);
  s.Alpha = 0.001;
  const CompareGroupsResult r999 = Compute(*data, s);
  ASSERT_FALSE(r99.Intervals.empty());
  EXPECT_GT(r999.Intervals[0].Upper - r999.Intervals[0].Lower, r99.Intervals[0].Upper - r99.Intervals[0].Lower);
}

// Each tab's caption names its method, and no other text names one.
TEST(CompareGroups, TabCaptionsNameTheMethods) {
  const std::pair<const char*, CompareMethod> tabs[] = {{"t", CompareMethod::T},
                                                        {"ANOVA", CompareMethod::Anova},
                                                        {"CI", CompareMethod::CI},
                                                        {"Wilcoxon", CompareMethod::Wilcoxon},
                                                        {"Kruskal-Wallis", CompareMethod::KruskalWallis}};
  for (const auto& [caption, method] : tabs) EXPECT_EQ(CompareMethodFromText(caption), method) << caption;
  for (const char* bad : {"", "T test", "Kruskal"}) EXPECT_THROW(CompareMethodFromText(bad), std::invalid_argument);
}

}  // namespace
