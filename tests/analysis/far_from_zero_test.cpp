// Every sum of squares, variance, difference of means and test that the
// windows show, on whole-number data as they are and plus 1e12 and 1e13
// (still whole numbers, so read exactly into doubles): a shift moves no
// digit of any of them. The data are R's warpbreaks (breaks by wool and
// tension, nine per cell) with the observation number x as a predictor; the
// texts are the exact values of far_from_zero_reference.py (exact fractions,
// 40-digit tails and quantiles) written as the windows write them.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/comparegroups.h"
#include "analysis/modelbuilder.h"
#include "analysis/multipleregression.h"
#include "analysis/regressionanalysis.h"
#include "analysis/statswindow.h"
#include "analysis/twowayanova.h"
#include "analysis_support.h"

namespace far_from_zero_test {

using CompareGroups::Compute;
using TwoWayAnova::Compute;

using Texts = std::vector<String>;

// The order carries meaning: Warpbreaks derives wool, tension and x from the index alone, so
// moving a value puts it in another cell. Indexes 0 to 26 are wool A and 27 to 53 wool B, each in
// blocks of nine for L, M and H.
const int kBreaks[54] = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                         36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                         42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};

// breaks and x plus the shift (xs), wool, tension and x as they are.
String Warpbreaks(long long shift) {
  // The index i % 27 restarts at wool B, and dividing by 9 gives the block. For i = 30 that is 3 /
  // 9 = 0, so the row is wool B, tension L, x = 31.
  const char* const tension[3] = {"L", "M", "H"};
  String text = "breaks,wool,tension,x,xs\n";
  // The shift is added in whole-number arithmetic before the text is written, so no digit is
  // rounded on the way in. With a shift of 1e12 the first row reads
  // 1000000000026,A,L,1,1000000000001.
  for (int i = 0; i < 54; ++i)
    text += std::to_string(shift + kBreaks[i]) + "," + (i < 27 ? "A" : "B") + "," + tension[(i % 27) / 9] + "," +
            std::to_string(i + 1) + "," + std::to_string(shift + i + 1) + "\n";
  return text;
}

// The cells of rows `from` on, each row from column `column` on.
Texts Cells(const ResultTable& rows, std::size_t from, std::size_t column = 1) {
  // The table is flattened row by row and empty cells are kept, which is why the expected lists
  // hold "" where a row has no F or P. The default column 1 leaves out the row labels. A table
  // with no row at `from` gives an empty list, which then fails the comparison.
  Texts out;
  for (std::size_t r = from; r < rows.size(); ++r)
    for (std::size_t c = column; c < rows[r].size(); ++c) out.push_back(rows[r][c]);
  return out;
}

// Unlike Cells, this drops lines with an empty value, so lines that carry no value need no place
// in the expected list.
Texts Values(const ResultLines& lines) {
  Texts out;
  for (const ResultLine& l : lines)
    if (!l.Value.empty()) out.push_back(l.Value);
  return out;
}

// The "CI" tab's rows, as the window writes them.
RowsOnDemand Intervals(const CompareGroupsResult& r) { return IntervalRows(r.Intervals, r.LevelNames); }

CompareGroupsResult Groups(const DataWindow& data, const String& group, MultipleComparison method) {
  CompareGroupsSettings s;
  s.Variable = "breaks";
  s.Group = group;
  s.Multiple = method;
  // Two functions named Compute are visible through the using declarations above; the type of the
  // settings selects the one for comparing groups.
  return Compute(data, s);
}

// The predictor is a parameter so that the same fit can run on x and on xs. Adding a constant to
// the predictor changes the intercept but not the slope, its standard error or its interval.
RegressionAnalysis::Result Simple(const DataWindow& data, const String& x, RegressionAnalysis::FitKind fit) {
  RegressionAnalysis::Settings s;
  s.Response = "breaks";
  s.Predictor = x;
  s.Fit = fit;
  return RegressionAnalysis::Compute(data, s);
}

// The slope rows, the ANOVA table, the residual error and R-squared, and
// the standard errors of a prediction at x = 20.
Texts Regression(const DataWindow& data, RegressionAnalysis::FitKind fit) {
  // The predictor here is the unshifted x, so only the response is far from zero.
  const RegressionAnalysis::Result r = Simple(data, "x", fit);
  // The slopes start at row 2. The intercept is left out because it grows by the shift and could
  // not match one expected text for all three data sets.
  Texts out = Cells(r.FitRows, 2);
  for (const String& t : Cells(r.AnovaRows, 1)) out.push_back(t);
  out.push_back(r.ResidualLine);
  out.push_back(r.RSquaredLine);
  const RegressionAnalysis::Prediction p = RegressionAnalysis::Predict(r, "20");
  // The two lines taken are the standard errors. At x = 20 the linear fit has 12.36 * sqrt(1/54 +
  // 7.5^2 / 13117.5) = 1.867 for the mean, which depends on distances from the mean of x and not
  // on the shift. The size check turns a short result into a failed comparison instead of a read
  // past the end.
  for (std::size_t k = 1; k < 3 && k < p.Lines.size(); ++k) out.push_back(p.Lines[k]);
  return out;
}

Texts Multiple(const DataWindow& data, const String& x) {
  ModelBuilder::ModelList rows = ModelBuilder::MakeVariableList(data, "breaks").Rows;
  // Only the x passed in is ticked, though the data hold both x and xs. Ticking both would make
  // the design rank deficient, since xs is x plus a multiple of the constant.
  for (const String& term : {String("Constant"), String("wool:A"), String("tension:L"), String("tension:M"), x}) {
    const Integer at = ModelBuilder::VariableIndex(rows, term);
    // A term that the list does not offer stays out of the model, so its row is missing from the
    // result and the comparison fails.
    if (at >= 0) rows[static_cast<std::size_t>(at)].Ticked = true;
  }
  MultipleRegression::Settings s;
  s.Response = "breaks";
  s.Rows = rows;
  const MultipleRegression::Result r = MultipleRegression::Compute(data, s);
  // Row 0 is the constant's here, with no heading row before it as the regression table has to
  // skip; four rows of four cells remain.
  Texts out = Cells(r.TRows, 1);
  for (const String& t : Cells(r.AnovaRows, 1)) out.push_back(t);
  for (const String& line : r.Summary) out.push_back(line);
  return out;
}

// The rows of the Summary Statistics table with those labels, every column.
Texts Statistics(DataWindow& data, const String& by, const String& method, const Texts& labels) {
  StatsSettings s;
  s.Variable = "breaks";
  s.By = by;
  s.Method = StatsMethodFromText(method);
  Texts out;
  // Values come out in the order of the table's rows, not of the labels, so expected lists must
  // follow the table. With a grouping, a row gives one value per group: St Dev by wool gives
  // 15.851 for A, then 9.301 for B.
  for (const StatsResult::Row& row : SummaryStatistics::Compute(data, s).Rows)
    for (const String& label : labels)
      if (!row.Cells.empty() && row.Cells[0] == label)
        for (std::size_t c = 1; c < row.Cells.size(); ++c) out.push_back(row.Cells[c]);
  return out;
}

// Every row but the constant's (which moves with the data), the ANOVA table
// and the summary line.
const Texts kMultiple = {"34.43", "16.48", "2.09", "0.0420", "33.82", "11.44", "2.96", "0.0048", "14.27", "6.596", "2.16", "0.0354",
        "1.061", "0.5996", "1.77", "0.0830", "4", "2890", "722.6", "5.582", "0.0009", "49", "6343", "129.4", "", "",
        "53", "9233", "", "", "", "S = 11.38, R-Squared = 0.3130, Adj R-Squared = 0.2570"};

struct Case {
  const char* what;
  // The data window is not const because Statistics takes it that way.
  std::function<Texts(DataWindow&)> shown;
  Texts expected;
};

TEST(FarFromZero, EverySumOfSquaresVarianceAndDifferenceKeepsItsDigits) {
  using RegressionAnalysis::FitKind;
  // Each expected list is written once and must hold for every shift. The lists also agree with
  // one another: the SSQ by wool, 6532.963 + 2249.185, is the 8782 of the error row, and 9232.815
  // less that is the 450.7 between wools.
  const Case cases[] = {
      {"Compare Groups by wool: ANOVA",
       [](DataWindow& d) {
         const CompareGroupsResult r = Groups(d, "wool", MultipleComparison::Individual);
         Texts t = Cells(AnovaRows(r.Anova, "wool"), 1);
         t.push_back(RSquaredLine(r.Anova));
         return t;
       },
       {"1", "450.7", "450.7", "2.668", "0.1084", "52", "8782", "168.9", "", "", "53", "9233", "", "", "",
        "R-Squared = 0.0488"}},
      // For two groups the Tukey critical value is the t quantile.
      {"Compare Groups by wool: the Individual and Tukey intervals",
       [](DataWindow& d) {
         // Column 0 is included so that the direction of the difference, A - B, is checked too.
         // The last cell is empty because the interval contains 0; intervals that exclude 0 show
         // "*".
         Texts t = Cells(Intervals(Groups(d, "wool", MultipleComparison::Individual)), 1, 0);
         for (const String& c : Cells(Intervals(Groups(d, "wool", MultipleComparison::Tukey)), 1, 0)) t.push_back(c);
         return t;
       },
       {"A - B", "5.78", "(-1.32, 12.88)", "", "A - B", "5.78", "(-1.32, 12.88)", ""}},
      {"Compare Groups by wool: Welch's t",
       [](DataWindow& d) { return Values(TestRows(Groups(d, "wool", MultipleComparison::Individual).T)); },
       {"5.778", "3.537", "42", "(-1.360, 12.92)", "1.63", " = 0.1098"}},
      {"Compare Groups by tension: ANOVA and the Individual intervals",
       [](DataWindow& d) {
         const CompareGroupsResult r = Groups(d, "tension", MultipleComparison::Individual);
         Texts t = Cells(AnovaRows(r.Anova, "tension"), 1);
         // The labels are left out here, so the order of the pairs matters: L - M = 10.00, L - H =
         // 14.72 and M - H = 4.72.
         for (const String& c : Cells(Intervals(r), 1)) t.push_back(c);
         return t;
       },
       {"2", "2034", "1017", "7.206", "0.0018", "51", "7199", "141.1", "", "", "53", "9233", "", "", "",
        "10.00", "(2.05, 17.95)", "*", "14.72", "(6.77, 22.67)", "*", "4.72", "(-3.23, 12.67)", ""}},
      {"Compare Groups by tension: the Tukey intervals",
       [](DataWindow& d) { return Cells(Intervals(Groups(d, "tension", MultipleComparison::Tukey)), 1); },
       {"10.00", "(0.44, 19.56)", "*", "14.72", "(5.16, 24.28)", "*", "4.72", "(-4.84, 14.28)", ""}},
      {"Two-Way ANOVA of wool by tension",
       [](DataWindow& d) {
         // The rows are wool, tension, their interaction, error and total. Error has 54 - 6 = 48
         // degrees of freedom, and its smaller mean square of 119.7 raises the F of wool from
         // 2.668 to 3.765.
         TwoWayAnovaSettings s;
         s.Variable = "breaks";
         s.Rows = "wool";
         s.Columns = "tension";
         return Cells(Compute(d, s).Table, 1);
       },
       {"1", "450.7", "450.7", "3.765", "0.0582", "2", "2034", "1017", "8.498", "0.0007", "2", "1003", "501.4",
        "4.189", "0.0210", "48", "5745", "119.7", "", "", "53", "9233", "", "", ""}},
      {"Regression on x, linear", [](DataWindow& d) { return Regression(d, FitKind::Linear); },
       {"-0.3132", "0.1079", "-2.90", "0.0054", "(-0.5298, -0.09667)", "1", "1287", "1287", "8.424", "0.0054", "52",
        "7946", "152.8", "", "", "53", "9233", "", "", "", "Residual error = 12.36", "R-squared = 0.1394",
        "SE Mean: 1.867", "SE Prediction: 12.50"}},
      {"Regression on x, quadratic", [](DataWindow& d) { return Regression(d, FitKind::Quadratic); },
       {"-0.6729", "0.4407", "-1.53", "0.1330", "(-1.558, 0.2119)", "0.006539", "0.007768", "0.84", "0.4039",
        "(-0.009056, 0.02213)", "2", "1396", "698.0", "4.542", "0.0153", "51", "7837", "153.7", "", "", "53", "9233",
        "", "", "", "Residual error = 12.40", "R-squared = 0.1512", "SE Mean: 2.368", "SE Prediction: 12.62"}},
      {"Regression on the shifted x, linear",
       [](DataWindow& d) { return Cells(Simple(d, "xs", FitKind::Linear).FitRows, 2); },
       {"-0.3132", "0.1079", "-2.90", "0.0054", "(-0.5298, -0.09667)"}},
      {"Multiple Regression on wool, tension and x", [](DataWindow& d) { return Multiple(d, "x"); },
       kMultiple},
      {"Multiple Regression on wool, tension and the shifted x", [](DataWindow& d) { return Multiple(d, "xs"); },
       kMultiple},
      {"Summary Statistics: spread and shape",
       [](DataWindow& d) {
         return Statistics(d, "", "Pearson", {"St Dev", "St Error", "IQR", "Range", "SSQ", "Skewness", "Kurtosis"});
       },
       {"13.199", "1.796", "17.25", "60.00", "9232.815", "1.272", "1.499"}},
      {"Summary Statistics by wool: spread and shape",
       [](DataWindow& d) {
         return Statistics(d, "wool", "Pearson", {"St Dev", "St Error", "IQR", "Range", "SSQ", "Skewness", "Kurtosis"});
       },
       {"15.851", "9.301", "3.051", "1.790", "18.00", "12.00", "60.00", "31.00", "6532.963", "2249.185", "1.025",
        "0.5961", "0.2733", "-0.7487"}},
      {"Summary Statistics by the shifted x: covariance and correlation",
       [](DataWindow& d) {
         // The covariance and the correlation come from two runs because the method is one
         // setting. T and P equal those of the slope in the linear regression, and r squared is
         // its R-squared of 0.1394.
         Texts t = Statistics(d, "xs", "Covariance", {"s"});
         for (const String& c : Statistics(d, "xs", "Pearson", {"r", "SE", "T", "P"})) t.push_back(c);
         return t;
       },
       {"-77.53", " -0.3734", "0.1286", "-2.90", "0.0054"}},
  };
  // Shift 0 tells a wrong formula from lost digits. At 1e12 a squared value is about 1e24, where
  // neighbouring doubles lie some 1.3e8 apart, so the total of 9233 would vanish in a difference
  // of raw sums of squares.
  for (long long shift : {0LL, 1000000000000LL, 10000000000000LL}) {
    auto data = AnalysisTest::OpenData(Warpbreaks(shift));
    for (const Case& c : cases) EXPECT_EQ(c.shown(*data), c.expected) << c.what << ", data plus " << shift;
  }
}

}  // namespace
