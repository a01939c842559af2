// What the Categorical Variable window shows, computed from a data set and
// its settings: the goodness-of-fit table (chisq.test(x, p = ) with p
// normalised) and the proportion lines (the normal interval p +- z se and
// the z test, which with the hypothesis standard error is
// prop.test(x, n, p0, correct = FALSE)). Reference numbers were computed in
// 30-digit arithmetic from the closed forms.

#include "analysis/categoricalanalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis_support.h"

namespace categorical_analysis_test {

using CategoricalAnalysis::LevelProbability;
using CategoricalAnalysis::Settings;
using Table = std::vector<std::vector<String>>;

using AnalysisTest::ColourData;

Table Cells(const CategoricalAnalysis::ChiSquareResult& r) {
  Table t;
  for (const auto& row : CategoricalAnalysis::ChiSquareRows(r))
    t.push_back({row.Cells[0], row.Cells[1], row.Cells[2], row.Cells[3]});
  return t;
}

Settings ChiSettings(const DataWindow& data, const String& variable, std::vector<LevelProbability> p = {}) {
  return CategoricalAnalysis::SettingsFrom(data, variable, "", "", "Sample", "Not equal", std::move(p));
}

TEST(ChiSquareGoodnessOfFit, EqualProbabilitiesAtFirst) {
  auto data = AnalysisTest::OpenData(ColourData());
  const auto r = CategoricalAnalysis::ComputeChiSquare(*data, ChiSettings(*data, "Colour"));
  // chisq.test(c(30, 20, 10)): X-squared 10, df 2, P 0.006738.
  EXPECT_EQ(Cells(r), (Table{{"", "Observed", "Probability", "Expected"},
                             {"Red", "30", "0.3333", "20.00"},
                             {"Green", "20", "0.3333", "20.00"},
                             {"Blue", "10", "0.3333", "20.00"},
                             {"", "", "", ""},
                             {"Chi-square", "10.00", "", ""},
                             {"DF", "2", "", ""},
                             {"P", "0.0067", "", ""}}));
  const std::vector<CategoricalAnalysis::TableRow> rows = CategoricalAnalysis::ChiSquareRows(r);
  EXPECT_TRUE(rows[1].Bold);
  EXPECT_EQ(rows[2].Level, "Green");
  EXPECT_TRUE(rows[5].Level.empty());
  ASSERT_EQ(r.Probabilities.size(), 3u);
}

// The numbers Compute hands back, before any is written out: R's
// chisq.test(c(30, 20, 10), p = p, rescale.p = TRUE) (with two degrees of
// freedom P is exp(-X^2 / 2)).
TEST(ChiSquareGoodnessOfFit, ComputeHandsBackTheNumbersOfTheTest) {
  auto data = AnalysisTest::OpenData(ColourData());
  struct Case {
    std::vector<LevelProbability> Typed;
    std::vector<Double> Used, Expected;
    Double Statistic, P;
  };
  const Case cases[] = {
      {{}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, {20, 20, 20}, 10, 0.006737946999085467},
      {{{"Red", 5}, {"Green", 3}, {"Blue", 2}}, {0.5, 0.3, 0.2}, {30, 18, 12}, 0.5555555555555556, 0.7574651283969664},
  };
  for (const Case& c : cases) {
    const auto r = CategoricalAnalysis::ComputeChiSquare(*data, ChiSettings(*data, "Colour", c.Typed));
    ASSERT_TRUE(r.Fit.HasTest);
    EXPECT_EQ(r.Counts, (std::vector<Integer>{0, 30, 20, 10}));
    ASSERT_EQ(r.Probability.size(), 4u);
    ASSERT_EQ(r.Fit.Expected.size(), 4u);
    for (std::size_t i = 1; i <= 3; ++i) {
      EXPECT_NEAR(r.Probability[i], c.Used[i - 1], 1e-15) << i;
      EXPECT_NEAR(r.Fit.Expected[i], c.Expected[i - 1], 1e-12) << i;
      EXPECT_FALSE(r.Refused[i].has_value()) << i;
    }
    EXPECT_NEAR(r.Fit.Statistic, c.Statistic, 1e-12);
    EXPECT_EQ(r.Fit.Df, 2);
    EXPECT_NEAR(r.Fit.P, c.P, 1e-13);
    EXPECT_TRUE(r.Message.empty());
  }
}

TEST(ChiSquareGoodnessOfFit, TypedProbabilitiesNormalisedBeforeTheExpectedCounts) {
  auto data = AnalysisTest::OpenData(ColourData());
  struct Case {
    std::vector<LevelProbability> p;
    std::vector<String> expected;
    String statistic, df, pValue;
  };
  const Case cases[] = {
      // chisq.test(c(30, 20, 10), p = c(0.5, 0.3, 0.2)): 0.5556, P 0.7575
      {{{"Red", 0.5}, {"Green", 0.3}, {"Blue", 0.2}}, {"30.00", "18.00", "12.00"}, "0.5556", "2", "0.7575"},
      // p = c(2, 1, 1), rescale.p = TRUE: 3.333, P 0.1889
      {{{"Red", 2}, {"Green", 1}, {"Blue", 1}}, {"30.00", "15.00", "15.00"}, "3.333", "2", "0.1889"},
      // A level of probability 0 with observations: no hypothesis allows them.
      {{{"Red", 1}, {"Green", 1}, {"Blue", 0}}, {"30.00", "30.00", "0"}, "Inf", "1", "<0.0001"},
  };
  for (const Case& c : cases) {
    const auto r = CategoricalAnalysis::ComputeChiSquare(*data, ChiSettings(*data, "Colour", c.p));
    const Table t = Cells(r);
    ASSERT_GE(t.size(), 8u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(t[i + 1][3], c.expected[i]);
    EXPECT_EQ(t[5][1], c.statistic);
    EXPECT_EQ(t[6][1], c.df);
    EXPECT_EQ(t[7][1], c.pValue);
  }
  // The Probability column shows what the expected counts use: the typed 2,
  // 1, 1 divided by their sum, which a note gives.
  const Table t = Cells(CategoricalAnalysis::ComputeChiSquare(
      *data, ChiSettings(*data, "Colour", {{"Red", 2}, {"Green", 1}, {"Blue", 1}})));
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[1][2], "0.5000");
  EXPECT_EQ(t[2][2], "0.2500");
  EXPECT_EQ(t[8][0], "");
  EXPECT_EQ(t[9][0], "The typed probabilities sum to 4.000; each is divided by it.");
}

TEST(ChiSquareGoodnessOfFit, FourLevelsAndALevelOfProbabilityZeroWithoutObservations) {
  // chisq.test(c(12, 9, 7, 2), p = c(0.4, 0.3, 0.2, 0.1)): 0.5, df 3, P 0.9189.
  const auto fit = CategoricalAnalysis::ChiSquareGoodnessOfFit({0, 12, 9, 7, 2}, {0, 0.4, 0.3, 0.2, 0.1});
  ASSERT_TRUE(fit.HasTest);
  EXPECT_NEAR(fit.Statistic, 0.5, 1e-12);
  EXPECT_EQ(fit.Df, 3);
  EXPECT_NEAR(fit.P, 0.9188914117, 1e-9);
  // A level that neither the hypothesis nor the data allow takes no part:
  // chisq.test(c(30, 20), p = c(0.5, 0.5)).
  const auto none = CategoricalAnalysis::ChiSquareGoodnessOfFit({0, 30, 20, 0}, {0, 0.5, 0.5, 0});
  EXPECT_NEAR(none.Statistic, 2.0, 1e-12);
  EXPECT_EQ(none.Df, 1);
  EXPECT_NEAR(none.P, 0.1572992071, 1e-9);
}

// Counts that meet the hypothesis exactly give a statistic of 0 (chisq.test
// gives 0, P 1), not the rounding of the expected counts (six levels of 1/6
// each make 120 / 6 a hair above 20).
TEST(ChiSquareGoodnessOfFit, CountsThatMeetTheHypothesisGiveZero) {
  String six = "L\n";
  for (int i = 0; i < 120; ++i) six += String(1, static_cast<char>('a' + i % 6)) + "\n";
  auto data = AnalysisTest::OpenData(six);
  const Table t = Cells(CategoricalAnalysis::ComputeChiSquare(*data, ChiSettings(*data, "L")));
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[8][1], "0");
  EXPECT_EQ(t[10][1], "1.0000");
  const struct {
    std::vector<Integer> counts;
    std::vector<Double> p;
  } cases[] = {
      {{0, 20, 20, 20, 20, 20, 20}, {0, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6}},
      {{0, 10, 10, 10, 10, 10, 10, 10}, {0, 1.0 / 7, 1.0 / 7, 1.0 / 7, 1.0 / 7, 1.0 / 7, 1.0 / 7, 1.0 / 7}},
  };
  for (const auto& c : cases) {
    const auto fit = CategoricalAnalysis::ChiSquareGoodnessOfFit(c.counts, c.p);
    ASSERT_TRUE(fit.HasTest);
    EXPECT_EQ(fit.Statistic, 0.0) << c.counts.size() - 1 << " levels";
    EXPECT_EQ(fit.P, 1.0);
  }
}

TEST(ChiSquareGoodnessOfFit, ProbabilitiesFollowTheirLevelsWhenTheOrderChanges) {
  auto data = AnalysisTest::OpenData(ColourData());
  std::vector<LevelProbability> typed{{"Red", 0.5}, {"Green", 0.3}, {"Blue", 0.2}};
  // Without Red, Green becomes level 1 and Blue level 2.
  AnalysisTest::TickSlice greenFirst("Colour", {"Green", "Blue"});
  data->AddSlice(&greenFirst);
  data->UpdateSliced();
  const auto r = CategoricalAnalysis::ComputeChiSquare(*data, ChiSettings(*data, "Colour", typed));
  const Table t = Cells(r);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[1][0], "Green");
  EXPECT_EQ(t[1][2], "0.6000");
  EXPECT_EQ(t[2][0], "Blue");
  EXPECT_EQ(t[2][2], "0.4000");
  // Normalised over the two levels: 30 * 0.6 and 30 * 0.4.
  EXPECT_EQ(t[1][3], "18.00");
  EXPECT_EQ(t[2][3], "12.00");
  EXPECT_EQ(r.Probabilities.size(), 3u);  // Red keeps its value for later
  data->RemoveSlice(greenFirst.ChildID);
}

// A level takes the first typed probability whose text is its own in any
// case, letters beyond plain ones too.
TEST(ChiSquareGoodnessOfFit, ALevelTakesTheFirstProbabilityOfItsTextInAnyCase) {
  struct Case {
    const char* what;
    String data;
    std::vector<LevelProbability> typed;
    std::vector<String> shown;  // the probabilities, level by level
  } cases[] = {
      {"plain letters", ColourData(), {{"rED", 0.5}, {"Red", 0.9}, {"green", 0.3}, {"BLUE", 0.2}}, {"0.5000", "0.3000", "0.2000"}},
      {"an accented level", "Name\n\xC3\x89va\n\xC3\x89va\nbob\n", {{"\xC3\xA9va", 0.25}, {"BOB", 0.75}, {"\xC3\x89VA", 0.5}}, {"0.2500", "0.7500"}},
  };
  for (const Case& c : cases) {
    auto data = AnalysisTest::OpenData(c.data);
    const String variable = data->CategoricalVariable[1];
    const auto r = CategoricalAnalysis::ComputeChiSquare(*data, ChiSettings(*data, variable, c.typed));
    const Table t = Cells(r);
    ASSERT_GE(t.size(), c.shown.size() + 1) << c.what;
    for (std::size_t k = 0; k < c.shown.size(); ++k) EXPECT_EQ(t[k + 1][2], c.shown[k]) << c.what << " level " << k + 1;
    EXPECT_EQ(r.Probabilities.size(), c.typed.size()) << c.what;  // kept as typed
  }
}

TEST(ChiSquareGoodnessOfFit, EditsAndResets) {
  std::vector<LevelProbability> list{{"Red", 0.2}};
  // A number is stored; any other text, an empty one too, is kept as refused
  // and the value stays.
  CategoricalAnalysis::SetProbability(list, "red", " 0.25 ");
  EXPECT_DOUBLE_EQ(list[0].Probability, 0.25);
  EXPECT_FALSE(list[0].Refused);
  CategoricalAnalysis::SetProbability(list, "red", "0.5x");
  EXPECT_DOUBLE_EQ(list[0].Probability, 0.25);
  EXPECT_EQ(list[0].Refused, std::optional<String>("0.5x"));
  CategoricalAnalysis::SetProbability(list, "Green", "");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Refused, std::optional<String>(""));
  auto colours = AnalysisTest::OpenData(ColourData());
  list.push_back({"Blue", 0.5});
  const auto refused = CategoricalAnalysis::ComputeChiSquare(*colours, ChiSettings(*colours, "Colour", list));
  EXPECT_EQ(Cells(refused), (Table{{"", "Observed", "Probability", "Expected"},
                                   {"Red", "30", "0.5x", ""},
                                   {"Green", "20", "", ""},
                                   {"Blue", "10", "0.5000", ""},
                                   {"", "", "", ""},
                                   {"Red: \"0.5x\" is not a number.", "", "", ""}}));
  EXPECT_FALSE(refused.Fit.HasTest);
  list[0].Refused.reset();
  EXPECT_EQ(CategoricalAnalysis::ComputeChiSquare(*colours, ChiSettings(*colours, "Colour", list)).Message,
            "Green: no probability is typed.");
  // Another variable: its levels have no probabilities, all start at 1/k.
  auto data = AnalysisTest::OpenData(ColourData());
  const auto r = CategoricalAnalysis::ComputeChiSquare(*data, ChiSettings(*data, "Answer", list));
  ASSERT_EQ(r.Probabilities.size(), 2u);
  EXPECT_DOUBLE_EQ(r.Probabilities[0].Probability, 0.5);
}

TEST(ChiSquareGoodnessOfFit, UnusableProbabilitiesAndDegenerateData) {
  auto data = AnalysisTest::OpenData(ColourData());
  const auto negative = CategoricalAnalysis::ComputeChiSquare(
      *data, ChiSettings(*data, "Colour", {{"Red", 0.5}, {"Green", -0.2}, {"Blue", 0.2}}));
  EXPECT_EQ(Cells(negative), (Table{{"", "Observed", "Probability", "Expected"},
                                    {"Red", "30", "0.5000", ""},
                                    {"Green", "20", "-0.2000", ""},
                                    {"Blue", "10", "0.2000", ""},
                                    {"", "", "", ""},
                                    {"Each probability must be a number of 0 or more.", "", "", ""}}));
  const auto zero = CategoricalAnalysis::ComputeChiSquare(
      *data, ChiSettings(*data, "Colour", {{"Red", 0}, {"Green", 0}, {"Blue", 0}}));
  EXPECT_EQ(zero.Message, "At least one probability must be above 0.");
  auto one = AnalysisTest::OpenData("L\nx\nx\nx\n");
  EXPECT_EQ(Cells(CategoricalAnalysis::ComputeChiSquare(*one, ChiSettings(*one, "L"))),
            (Table{{"", "Observed", "", ""}, {"x", "3", "", ""}, {"", "", "", ""}, {"One level: no test.", "", "", ""}}));
  auto two = AnalysisTest::OpenData("L\nx\nx\ny\n");
  EXPECT_EQ(Cells(CategoricalAnalysis::ComputeChiSquare(*two, ChiSettings(*two, "L", {{"x", 1}, {"y", 0}}))).back()[1],
            "<0.0001");
  auto onlyX = AnalysisTest::OpenData("L\nx\nx\ny\n");
  AnalysisTest::TickSlice slice("L", {"x"});
  onlyX->AddSlice(&slice);
  onlyX->UpdateSliced();
  EXPECT_EQ(CategoricalAnalysis::ComputeChiSquare(*onlyX, ChiSettings(*onlyX, "L")).Message, "One level: no test.");
  slice.SetTicked({});
  onlyX->UpdateSliced();
  EXPECT_EQ(Cells(CategoricalAnalysis::ComputeChiSquare(*onlyX, ChiSettings(*onlyX, "L"))),
            (Table{{"L has no observations in the current slice.", "", "", ""}}));
  onlyX->RemoveSlice(slice.ChildID);
}

// ---- One proportion ---------------------------------------------------------------

std::vector<String> Lines(const CategoricalAnalysis::ProportionResult& r) {
  std::vector<String> out;
  for (const auto& line : TestRows(r.Test)) out.push_back(OneVariable::LineText(line));
  return out;
}

CategoricalAnalysis::ProportionResult Proportion(const DataWindow& data, const String& success, const String& p0,
                                                 const String& se, const String& side) {
  return CategoricalAnalysis::ComputeProportion(
      data, CategoricalAnalysis::SettingsFrom(data, "Answer", success, p0, se, side, {}));
}

TEST(OneProportion, TheWorkedExampleAndItsAlternatives) {
  auto data = AnalysisTest::OpenData(ColourData());
  const auto r = Proportion(*data, "Yes", "0.5", "Sample", "Not equal");
  EXPECT_EQ(r.TestCaption, "Test P(Yes):");
  // 21 / 50: se 0.069800, 0.42 -+ 1.959964 se, z -1.1461, 2 pnorm(-1.1461).
  EXPECT_EQ(Lines(r), (std::vector<String>{"Proportion Yes = 0.420", "SE = 0.06980", "95% CI = (0.2832, 0.5568)",
                                           "Z = -1.146", "P = 0.2517", ""}));
  EXPECT_EQ(Lines(Proportion(*data, "Yes", "0.5", "Sample", "Greater than"))[4], "P = 0.8741");
  EXPECT_EQ(Lines(Proportion(*data, "Yes", "0.5", "Sample", "Less than"))[4], "P = 0.1259");
  // prop.test(21, 50, 0.5, correct = FALSE): sqrt(X-squared) 1.1314, P 0.2579.
  const auto h = Lines(Proportion(*data, "Yes", "0.5", "Hypothesis", "Not equal"));
  EXPECT_EQ(h[1], "SE = 0.06980");
  EXPECT_EQ(h[3], "Z = -1.131");
  EXPECT_EQ(h[4], "P = 0.2579");
  data->ConfidenceLevel = "90%";
  const auto ninety = Lines(Proportion(*data, "Yes", "0.3", "Sample", "Greater than"));
  EXPECT_EQ(ninety[2], "90% CI = (0.3052, 0.5348)");
  EXPECT_EQ(ninety[3], "Z = 1.719");
  EXPECT_EQ(ninety[4], "P = 0.0428");
  data->ConfidenceLevel = "99%";
  const auto ninetyNine = Lines(Proportion(*data, "Yes", "0.3", "Hypothesis", "Not equal"));
  EXPECT_EQ(ninetyNine[2], "99% CI = (0.2402, 0.5998)");
  EXPECT_EQ(ninetyNine[3], "Z = 1.852");
  EXPECT_EQ(ninetyNine[4], "P = 0.0641");

  // The numbers behind the texts: with p = 21 / 50 and se = sqrt(p (1 - p) / 50),
  // p -+ qnorm(0.975) se, (p - 0.5) / se and 2 pnorm(-|z|); sqrt of
  // prop.test(21, 50, 0.5, correct = FALSE)$statistic and its P; at 90%
  // p -+ qnorm(0.95) se, (p - 0.3) / se and pnorm(z, lower.tail = FALSE).
  data->ConfidenceLevel = "95%";
  const auto sample = Proportion(*data, "Yes", "0.5", "Sample", "Not equal").Test;
  const auto hypothesis = Proportion(*data, "Yes", "0.5", "Hypothesis", "Not equal").Test;
  data->ConfidenceLevel = "90%";
  const auto greater = Proportion(*data, "Yes", "0.3", "Sample", "Greater than").Test;
  EXPECT_EQ(sample.Method, TestMethod::OneProportion);
  EXPECT_EQ(sample.N, 50);
  // The normal tail areas are those of a series good to about 1e-7.
  const struct {
    Double value, reference, within;
  } numbers[] = {{sample.Estimate, 0.42, 1e-15},
                 {sample.StandardError, 0.0697997134664606, 1e-15},
                 {sample.Level, 0.95, 1e-15},
                 {sample.Lower, 0.2831950754745218, 1e-12},
                 {sample.Upper, 0.5568049245254781, 1e-12},
                 {sample.Z, -1.1461365101225058, 1e-12},
                 {sample.P, 0.2517386729294767, 1e-7},
                 {hypothesis.Z, -1.13137084989848, 1e-12},
                 {hypothesis.P, 0.25789903529234, 1e-7},
                 {greater.Level, 0.90, 1e-15},
                 {greater.Lower, 0.3051896881445188, 1e-12},
                 {greater.Upper, 0.5348103118554811, 1e-12},
                 {greater.Z, 1.7192047651837583, 1e-12},
                 {greater.P, 0.0427885467263365, 1e-7}};
  for (const auto& n : numbers) EXPECT_NEAR(n.value, n.reference, n.within) << n.reference;
}

TEST(OneProportion, SmallAndDegenerateSamples) {
  auto five = AnalysisTest::OpenData("Answer\nYes\nNo\nNo\nNo\nNo\n");
  // 1 of 5: the interval (-0.1506, 0.5506) as computed, not clipped.
  EXPECT_EQ(Lines(Proportion(*five, "Yes", "0.5", "Sample", "Not equal"))[2], "95% CI = (-0.1506, 0.5506)");
  auto all = AnalysisTest::OpenData("Answer\nYes\nYes\n");
  EXPECT_EQ(Lines(Proportion(*all, "Yes", "0.5", "Sample", "Not equal")),
            (std::vector<String>{"Proportion Yes = 1.00", "SE = 0", "95% CI = (1.0000, 1.0000)",
                                 "Every observation is in level Yes: no test.", ""}));
  EXPECT_EQ(Lines(Proportion(*five, "Yes", "", "Hypothesis", "Not equal"))[3],
            "The hypothesised proportion must lie between 0 and 1.");
  // With the sample standard error an empty field tests against 0.
  EXPECT_EQ(Lines(Proportion(*five, "Yes", "", "Sample", "Not equal"))[3], "Z = 1.118");
  const auto stale = Proportion(*five, "Maybe", "0.5", "Sample", "Not equal");
  EXPECT_FALSE(stale.HasCaption);
  EXPECT_EQ(Lines(stale), (std::vector<String>{"Choose a level of Answer as success."}));
}

TEST(OneProportion, DecimalsFollowTheCount) {
  const std::pair<Integer, Integer> cases[] = {{1, 1}, {2, 2}, {10, 2}, {11, 3}, {100, 3}, {101, 4}, {1000, 4}, {1001, 5}};
  for (const auto& [n, d] : cases) EXPECT_EQ(ProportionDecimals(n), d) << n;
}

}  // namespace
