// What the Continuous Variable window shows, computed from a data set and
// the settings its controls give, line by line. The numbers are those of
// t.test, binom.test and wilcox.test (see onesample_tests_test.cpp) at the
// digits shown.

#include "analysis/continuousanalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "analysis_support.h"

namespace continuous_analysis_test {

using ContinuousAnalysis::Compute;
using ContinuousAnalysis::Result;
using ContinuousAnalysis::Settings;
using OneVariable::Alternative;

// Turns result lines into the strings a reader of the tab would see, so a test checks wording,
// digits and line order in one comparison.
std::vector<String> Texts(const std::vector<OneVariable::ResultLine>& lines) {
  std::vector<String> out;
  for (const auto& line : lines) out.push_back(OneVariable::LineText(line));
  return out;
}

// The settings are made by SettingsFrom out of the same kind of text the controls hold, so the
// tests cover that parsing too. The alternatives are passed with either capitalisation, "greater
// than" and "Greater than", and both must be understood.
Settings For(const DataWindow& data, const String& variable, const String& hypothesis,
             const String& alternative = "Not equal") {
  return ContinuousAnalysis::SettingsFrom(data, variable, hypothesis, alternative);
}

// The last row has no X or Z but a Y of 5.0. X and Z therefore have five values and Y six, one of
// them equal to the hypothesis of 5 used below.
const char* const kData =
    "X,Y,Z,G\n"
    "1,4.1,5.1,a\n"
    "2,5.3,6.3,a\n"
    "3,6.0,4.2,b\n"
    "4,6.2,7.7,b\n"
    "5,7.9,5.9,b\n"
    "*,5.0,*,a\n";

TEST(ContinuousAnalysis, TTabOfTheWorkedExample) {
  auto data = AnalysisTest::OpenData(kData);
  // t.test(1:5): 3, se 0.7071, (1.037, 4.963), t 4.24, P 0.0132 / 0.0066 / 0.9934.
  const Result r = Compute(*data, For(*data, "X", ""));
  EXPECT_EQ(Texts(TestRows(r.T)), (std::vector<String>{"X = 3.000", "St Error = 0.707", "df = 4",
                                                   "95% CI  = (1.037, 4.963)", "", "Test X = 0 against X <> 0",
                                                   "t = 4.24", "P = 0.0132"}));
  // The three P values hang together: the two one-sided ones add up to 1 (0.0066 + 0.9934), and
  // the two-sided one is twice the smaller (0.0132).
  const Result greater = Compute(*data, For(*data, "X", "", "greater than"));
  EXPECT_EQ(Texts(TestRows(greater.T))[5], "Test X = 0 against X > 0");
  EXPECT_EQ(Texts(TestRows(greater.T))[7], "P = 0.0066");
  const Result less = Compute(*data, For(*data, "X", "", "Less than"));
  EXPECT_EQ(Texts(TestRows(less.T))[5], "Test X = 0 against X < 0");
  EXPECT_EQ(Texts(TestRows(less.T))[7], "P = 0.9934");
  // The confidence level comes from the data window: t.test(1:5, conf.level = 0.99).
  data->ConfidenceLevel = "99%";
  // Only the t quantile changes with the level: 3 -/+ 4.604 * 0.7071 gives (-0.256, 6.256).
  const Result r99 = Compute(*data, For(*data, "X", ""));
  EXPECT_EQ(Texts(TestRows(r99.T))[3], "99% CI  = (-0.256, 6.256)");

  // The numbers behind the texts, as R's t.test(1:5) gives them.
  EXPECT_EQ(r.T.Method, TestMethod::OneSampleT);
  // These are checked after the level was changed to 99%, so r must still hold the 0.95 it was
  // computed with.
  const std::pair<Double, Double> numbers[] = {
      {r.T.Estimate, 3},                        {r.T.StandardError, 0.7071067811865476},
      {r.T.Df, 4},                              {r.T.Level, 0.95},
      {r.T.Lower, 1.0367568385224428},          {r.T.Upper, 4.9632431614775570},
      {r.T.Statistic, 4.2426406871192848},      {r.T.P, 0.0132355995636827},
      {greater.T.P, 0.00661779978184135},       {r99.T.Level, 0.99},
      {r99.T.Lower, -0.255586704757785},        {r99.T.Upper, 6.255586704757785}};
  // The tolerance is absolute near zero and relative for large references, so one bound serves P
  // values and statistics alike.
  for (const auto& [value, reference] : numbers) EXPECT_NEAR(value, reference, 1e-10 * (1 + std::fabs(reference)));
}

TEST(ContinuousAnalysis, SignAndSignedRankTabs) {
  auto data = AnalysisTest::OpenData(kData);
  // The Y of 5.0 has difference zero and drops out, leaving n = 5. The others are -0.9, 0.3, 1.0,
  // 1.2 and 2.9; their sizes rank 2, 1, 3, 4, 5, so the positive ranks sum to 1 + 3 + 4 + 5 = 13
  // and four signs are positive.
  const Result r = Compute(*data, For(*data, "Y", "5"));
  // binom.test(4, 5); wilcox.test(y, mu = 5, exact = TRUE) and exact = FALSE, correct = FALSE.
  EXPECT_EQ(Texts(TestRows(r.Sign)), (std::vector<String>{"n = 5", "X = 4", "Exact P = 0.3750"}));
  EXPECT_EQ(Texts(TestRows(r.SignedRank)), (std::vector<String>{"Positive S = 13", "Exact P = 0.1875", "", "E(S) = 7.50",
                                                           "sd(S) = 3.71", "Z = 1.48", "", "P = 0.1380"}));
  // The numbers: binom.test(4, 5)$p.value; wilcox.test's V and P, and
  // n(n + 1) / 4, sqrt(n(n + 1)(2n + 1) / 24) and (V - E) / sd for n = 5.
  EXPECT_EQ(r.Sign.N, 5);
  EXPECT_EQ(r.SignedRank.N, 5);
  const std::pair<Double, Double> numbers[] = {
      {r.Sign.Statistic, 4},          {r.Sign.ExactP, 0.375},
      {r.SignedRank.Statistic, 13},   {r.SignedRank.ExactP, 0.1875},
      {r.SignedRank.Expected, 7.5},   {r.SignedRank.Sd, 3.70809924354783},
      {r.SignedRank.Z, 1.48323969741913}, {r.SignedRank.P, 0.13801073756866}};
  for (const auto& [value, reference] : numbers) EXPECT_NEAR(value, reference, 1e-10 * (1 + std::fabs(reference)));
}

TEST(ContinuousAnalysis, SignedRankWithTiesShowsTheMidrankSum) {
  auto data = AnalysisTest::OpenData("V\n1\n-1\n2\n3\n");
  // wilcox.test(c(1, -1, 2, 3), exact = FALSE, correct = FALSE): V = 8.5, P 0.1975;
  // the exact P of the midrank sum by enumeration: 6 of 16 patterns.
  const Result r = Compute(*data, For(*data, "V", "0"));
  // The sizes 1 and 1 share rank 1.5, so S = 1.5 + 3 + 4 = 8.5. The tie also lowers the variance
  // from 7.5 to 7.375, which is why sd(S) is 2.72 and not 2.74.
  EXPECT_EQ(Texts(TestRows(r.SignedRank)), (std::vector<String>{"Positive S = 8.5", "Exact P = 0.3750", "", "E(S) = 5.00",
                                                           "sd(S) = 2.72", "Z = 1.29", "", "P = 0.1975"}));
}

TEST(ContinuousAnalysis, FisherTab) {
  auto data = AnalysisTest::OpenData(kData);
  // 5.1, 6.3, 4.2, 7.7, 5.9 about 5: 3 of 32 patterns reach S = 5.
  const Result r = Compute(*data, For(*data, "Z", "5"));
  // S is the sum of the positive differences, 0.1 + 1.3 + 2.7 + 0.9 = 5.0. The two-sided P doubles
  // the 3 of 32 patterns to 6 / 32 = 0.1875.
  EXPECT_EQ(Texts(TestRows(r.Fisher)), (std::vector<String>{"n = 5", "S = 5.000", "Exact P = 0.1875"}));
  EXPECT_EQ(r.FisherSize, 128);
  auto mend = AnalysisTest::OpenData("W\n-1.0\n-1.5\n2.6\n");
  // The positive sums of the eight sign patterns are 0, 1, 1.5, 2.5, 2.6, 3.6, 4.1 and 5.1. Four
  // reach the observed 2.6, hence 0.5; 2.5 must not count, so the sums have to be compared
  // exactly.
  EXPECT_EQ(Texts(TestRows(Compute(*mend, For(*mend, "W", "0", "Greater than")).Fisher))[2], "Exact P = 0.5000");
  // Three values are enough to be "too large" here, while the three one-decimal values above are
  // not: the limit depends on the decimals of the data, not just on their number.
  auto fine = AnalysisTest::OpenData("W\n1.2345\n2.0001\n-3.1\n");
  EXPECT_EQ(Texts(TestRows(Compute(*fine, For(*fine, "W", "0")).Fisher)),
            (std::vector<String>{"Data set is too large to calculate exact test."}));
}

TEST(ContinuousAnalysis, DecimalsFollowTheStandardError) {
  struct Case {
    double se;
    const char* pattern;
  };
  // The pattern keeps about three significant digits of the standard error: 2.3 gets two decimals,
  // 0.5 three, 0.01 four. Exact powers of ten sit on the boundary between two patterns, 1000 must
  // not lead to negative decimals, and 0 has no magnitude to go by.
  const Case cases[] = {{0.5, "-0.000"}, {2.3, "-0.00"},    {0.1, "-0.000"}, {0.01, "-0.0000"},
                        {0.001, "-0.00000"}, {1000, "-0"}, {0, "-0"}};
  for (const Case& c : cases) EXPECT_EQ(StandardErrorPattern(c.se), c.pattern) << c.se;
}

TEST(ContinuousAnalysis, DegenerateDataShowMessagesAndNoFalseNumbers) {
  // A has no number, B a single one, C equal values away from the hypothesis, and D equal values
  // on it.
  auto data = AnalysisTest::OpenData("A,B,C,D\n*,2.5,4,7\n*,*,4,7\n*,*,4,7\n");
  // A column without a number is no continuous variable.
  const Result none = Compute(*data, For(*data, "A", ""));
  EXPECT_FALSE(none.HasValues);
  for (const auto* test : {&none.T, &none.Sign, &none.SignedRank, &none.Fisher})
    EXPECT_EQ(Texts(TestRows(*test)), (std::vector<String>{"No continuous variable is chosen."}));

  const Result one = Compute(*data, For(*data, "B", "0"));
  // One value leaves no degrees of freedom, so the t tab stops after the mean. Fisher's test still
  // works: one of the two sign patterns reaches 2.5, and doubled that is P = 1.
  EXPECT_EQ(Texts(TestRows(one.T)), (std::vector<String>{"B = 2.500", "One value: no standard error and no t test."}));
  EXPECT_EQ(Texts(TestRows(one.Fisher)), (std::vector<String>{"n = 1", "S = 2.500", "Exact P = 1.0000"}));

  const Result equal = Compute(*data, For(*data, "C", "0"));
  // With a standard error of 0 the t statistic would divide by zero, so the lines end before it.
  EXPECT_EQ(Texts(TestRows(equal.T)),
            (std::vector<String>{"C = 4.000", "St Error = 0", "df = 2", "All values are equal: no t test."}));

  const Result atHypothesis = Compute(*data, For(*data, "D", "7"));
  const String noTest = "Every value equals the hypothesised value: no test.";
  // The sign test drops values equal to the hypothesis and reports n = 0, whereas the Fisher tab
  // still counts all three.
  EXPECT_EQ(Texts(TestRows(atHypothesis.Sign)), (std::vector<String>{"n = 0", "X = 0", noTest}));
  EXPECT_EQ(Texts(TestRows(atHypothesis.SignedRank)), (std::vector<String>{noTest}));
  EXPECT_EQ(Texts(TestRows(atHypothesis.Fisher)), (std::vector<String>{"n = 3", noTest}));
}

TEST(ContinuousAnalysis, TheSliceDecidesTheValuesAndResidualsUseTheirMean) {
  auto data = AnalysisTest::OpenData(kData);
  // The data window works with this very object, as the later SetTicked shows, so the slice has to
  // be removed before it goes out of scope.
  AnalysisTest::TickSlice slice("G", {"b"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  const Result r = Compute(*data, For(*data, "X", ""));
  // Element 0 is a placeholder: observations count from 1, here the three rows of group b.
  EXPECT_EQ(r.Map, (std::vector<Integer>{0, 3, 4, 5}));
  EXPECT_DOUBLE_EQ(r.Mean, 4.0);
  const ResidualSeries res = ContinuousAnalysis::ResidualsFor(*data, r);
  // Every present observation, inside the slice or not, from the slice's mean.
  EXPECT_EQ(res.Present, (std::vector<bool>{false, true, true, true, true, true, false}));
  EXPECT_DOUBLE_EQ(res.Residuals[1], -3.0);
  EXPECT_DOUBLE_EQ(res.Residuals[5], 1.0);
  EXPECT_DOUBLE_EQ(res.Fits[2], 4.0);
  // The spread comes from the slice alone: 3, 4 and 5 about 4 give sqrt(2 / 2) = 1. The rows
  // outside it get residuals but do not enter here.
  EXPECT_DOUBLE_EQ(res.ResidualStandardDeviation, 1.0);

  slice.SetTicked({});
  data->UpdateSliced();
  const Result empty = Compute(*data, For(*data, "X", ""));
  EXPECT_FALSE(empty.HasValues);
  EXPECT_EQ(Texts(TestRows(empty.T)), (std::vector<String>{"X has no values in the current slice."}));
  // A size of 1 is the placeholder element alone, meaning no residuals at all.
  EXPECT_EQ(ContinuousAnalysis::ResidualsFor(*data, empty).Present.size(), 1u);
  data->RemoveSlice(slice.ChildID);
}

TEST(ContinuousAnalysis, ResidualsNeverUseAnotherVariablesMean) {
  auto data = AnalysisTest::OpenData(kData);
  Result r = Compute(*data, For(*data, "X", ""));
  r.VariableName = "Y";  // a result whose variable no longer sits at its number
  // The name is checked against the data, and a mismatch yields an empty series instead of
  // residuals taken from the wrong mean.
  EXPECT_EQ(ContinuousAnalysis::ResidualsFor(*data, r).Present.size(), 1u);
}

}  // namespace
