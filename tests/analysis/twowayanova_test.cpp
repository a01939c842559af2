// The two-way analysis of variance: the table of a balanced layout against
// anova(lm(y ~ A * B)) (in a balanced layout every type of sums of squares
// agrees), the F denominators of fixed and random factors, one value per
// cell, unbalanced layouts, data far from zero, and the cell-mean residuals.

#include "analysis/twowayanova.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "analysis/residualvalues.h"
#include "analysis_support.h"

namespace twowayanova_test {

using TwoWayAnova::Compute;

using AnalysisTest::OpenData;

TwoWayAnovaSettings Settings(bool rowsRandom = false, bool columnsRandom = false) {
  TwoWayAnovaSettings s;
  s.Variable = "y";
  s.Rows = "A";
  s.Columns = "B";
  s.RowsRandom = rowsRandom;
  s.ColumnsRandom = columnsRandom;
  return s;
}

// Three levels of A by two of B, three values per cell.
String ThreeByTwo(const String& offset = "") {
  const char* cells[][3] = {{"a1", "b1", "10.2 11.5 9.8"}, {"a1", "b2", "12.4 13.1 12.9"},
                            {"a2", "b1", "14.0 13.2 15.1"}, {"a2", "b2", "13.8 14.9 15.5"},
                            {"a3", "b1", "9.1 8.7 10.0"},   {"a3", "b2", "11.2 12.0 10.6"}};
  String text = "A,B,y\n";
  for (auto& c : cells) {
    String values = c[2];
    std::size_t start = 0;
    while (start < values.size()) {
      std::size_t end = values.find(' ', start);
      if (end == String::npos) end = values.size();
      String v = values.substr(start, end - start);
      // Two integer digits, so that the offset's digits come before them.
      if (!offset.empty() && v.find('.') == 1) v = "0" + v;
      text += String(c[0]) + "," + c[1] + "," + offset + v + "\n";
      start = end + 1;
    }
  }
  return text;
}

TEST(TwoWayAnova, BalancedTableAgainstR) {
  auto data = OpenData(ThreeByTwo());
  // anova(lm(y ~ A * B))
  const ResultTable fixed = {{"Source", "df", "SS", "MS", "F", "P"},
                             {"A", "2", "53.58", "26.79", "45.80", "<0.0001"},
                             {"B", "1", "12.17", "12.17", "20.80", "0.0007"},
                             {"Interaction", "2", "2.368", "1.184", "2.024", "0.1748"},
                             {"Error", "12", "7.020", "0.5850", "", ""},
                             {"Total", "17", "75.14", "", "", ""}};
  const TwoWayAnovaResult r = Compute(*data, Settings());
  EXPECT_EQ(r.Table, fixed);
  EXPECT_NEAR(r.RowLine.F, 45.79582146248813, 1e-11);
  EXPECT_NEAR(r.RowLine.P, 2.416234889e-6, 1e-14);
  EXPECT_NEAR(r.Interaction.P, 0.1748420415, 1e-9);
  EXPECT_NEAR(r.Fitted.ResidualStandardDeviation, std::sqrt(0.585), 1e-14);
  EXPECT_EQ(r.RowsCaption, "A:");

  // A random: B is tested over the interaction (F on 1 and 2 df); A's line stays.
  TwoWayAnovaResult random = Compute(*data, Settings(true, false));
  EXPECT_EQ(random.Table[2], (std::vector<String>{"B", "1", "12.17", "12.17", "10.28", "0.0851"}));
  EXPECT_EQ(random.Table[1], fixed[1]);
  // B random: A over the interaction, pf(22.629, 2, 2, lower = FALSE).
  random = Compute(*data, Settings(false, true));
  EXPECT_EQ(random.Table[1], (std::vector<String>{"A", "2", "53.58", "26.79", "22.63", "0.0423"}));
  EXPECT_EQ(random.Table[2], fixed[2]);
  EXPECT_EQ(random.Table[3], fixed[3]);
}

TEST(TwoWayAnova, WorkedExampleAndFactorTypes) {
  auto data = OpenData("A,B,y\na,x,1\na,x,3\na,y,5\na,y,7\nb,x,2\nb,x,4\nb,y,10\nb,y,12\n");
  TwoWayAnovaResult r = Compute(*data, Settings());
  ASSERT_EQ(r.Table.size(), 6u);
  EXPECT_EQ(r.Table[1], (std::vector<String>{"A", "1", "18.00", "18.00", "9.000", "0.0399"}));
  EXPECT_EQ(r.Table[2], (std::vector<String>{"B", "1", "72.00", "72.00", "36.00", "0.0039"}));
  EXPECT_EQ(r.Table[3], (std::vector<String>{"Interaction", "1", "8.000", "8.000", "4.000", "0.1161"}));
  EXPECT_EQ(r.Table[4], (std::vector<String>{"Error", "4", "8.000", "2.000", "", ""}));
  EXPECT_EQ(r.Table[5], (std::vector<String>{"Total", "7", "106.0", "", "", ""}));
  EXPECT_DOUBLE_EQ(r.Fitted.ResidualStandardDeviation, std::sqrt(2.0));
  r = Compute(*data, Settings(true, false));
  EXPECT_EQ(r.Table[2][4], "9.000");
  EXPECT_EQ(r.Table[2][5], "0.2048");
  r = Compute(*data, Settings(false, true));
  EXPECT_EQ(r.Table[1][4], "2.250");
  EXPECT_EQ(r.Table[1][5], "0.3743");
}

TEST(TwoWayAnova, FarFromZeroKeepsItsDigits) {
  // The same layout shifted by 10^11, where a double keeps five decimals:
  // raw sums of squares would lose every digit of these.
  auto data = OpenData(ThreeByTwo("1000000000"));
  const TwoWayAnovaResult r = Compute(*data, Settings());
  ASSERT_TRUE(r.Analysed);
  EXPECT_NEAR(r.RowLine.SS, 53.58111111111111, 1e-3);
  EXPECT_NEAR(r.Interaction.SS, 2.367777777777778, 1e-3);
  EXPECT_NEAR(r.Error.SS, 7.02, 1e-3);
  EXPECT_NEAR(r.RowLine.F, 45.79582146248813, 1e-2);
}

TEST(TwoWayAnova, OneValuePerCell) {
  auto data = OpenData("A,B,y\na,x,1\na,y,4\nb,x,2\nb,y,7\nc,x,3\nc,y,5\n");
  const TwoWayAnovaResult r = Compute(*data, Settings());
  ASSERT_EQ(r.Table.size(), 5u);
  EXPECT_EQ(r.Table[3][0], "Interaction");
  EXPECT_EQ(r.Table[3][4], "");
  EXPECT_EQ(r.Table[4][0], "Total");
  EXPECT_FALSE(r.Table[1][4].empty());  // over the interaction
  // Every value is its own cell's mean: no residual spread to scale by.
  EXPECT_TRUE(std::isnan(r.Fitted.ResidualStandardDeviation));
}

TEST(TwoWayAnova, UnbalancedAndEmptyLayouts) {
  // One cell with a third value.
  auto data = OpenData("A,B,y\na,x,1\na,x,3\na,x,2\na,y,5\na,y,7\nb,x,2\nb,x,4\nb,y,10\nb,y,12\n");
  TwoWayAnovaResult r = Compute(*data, Settings());
  EXPECT_EQ(r.Table, (ResultTable{{"Unbalanced"}}));
  // The residuals still come from the cell means.
  EXPECT_EQ(r.Fitted.Fits.size(), 10u);
  // The same variable as both factors.
  TwoWayAnovaSettings same = Settings();
  same.Columns = "A";
  EXPECT_EQ(Compute(*data, same).Table, (ResultTable{{"Unbalanced"}}));
  // A factor with a single level, and an unknown response.
  auto one = OpenData("A,B,y\na,x,1\na,y,2\na,x,3\na,y,4\n");
  EXPECT_TRUE(Compute(*one, Settings()).Table.empty());
  TwoWayAnovaSettings gone = Settings();
  gone.Variable = "none";
  r = Compute(*data, gone);
  EXPECT_FALSE(r.Found);
  EXPECT_TRUE(r.Table.empty());
}

TEST(TwoWayAnova, ResidualsAreCellMeanFits) {
  auto data = OpenData("A,B,y\na,x,1\na,x,3\na,y,5\na,y,7\nb,x,2\nb,x,4\nb,y,8\nb,y,10\nb,,6\n");
  const TwoWayAnovaResult r = Compute(*data, Settings());
  const ResidualSeries s = SeriesFromFits(data->Observations, r.Fitted);
  const std::vector<String> fits = {"", "2", "2", "6", "6", "3", "3", "9", "9", ""};
  EXPECT_EQ(StoredTexts(s, ResidualType::Fits), fits);
  const std::vector<String> raw = {"", "-1", "+1", "-1", "+1", "-1", "+1", "-1", "+1", ""};
  EXPECT_EQ(StoredTexts(s, ResidualType::Unstandardized), raw);
  // Error mean square 8 / 4 = 2.
  EXPECT_NEAR(StoredValues(s, ResidualType::Standardized)[2], 1 / std::sqrt(2.0), 1e-15);
}

// The type menus name a fixed or a random factor; no other text names one
// (it was once read as random).
TEST(TwoWayAnova, TheTypeMenusNameFixedOrRandom) {
  EXPECT_FALSE(FactorIsRandom("Fixed"));
  EXPECT_FALSE(FactorIsRandom("fixed"));
  EXPECT_TRUE(FactorIsRandom("Random"));
  for (const char* bad : {"", "Mixed", "Fixed effect"}) EXPECT_THROW(FactorIsRandom(bad), std::invalid_argument) << bad;
}

}  // namespace
