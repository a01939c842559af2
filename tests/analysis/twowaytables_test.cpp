// The Two-Way Tables computations: expected counts and Pearson's chi-square
// against chisq.test(correct = FALSE), the two-proportion z test against
// prop.test(correct = FALSE), the odds ratio and relative risk with their
// log-scale intervals, levels picked by text, and the zero counts and empty
// groups that admit no interval or test.

#include "analysis/twowaytables.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "analysis_support.h"
#include "resultlines_support.h"

namespace twowaytables_test {

using TwoWayTables::Compute;

using AnalysisTest::OpenData;
using AnalysisTest::Text;

struct Cell {
  const char* response;
  const char* group;
  int count;
};

// A data set "r,g" with count rows of each (response, group).
std::unique_ptr<DataWindow> Counts(const std::vector<Cell>& cells) {
  String text = "r,g\n";
  for (const Cell& c : cells)
    for (int k = 0; k < c.count; ++k) text += String(c.response) + "," + c.group + "\n";
  return OpenData(text);
}

TwoWayTablesSettings Settings(const String& success = "", const String& numerator = "") {
  TwoWayTablesSettings s;
  s.Response = "r";
  s.Group = "g";
  s.Success = success;
  s.Numerator = numerator;
  return s;
}

TEST(TwoWayTables, ChiSquareWorkedExample) {
  auto data = Counts({{"a", "x", 40}, {"a", "y", 20}, {"b", "x", 15}, {"b", "y", 25}});
  const TwoWayTablesResult r = Compute(*data, Settings());
  // chisq.test(matrix(c(40, 15, 20, 25), 2), correct = FALSE): X^2 = 8.2492, p = 0.004077
  const ResultTable rows = {{"Expected", "x", "y"}, {"a", "33.00", "27.00"}, {"b", "22.00", "18.00"}, {""},
                            {"Chi-Square", "8.249"}, {"df", "1"}, {"P", "0.0041"}};
  EXPECT_EQ(r.Chi.Rows, rows);
  EXPECT_EQ(r.Chi.ColumnCount, 3);
  EXPECT_EQ(r.Chi.ColumnWidths, "120,80,80");
  EXPECT_NEAR(r.Chi.Statistic, 8.249158249158249, 1e-12);
}

TEST(TwoWayTables, ChiSquareWithAnEmptyCellAndLevelsByCount) {
  // chisq.test(matrix(c(12, 7, 3, 5, 9, 0), 3), correct = FALSE): the
  // expected counts, X^2 = 4.5808 on 2 df, p = 0.1012. Levels come by
  // decreasing count: r1 (17), r2 (16), r3 (3); g1 (22), g2 (14).
  auto data = Counts({{"r3", "g1", 3}, {"r2", "g2", 9}, {"r2", "g1", 7}, {"r1", "g2", 5}, {"r1", "g1", 12}});
  const TwoWayTablesResult r = Compute(*data, Settings());
  const ResultTable rows = {{"Expected", "g1", "g2"}, {"r1", "10.39", "6.611"}, {"r2", "9.778", "6.222"},
                            {"r3", "1.833", "1.167"},  {""},
                            {"Chi-Square", "4.581"},  {"df", "2"}, {"P", "0.1012"}};
  EXPECT_EQ(r.Chi.Rows, rows);
  EXPECT_NEAR(r.Chi.Statistic, 4.58078686, 1e-8);
  EXPECT_NEAR(r.Chi.P, 0.1012266284, 1e-9);
  EXPECT_FALSE(r.TwoByTwo);
  EXPECT_EQ(Text(r.ProportionLines), "The proportion test needs a response of two levels; r has 3.|");
  EXPECT_EQ(Text(r.RatioLines), "The odds ratio needs a response of two levels; r has 3.|");
}

TEST(TwoWayTables, ChiSquareOfDegenerateTables) {
  // One response level holds every counted observation: one body row,
  // statistic 0 on 0 df.
  auto data = OpenData("r,g\na,x\na,y\na,x\nb,\n");
  TwoWayTablesResult r = Compute(*data, Settings());
  ASSERT_EQ(r.Chi.ShownRows, 1);
  EXPECT_EQ(r.Chi.Rows[r.Chi.Rows.size() - 3], (std::vector<String>{"Chi-Square", "0"}));
  EXPECT_EQ(r.Chi.Rows.back(), (std::vector<String>{"P", "1.0000"}));
  // A variable with a single level, or one that is gone: no rows.
  auto single = OpenData("r,g\na,x\na,x\n");
  EXPECT_TRUE(Compute(*single, Settings()).Chi.Rows.empty());
  TwoWayTablesSettings gone = Settings();
  gone.Group = "none";
  r = Compute(*data, gone);
  EXPECT_FALSE(r.Found);
  EXPECT_TRUE(r.Chi.Rows.empty());
}

TEST(TwoWayTables, TwoProportions) {
  // A: 30 Yes of 50 (listed first, so level 1 at equal counts is checked
  // below), B: 20 Yes of 50. prop.test(c(30, 20), c(50, 50), correct = FALSE):
  // X^2 = 4 (pooled z = 2), p = 0.0455, CI (0.0080, 0.3920).
  auto data = Counts({{"Yes", "A", 30}, {"No", "A", 20}, {"Yes", "B", 20}, {"No", "B", 30}});
  const std::vector<String>& groups = data->Group[static_cast<std::size_t>(data->CategoricalID("g"))].Name;
  const bool aFirst = groups[1] == "A";
  const String sign = aFirst ? "" : "-";
  const String pair = aFirst ? "(A - B)" : "(B - A)";
  TwoWayTablesSettings s = Settings("Yes");
  TwoWayTablesResult r = Compute(*data, s);
  const String interval = aFirst ? "(0.0080, 0.3920)" : "(-0.3920, -0.0080)";
  EXPECT_EQ(Text(r.ProportionLines), "Proportion Yes " + pair + " = " + sign + "0.2000|SE = 0.0980|95% CI = " +
                                         interval + "||Z = " + sign + "2.04|P = 0.0412|");
  s.Pooled = true;
  r = Compute(*data, s);
  EXPECT_EQ(LineValue(r.ProportionLines, "SE = "), "0.1000");
  EXPECT_EQ(LineValue(r.ProportionLines, "P"), " = 0.0455");
  EXPECT_EQ(LineValue(r.ProportionLines, "95% CI = "), interval);
  // The success level by its text: "no" exchanges the columns.
  s = Settings("no");
  r = Compute(*data, s);
  EXPECT_EQ(r.ProportionLines[0].Label, "Proportion No " + pair + " = ");
  EXPECT_EQ(r.ProportionLines[0].Value, (aFirst ? "-" : "") + String("0.2000"));
  s.Side = aFirst ? Alternative::Greater : Alternative::Less;
  EXPECT_EQ(LineValue(Compute(*data, s).ProportionLines, "P"), " = 0.9794");
}

TEST(TwoWayTables, ProportionsWithoutSpreadOrWithoutAGroup) {
  // 10 Yes of 10 against 0 of 10: the separate SE is 0, the pooled one 0.2236.
  auto data = Counts({{"Yes", "A", 10}, {"No", "B", 10}});
  TwoWayTablesSettings s = Settings("Yes");
  EXPECT_EQ(Compute(*data, s).ProportionLines.size(), 2u);
  s.Pooled = true;
  EXPECT_EQ(LineValue(Compute(*data, s).ProportionLines, "Z = "), "4.47");
  // B's observations all lack a response: no proportion can be formed.
  auto empty = OpenData("r,g\nYes,A\nNo,A\n,B\n,B\n");
  const TwoWayTablesResult r = Compute(*empty, Settings("Yes"));
  ASSERT_TRUE(r.TwoByTwo);
  EXPECT_EQ(Text(r.ProportionLines), "No observations in B|");
  EXPECT_EQ(Text(r.RatioLines), "No observations in B|");
}

TEST(TwoWayTables, OddsRatioAndRelativeRisk) {
  // Treated 30 Yes, 20 No; Control 15 Yes, 45 No. Control and No are level 1.
  // OR = 30 * 45 / (20 * 15); SE of its log sqrt(1/30 + 1/20 + 1/15 + 1/45);
  // the interval exp(log(OR) +- qnorm(0.975) SE); P = 2 * pnorm(-|log(OR)| / SE).
  auto data = Counts({{"Yes", "Treated", 30}, {"No", "Treated", 20}, {"Yes", "Control", 15}, {"No", "Control", 45}});
  TwoWayTablesSettings s = Settings("Yes", "Treated");
  TwoWayTablesResult r = Compute(*data, s);
  EXPECT_EQ(Text(r.RatioLines),
            "Success = Yes (Treated / Control)|OR = 4.500|Ln(OR) = 1.504|SE of Ln(OR) = 0.4150|"
            "95% CI for Ln(OR) = (0.6907, 2.317)|95% CI for OR = (1.995, 10.15)||Wald = 3.62|P = 0.0003|");
  // Either change inverts the odds ratio; both restore it.
  s.Numerator = "Control";
  EXPECT_EQ(LineValue(Compute(*data, s).RatioLines, "OR = "), "0.2222");
  EXPECT_EQ(LineValue(Compute(*data, s).RatioLines, "95% CI for OR = "), "(0.09852, 0.5012)");
  s.Success = "No";
  EXPECT_EQ(LineValue(Compute(*data, s).RatioLines, "OR = "), "4.500");
  // Relative risk: (30/50) / (15/60), SE sqrt(20/(30*50) + 45/(15*60)).
  s = Settings("Yes", "Treated");
  s.Ratio = RatioMeasure::RelativeRisk;
  r = Compute(*data, s);
  EXPECT_EQ(Text(r.RatioLines),
            "Success = Yes (Treated / Control)|RR = 2.400|Ln(RR) = 0.8755|SE of Ln(RR) = 0.2517|"
            "95% CI for Ln(RR) = (0.3822, 1.369)|95% CI for RR = (1.466, 3.930)||");
  s.Success = "No";
  r = Compute(*data, s);
  EXPECT_EQ(LineValue(r.RatioLines, "RR = "), "0.5333");
  EXPECT_EQ(LineValue(r.RatioLines, "SE of Ln(RR) = "), "0.1886");
  EXPECT_EQ(LineValue(r.RatioLines, "95% CI for RR = "), "(0.3685, 0.7718)");
}

TEST(TwoWayTables, TheSuccessLevelIsFoundByItsTextAfterTheOrderChanges) {
  // s is the more frequent response overall, f inside the slice on k.
  auto data = OpenData("r,g,k\ns,A,out\ns,B,out\ns,A,in\nf,A,in\nf,B,in\nf,B,in\ns,B,in\nf,A,in\n");
  const TwoWayTablesSettings settings = Settings("s");
  TwoWayTablesResult r = Compute(*data, settings);
  EXPECT_EQ(r.Counts.SuccessLevel, "s");
  AnalysisTest::TickSlice slice("k", {"in"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  ASSERT_EQ(data->Group[static_cast<std::size_t>(data->CategoricalID("r"))].Name[1], "f");
  r = Compute(*data, settings);
  EXPECT_EQ(r.Counts.SuccessLevel, "s");
  EXPECT_EQ(r.Counts.X1 + r.Counts.X2, 2);
  EXPECT_EQ(r.ProportionLines[0].Label.rfind("Proportion s (", 0), 0u);
  data->RemoveSlice(slice.ChildID);
}

TEST(TwoWayTables, ZeroCountsClaimNoSignificance) {
  // Three observations: an infinite odds ratio, but no interval and no P.
  auto data = OpenData("r,g\nYes,A\nYes,A\nNo,B\n");
  TwoWayTablesSettings s = Settings("Yes", "A");
  TwoWayTablesResult r = Compute(*data, s);
  EXPECT_EQ(Text(r.RatioLines), String("Success = Yes (A / B)|OR = Inf|") + kZeroCount + "|");
  s.Ratio = RatioMeasure::RelativeRisk;
  EXPECT_EQ(Compute(*data, s).RatioLines.back().Label, kZeroCount);
  // A zero success count: OR = 0, no logarithm.
  auto zero = Counts({{"No", "A", 5}, {"Yes", "B", 3}, {"No", "B", 4}});
  r = Compute(*zero, Settings("Yes", "A"));
  EXPECT_EQ(LineValue(r.RatioLines, "OR = "), "0");
  EXPECT_EQ(r.RatioLines.back().Label, kZeroCount);
}

// Each tab's caption names what it shows, and no other text names a tab.
TEST(TwoWayTables, TabCaptionsNameTheTabs) {
  EXPECT_EQ(TwoWayTabFromText("Chi-Square"), TwoWayTab::ChiSquare);
  EXPECT_EQ(TwoWayTabFromText("Proportion"), TwoWayTab::Proportion);
  EXPECT_EQ(TwoWayTabFromText("Ratio"), TwoWayTab::Ratio);
  for (const char* bad : {"", "Chi", "Odds Ratio"}) EXPECT_THROW(TwoWayTabFromText(bad), std::invalid_argument) << bad;
}

}  // namespace
