// The group comparisons on plain values, against R. The data and the R calls
// are written beside each table; Welch's degrees of freedom are cut down to
// a whole number, so its P and interval come from pt and qt at floor(df).

#include "numerics/grouptests.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace grouptests_test {

using namespace Numerics;

std::vector<double> Values(std::initializer_list<double> v) {
  std::vector<double> out(1, 0.0);
  out.insert(out.end(), v);
  return out;
}
std::vector<Integer> Codes(std::initializer_list<Integer> v) {
  std::vector<Integer> out(1, 0);
  out.insert(out.end(), v);
  return out;
}

void ExpectClose(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-10 * std::max(1.0, std::fabs(expected))) << what;
}

// ---- The options --------------------------------------------------------------

TEST(GroupTestOptions, MenuTextsReadAsTheirOptionsWhateverTheirCase) {
  EXPECT_EQ(AlternativeFromText("Not equal"), Alternative::NotEqual);
  EXPECT_EQ(AlternativeFromText("greater THAN"), Alternative::Greater);
  EXPECT_EQ(AlternativeFromText("Less than"), Alternative::Less);
  EXPECT_EQ(DfRuleFromText("Minimum"), DfRule::Minimum);
  EXPECT_EQ(DfRuleFromText("welch"), DfRule::Welch);
  EXPECT_EQ(DfRuleFromText("Pooled"), DfRule::Pooled);
  EXPECT_EQ(TieHandlingFromText("Rank Averaging"), TieHandling::RankAveraging);
  EXPECT_EQ(TieHandlingFromText("Integer Scoring"), TieHandling::IntegerScoring);
  EXPECT_EQ(MultipleFromText("Individual"), MultipleComparison::Individual);
  EXPECT_EQ(MultipleFromText("Bonferroni"), MultipleComparison::Bonferroni);
  EXPECT_EQ(MultipleFromText("tukey"), MultipleComparison::Tukey);
}

// A misspelt or missing text is refused, never read as the last option.
TEST(GroupTestOptions, ATextThatNamesNoOptionIsRefused) {
  for (const char* text : {"", "Less", "Less than ", "Not Equal to"})
    EXPECT_THROW(AlternativeFromText(text), std::invalid_argument) << text;
  EXPECT_THROW(DfRuleFromText("Satterthwaite"), std::invalid_argument);
  EXPECT_THROW(DfRuleFromText(""), std::invalid_argument);
  EXPECT_THROW(TieHandlingFromText("Integer"), std::invalid_argument);
  EXPECT_THROW(MultipleFromText("Scheffe"), std::invalid_argument);
}

// ---- Two-sample t -----------------------------------------------------------------

const std::vector<double> a = Values({5.1, 4.8, 6.3, 5.9, 7.2, 6.6});
const std::vector<double> b = Values({4.2, 3.9, 5.5, 4.1, 4.8});

TEST(TwoSampleTTest, MatchesTTestForEachRuleAndAlternative) {
  struct Case {
    DfRule rule;
    Alternative alternative;
    double alpha;
    Integer df;
    double se, t, p, lower, upper;
  };
  // R: t.test(a, b, var.equal = TRUE, alternative = ...), and for Welch
  // w <- t.test(a, b); df <- floor(w$parameter); pt(w$statistic, df) and
  // diff + c(-1, 1) * qt(1 - alpha / 2, df) * w$stderr; the minimum rule the
  // same at df = min(6, 5) - 1.
  const Case cases[] = {
      {DfRule::Pooled, Alternative::NotEqual, 0.05, 9, 0.488124402277499, 3.03884281632382, 0.0140441853305227,
       0.379119220384697, 2.58754744628197},
      {DfRule::Pooled, Alternative::Greater, 0.05, 9, 0.488124402277499, 3.03884281632382, 0.00702209266526136,
       0.379119220384697, 2.58754744628197},
      {DfRule::Pooled, Alternative::Less, 0.05, 9, 0.488124402277499, 3.03884281632382, 0.992977907334739,
       0.379119220384697, 2.58754744628197},
      {DfRule::Welch, Alternative::NotEqual, 0.05, 8, 0.472522780168087, 3.13917845993728, 0.0138223626913908,
       0.393693848287557, 2.57297281837911},
      {DfRule::Welch, Alternative::Greater, 0.01, 8, 0.472522780168087, 3.13917845993728, 0.00691118134569538,
       -0.102163617009099, 3.06883028367577},
      {DfRule::Welch, Alternative::Less, 0.05, 8, 0.472522780168087, 3.13917845993728, 0.993088818654305,
       0.393693848287557, 2.57297281837911},
      {DfRule::Minimum, Alternative::NotEqual, 0.05, 4, 0.472522780168087, 3.13917845993728, 0.0348753217555274,
       0.171399773241197, 2.79526689342547},
  };
  for (const Case& c : cases) {
    const TwoSampleT t = TwoSampleTTest(a, b, c.rule, c.alternative, c.alpha);
    SCOPED_TRACE(static_cast<int>(c.rule) * 10 + static_cast<int>(c.alternative));
    ASSERT_TRUE(t.DfDefined);
    EXPECT_EQ(t.Df, c.df);
    ExpectClose(t.Difference, 35.9 / 6 - 22.5 / 5, "difference");
    ExpectClose(t.StandardError, c.se, "SE");
    ExpectClose(t.T, c.t, "t");
    ExpectClose(t.P, c.p, "P");
    ExpectClose(t.Lower, c.lower, "lower");
    ExpectClose(t.Upper, c.upper, "upper");
  }
  // R: sqrt(((6 - 1) * var(a) + (5 - 1) * var(b)) / 9).
  ExpectClose(TwoSampleTTest(a, b, DfRule::Pooled, Alternative::NotEqual, 0.05).PooledSd, 0.806110919672234,
              "pooled sd");
}

TEST(TwoSampleTTest, EdgesOfTheSpread) {
  // Equal groups: no difference at all.
  const TwoSampleT same = TwoSampleTTest(a, a, DfRule::Welch, Alternative::NotEqual, 0.05);
  EXPECT_EQ(same.Difference, 0);
  EXPECT_EQ(same.T, 0);
  EXPECT_EQ(same.P, 1);
  // A constant group: R t.test(a, c(5, 5, 5, 5)) gives t 2.64438427237646 on
  // 5 df (the other group's), P 0.0457342694058832.
  const TwoSampleT constant = TwoSampleTTest(a, Values({5, 5, 5, 5}), DfRule::Welch, Alternative::NotEqual, 0.05);
  EXPECT_EQ(constant.Df, 5);
  ExpectClose(constant.T, 2.64438427237646, "t");
  ExpectClose(constant.P, 0.0457342694058832, "P");
  // Both constant: Welch's degrees of freedom are 0 / 0, and nothing that
  // needs them is a number.
  const TwoSampleT none = TwoSampleTTest(Values({3, 3}), Values({5, 5, 5}), DfRule::Welch, Alternative::NotEqual, 0.05);
  EXPECT_FALSE(none.DfDefined);
  EXPECT_EQ(none.Difference, -2);
  EXPECT_TRUE(std::isnan(none.T) && std::isnan(none.P) && std::isnan(none.Lower) && std::isnan(none.Upper));
  // Two constant groups of one value: t is 0 / 0, and so is its P under
  // every rule and alternative (never a P of 1 beside a t that is none).
  for (DfRule rule : {DfRule::Pooled, DfRule::Minimum})
    for (Alternative side : {Alternative::NotEqual, Alternative::Greater, Alternative::Less}) {
      const TwoSampleT t = TwoSampleTTest(Values({4, 4, 4}), Values({4, 4}), rule, side, 0.05);
      EXPECT_TRUE(std::isnan(t.T));
      EXPECT_TRUE(std::isnan(t.P)) << static_cast<int>(rule) << " " << static_cast<int>(side) << ": " << t.P;
    }
}

// ---- Rank sum ---------------------------------------------------------------------

TEST(RankSum, MatchesTheNormalApproximationOfWilcoxTest) {
  // R: x <- c(1.2, 3.4, 2.2, 5.1, 4.4, 2.2, 6.0); y <- c(0.8, 2.2, 1.9, 3.3, 1.1)
  // wilcox.test(x, y, exact = FALSE, correct = TRUE, alternative = ...): its
  // W is the rank sum less 7 * 8 / 2; rk <- rank(c(x, y)) gives sum 57,
  // E 45.5 and sd sqrt(7 * 5 / (12 * 11) * sum((rk - mean(rk))^2)).
  const std::vector<double> values = Values({1.2, 3.4, 2.2, 5.1, 4.4, 2.2, 6.0, 0.8, 2.2, 1.9, 3.3, 1.1});
  const std::vector<Integer> codes = Codes({1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
  const struct {
    Alternative alternative;
    double p;
  } cases[] = {{Alternative::NotEqual, 0.0720154641551374},
               {Alternative::Greater, 0.0360077320775687},
               {Alternative::Less, 0.975151782910087}};
  for (const auto& c : cases) {
    const RankSumTest w = RankSum(values, codes, 1, TieHandling::RankAveraging, c.alternative);
    EXPECT_EQ(w.N, 12);
    EXPECT_EQ(w.M, 7);
    EXPECT_EQ(w.W, 57);
    ExpectClose(w.Expected, 45.5, "E(W)");
    ExpectClose(w.Sd, 6.11443894698145, "sd(W)");
    ExpectClose(w.P, c.p, "P");
  }
  // The other group summed: its rank sum 21 against 32.5, the same P.
  const RankSumTest other = RankSum(values, codes, 2, TieHandling::RankAveraging, Alternative::Less);
  EXPECT_EQ(other.W, 21);
  ExpectClose(other.P, 0.0360077320775687, "P");
}

TEST(RankSum, AllTiedGivesNoStatistic) {
  const RankSumTest w =
      RankSum(Values({4, 4, 4, 4}), Codes({1, 1, 2, 2}), 1, TieHandling::RankAveraging, Alternative::NotEqual);
  EXPECT_EQ(w.Sd, 0);
  EXPECT_EQ(w.Z, 0);
  EXPECT_EQ(w.P, 1);
}

// ---- One-way analysis, intervals, Kruskal-Wallis --------------------------------

const std::vector<double> v = Values({10.1, 9.8, 11.2, 12.5, 13.1, 12.0, 12.8, 8.9, 9.5, 9.9});
const std::vector<Integer> g = Codes({1, 1, 1, 2, 2, 2, 2, 3, 3, 3});

TEST(OneWay, MatchesAnovaOfLm) {
  // R: g <- factor(c(1, 1, 1, 2, 2, 2, 2, 3, 3, 3)); anova(lm(v ~ g)) and
  // summary(lm(v ~ g))$r.squared.
  const OneWayAnova an = OneWay(v, g, 3);
  ASSERT_TRUE(an.Analysed);
  EXPECT_EQ(an.Groups, 3);
  EXPECT_EQ(an.N, 10);
  ExpectClose(an.SSB, 18.8026666666667, "SSB");
  ExpectClose(an.SSE, 2.25333333333333, "SSE");
  ExpectClose(an.MSE, 0.321904761904762, "MSE");
  ExpectClose(an.F, 29.205325443787, "F");
  ExpectClose(an.P, 0.000400934559137356, "P");
  ExpectClose(an.RSquared, 0.892983789260385, "R-squared");
  ExpectClose(an.ResidualSd, 0.56736651461358, "residual sd");
}

TEST(OneWay, EdgesLeaveNoNumberWhereThereIsNone) {
  // One value per group: the means fit every value, no error to test against.
  const OneWayAnova single = OneWay(Values({1, 4, 9}), Codes({1, 2, 3}), 3);
  EXPECT_FALSE(single.Analysed);
  EXPECT_TRUE(std::isnan(single.ResidualSd));
  EXPECT_TRUE(PairwiseIntervals(single, MultipleComparison::Tukey, 0.05).empty());
  // One group with values (a level without any): residual sd, no test.
  const OneWayAnova one = OneWay(Values({1, 2, 4}), Codes({2, 2, 2}), 2);
  EXPECT_FALSE(one.Analysed);
  EXPECT_EQ(one.Groups, 1);
  EXPECT_TRUE(std::isnan(one.Mean[1]));
  ExpectClose(one.ResidualSd, std::sqrt(14.0 / 3 / 2), "residual sd");
  // Equal groups: nothing between them.
  const OneWayAnova equal = OneWay(Values({1, 2, 3, 1, 2, 3}), Codes({1, 1, 1, 2, 2, 2}), 2);
  EXPECT_EQ(equal.SSB, 0);
  EXPECT_EQ(equal.F, 0);
  EXPECT_EQ(equal.P, 1);
}

TEST(PairwiseIntervals, MatchTukeyHsdAndTheTIntervals) {
  // R: TukeyHSD(aov(v ~ g)) gives diff, lwr, upr of level j - level i; the
  // intervals here are of i - j. Individual and Bonferroni half-widths:
  // qt(0.975, 7) and qt(1 - 0.05 / 6, 7) times sqrt(MSE * (1 / ni + 1 / nj)).
  struct Pair {
    double estimate, tukeyLower, tukeyUpper, individual, bonferroni;
  };
  const Pair pairs[] = {
      {-2.23333333333333, -3.509525297028763, -0.957141369637909, 1.02467050902354, 1.35527265217343},
      {0.933333333333334, -0.430973263210251, 2.297639929876914, 1.09541885117067, 1.44884740859926},
      {3.16666666666667, 1.890474702971241, 4.442858630362095, 1.02467050902354, 1.35527265217343},
  };
  const OneWayAnova an = OneWay(v, g, 3);
  const PairwiseIntervals tukey(an, MultipleComparison::Tukey, 0.05);
  const PairwiseIntervals individual(an, MultipleComparison::Individual, 0.05);
  const PairwiseIntervals bonferroni(an, MultipleComparison::Bonferroni, 0.05);
  ASSERT_EQ(tukey.size(), 3u);
  const Integer first[] = {1, 1, 2}, second[] = {2, 3, 3};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(tukey[k].First, first[k]);
    EXPECT_EQ(tukey[k].Second, second[k]);
    ExpectClose(tukey[k].Estimate, pairs[k].estimate, "estimate");
    EXPECT_NEAR(tukey[k].Lower, pairs[k].tukeyLower, 1e-8);
    EXPECT_NEAR(tukey[k].Upper, pairs[k].tukeyUpper, 1e-8);
    ExpectClose(individual[k].HalfWidth, pairs[k].individual, "individual");
    ExpectClose(bonferroni[k].HalfWidth, pairs[k].bonferroni, "Bonferroni");
  }
  EXPECT_TRUE(tukey[0].Significant);
  EXPECT_FALSE(tukey[1].Significant);
  EXPECT_TRUE(tukey[2].Significant);
}

// The pairs come in level order, each level with every later one, levels
// without values left out, whichever pair is read first.
TEST(PairwiseIntervals, EveryPairOfLevelsWithValuesInOrder) {
  // Levels 3 and 6 of 7 have no values.
  const OneWayAnova an = OneWay(Values({1, 2, 4, 5, 7, 8, 3, 4, 9, 11, 6, 6.5}), Codes({1, 1, 2, 2, 4, 4, 5, 5, 7, 7, 2, 4}), 7);
  ASSERT_TRUE(an.Analysed);
  const PairwiseIntervals pairs(an, MultipleComparison::Bonferroni, 0.05);
  std::vector<std::pair<Integer, Integer>> expected;
  for (Integer i : {1, 2, 4, 5, 7})
    for (Integer j : {1, 2, 4, 5, 7})
      if (i < j) expected.emplace_back(i, j);
  ASSERT_EQ(pairs.size(), expected.size());
  for (std::size_t k = expected.size(); k-- > 0;) {
    const PairInterval p = pairs[k];
    EXPECT_EQ(p.First, expected[k].first) << k;
    EXPECT_EQ(p.Second, expected[k].second) << k;
    ExpectClose(p.Estimate, an.Offset[static_cast<std::size_t>(p.First)] - an.Offset[static_cast<std::size_t>(p.Second)], "estimate");
  }
}

TEST(KruskalWallis, MatchesKruskalTest) {
  // R: kruskal.test(v ~ g).
  const KruskalWallisTest kw = KruskalWallis(v, g, 3);
  ExpectClose(kw.H, 7.43636363636364, "H");
  EXPECT_EQ(kw.Df, 2);
  ExpectClose(kw.P, 0.0242780696858432, "P");
  // All values tied: no statistic.
  EXPECT_TRUE(std::isnan(KruskalWallis(Values({2, 2, 2, 2}), Codes({1, 1, 2, 2}), 2).H));
}

}  // namespace
