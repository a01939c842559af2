// The Summary Statistics window as a user drives it: opened from
// Summarize > "Statistics", variables chosen in its pop-up menus, every cell
// of its tables compared with values computed in R (reference_values.R).

#include "analysis/statswindow.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "analysis_support.h"
#include "app/parvex.h"
#include "numerics/sorting.h"
#include "platform/background.h"
#include "platform/textroom.h"
#include "platform/window.h"
#include "platform/reach.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textfit.h"

namespace stats_window_test {

using AnalysisTest::OpenData;
using TestDriver::OpenWindow;
using Table = std::vector<std::vector<String>>;

const char* const kContinuous =
    "x,big,neg,zero,one,same,tiny,g\n"
    "4.2,1520,-0.52,0,2.75,3.2,0.00412,a\n"
    "7.9,2210,0.13,3,*,3.2,0.00397,b\n"
    "5.6,1875,-0.08,1,*,3.2,0.00405,a\n"
    "6.3,990,0.44,2,*,3.2,0.00421,c\n"
    "8.8,3020,-0.31,5,*,*,0.00399,c\n"
    "5.1,2460,0.02,4,*,*,0.00408,a\n"
    "7.4,1730,0.27,2,*,*,0.00416,b\n"
    "6.7,2105,-0.15,3,*,*,0.00402,a\n"
    "9.5,1650,0.09,1,*,*,0.00410,c\n";

const std::vector<String> kLabels = {"",    "n",   "Mean", "St Dev",   "St Error", "Median", "Q1",
                                     "Q3",  "IQR", "Min",  "Max",      "Range",    "SSQ",    "Skewness",
                                     "Kurtosis", "2.5%", "97.5%", "GM"};

Table Cells(StatsWindow& w) { return TestDriver::ListCells(*w.StatsBox); }

// Rows 1 to 17 of one column.
std::vector<String> StatisticsColumn(const Table& t, std::size_t column) {
  std::vector<String> out;
  for (std::size_t r = 1; r < t.size(); ++r) out.push_back(column < t[r].size() ? t[r][column] : "?");
  return out;
}

std::vector<String> LabelColumn(const Table& t) {
  std::vector<String> out;
  for (const auto& row : t) out.push_back(row.empty() ? "?" : row[0]);
  return out;
}

bool Pick(StatsWindow& w, const String& menu, const String& row) { return TestDriver::PickPopUpRow(w, menu, row); }

class StatsWindowTest : public GuiTest {};

// ---- One continuous variable ---------------------------------------------------------

struct ColumnCase {
  const char* variable;
  std::vector<String> cells;  // rows 1 to 17
};

class ContinuousColumn : public StatsWindowTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ContinuousColumn, ShowsTheSeventeenStatisticsAtTheirDigits) {
  auto data = OpenData(kContinuous);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  const ColumnCase& c = GetParam();
  if (String(c.variable) != "x") {
    ASSERT_TRUE(Pick(w, "VariableMenu", c.variable));
  }
  const Table t = Cells(w);
  ASSERT_EQ(t.size(), 18u);
  EXPECT_EQ(LabelColumn(t), kLabels);
  EXPECT_EQ(t[0][1], "");
  EXPECT_EQ(StatisticsColumn(t, 1), c.cells);
  EXPECT_EQ(w.StatsBox->ColumnCount(), 2);
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "50%,50%");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContinuousColumn,
    ::testing::Values(
        ColumnCase{"x", {"9", "6.83", "1.739", "0.580", "6.70", "5.35", "8.35", "3.00", "4.20", "9.50", "5.30",
                         "24.200", "0.06216", "-1.057", "4.20", "9.50", "6.630"}},
        // No decimals: the spread too is written without decimals.
        ColumnCase{"big", {"9", "1951", "586", "195", "1875", "1585", "2335", "750", "990", "3020", "2030",
                           "2747139", "0.2422", "-0.2858", "990", "3020", "1869"}},
        // A negative value: no geometric mean.
        ColumnCase{"neg", {"9", "-0.012", "0.2928", "0.0976", "0.020", "-0.230", "0.200", "0.430", "-0.520",
                           "0.440", "0.960", "0.6860", "-0.2182", "-0.6395", "-0.520", "0.440", ""}},
        // A zero and no negative value: the geometric mean is 0.
        ColumnCase{"zero", {"9", "2.33", "1.581", "0.527", "2.00", "1.00", "3.50", "2.50", "0.00", "5.00", "5.00",
                            "20.000", "0.2236", "-0.8700", "0.00", "5.00", "0"}},
        // A tiny standard error: five decimals at most, where they show a
        // figure (the SSQ, 4.995e-8, keeps one of its own, with an
        // exponent). Q1 is 0.004005 and the IQR 0.000135, halves at the
        // fifth decimal, which go up.
        ColumnCase{"tiny", {"9", "0.00408", "0.000079", "0.000026", "0.00408", "0.00401", "0.00414", "0.00014",
                            "0.00397", "0.00421", "0.00024", "5e-08", "0.2179", "-0.9775", "0.00397", "0.00421",
                            "0.004077"}},
        // One value, and equal values: four significant figures, no spread.
        ColumnCase{"one", {"1", "2.750", "", "", "2.750", "2.750", "2.750", "0", "2.750", "2.750", "0", "", "", "",
                           "2.750", "2.750", "2.750"}},
        ColumnCase{"same", {"4", "3.200", "0", "0", "3.200", "3.200", "3.200", "0", "3.200", "3.200", "0", "0", "*",
                            "*", "3.200", "3.200", "3.200"}}),
    [](const auto& info) { return String(info.param.variable); });

// The quiz data sets that lie far from the origin or far below 1: each cell
// keeps the figures a double holds (R: mean, quantile(type = 6), sd,
// exp(mean(log(x)))).
struct QuizCase {
  const char* name;
  std::vector<String> values;
  std::size_t row;  // 1 n, 2 Mean, 5 Median, 6 Q1, 7 Q3, 12 SSQ, 17 GM
  const char* cell;
};

class QuizColumn : public StatsWindowTest, public ::testing::WithParamInterface<QuizCase> {};

TEST_P(QuizColumn, KeepsTheFiguresOfValuesFarFromTheOrigin) {
  const QuizCase& c = GetParam();
  String text = String("v\n");
  for (const String& v : c.values) text += v + "\n";
  auto data = OpenData(text);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  const Table t = Cells(w);
  ASSERT_GT(t.size(), c.row);
  EXPECT_EQ(t[c.row][1], c.cell);
}

const std::vector<String> kBig = {"99999991", "99999992", "99999993", "99999994", "99999995",
                                  "99999996", "99999997", "99999998", "99999999"};
const std::vector<String> kTiny = {"1e-12", "2e-12", "3e-12", "4e-12", "5e-12", "6e-12", "7e-12", "8e-12", "9e-12"};
const std::vector<String> kHuge = {"1e12", "2e12", "3e12", "4e12", "5e12", "6e12", "7e12", "8e12", "9e12"};

INSTANTIATE_TEST_SUITE_P(
    Cases, QuizColumn,
    ::testing::Values(QuizCase{"BigGeometricMean", kBig, 17, "99999995.00"},
                      QuizCase{"TinyMean", kTiny, 2, "5.00e-12"},
                      QuizCase{"TinyMedian", kTiny, 5, "5.00e-12"},
                      QuizCase{"TinyQ1", kTiny, 6, "2.50e-12"},
                      QuizCase{"TinyQ3", kTiny, 7, "7.50e-12"},
                      QuizCase{"HugeSsq", kHuge, 12, "6e+25"},
                      // A 400-digit number reads as infinite; the median is still 4
                      // (no finite spread: four significant figures).
                      QuizCase{"MedianBesideAnInfiniteValue", {"2", "4", String(400, '9')}, 5, "4.000"}),
    [](const auto& info) { return String(info.param.name); });

// Columns at the ends of the double range: every number far from 1 takes an
// exponent and no cell runs past about 20 characters. The standard deviation
// of 1e308, -1e308, 1..6 is 1e308 sqrt(2/7) (its error that over sqrt(8)),
// the mean of 1e-320 .. 8e-320 is 4.5e-320 and their standard deviation
// 2.4496e-320 (a double holds no more of it).
// 1 .. 10^6: the sum of squares is n (n^2 - 1) / 12 = 83333333333250000
// exactly, sd 288675.27 (R: sd(1:1e6)), shown as 288675. Made as (n - 1) s^2 in doubles it is
// 8.333333333325002e+16: the SSQ shows the figures the St Dev shows, not
// that noise.
TEST(SummaryStatisticsColumn, SumOfSquaresPastTenToTheFifteenShowsNoBinaryNoise) {
  std::vector<double> values(1000001);
  for (std::size_t i = 1; i < values.size(); ++i) values[i] = static_cast<double>(i);
  const auto cells = SummaryStatistics::NumericalStats(values);
  EXPECT_EQ(cells[3], "288675");
  EXPECT_EQ(cells[12], "8.33333e+16");
}

TEST_F(StatsWindowTest, ValuesAtTheEndsOfTheRangeTakeAnExponent) {
  auto data = OpenData(
      "big,tiny\n1e308,1e-320\n-1e308,2e-320\n1,3e-320\n2,4e-320\n3,5e-320\n4,6e-320\n5,7e-320\n6,8e-320\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  const struct {
    const char* variable;
    std::vector<std::pair<std::size_t, const char*>> cells;  // row, text
  } cases[] = {{"big", {{3, "5.345e+307"}, {4, "1.890e+307"}, {9, "-1e+308"}, {10, "1e+308"}}},
               {"tiny", {{2, "4.50e-320"}, {3, "2.450e-320"}, {9, "1.00e-320"}, {10, "8.00e-320"}}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Pick(w, "VariableMenu", c.variable));
    const Table t = Cells(w);
    ASSERT_EQ(t.size(), 18u);
    for (const auto& [row, text] : c.cells) EXPECT_EQ(t[row][1], text) << c.variable << " row " << row;
    for (const auto& row : t)
      for (const String& cell : row) EXPECT_LE(cell.size(), 20u) << c.variable << ": " << cell;
  }
}

TEST_F(StatsWindowTest, OneToFourShowsTheTextbookColumn) {
  auto data = OpenData("v\n1\n2\n3\n4\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_EQ(StatisticsColumn(Cells(w), 1),
            (std::vector<String>{"4", "2.50", "1.291", "0.645", "2.50", "1.25", "3.75", "2.50", "1.00", "4.00",
                                 "3.00", "5.000", "0", "-1.360", "1.00", "4.00", "2.213"}));
}

TEST_F(StatsWindowTest, TwoAndThreeValuesLeaveTheHigherMomentsEmpty) {
  auto data = OpenData("v,w\n1.5,2\n2.5,4\n*,9\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  Table t = Cells(w);
  EXPECT_EQ(t[1][1], "2");
  EXPECT_EQ(t[13][1], "");
  EXPECT_EQ(t[14][1], "");
  ASSERT_TRUE(Pick(w, "VariableMenu", "w"));
  t = Cells(w);
  EXPECT_EQ(t[1][1], "3");
  EXPECT_NE(t[13][1], "");
  EXPECT_EQ(t[14][1], "");
}

// ---- By a grouping variable -------------------------------------------------------------

TEST_F(StatsWindowTest, GroupedColumnsRunByDecreasingLevelMean) {
  auto data = OpenData(kContinuous);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "g"));
  const Table t = Cells(w);
  ASSERT_EQ(t.size(), 18u);
  ASSERT_EQ(t[0].size(), 4u);
  // Means: c 8.2, b 7.65, a 5.4, whatever the level numbers are.
  EXPECT_EQ(t[0], (std::vector<String>{"", "c", "b", "a"}));
  for (Integer c = 1; c <= 3; ++c) EXPECT_TRUE(w.StatsBox->CellBold(0, c));
  EXPECT_EQ(StatisticsColumn(t, 1), (std::vector<String>{"3", "8.20", "1.682", "0.971", "8.80", "6.30", "9.50", "3.20",
                                                          "6.30", "9.50", "3.20", "5.660", "-0.5719", "", "6.30",
                                                          "9.50", "8.076"}));
  EXPECT_EQ(StatisticsColumn(t, 2), (std::vector<String>{"2", "7.650", "0.3536", "0.2500", "7.650", "7.400", "7.900",
                                                          "0.500", "7.400", "7.900", "0.500", "0.1250", "", "",
                                                          "7.400", "7.900", "7.646"}));
  EXPECT_EQ(StatisticsColumn(t, 3), (std::vector<String>{"4", "5.40", "1.042", "0.521", "5.35", "4.43", "6.43", "2.00",
                                                          "4.20", "6.70", "2.50", "3.260", "0.1529", "-1.141", "4.20",
                                                          "6.70", "5.324"}));
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "25%,25%,25%,25%");
  EXPECT_FALSE(w.MethodMenu->Visible());
}

// Values near 10^12 and 10^15 in two groups: every statistic's cell, the
// long sums of squares and means among them, shows whole in its column.
TEST_F(StatsWindowTest, GroupedCellsOfLargeValuesShowWholeInTheirColumns) {
  auto data = OpenData(
      "y,g\n1000000000000.5,a\n1000000000001.25,a\n1000000000002.75,a\n1000000000003.1,a\n1000000000004.9,a\n"
      "1000000000000001,b\n1000000000000002,b\n1000000000000003,b\n1000000000000005,b\n1000000000000008,b\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "g"));
  const Table t = Cells(w);
  ASSERT_EQ(t.size(), 18u);
  ASSERT_EQ(t[0].size(), 3u);
  EXPECT_EQ(t[0], (std::vector<String>{"", "b", "a"}));
  const Platform::GridList& list = *w.StatsBox;
  for (Integer r = 0; r < list.RowCount(); ++r)
    for (Integer c = 0; c < list.ColumnCount(); ++c)
      EXPECT_LE(Platform::CellWidthNeeded(list, r, c), list.ColumnWidthPixels(c))
          << kLabels[static_cast<std::size_t>(r)] << ", column " << c << ": " << list.CellText(r, c);
}

TEST_F(StatsWindowTest, ALevelWithoutValuesShowsOnlyItsCount) {
  auto data = OpenData(kContinuous);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "VariableMenu", "one"));
  ASSERT_TRUE(Pick(w, "GroupMenu", "g"));
  const Table t = Cells(w);
  ASSERT_EQ(t[0].size(), 4u);
  for (std::size_t c = 1; c <= 3; ++c) {
    const std::vector<String> column = StatisticsColumn(t, c);
    if (t[0][c] == "a") {
      EXPECT_EQ(column[0], "1");
      EXPECT_EQ(column[1], "2.750");
      continue;
    }
    std::vector<String> expected(17, "");
    expected[0] = "0";
    EXPECT_EQ(column, expected) << t[0][c];
  }
}

TEST_F(StatsWindowTest, NumericLevelsRunByTheirNumbers) {
  // Fifteen observations of three numbers: a possible grouping variable.
  String text = "y,k\n";
  for (int i = 1; i <= 5; ++i)
    text += std::to_string(i) + ",10\n" + std::to_string(10 + i) + ",2\n" + std::to_string(20 + i) + ",7\n";
  auto data = OpenData(text);
  // Edit > Types: the numeric column becomes a grouping variable.
  const Integer kc = data->CategoricalID("k");
  ASSERT_GT(kc, 0);
  data->TreatAsCategorical[static_cast<std::size_t>(kc)] = true;
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("k"))] = false;
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "k"));
  const Table t = Cells(w);
  // Means 10: 3, 2: 13, 7: 23; by number 10, 7, 2.
  EXPECT_EQ(t[0], (std::vector<String>{"", "10", "7", "2"}));
  EXPECT_EQ(t[1], (std::vector<String>{"n", "5", "5", "5"}));
  EXPECT_EQ(t[2], (std::vector<String>{"Mean", "3.00", "23.00", "13.00"}));
}

TEST_F(StatsWindowTest, AThousandLevelsMakeAThousandColumns) {
  String text = "y,id\n";
  for (int i = 1; i <= 2000; ++i) text += std::to_string(i % 7) + ".5,L" + std::to_string(i % 1000) + "\n";
  auto data = OpenData(text);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "id"));
  EXPECT_EQ(w.StatsBox->ColumnCount(), 1001);
  EXPECT_EQ(w.StatsBox->RowCount(), 18);
  const Table t = Cells(w);
  for (std::size_t c = 1; c <= 1000; ++c) ASSERT_EQ(t[1][c], "2") << c;
  const String widths = w.StatsBox->ColumnWidths();
  EXPECT_EQ(widths.substr(0, 8), "20%,20%,");
  EXPECT_EQ(std::count(widths.begin(), widths.end(), ','), 1000);
}

TEST_F(StatsWindowTest, NoValueInTheSliceShowsOnlyTheCount) {
  auto data = OpenData(kContinuous);
  AnalysisTest::TickSlice slice("g", {"a"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_EQ(Cells(w)[1][1], "4");
  // The slice changes: the data window's notice recomputes the table.
  slice.SetTicked({});
  data->UpdateSliced();
  std::vector<String> expected(17, "");
  expected[0] = "0";
  EXPECT_EQ(StatisticsColumn(Cells(w), 1), expected);
  // A grouping variable with no level in the slice: one column across the
  // list, saying so.
  ASSERT_TRUE(Pick(w, "GroupMenu", "g"));
  EXPECT_EQ(w.StatsBox->ColumnCount(), 1);
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "100%");
  EXPECT_EQ(Cells(w), (Table{{""}, {"x has no observations in the current slice."}}));
  data->RemoveSlice(slice.ChildID);
}

// ---- Two continuous variables ---------------------------------------------------------

const char* const kPairs =
    "u,v,t,k\n"
    "3.1,2.8,1,5\n4.7,5.1,2,5\n2.2,2.0,2,5\n5.9,6.4,3,5\n4.1,3.9,3,5\n6.3,5.8,3,5\n"
    "3.8,4.0,4,5\n5.0,5.5,5,5\n2.9,3.3,5,5\n4.4,4.1,6,5\n*,6.0,7,5\n7.0,*,8,5\n";

struct PairCase {
  const char* variable;
  const char* by;
  const char* method;
  Table rows;
  const char* data = nullptr;  // the data when neither of the two above
};

class PairTable : public StatsWindowTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairTable, SummarisesTheCompletePairs) {
  const PairCase& c = GetParam();
  auto data = OpenData(c.data ? c.data : c.variable == String("a") ? "a,b\n10,12\n20,19\n30,33\n" : kPairs);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "VariableMenu", c.variable));
  ASSERT_TRUE(Pick(w, "GroupMenu", c.by));
  EXPECT_TRUE(w.MethodMenu->Visible());
  EXPECT_EQ(w.MethodMenu->Text(), "Pearson");
  ASSERT_TRUE(Pick(w, "MethodMenu", c.method));
  EXPECT_EQ(Cells(w), c.rows);
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "10%,90%");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairTable,
    ::testing::Values(
        PairCase{"a", "b", "Covariance", {{"", ""}, {"n", "3"}, {"s", "105.0"}}},
        PairCase{"a", "b", "Pearson", {{"", ""}, {"n", "3"}, {"r", "+0.9820"}, {"SE", "0.1890"}, {"T", "5.20"}, {"P", "0.1210"}}},
        PairCase{"a", "b", "Repeatability", {{"", ""}, {"n", "3"}, {"CR", "4.234"}}},
        PairCase{"u", "v", "Covariance", {{"", ""}, {"n", "10"}, {"s", "1.750"}}},
        PairCase{"u", "v", "Pearson", {{"", ""}, {"n", "10"}, {"r", "+0.9614"}, {"SE", "0.0973"}, {"T", "9.88"}, {"P", "<0.0001"}}},
        PairCase{"u", "v", "Spearman", {{"", ""}, {"n", "10"}, {"rho", "+0.9636"}, {"SD", "0.3333"}, {"Z", "2.89"}, {"P", "0.0038 (normal approximation)"}}},
        PairCase{"u", "v", "Repeatability", {{"", ""}, {"n", "10"}, {"CR", "0.7255"}}},
        PairCase{"u", "t", "Pearson", {{"", ""}, {"n", "11"}, {"r", "+0.4697"}, {"SE", "0.2943"}, {"T", "1.60"}, {"P", "0.1450"}}},
        // Ties in t: the Pearson correlation of the average ranks.
        PairCase{"u", "t", "Spearman", {{"", ""}, {"n", "11"}, {"rho", "+0.3779"}, {"SD", "0.3162"}, {"Z", "1.20"}, {"P", "0.2321 (normal approximation)"}}},
        PairCase{"t", "v", "Spearman", {{"", ""}, {"n", "11"}, {"rho", "+0.4102"}, {"SD", "0.3162"}, {"Z", "1.30"}, {"P", "0.1946 (normal approximation)"}}},
        // A constant variable: no coefficient and no test.
        PairCase{"u", "k", "Pearson", {{"", ""}, {"n", "11"}, {"r", "*"}, {"SE", ""}, {"T", ""}, {"P", ""}}},
        PairCase{"u", "k", "Spearman", {{"", ""}, {"n", "11"}, {"rho", "*"}, {"SD", ""}, {"Z", ""}, {"P", ""}}},
        // A negative coefficient: its P is two-sided, from |z| (cor.test's
        // normal approximation, z = r sqrt(n - 1) = -2, 2 * pnorm(-2)).
        PairCase{"p", "q", "Spearman", {{"", ""}, {"n", "5"}, {"rho", " -1.0000"}, {"SD", "0.5000"}, {"Z", "-2.00"}, {"P", "0.0455 (normal approximation)"}},
                 "p,q\n1,5\n2,4\n3,3\n4,2\n5,1\n"}),
    [](const auto& info) {
      return String(info.param.variable) + info.param.by + info.param.method;
    });

// The computation needs no window: the data set and the settings alone give
// the rows the window shows (the first case of the table above). It only
// reads the data set: on one it cannot write it still compiles.
TEST(StatsCompute, TheTableFromTheDataSetAndTheSettingsAlone) {
  const auto data = OpenData("a,b\n10,12\n20,19\n30,33\n");
  const DataWindow& readOnly = *data;
  StatsSettings settings;
  settings.Variable = "a";
  settings.By = "b";
  settings.Method = StatsMethod::Pearson;
  const StatsResult result = SummaryStatistics::Compute(readOnly, settings);
  Table cells;
  for (const StatsResult::Row& row : result.Rows) cells.push_back(row.Cells);
  EXPECT_EQ(cells, (Table{{""}, {"n", "3"}, {"r", "+0.9820"}, {"SE", "0.1890"}, {"T", "5.20"}, {"P", "0.1210"}}));
  EXPECT_EQ(result.Columns, 2);
  EXPECT_EQ(result.Widths, "10%,90%");
}

TEST_F(StatsWindowTest, APerfectNegativeCorrelationHasNoTest) {
  auto data = OpenData("a,b\n1,3\n2,2\n3,1\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "b"));
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"n", "3"}, {"r", " -1.0000"}, {"SE", ""}, {"T", ""}, {"P", ""}}));
}

TEST_F(StatsWindowTest, FewerThanTwoPairsShowOnlyTheCount) {
  auto data = OpenData("a,b\n1,*\n2,5\n*,3\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "b"));
  for (const char* method : {"Covariance", "Pearson", "Spearman", "Repeatability"}) {
    ASSERT_TRUE(Pick(w, "MethodMenu", method));
    EXPECT_EQ(Cells(w), (Table{{"", ""}, {"n", "1"}})) << method;
  }
}

TEST_F(StatsWindowTest, TwoPairsGiveASpearmanTestButNoPearsonTest) {
  auto data = OpenData("a,b\n1,3\n2,7\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "b"));
  ASSERT_TRUE(Pick(w, "MethodMenu", "Spearman"));
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"n", "2"}, {"rho", "+1.0000"}, {"SD", "1.0000"}, {"Z", "1.00"}, {"P", "0.3173 (normal approximation)"}}));
  ASSERT_TRUE(Pick(w, "MethodMenu", "Pearson"));
  const Table t = Cells(w);
  EXPECT_EQ(t[3][1], "");
  EXPECT_EQ(t[4][1], "");
  EXPECT_EQ(t[5][1], "");
}

// ---- A categorical variable ------------------------------------------------------------

const char* const kCategorical =
    "A,B,y\n"
    "Yes,p,3.5\nYes,q,1.2\nNo,p,4.8\nYes,p,2.2\nNo,r,*\nYes,*,5.1\nMaybe,*,0.7\nNo,q,2.9\n"
    "Yes,q,3.3\n*,p,9.9\nYes,p,1.8\nNo,q,4.1\nMaybe,*,2.6\nYes,r,3.9\nNo,p,*\n";

TEST_F(StatsWindowTest, LevelsByDecreasingCountAsCountsProportionsAndOdds) {
  auto data = OpenData(kCategorical);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_TRUE(w.ShowMenu->Visible());
  EXPECT_FALSE(w.ProportionsMenu->Visible());
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"Yes", "7"}, {"No", "5"}, {"Maybe", "2"}}));
  for (Integer r = 1; r <= 3; ++r) EXPECT_TRUE(w.StatsBox->CellBold(r, 0));
  // The frequency table keeps the widths the table before it left: as the
  // window's first table, the list's own.
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "");
  ASSERT_TRUE(Pick(w, "ShowMenu", "Proportion"));
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"Yes", "0.5000"}, {"No", "0.3571"}, {"Maybe", "0.1429"}}));
  EXPECT_TRUE(w.ProportionsMenu->Visible());
  EXPECT_EQ(w.ProportionsMenu->RowCount(), 1);
  ASSERT_TRUE(Pick(w, "ShowMenu", "Odds"));
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"Yes", "1.000"}, {"No", "0.5556"}, {"Maybe", "0.1667"}}));
}

TEST_F(StatsWindowTest, NoLevelInTheSliceSaysSo) {
  auto data = OpenData(kCategorical);
  AnalysisTest::TickSlice slice("A", {});
  data->AddSlice(&slice);
  data->UpdateSliced();
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  const Table none = {{""}, {"A has no observations in the current slice."}};
  EXPECT_EQ(Cells(w), none);
  for (const char* by : {"B", "y"}) {
    ASSERT_TRUE(Pick(w, "GroupMenu", by));
    EXPECT_EQ(Cells(w), none) << by;
  }
  data->RemoveSlice(slice.ChildID);
}

// A variable with no value, or two with none in the same row: the table
// says which, across the whole list, in place of an empty table.
TEST_F(StatsWindowTest, AVariableWithoutObservationsSaysSo) {
  struct Case {
    const char* what;
    const char* variable;
    const char* by;
    String message;
  };
  const Case cases[] = {
      {"a column of empty cells", "e", "None", "e has no observations in the current slice."},
      {"crossed with it", "A", "e", "e has no observations in the current slice."},
      {"levels only where the numbers are missing", "A", "x", "No observation in the current slice has both A and x."},
      {"numbers only where the levels are missing", "x", "A", "No observation in the current slice has both x and A."},
  };
  auto data = OpenData("e,A,x\n,a,\n,b,\n,,2.5\n,,3.5\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Pick(w, "VariableMenu", c.variable));
    ASSERT_TRUE(Pick(w, "GroupMenu", c.by));
    EXPECT_EQ(Cells(w), (Table{{""}, {c.message}}));
    EXPECT_TRUE(w.StatsBox->RowSpansColumns(1));
    EXPECT_TRUE(TextFit::CutTexts(*w.StatsBox).empty());
  }
}

TEST_F(StatsWindowTest, LevelsOfEqualCountComeInReverseLevelOrder) {
  auto data = OpenData("A,B\nq,u\np,v\nr,u\np,u\nq,v\nr,v\n");
  const Integer a = data->CategoricalID("A");
  const std::vector<String>& level = data->Group[static_cast<std::size_t>(a)].Name;
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {level[3], "2"}, {level[2], "2"}, {level[1], "2"}}));
  ASSERT_TRUE(Pick(w, "GroupMenu", "B"));
  const Table t = Cells(w);
  EXPECT_EQ(LabelColumn(t), (std::vector<String>{"", level[3], level[2], level[1]}));
  const Integer b = data->CategoricalID("B");
  EXPECT_EQ(t[0], (std::vector<String>{"", data->Group[static_cast<std::size_t>(b)].Name[2],
                                       data->Group[static_cast<std::size_t>(b)].Name[1]}));
}

TEST_F(StatsWindowTest, OneLevelHasProportionOneAndNoOdds) {
  auto data = OpenData("A\nz\nz\n*\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"z", "2"}}));
  ASSERT_TRUE(Pick(w, "ShowMenu", "Proportion"));
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"z", "1.0000"}}));
  ASSERT_TRUE(Pick(w, "ShowMenu", "Odds"));
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"z", ""}}));
}

struct CrossCase {
  const char* show;
  const char* within;
  Table rows;
};

class CrossTable : public StatsWindowTest, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(CrossTable, ByACategoricalVariable) {
  const CrossCase& c = GetParam();
  auto data = OpenData(kCategorical);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "B"));
  EXPECT_EQ(w.ProportionsMenu->RowCount(), 3);
  ASSERT_TRUE(Pick(w, "ShowMenu", c.show));
  if (String(c.show) == "Count") {
    // Counts are of the whole table: "Calculate Within:" is not offered.
    EXPECT_FALSE(w.ProportionsMenu->Visible());
    EXPECT_EQ(w.ProportionsMenu->Text(), c.within);
  } else {
    ASSERT_TRUE(Pick(w, "ProportionsMenu", c.within));
  }
  // Maybe never pairs with a B and gets no row.
  EXPECT_EQ(Cells(w), c.rows);
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "120,80,80,80");
  for (Integer k = 1; k <= 3; ++k) EXPECT_TRUE(w.StatsBox->CellBold(0, k));
  EXPECT_FALSE(w.StatsBox->CellBold(0, 0));
  EXPECT_TRUE(w.StatsBox->CellBold(1, 0));
  EXPECT_FALSE(w.StatsBox->CellBold(1, 1));
}

const Table kHeading = {{"", "p", "q", "r"}};
Table WithHeading(Table rows) {
  rows.insert(rows.begin(), kHeading[0]);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTable,
    ::testing::Values(
        CrossCase{"Count", "Total", WithHeading({{"Yes", "3", "2", "1"}, {"No", "2", "2", "1"}})},
        CrossCase{"Proportion", "Total", WithHeading({{"Yes", "0.2727", "0.1818", "0.0909"}, {"No", "0.1818", "0.1818", "0.0909"}})},
        CrossCase{"Proportion", "A", WithHeading({{"Yes", "0.5000", "0.3333", "0.1667"}, {"No", "0.4000", "0.4000", "0.2000"}})},
        CrossCase{"Proportion", "B", WithHeading({{"Yes", "0.6000", "0.5000", "0.5000"}, {"No", "0.4000", "0.5000", "0.5000"}})},
        CrossCase{"Odds", "Total", WithHeading({{"Yes", "0.3750", "0.2222", "0.1000"}, {"No", "0.2222", "0.2222", "0.1000"}})},
        CrossCase{"Odds", "A", WithHeading({{"Yes", "1.000", "0.5000", "0.2000"}, {"No", "0.6667", "0.6667", "0.2500"}})},
        CrossCase{"Odds", "B", WithHeading({{"Yes", "1.500", "1.000", "1.000"}, {"No", "0.6667", "1.000", "1.000"}})}),
    [](const auto& info) { return String(info.param.show) + info.param.within; });

// "Calculate Within:" lists the total and the two variables' names; a
// variable named Total is still that variable when its row is picked, not
// the total whose row reads the same.
TEST_F(StatsWindowTest, AVariableNamedTotalIsCalculatedWithinItself) {
  auto data = OpenData("Total,B\nYes,p\nYes,q\nNo,p\nYes,p\nNo,q\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "VariableMenu", "Total"));
  ASSERT_TRUE(Pick(w, "GroupMenu", "B"));
  ASSERT_TRUE(Pick(w, "ShowMenu", "Proportion"));
  ASSERT_EQ(w.ProportionsMenu->RowCount(), 3);
  ASSERT_EQ(w.ProportionsMenu->RowText(1), "Total");
  w.ProportionsMenu->SetSelectedIndex(1);  // the user picks the second row, the variable Total
  EXPECT_EQ(Cells(w), (Table{{"", "p", "q"}, {"Yes", "0.6667", "0.3333"}, {"No", "0.5000", "0.5000"}}));
  w.ProportionsMenu->SetSelectedIndex(0);  // the total
  EXPECT_EQ(Cells(w), (Table{{"", "p", "q"}, {"Yes", "0.4000", "0.2000"}, {"No", "0.2000", "0.2000"}}));
}

// Each menu's texts name its options, and no other text names one.
TEST(StatsOptions, EachMenuTextNamesItsOption) {
  const std::pair<const char*, StatsMethod> methods[] = {{"Covariance", StatsMethod::Covariance},
                                                         {"Pearson", StatsMethod::Pearson},
                                                         {"Spearman", StatsMethod::Spearman},
                                                         {"Repeatability", StatsMethod::Repeatability}};
  for (const auto& [text, method] : methods) EXPECT_EQ(StatsMethodFromText(text), method) << text;
  const std::pair<const char*, StatsShow> shows[] = {
      {"Count", StatsShow::Count}, {"Proportion", StatsShow::Proportion}, {"Odds", StatsShow::Odds}};
  for (const auto& [text, show] : shows) EXPECT_EQ(StatsShowFromText(text), show) << text;
  EXPECT_EQ(StatsWithinFromRow(0), StatsWithin::Total);
  EXPECT_EQ(StatsWithinFromRow(1), StatsWithin::Variable);
  EXPECT_EQ(StatsWithinFromRow(2), StatsWithin::By);
  for (const char* bad : {"", "Kendall", "Pearson r"}) EXPECT_THROW(StatsMethodFromText(bad), std::invalid_argument);
  for (const char* bad : {"", "Counts", "Percent"}) EXPECT_THROW(StatsShowFromText(bad), std::invalid_argument);
  for (Integer bad : {-1, 3}) EXPECT_THROW(StatsWithinFromRow(bad), std::invalid_argument);
}

// A variable of 3,000 levels by one of three: the table's rows are made as
// the list reads them, each level's label bold, the last one reached.
TEST_F(StatsWindowTest, ACrossTableOfManyLevelsMakesItsRowsAsTheyAreRead) {
  String text = "A,B\n";
  for (int i = 0; i < 3000; ++i)
    for (int k = 0; k <= i % 2; ++k) text += "a" + std::to_string(i) + "," + (i % 3 == 0 ? "p" : "q") + "\n";
  auto data = OpenData(text);
  StatsSettings settings;
  settings.Variable = "A";
  settings.By = "B";
  const StatsResult result = SummaryStatistics::Compute(*data, settings);
  ASSERT_EQ(result.Rows.size(), 1u) << "the heading alone is made at once";
  ASSERT_EQ(result.MadeRows, 3000u);
  EXPECT_EQ(result.Columns, 3);

  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "B"));
  Platform::GridList& box = *w.StatsBox;
  ASSERT_EQ(box.RowCount(), 3001);
  EXPECT_EQ(box.ColumnCount(), 3);
  // Levels by decreasing count: the 1,500 of two observations first.
  EXPECT_EQ(box.CellText(0, 1), "q");
  for (Integer row : {Integer{1}, Integer{1500}, Integer{1501}, Integer{3000}}) {
    SCOPED_TRACE(row);
    const std::vector<String> made = result.MakeRow(static_cast<std::size_t>(row - 1));
    ASSERT_EQ(made.size(), 3u);
    for (Integer c = 0; c < 3; ++c) EXPECT_EQ(box.CellText(row, c), made[static_cast<std::size_t>(c)]);
    EXPECT_TRUE(box.CellBold(row, 0));
    EXPECT_FALSE(box.CellBold(row, 1));
  }
  const std::vector<String> last = result.MakeRow(2999);
  const int level = std::stoi(last[0].substr(1));
  EXPECT_EQ(level % 2, 0) << "a level of one observation comes last";
  // Columns q then p, by decreasing count.
  EXPECT_EQ(last[level % 3 == 0 ? 2 : 1], "1");
  EXPECT_EQ(last[level % 3 == 0 ? 1 : 2], "0");
  EXPECT_FALSE(box.CellBold(0, 0));
  // Another table afterwards is the list's own rows again.
  ASSERT_TRUE(Pick(w, "GroupMenu", "None"));
  EXPECT_EQ(box.RowCount(), 3001);
  EXPECT_EQ(box.ColumnCount(), 2);
}

TEST_F(StatsWindowTest, ByTheQuartileGroupsOfAContinuousVariable) {
  auto data = OpenData(kCategorical);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "y"));
  // Cut points 2.00, 3.30, 4.45 from every y in the slice (9.9 has no A).
  EXPECT_EQ(Cells(w), (Table{{"", "Qtr1", "Qtr2", "Qtr3", "Qtr4"},
                             {"Yes", "2", "1", "3", "1"},
                             {"No", "0", "1", "1", "1"},
                             {"Maybe", "1", "1", "0", "0"}}));
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "120,80,80,80,80");
  ASSERT_TRUE(Pick(w, "ShowMenu", "Proportion"));
  ASSERT_TRUE(Pick(w, "ProportionsMenu", "A"));
  EXPECT_EQ(Cells(w), (Table{{"", "Qtr1", "Qtr2", "Qtr3", "Qtr4"},
                             {"Yes", "0.2857", "0.1429", "0.4286", "0.1429"},
                             {"No", "0.0000", "0.3333", "0.3333", "0.3333"},
                             {"Maybe", "0.5000", "0.5000", "0.0000", "0.0000"}}));
  ASSERT_TRUE(Pick(w, "ShowMenu", "Odds"));
  ASSERT_TRUE(Pick(w, "ProportionsMenu", "y"));
  EXPECT_EQ(Cells(w), (Table{{"", "Qtr1", "Qtr2", "Qtr3", "Qtr4"},
                             {"Yes", "2.000", "0.5000", "3.000", "1.000"},
                             {"No", "0", "0.5000", "0.3333", "1.000"},
                             {"Maybe", "0.5000", "0.5000", "0", "0"}}));
}

TEST_F(StatsWindowTest, QuartileGroupsWithTiesAndEmptyGroups) {
  // By values 1, 1, 1, 2: Q1 = Q2 = 1 and Q3 = 1.75, so the 1s fall in Qtr3.
  auto data = OpenData("A,y\nm,1\nm,1\nn,1\nn,2\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "y"));
  EXPECT_EQ(Cells(w), (Table{{"", "Qtr3", "Qtr4"}, {"n", "1", "1"}, {"m", "2", "0"}}));
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "120,80,80");
}

TEST_F(StatsWindowTest, NoPairOfValuesSaysSo) {
  auto data = OpenData("A,B,y\nm,*,*\n*,p,2\n*,q,3\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  for (const char* by : {"B", "y"}) {
    ASSERT_TRUE(Pick(w, "GroupMenu", by));
    EXPECT_EQ(Cells(w), (Table{{""}, {"No observation in the current slice has both A and " + String(by) + "."}}))
        << by;
    EXPECT_EQ(w.StatsBox->ColumnWidths(), "100%") << by;
  }
}

TEST_F(StatsWindowTest, AVariableByItselfFillsTheDiagonal) {
  auto data = OpenData(kCategorical);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "A"));
  EXPECT_EQ(Cells(w), (Table{{"", "Yes", "No", "Maybe"}, {"Yes", "7", "0", "0"}, {"No", "0", "5", "0"}, {"Maybe", "0", "0", "2"}}));
  ASSERT_TRUE(Pick(w, "ShowMenu", "Odds"));
  w.ProportionsMenu->SetSelectedIndex(2);
  EXPECT_EQ(Cells(w)[1], (std::vector<String>{"Yes", "", "0", "0"}));
}

// ---- The controls below the table ------------------------------------------------------

TEST_F(StatsWindowTest, TheLowerMenusFollowTheKindOfTable) {
  auto data = OpenData("A,x,y\nm,1,2\nn,2,3\nm,3,5\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  auto shown = [&] {
    return std::vector<bool>{w.ShowText->Visible(), w.ShowMenu->Visible(), w.ProportionsText->Visible(),
                             w.ProportionsMenu->Visible(), w.MethodMenu->Visible()};
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false}));
  ASSERT_TRUE(Pick(w, "ShowMenu", "Odds"));
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false}));
  ASSERT_TRUE(Pick(w, "GroupMenu", "x"));
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false}));
  ASSERT_TRUE(Pick(w, "ProportionsMenu", "x"));
  ASSERT_TRUE(Pick(w, "VariableMenu", "x"));
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true}));
  // Any change of Variable or By leaves "Calculate Within:" on "Total".
  EXPECT_EQ(w.ProportionsMenu->Text(), "Total");
  ASSERT_TRUE(Pick(w, "MethodMenu", "Spearman"));
  ASSERT_TRUE(Pick(w, "GroupMenu", "A"));
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, false}));
  ASSERT_TRUE(Pick(w, "GroupMenu", "y"));
  EXPECT_EQ(w.MethodMenu->Text(), "Spearman");
  ASSERT_TRUE(Pick(w, "VariableMenu", "A"));
  EXPECT_EQ(w.ShowMenu->Text(), "Odds");  // hidden menus keep their choice
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(StatsWindowTest, OpensOnTheSecondVariableAfterAnObservationColumn) {
  auto data = OpenData("Observation,x\n1,5\n2,6\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_EQ(w.VariableMenu->Text(), "x");
  EXPECT_EQ(w.GroupMenu->Text(), "None");
  std::vector<String> by;
  for (Integer k = 0; k < w.GroupMenu->RowCount(); ++k) by.push_back(w.GroupMenu->RowText(k));
  EXPECT_EQ(by, (std::vector<String>{"None", "Observation", "x"}));
  auto single = OpenData("observation\n1\n2\n");
  EXPECT_EQ(OpenWindow<StatsWindow>("SummariseStatistics", single.get()).VariableMenu->Text(), "observation");
}

// The "None" row of "By:" means no By variable, whatever the variables are
// called: a variable named "None", listed below that row, is a By variable
// like any other.
TEST_F(StatsWindowTest, AVariableNamedNoneIsAByVariableLikeAnyOther) {
  auto data = OpenData("x,NONE\n1,2\n2,3\n4,5\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "NONE"));
  EXPECT_EQ(w.GroupMenu->SelectedIndex(), 0);  // the first row reading "none" is "None"
  EXPECT_EQ(Cells(w).size(), 18u);
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "50%,50%");
  EXPECT_EQ(w.ProportionsMenu->RowCount(), 1);
  EXPECT_FALSE(w.MethodMenu->Visible());
  // The driver picks the first row of a text; the user clicks the last.
  w.GroupMenu->SetSelectedIndex(2);
  EXPECT_EQ(w.GroupMenu->Text(), "NONE");
  EXPECT_TRUE(w.MethodMenu->Visible());
  // cor(c(1, 2, 4), c(2, 3, 5)) is 1: no spread about the line to test.
  EXPECT_EQ(Cells(w), (Table{{"", ""}, {"n", "3"}, {"r", "+1.0000"}, {"SE", ""}, {"T", ""}, {"P", ""}}));
}

TEST_F(StatsWindowTest, ANameWithAColonReachesItsOwnKindOfTable) {
  // "A:B" is a numeric variable of its own, not a level of the variable A.
  auto data = OpenData("A,A:B\nm,1.5\nn,2.5\nm,4.5\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "VariableMenu", "A:B"));
  const Table t = Cells(w);
  ASSERT_EQ(t.size(), 18u);
  EXPECT_EQ(t[1][1], "3");
  EXPECT_EQ(t[2][1], "2.83");
  EXPECT_FALSE(w.ShowMenu->Visible());
  ASSERT_TRUE(Pick(w, "VariableMenu", "A"));
  ASSERT_TRUE(Pick(w, "GroupMenu", "A:B"));
  // Cut points 1.5, 2.5, 4.5: each value on a cut point goes up.
  EXPECT_EQ(Cells(w)[0], (std::vector<String>{"", "Qtr2", "Qtr3", "Qtr4"}));
}

// ---- Copy, notices, activation and the window's life ------------------------------------

TEST_F(StatsWindowTest, EditCopyGivesTabsOrWithShiftLatexRows) {
  auto data = OpenData(kCategorical);
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "GroupMenu", "B"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  const String& end = Platform::LineEnd();
  EXPECT_EQ(TestDriver::ClipboardText(), "\tp\tq\tr" + end + "Yes\t3\t2\t1" + end + "No\t2\t2\t1" + end);
  TestDriver::HoldModifiers(true);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(),
            " & p & q & r \\\\" + end + "Yes & 3 & 2 & 1 \\\\" + end + "No & 2 & 2 & 1 \\\\" + end);
}

TEST_F(StatsWindowTest, EditedCellsShowAtTheNextActivation) {
  auto data = OpenData("v\n1\n2\n3\n4\n");
  StatsWindow& first = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  StatsWindow& second = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_NE(first.ChildID, second.ChildID);
  // The data window flags its children; the table changes at activation.
  ASSERT_TRUE(data->EditCell(3, 0, "40"));
  EXPECT_EQ(Cells(first)[10][1], "4.00");
  first.BringToFront();
  EXPECT_EQ(Cells(first)[10][1], "40.0");
  EXPECT_FALSE(data->UpdateChild[static_cast<std::size_t>(first.ChildID)]);
  EXPECT_TRUE(data->UpdateChild[static_cast<std::size_t>(second.ChildID)]);
}

TEST_F(StatsWindowTest, ATypeChangeShowsTheCategoricalTableAtActivation) {
  auto data = OpenData("k,z\n1,0\n2,0\n1,0\n1,0\n1,0\n2,0\n1,0\n1,0\n1,0\n1,0\n");
  StatsWindow& first = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_EQ(Cells(first).size(), 18u);
  ASSERT_GT(data->CategoricalID("k"), 0);
  data->TreatAsCategorical[static_cast<std::size_t>(data->CategoricalID("k"))] = true;
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("k"))] = false;
  data->FlagChildren();
  first.BringToFront();
  EXPECT_TRUE(first.ShowMenu->Visible());
  EXPECT_EQ(Cells(first), (Table{{"", ""}, {"1", "8"}, {"2", "2"}}));
}

TEST_F(StatsWindowTest, ClosingLeavesTheDataWindowsRegistry) {
  auto data = OpenData("v\n1\n2\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  const Integer id = w.ChildID;
  ASSERT_GT(id, 0);
  EXPECT_EQ(data->Children[static_cast<std::size_t>(id)], &w);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  TestDriver::Settle();
  EXPECT_EQ(data->Children[static_cast<std::size_t>(id)], nullptr);
  EXPECT_EQ(data->UpdateChild.size(), static_cast<std::size_t>(id) + 1);
  data->UpdateChildren();  // no notice reaches the closed window
}

TEST_F(StatsWindowTest, WithoutAFrontDataWindowNothingOpens) {
  TestDriver::SetFrontDataSet(nullptr);
  App().OpenDataSetWindowOf(*MenuTable::Find("SummariseStatistics"));
  EXPECT_EQ(TestDriver::AlertsShown(), std::vector<String>{"Could not get front data window."});
  EXPECT_EQ(Platform::Windows::Count(), 0);
}

TEST_F(StatsWindowTest, TheMenuItemNeedsADataSetWithObservations) {
  auto empty = OpenData("v\n");
  TestDriver::SetFrontDataSet(empty.get());
  EXPECT_FALSE(TestDriver::MenuItemEnabled("SummariseStatistics"));
}

// Long headings with units: the window opens as wide as the Variable and By
// menus need to show every row whole, side by side and clear of the "By:"
// caption, on a screen of 1280 by 800 and of 1600 by 1000.
TEST_F(StatsWindowTest, LongHeadingsShowWholeInTheVariableAndByMenus) {
  auto data = OpenData(
      "Savings ratio (%),Pop under 15 (%),Income per head (USD)\n11.43,29.35,2329.68\n12.07,23.32,1507.99\n"
      "13.17,23.80,2108.47\n5.75,41.89,189.13\n");
  for (const double width : {1280.0, 1600.0}) {
    const AnalysisTest::PretendedScreen pretended(width, width * 0.625);
    StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
    ASSERT_TRUE(Pick(w, "GroupMenu", "Pop under 15 (%)"));
    ASSERT_TRUE(Pick(w, "MethodMenu", "Spearman"));
    for (const Platform::ChoiceMenu* menu : {w.VariableMenu, w.GroupMenu})
      EXPECT_EQ(Platform::CutTexts(*menu), std::vector<String>{}) << width;
    const auto right = [](const Platform::ControlBase& c) { return c.Rect().Left + c.Rect().Width; };
    EXPECT_LE(right(*w.VariableMenu), w.StaticText2->Rect().Left);
    EXPECT_LE(right(*w.StaticText2), w.GroupMenu->Rect().Left);
    EXPECT_LE(right(*w.GroupMenu), w.Width());
    EXPECT_LE(w.Frame().Left + w.Frame().Width, width);
    // No wider than the two menus lacked at the window's own size.
    EXPECT_LE(w.Width(), 430 + std::ceil(w.VariableMenu->RowsWidth() - 140) + std::ceil(w.GroupMenu->RowsWidth() - 108));
    EXPECT_EQ(Cells(w)[2], (std::vector<String>{"rho", " -0.8000"}));  // 1 - 6 * 18 / (4 * 15)
    w.Close();
  }
}

TEST_F(StatsWindowTest, TheWindowsFormAtOpening) {
  auto data = OpenData("v\n1\n");
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_EQ(w.Title(), "Summary Statistics");
  EXPECT_EQ(w.Width(), 430);
  EXPECT_EQ(w.Height(), 440);
  EXPECT_EQ(TestDriver::LabelText(w, "StaticText1"), "Variable:");
  EXPECT_EQ(TestDriver::LabelText(w, "StaticText2"), "By:");
  EXPECT_EQ(TestDriver::LabelText(w, "ProportionsText"), "Calculate Within:");
  EXPECT_EQ(TestDriver::LabelText(w, "ShowText"), "Show:");
  EXPECT_FALSE(w.StatsBox->HasHeading());
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileClose"));
}

// ---- A large data set: the table is worked out beside the main thread ------------------

// x runs 0 to 999 with every seventh cell missing, y is 2 (i mod 7), g is
// "a" or "b", h "p", "q" or "r": kComputedBesideFrom observations.
std::unique_ptr<DataWindow> LargeData() {
  String text = "x,y,g,h\n";
  for (Integer i = 1; i <= SummaryStatistics::kComputedBesideFrom; ++i) {
    text += (i % 7 == 3 ? String("*") : std::to_string(i % 1000)) + "," + std::to_string(2 * (i % 7)) + "," +
            (i % 3 == 0 ? "a" : "b") + "," + (i % 5 == 0 ? "p" : i % 5 < 3 ? "q" : "r") + "\n";
  }
  return OpenData(text);
}

// Holds each table's work at its start until released.
struct HeldWork : AnalysisTest::HeldWork {
  HeldWork() : AnalysisTest::HeldWork(StatsWindow::AtWorkStart) {}
};

TEST_F(StatsWindowTest, ALargeTableIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  auto data = LargeData();
  HeldWork held;
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  // At work: no table of other choices, the pointer says so, and the
  // window takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.StatsBox->RowCount(), 0);
  const int before = held.started.load();
  ASSERT_TRUE(Pick(w, "VariableMenu", "y"));
  // The choice of x is dropped for that of y.
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  EXPECT_GT(held.started.load(), before);
  const Table t = Cells(w);
  ASSERT_EQ(t.size(), 18u);
  EXPECT_EQ(t[1][1], "100000");
  // 2 (i mod 7) over i = 1 .. 100000: 14285 rounds of 42, then 2 + 4 + 6 + 8 + 10;
  // four decimals, as its standard error of 0.0126 asks.
  EXPECT_EQ(t[2][1], "6.0000");
}

// The tables worked out beside from a copy are those of the data set itself,
// with its slice and its missing cells.
struct BesideCase {
  const char* variable;
  const char* by;
  const char* method;  // "" for a variable alone
};

void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.variable << " by " << c.by << " " << c.method; }

class TablesBeside : public StatsWindowTest, public ::testing::WithParamInterface<BesideCase> {};

TEST_P(TablesBeside, AreTheTablesOfTheDataSet) {
  auto data = LargeData();
  AnalysisTest::TickSlice slice("h", {"p", "q"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  const BesideCase& c = GetParam();
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "VariableMenu", c.variable));
  ASSERT_TRUE(Pick(w, "GroupMenu", c.by));
  if (*c.method) {
    ASSERT_TRUE(Pick(w, "MethodMenu", c.method));
  }
  EXPECT_TRUE(w.Computing());
  Platform::Background::WaitForAll();
  const StatsResult direct = SummaryStatistics::Compute(*data, w.Settings());
  Table expected;
  for (const StatsResult::Row& row : direct.Rows) expected.push_back(row.Cells);
  for (std::size_t k = 0; k < direct.MadeRows; ++k) expected.push_back(direct.MakeRow(k));
  Table shown = Cells(w);
  for (auto& row : shown)
    while (!row.empty() && row.back().empty()) row.pop_back();
  for (auto& row : expected)
    while (!row.empty() && row.back().empty()) row.pop_back();
  EXPECT_EQ(shown, expected);
  data->RemoveSlice(1);
}

INSTANTIATE_TEST_SUITE_P(StatsWindow, TablesBeside,
                         ::testing::Values(BesideCase{"x", "None", ""}, BesideCase{"x", "g", ""},
                                           BesideCase{"y", "g", ""}, BesideCase{"x", "y", "Pearson"},
                                           BesideCase{"y", "x", "Spearman"}, BesideCase{"x", "x", "Covariance"},
                                           BesideCase{"g", "None", ""}, BesideCase{"g", "h", ""},
                                           BesideCase{"g", "x", ""}));

// The sort that a cancel can stop gives OneSort's order, whatever the count
// of values against the block (one block, a last short one, blocks that pair
// unevenly), infinities and values that are not numbers included.
TEST(SummaryStatisticsSort, ABlockAtATimeSortsAsOneSortAndACancelStopsIt) {
  struct Case {
    std::size_t n, block;
  };
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case c : {Case{1, 4}, Case{5, 4}, Case{10, 3}, Case{1000, 7}, Case{1025, 64}, Case{4096, 1024}}) {
    std::vector<Double> values(1, 0.0);
    unsigned draw = 7;
    for (std::size_t i = 1; i <= c.n; ++i) {
      draw = draw * 1103515245u + 12345u;
      const unsigned k = (draw >> 8) % 100;
      values.push_back(k == 0 ? nan : k == 1 ? inf : k == 2 ? -inf : static_cast<double>(k % 37) - 18.5);
    }
    std::vector<Double> expected = values;
    Numerics::OneSort(expected);
    const std::atomic<bool> go{false}, stop{true};
    std::vector<Double> sorted = values;
    EXPECT_TRUE(SummaryStatistics::SortUnlessStopped(sorted, &go, c.block)) << c.n;
    ASSERT_EQ(sorted.size(), expected.size());
    for (std::size_t i = 1; i < sorted.size(); ++i)
      EXPECT_TRUE(sorted[i] == expected[i] || (std::isnan(sorted[i]) && std::isnan(expected[i])))
          << c.n << " by " << c.block << " at " << i;
    std::vector<Double> stopped = values;
    EXPECT_FALSE(SummaryStatistics::SortUnlessStopped(stopped, &stop, c.block)) << c.n;
  }
}

// Answers events until the window's table has come (a bounded number of turns).
void SettleTable(StatsWindow& w) {
  for (int turn = 0; turn < 1000 && w.Computing(); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
}

// The copy of a large data set is made a part at each turn of the event
// loop; a cell edited in between is in the table, not the value before it.
TEST_F(StatsWindowTest, ACellEditedWhileTheDataAreCopiedIsInTheTable) {
  auto data = LargeData();
  StatsWindow::ObservationsCopiedAtOnce = 10000;
  HeldWork held;
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  // Still copying: no work has started.
  EXPECT_EQ(held.started.load(), 0);
  TestDriver::Settle();
  ASSERT_TRUE(data->EditCell(0, 0, "5000"));
  held.released = true;
  SettleTable(w);
  StatsWindow::ObservationsCopiedAtOnce = SummaryStatistics::ComputeInput::kCopyStep;
  ASSERT_FALSE(w.Computing());
  const Table t = Cells(w);
  ASSERT_EQ(t.size(), 18u);
  EXPECT_EQ(t[10][0], "Max");
  EXPECT_EQ(t[10][1], "5000.00");
}

// Closes the front window: every work started (at least started of them)
// has stopped, none released.
void CloseAndExpectTheWorkStopped(const HeldWork& held, int started) {
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  Platform::Background::WaitForAll();
  EXPECT_GE(held.started.load(), started);
  EXPECT_EQ(held.cancelled.load(), held.started.load());
  EXPECT_EQ(Platform::Background::Running(), 0);
  TestDriver::Settle();
}

// The counts of a categorical variable's levels are worked out beside too,
// as the window answers, and closing the window stops them.
TEST_F(StatsWindowTest, ALargeTableOfLevelsIsWorkedOutBesideAndClosingStopsIt) {
  auto data = LargeData();
  HeldWork held;
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "VariableMenu", "g"));
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.StatsBox->RowCount(), 0);
  ASSERT_TRUE(Pick(w, "GroupMenu", "h"));
  EXPECT_TRUE(w.Computing());
  CloseAndExpectTheWorkStopped(held, 2);
}

// Released, the table of levels worked out beside is that of the data set:
// g is "a" at every third of the 100000 observations.
TEST_F(StatsWindowTest, ALargeTableOfLevelsComesWithTheCountsOfTheDataSet) {
  auto data = LargeData();
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(Pick(w, "VariableMenu", "g"));
  EXPECT_TRUE(w.Computing());
  SettleTable(w);
  ASSERT_FALSE(w.Computing());
  const Table t = Cells(w);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1], (std::vector<String>{"b", "66667"}));
  EXPECT_EQ(t[2], (std::vector<String>{"a", "33333"}));
}

TEST_F(StatsWindowTest, ClosingTheWindowStopsTheWorkOfItsTable) {
  auto data = LargeData();
  HeldWork held;
  StatsWindow& w = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(w.Computing());
  CloseAndExpectTheWorkStopped(held, 1);
}

}  // namespace
