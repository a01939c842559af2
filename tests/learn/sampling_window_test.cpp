// The Sampling Variability sheet as a user drives it: a response, a
// predictor and a sample size chosen, Generate pressed, the new data set
// read back from the front data window.

#include "learn/samplingwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/analysis_support.h"
#include "data/datatablewindow.h"
#include "support/textfit.h"
#include "learn_support.h"

namespace sampling_window_test {

using LearnSupport::Column;
using LearnSupport::Numbers;

class SamplingTest : public LearnTest {
 protected:
  SamplingVariability& Open(DataWindow& data) {
    return TestDriver::OpenWindow<SamplingVariability>("LearnSamplingVariability", &data);
  }
  // Generates and returns the data window that came to the front.
  DataWindow& Generate(SamplingVariability& sheet) {
    const auto keep = sheet.shared_from_this();
    TestDriver::PressButton(sheet, "GenerateButton");
    EXPECT_TRUE(keep->IsClosed());
    EXPECT_NE(App().FrontDataWindow, nullptr);
    return *App().FrontDataWindow;
  }
};

const char* const kPrimes = "x\n2\n3\n5\n7\n11\n13\n17\n19\n";

// The samples come from the data set and the settings alone, read from a
// data set the computation cannot write: every sample of a constant has its
// mean and no spread.
TEST(SamplingCompute, MeansOfAConstantFromAReadOnlyDataSet) {
  const auto data = TestDriver::DataSetFromText("x\n5\n5\n5\n");
  const DataWindow& readOnly = *data;
  Learn::SamplingSettings settings;
  settings.Response = "x";
  const Learn::SamplingResult result = Learn::Sampling::Compute(readOnly, settings);
  ASSERT_TRUE(result.Made);
  ASSERT_EQ(result.Table.RowCount(), 1000);
  for (Integer row : {Integer{0}, Integer{999}}) {
    EXPECT_EQ(result.Table.Cell(row, 0), "5");
    EXPECT_EQ(result.Table.Cell(row, 1), "0");
  }
}

TEST_F(SamplingTest, OpensOnTheSecondVariableAfterAnObservationColumnWithNoPredictorAndSizeFour) {
  auto data = TestDriver::DataSetFromText("Observation,x,y\n1,2,3\n2,4,5\n");
  SamplingVariability& sheet = Open(*data);
  EXPECT_EQ(sheet.Title(), "Sampling Variability");
  EXPECT_EQ(sheet.VariableMenu->Text(), "x");
  EXPECT_EQ(sheet.VariableMenu->RowCount(), 3);
  EXPECT_EQ(sheet.PredictorMenu->Text(), "None");
  EXPECT_EQ(sheet.PredictorMenu->RowCount(), 4);
  EXPECT_EQ(sheet.SampleMenu->Text(), "4");
}

// Headings as users write them, long and with spaces: the sheet widens, as
// far as the screen allows, until its menus show every variable whole, and
// nothing it holds lies past its edge.
TEST_F(SamplingTest, LongHeadingsShowWholeInTheMenus) {
  const String pressure = "Systolic blood pressure (mmHg)";
  const String exercise = "Number of hours per week spent on physical exercise outside of work";
  auto data = TestDriver::DataSetFromText(pressure + "," + exercise + "\n120,3\n130,5\n");
  SamplingVariability& sheet = Open(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "VariableMenu", exercise));
  ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "PredictorMenu", exercise));
  for (const Platform::ChoiceMenu* menu : {sheet.VariableMenu, sheet.PredictorMenu}) {
    EXPECT_EQ(menu->ShownText(), exercise) << menu->Name();
    EXPECT_LE(menu->Rect().Left + menu->Width(), sheet.Width()) << menu->Name();
  }
}

// The means of samples of 4 from kPrimes: mean(x) = 9.625 and the standard
// error sqrt(mean((x - mean(x))^2) / 4) = 2.98891; the mean of 1000 sample
// means lies within 4 standard errors of theirs (0.0945 each).
TEST_F(SamplingTest, MeansOfSamplesVaryAboutTheMeanByTheStandardError) {
  auto data = TestDriver::DataSetFromText(kPrimes);
  DataWindow& made = Generate(Open(*data));
  EXPECT_EQ(made.Title, "Sample Means from x");
  ASSERT_EQ(made.DataBox().RowCount(), 1000);
  ASSERT_EQ(made.DataBox().ColumnCount(), 4);
  EXPECT_EQ(made.DataBox().Heading(0), "Mean x");
  EXPECT_EQ(made.DataBox().Heading(1), "sd x");
  EXPECT_EQ(made.DataBox().Heading(2), "z");
  EXPECT_EQ(made.DataBox().Heading(3), "t");
  EXPECT_EQ(made.OriginalVariables, 4);
  EXPECT_EQ(made.Observations, 1000);
  EXPECT_EQ(made.ContinuousID("Mean x"), 1);  // classified: a continuous variable

  const std::vector<double> means = Numbers(Column(made, 0));
  double centre = 0;
  for (double m : means) centre += m;
  centre /= 1000;
  double spread = 0;
  for (double m : means) spread += (m - centre) * (m - centre);
  spread = std::sqrt(spread / 999);
  EXPECT_NEAR(centre, 9.625, 4 * 0.0945);
  EXPECT_NEAR(spread, 2.98891, 0.3);

  // z standardised by sd(x) = 6.3905622377288305 (divisor 7), of the mean as it is
  // stored: a sample's mean of four whole numbers is exact in the cell.
  for (Integer row = 0; row < 1000; row += 37) {
    const String z = made.DataBox().Cell(row, 2);
    const double mean = Platform::TextToNumber(made.DataBox().Cell(row, 0));
    EXPECT_NEAR(Platform::TextToNumber(z), (mean - 9.625) / (6.3905622377288305 / 2), 1e-9) << z;
  }
}

// Every sample of 4 from {100000001, 100000002} has sd 0, 0.5 or
// sqrt(1/3) = 0.5773502692 (sd(c(1, 1, 2, 2))); sums of values and squares
// of numbers this large give noise instead. A sample of equal values has no
// t. Its mean is one of five, which differ in the ninth figure and after.
TEST_F(SamplingTest, SampleStandardDeviationsKeepTheirFiguresForLargeValues) {
  auto data = TestDriver::DataSetFromText("x\n100000001\n100000002\n");
  DataWindow& made = Generate(Open(*data));
  ASSERT_EQ(made.DataBox().RowCount(), 1000);
  for (Integer row = 0; row < 1000; ++row) {
    const String sd = made.DataBox().Cell(row, 1);
    ASSERT_TRUE(sd == "0" || sd == "0.5" || sd == "0.5773502692") << sd;
    EXPECT_EQ(made.DataBox().Cell(row, 3).empty(), sd == "0") << row;
    const String mean = made.DataBox().Cell(row, 0);
    const std::vector<String> means = {"100000001", "100000001.25", "100000001.5", "100000001.75", "100000002"};
    ASSERT_NE(std::find(means.begin(), means.end(), mean), means.end()) << mean;
  }
  // Each column is as wide as its figures: none is cut in the table.
  const DataTableWindow* shown = DataTableWindow::Of(&made);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(TextFit::CutTexts(*shown->DataList), std::vector<String>{});
}

// Shares of "a" in samples of 4 from a, b, b, b, b against
// dbinom(0:4, 4, .2) by Pearson's statistic: below qchisq(.999, 4) = 18.4668.
TEST_F(SamplingTest, ProportionsOfTheFirstRowsLevelFollowTheBinomial) {
  auto data = TestDriver::DataSetFromText("f\na\nb\nb\nb\nb\n");
  DataWindow& made = Generate(Open(*data));
  EXPECT_EQ(made.Title, "Sample Proportions of a");
  EXPECT_EQ(made.DataBox().Heading(0), "a");
  EXPECT_EQ(made.DataBox().ColumnCount(), 1);
  EXPECT_EQ(made.OriginalVariables, 1);
  const std::vector<String> cells = Column(made, 0);
  ASSERT_EQ(cells.size(), 1000u);
  const std::vector<String> shares = {"0", "0.25", "0.5", "0.75", "1"};
  std::vector<double> counts(5);
  for (const String& c : cells) {
    auto at = std::find(shares.begin(), shares.end(), c);
    ASSERT_NE(at, shares.end()) << c;
    counts[static_cast<std::size_t>(at - shares.begin())] += 1;
  }
  EXPECT_LT(LearnSupport::ChiSquare(counts, {0.4096, 0.4096, 0.1536, 0.0256, 0.0016}), 18.4668);
}

// A categorical response gives proportions whatever the predictor, and the
// matching ignores letter case: "A" counts as "a".
TEST_F(SamplingTest, ProportionsIgnoreThePredictorAndLetterCase) {
  auto data = TestDriver::DataSetFromText("f,x\na,1\nA,2\n");
  SamplingVariability& sheet = Open(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "PredictorMenu", "x"));
  DataWindow& made = Generate(sheet);
  EXPECT_EQ(made.Title, "Sample Proportions of a");
  for (const String& c : Column(made, 0)) ASSERT_EQ(c, "1");
}

// y = 1 + 2x, and y = 1 + 0.004x, exactly: coef(lm(y ~ x)) is the line's in
// every sample whose x are not all equal, a small slope as much as a large
// one; a sample of one x value has no line and shows empty cells.
TEST_F(SamplingTest, LeastSquaresEstimatesOfAnExactLine) {
  struct Case {
    const char* data;
    const char* b0;
    const char* b1;
  };
  const Case cases[] = {
      {"x,y\n1,3\n2,5\n3,7\n4,9\n5,11\n6,13\n", "1", "2"},
      {"x,y\n1,1.004\n2,1.008\n3,1.012\n4,1.016\n5,1.02\n6,1.024\n", "1", "0.004"},
  };
  for (const Case& c : cases) {
    auto data = TestDriver::DataSetFromText(c.data);
    SamplingVariability& sheet = Open(*data);
    ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "VariableMenu", "y"));
    ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "PredictorMenu", "x"));
    ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "SampleMenu", "9"));
    DataWindow& made = Generate(sheet);
    EXPECT_EQ(made.Title, "Least-Squares Estimates");
    EXPECT_EQ(made.DataBox().Heading(0), "b0");
    EXPECT_EQ(made.DataBox().Heading(1), "b1");
    EXPECT_EQ(made.OriginalVariables, 2);
    ASSERT_EQ(made.DataBox().RowCount(), 100);
    for (Integer row = 0; row < 100; ++row) {
      const String b0 = made.DataBox().Cell(row, 0), b1 = made.DataBox().Cell(row, 1);
      if (b1.empty()) {
        EXPECT_TRUE(b0.empty());
        continue;
      }
      EXPECT_EQ(b0, c.b0) << c.b1;
      EXPECT_EQ(b1, c.b1);
    }
  }
}

TEST_F(SamplingTest, ACategoricalPredictorIsRefusedWithAMessageAndMakesNoDataWindow) {
  auto data = TestDriver::DataSetFromText("x,g\n1,a\n2,b\n3,a\n");
  SamplingVariability& sheet = Open(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "PredictorMenu", "g"));
  const Integer windows = Platform::Windows::Count();
  TestDriver::PressButton(sheet, "GenerateButton");
  const std::vector<String> alerts = TestDriver::AlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("g is categorical"), String::npos);
  EXPECT_EQ(App().FrontDataWindow, data.get());
  EXPECT_EQ(Platform::Windows::Count(), windows);
  EXPECT_FALSE(sheet.IsClosed());
}

// The "None" row of "Predictor:" means no predictor, whatever the variables
// are called: a variable named "None", listed below that row, is the
// predictor of the lines drawn.
TEST_F(SamplingTest, AVariableNamedNoneIsAPredictorLikeAnyOther) {
  auto data = TestDriver::DataSetFromText("y,None\n1,2\n2,4\n3,7\n4,8\n5,9\n");
  SamplingVariability& sheet = Open(*data);
  Integer row = 0;
  for (Integer k = 1; k < sheet.PredictorMenu->RowCount(); ++k)
    if (sheet.PredictorMenu->RowText(k) == "None") row = k;
  ASSERT_GT(row, 0);
  // The driver picks the first row of a text; the user clicks the last.
  sheet.PredictorMenu->SetSelectedIndex(row);
  ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "VariableMenu", "y"));
  EXPECT_EQ(Generate(sheet).DataBox().RowCount(), 100);  // the lines of 100 samples
  SamplingVariability& again = Open(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(again, "VariableMenu", "y"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(again, "PredictorMenu", "None"));
  EXPECT_EQ(again.PredictorMenu->SelectedIndex(), 0);
  EXPECT_EQ(Generate(again).DataBox().RowCount(), 1000);  // the means of 1000 samples
}

// Every value outside the slice: nothing to draw from, so the means and the
// lines are rows of empty cells, never a read before the first value.
TEST_F(SamplingTest, NoUsableValueGivesRowsOfEmptyCells) {
  auto data = TestDriver::DataSetFromText("x,y,g\n1,2,a\n2,4,a\n");
  AnalysisTest::TickSlice slice("g", {"b"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  DataWindow& means = Generate(Open(*data));
  ASSERT_EQ(means.DataBox().RowCount(), 1000);
  for (Integer c = 0; c < 4; ++c)
    for (const String& cell : Column(means, c)) ASSERT_EQ(cell, "");
  SamplingVariability& sheet = Open(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(sheet, "PredictorMenu", "y"));
  DataWindow& lines = Generate(sheet);
  ASSERT_EQ(lines.DataBox().RowCount(), 100);
  for (const String& cell : Column(lines, 1)) ASSERT_EQ(cell, "");
  data->RemoveSlice(slice.ChildID);
}

TEST_F(SamplingTest, CancelMakesNothing) {
  auto data = TestDriver::DataSetFromText(kPrimes);
  SamplingVariability& sheet = Open(*data);
  const auto keep = sheet.shared_from_this();
  TestDriver::PressButton(sheet, "PushButton1");
  EXPECT_TRUE(keep->IsClosed());
  EXPECT_EQ(App().FrontDataWindow, data.get());
}

}  // namespace
